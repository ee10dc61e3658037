/*
 * Checks a registry that finds and creates QObject classes by name. A ClassRegistration enters its
 * class while it exists: the first test holds one in an inner scope, the second loads and unloads
 * a package that holds one as a static object.
 */
#include "platform/vcl/classes/ClassRegistry.h"

#include <QLibrary>

#include <gtest/gtest.h>

namespace {

class TRegisteredThing : public QObject {
    Q_OBJECT
};

class TOtherThing : public QObject {
    Q_OBJECT
};

}  // namespace

TEST(ClassRegistry, ClassesAreCreatedByNameWithoutRegardToCase) {
    EXPECT_EQ(vcl::findClass("TRegisteredThing"), nullptr);
    {
        const vcl::ClassRegistration<TRegisteredThing> registration;
        const vcl::PersistentClass* cls = vcl::findClass("tregisteredTHING");
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->name, "TRegisteredThing");
        EXPECT_EQ(cls->meta, &TRegisteredThing::staticMetaObject);
        const std::unique_ptr<QObject> made = vcl::createClass("TRegisteredThing");
        EXPECT_NE(qobject_cast<TRegisteredThing*>(made.get()), nullptr);
        // The name stays with the class that has it.
        EXPECT_TRUE(vcl::registerClass(*cls));
        // The same name in other letters but with another meta-object is refused, and the first
        // entry stays as it was; registering the identical class again succeeds.
        EXPECT_FALSE(vcl::registerClass({"TREGISTEREDTHING", &TOtherThing::staticMetaObject, nullptr}));
        EXPECT_EQ(vcl::findClass("TRegisteredThing")->meta, &TRegisteredThing::staticMetaObject);
    }
    EXPECT_EQ(vcl::findClass("TRegisteredThing"), nullptr);
    EXPECT_EQ(vcl::createClass("TRegisteredThing"), nullptr);
}

TEST(ClassRegistry, APackageRegistersIntoTheProgramsTableWhileLoaded) {
    QLibrary package(QStringLiteral(TEST_PACKAGE));
    ASSERT_TRUE(package.load()) << package.errorString().toStdString();
    // The registration ran inside the separately loaded package, so finding the class here shows
    // that both use one table.
    std::unique_ptr<QObject> made = vcl::createClass("TPackagedThing");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->metaObject()->className(), "TPackagedThing");
    made.reset();  // its code goes with the package
    EXPECT_TRUE(package.unload());
    EXPECT_EQ(vcl::findClass("TPackagedThing"), nullptr);
}

#include "ClassRegistryTest.moc"
