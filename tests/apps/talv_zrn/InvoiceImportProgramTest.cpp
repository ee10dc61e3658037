// The invoice's import from a workbook as the document window runs it, through the bridge and the real
// import-scheme library beside the program, on make-demo's folder: the program's start there makes the
// invoice's working tables, copies of them in a temporary folder are filled from the demo's goods
// workbook as the sample scheme says.
#include "core/base/ProgramPaths.h"
#include "platform/win/StoredPath.h"
#include "support/FormScript.h"
#include "support/MadeDemoFolder.h"
#include "support/OwnConfigFolder.h"
#include "support/RealProgram.h"
#include "ui/docwindow/Quillmap.h"
#include "ui/shell/MainFormTalvir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "importscheme/DbfReading.h"

namespace {

TEST(InvoiceImport, TheDemoWorkbookFillsTheInvoicesGoodsThroughTheLibrary) {
    const testsupport::MadeDemoFolder& demo = testsupport::madeDemoFolder();
    ASSERT_TRUE(demo.made) << demo.error;
    const QString folder = demo.dir.path();
    // laid out beside the program as the install rules lay it out
    QFile::remove(folder + QStringLiteral("/quillmap.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALV_QUILLMAP), folder + QStringLiteral("/quillmap.so")));
    testsupport::OwnConfigFolder config;
    form_script::FormScript user;
    user.letRun().press(QStringLiteral("Да"));
    QTemporaryDir target;
    bool imported = false;
    const int code = testsupport::RunRealProgram(folder, folder, [&](TMainFormTalvir& main) {
        for (const char* table : {"USERSF.DBF", "USERSFT.DBF"}) {
            const QString name = QString::fromLatin1(table);
            EXPECT_TRUE(QFile::copy(RealPath(WorkDir + name), target.filePath(name))) << table;
        }
        EXPECT_EQ(QuillmapLibraryPath(), folder + QStringLiteral("/quillmap.so"));
        imported = QuillmapImportData(folder + QStringLiteral("/SAMPLES/GOODS.xls"), target.path() + u'/',
                                      folder + QStringLiteral("/SAMPLES/USERSF.ims"), false);
        QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(imported);
    // FKOD_ARC, FNOM_P, FSTATUS stay blank for the window's load to key them
    EXPECT_EQ(dbfRecords(target.filePath(QStringLiteral("USERSFT.DBF"))),
              (QStringList{
                  " \t\t\t1\t8471300000\t10\t796\tШТ\t45000\t450000\tНоутбук портативный",
                  " \t\t\t2\t8528521000\t12\t796\tШТ\t12500.5\t150006\tМонитор жидкокристаллический",
                  " \t\t\t3\t8443321000\t5\t796\tШТ\t9800\t49000\tПринтер лазерный",
                  " \t\t\t4\t8471607000\t40\t796\tШТ\t650.25\t26010\tКлавиатура",
                  " \t\t\t5\t4802561000\t200\t166\tКГ\t95.4\t19080\tБумага офисная А4",
              }));
}

}  // namespace
