// The printed form of a print task's document kind: found by the kind's code, read, and refused when it
// is missing or damaged.
#include "ProgramFolders.h"

#include "apps/qorprint/PrintForm.h"
#include "apps/qorprint/PrintTask.h"
#include "core/base/ProgramPaths.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using qorprint_tests::ProgramFolders;

// The steps build on each other: the form is first absent, then written and read, then cut short.
// The forms folder is therefore made only after the first refusal has been seen.
TEST(PrintForm, TheKindsFormIsFoundAndReadOrRefused) {
    ProgramFolders f;
    const TPrintTask task = ReadPrintTask(f.writeTask(u"030"_s, 1));
    try {
        PrintFormFile(task);
        ADD_FAILURE() << "a form found where there is none";
    } catch (const rtl::Exception& e) {
        EXPECT_TRUE(e.message().contains(u"Нет печатной формы для документа вида 030"_s)) << e.message().toStdString();
    }
    QDir(f.root()).mkpath(u"SAMPLES/QORPRINT"_s);
    qor::TPPUMulDoc written;
    // The sheet name serves as the marker: it is saved with the form and must be found again, with
    // an index of 0 or more, once the file is loaded.
    written.cmdCDP(u"Лист 1"_s);
    written.cmdSave(f.root() + u"/SAMPLES/QORPRINT/030.ppd"_s);
    const QString file = PrintFormFile(task);
    // The name comes back in the program's own notation with a backslash, although the file was
    // saved through its real path under the test's root.
    EXPECT_EQ(file, SamplesDir + u"QORPRINT\\030.ppd"_s);
    qor::TPPUMulDoc form;
    LoadPrintForm(file, form);
    EXPECT_GE(form.cmdDPH(u"Лист 1"_s), 0);
    QFile damaged(f.root() + u"/SAMPLES/QORPRINT/030.ppd"_s);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    // Half the file is still there under its name, so the refusal has to come from reading it and
    // not from looking for it.
    damaged.resize(damaged.size() / 2);
    damaged.close();
    try {
        LoadPrintForm(file, form);
        ADD_FAILURE() << "a damaged form read";
    } catch (const rtl::Exception& e) {
        EXPECT_TRUE(e.message().contains(u"030.ppd\" повреждена"_s)) << e.message().toStdString();
    }
}

}  // namespace
