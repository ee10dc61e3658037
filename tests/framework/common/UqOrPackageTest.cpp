#include "framework/common/UqOrPackage.h"

#include "platform/vcl/classes/ClassRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* const kClass = "TPackagedClassStub";

// The test package in a folder of the test's own, and a second copy in another folder.
class Packages : public testing::Test {
  protected:
    Packages() {
        QDir().mkpath(dir_.path() + "/other");
        QFile::copy(QStringLiteral(TEST_STUB_PACKAGE), library());
        QFile::copy(QStringLiteral(TEST_STUB_PACKAGE), dir_.path() + "/other/libqorstubpackage.so");
    }
    QString library() const { return dir_.path() + "/libqorstubpackage.so"; }
    QString path(const QString& p) const { return dir_.path() + "/" + p; }

  private:
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(Packages, CountedOpensAndCloses) {
    TqOrPacks packs;
    const int preloaded = packs.Count();
    EXPECT_GT(preloaded, 0);  // the libraries the test itself runs on
    EXPECT_NE(packs.Find("libQt6Core.so.6"), nullptr);

    EXPECT_FALSE(packs.OpenPackage(path("missing.bpl")));
    EXPECT_EQ(packs.Count(), preloaded);

    ASSERT_TRUE(packs.OpenPackage(path("qorstubpackage.bpl")));          // a name written for Windows
    ASSERT_TRUE(packs.OpenPackage(path("other/LIBQORSTUBPACKAGE.SO")));  // another folder and case
    EXPECT_EQ(packs.Count(), preloaded + 1);
    const TqOrPack* pack = packs.Find(library());
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->FileName, library());  // the first one's full name
    EXPECT_EQ(pack->Count, 2);
    EXPECT_NE(vcl::findClass(kClass), nullptr);

    packs.ClosePackage(library());
    EXPECT_TRUE(pack->Loaded());
    EXPECT_NE(vcl::findClass(kClass), nullptr);
    packs.ClosePackage(path("qorstubpackage.bpl"));
    EXPECT_EQ(packs.Find(library()), nullptr);
    EXPECT_EQ(packs.Count(), preloaded);
    EXPECT_EQ(vcl::findClass(kClass), nullptr);  // its class went with it
}

TEST_F(Packages, ClassesRememberWhatTheyFoundAndForgetWhatLeaves) {
    TqOrClasses classes;
    EXPECT_EQ(classes.AcquireClass("TNeverRegistered"), nullptr);
    TqOrPacks packs;
    EXPECT_EQ(classes.AcquireClass("tpackagedclassstub"), nullptr);  // asked before its package came
    ASSERT_TRUE(packs.OpenPackage(library()));
    EXPECT_EQ(classes.AcquireClass("TPackagedClassStub"), nullptr);  // none stays none for the name
    classes.Clear();

    const vcl::PersistentClass* found = classes.AcquireClass(kClass);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, kClass);
    packs.ClosePackage(library());
    EXPECT_EQ(classes.AcquireClass(kClass), nullptr);  // unloaded: never a dangling class

    classes.ReleaseClass(kClass);
    classes.ReleaseClass(kClass);
    classes.ReleaseClass(kClass);
    classes.ReleaseClass(kClass);
    EXPECT_EQ(classes.Find(kClass)->Count, 0);
    classes.ReleaseClass("TUnknown");
}
