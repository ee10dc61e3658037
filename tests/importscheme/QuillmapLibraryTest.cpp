// The library as the program meets it: loaded by its file from a program that lends it the platform
// layers, its exports called by name with the caller's window and names in 1024-byte buffers.
#include "importscheme/ImportSchema.h"
#include "importscheme/ModuleWindow.h"
#include "importscheme/QuillmapExports.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/Registry.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/OwnConfigFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibrary>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "DbfReading.h"
#include "Workbooks.h"

namespace {

using Buffer = std::array<char, kQuillmapBufferSize>;

// The buffer starts out zeroed, so the zero after the copied bytes ends the name. The encoded name
// has to be shorter than the buffer. File name encoding is used because the library treats these
// bytes as paths.
Buffer buffer(const QString& name) {
    Buffer b{};
    const QByteArray bytes = QFile::encodeName(name);
    std::memcpy(b.data(), bytes.constData(), size_t(bytes.size()));
    return b;
}

// Loads the library from its file for each test and finds the two exports by name. A failed load
// or lookup leaves a null pointer, which is why the tests check the pointer before the first call.
class QuillmapLibrary : public ::testing::Test {
  protected:
    QuillmapLibrary() : library_(QStringLiteral(TALV_QUILLMAP)) {
        // EXPECT and not ASSERT, since a constructor can't return early the way ASSERT does.
        EXPECT_TRUE(library_.load()) << library_.errorString().toStdString();
        import_ = reinterpret_cast<TAdoImportDataBase>(library_.resolve("AdoImportDataBase"));
        edit_ = reinterpret_cast<TAdoEditImportSchema>(library_.resolve("AdoEditImportSchema"));
    }
    ~QuillmapLibrary() override { library_.unload(); }

    // Calls the import as the program does, with a native window handle and three buffers that
    // live until the call returns. Here -1 switches the creation of tables on and 0 switches it
    // off; the answer is 1 for success and 0 for failure.
    unsigned char runImport(const QString& source, const QString& target, const QString& scheme, int create) {
        const Buffer s = buffer(source), t = buffer(target), sc = buffer(scheme);
        return import_(window_.winId(), s.data(), t.data(), sc.data(), create);
    }

    QTemporaryDir dir_;
    QWidget window_;
    vcl::ScriptedDialogs user_;
    QLibrary library_;
    TAdoImportDataBase import_ = nullptr;
    TAdoEditImportSchema edit_ = nullptr;
};

TEST_F(QuillmapLibrary, ImportWritesTheTablesOfTheScheme) {
    ASSERT_NE(import_, nullptr);
    TImportSchema schema;
    TDataSetArea* t = schema.Areas().Add();
    t->SetDataSetName("C:\\IMPORT\\GOODS.DBF");
    t->SetExtendedProps("TableType=ttSXFOX;Translated=TRUE");
    TFieldArea* f = t->Areas().Add();
    f->SetFieldName("NAME");
    f->SetFieldType(vcl::ftString);
    f->SetFieldSize(5);
    TRange* r = f->Areas().Add();
    // Column 2, rows 2 to 4, holds a, b and c.
    r->SetBounds(2, 2, 2, 4);
    r->SetSourceDataSetName("Лист1$");
    schema.SaveToFile(dir_.filePath("goods.ims"));

    EXPECT_EQ(runImport(workbook("rows40.xls"), dir_.path() + "/", dir_.filePath("goods.ims"), -1), 1);
    EXPECT_EQ(dbfRecords(dir_.filePath("GOODS.DBF")), (QStringList{" a", " b", " c"}));

    // names as the program stores them go through the path resolver: D: is a mapped drive
    testsupport::OwnConfigFolder config;
    // Maps D: to the temporary folder, so that D:\GOODS.IMS has to lead to goods.ims there, in
    // spite of the different case.
    win::Registry::writeString(win::RegistryRoot::CurrentUser, win::driveMapKey(), "D", dir_.path() + "/");
    QDir(dir_.path()).mkdir("OUT");
    // The answer is queued before the call, because the error window opens inside it and would
    // otherwise find no reply.
    user_.press("OK");
    // OUT is still empty and creating is off, so the run fails with a message; the same call with
    // -1 succeeds.
    EXPECT_EQ(runImport(workbook("rows40.xls"), "D:\\OUT\\", "D:\\GOODS.IMS", 0), 0);  // create off
    ASSERT_EQ(user_.asked().size(), 1u);
    EXPECT_TRUE(user_.asked()[0].text.startsWith("Ошибка в модуле \"quillmap.so\" - "))
        << user_.asked()[0].text.toStdString();
    EXPECT_EQ(runImport(workbook("rows40.xls"), "D:\\OUT\\", "D:\\GOODS.IMS", -1), 1);
    EXPECT_EQ(dbfRecords(dir_.filePath("OUT/GOODS.DBF")), (QStringList{" a", " b", " c"}));
    // Still the one message from the failed run: the successful one asked nothing.
    EXPECT_EQ(user_.asked().size(), 1u);
}

TEST_F(QuillmapLibrary, ErrorsAreShownAsTheModulesAndAnswerFalse) {
    ASSERT_NE(import_, nullptr);
    QFile bad(dir_.filePath("bad.ims"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Well formed as text, but with a property the scheme does not have, so the file is found and
    // opened and then refused for its format.
    bad.write("object TImportSchema\r\n  Nonsense = 1\r\nend\r\n");
    bad.close();
    struct Case {
        QString scheme;
        QString message;
    } cases[] = {
        {"x.ims", "Ошибка в модуле \"quillmap.so\" - Не найден файл схемы \"x.ims\"."},
        {dir_.filePath("bad.ims"),
         "Ошибка в модуле \"quillmap.so\" - Файл схемы имеет несовместимый формат."},
    };
    for (const Case& c : cases) {
        // Each case shows one error window, so each needs its own answer.
        user_.press("OK");
        EXPECT_EQ(runImport(workbook("rows40.xls"), dir_.path() + "/", c.scheme, -1), 0);
        ASSERT_FALSE(user_.asked().empty());
        EXPECT_EQ(user_.asked().back().sort, "error");
        EXPECT_EQ(user_.asked().back().text, c.message);
    }
    // Neither case got as far as creating a table: the folder holds just the file written above.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"bad.ims"});
}

// The designer as the user leaves it: Esc, or the scheme saved under a new name and "Готово".
TEST_F(QuillmapLibrary, TheEditExportRunsTheDesignerOnBothNames) {
    ASSERT_NE(edit_, nullptr);
    const QString origin = workbook("rows40.xls");
    // An empty name opens the designer without a scheme; the same buffer later receives the name
    // chosen there.
    Buffer scheme = buffer("");
    Buffer book = buffer(origin);
    form_script::FormScript user;
    // The steps are set up before the export is called, since the call returns only after the
    // dialog is closed.
    user.act([&](QDialog& d) {
        EXPECT_EQ(d.parentWidget(), &window_);
        EXPECT_TRUE(d.isMaximized());
        EXPECT_EQ(d.windowTitle(), "Редактор схемы импорта");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &esc);
    });
    // Leaving with Esc answers 0, and both buffers keep the names they came with.
    EXPECT_EQ(edit_(window_.winId(), scheme.data(), book.data()), 0);
    EXPECT_STREQ(scheme.data(), "");
    EXPECT_EQ(QFile::decodeName(book.data()), origin);

    const QString saved = dir_.filePath("новая.ims");
    // The steps nest: saving opens the file dialog while the first step is still running, and the
    // second step answers that one. Only then does the first go on to close the designer, which
    // brings up the question answered with "Да".
    user.act([](QDialog& d) {
            d.findChild<QAction*>("aSaveSchema")->trigger();
            d.findChild<QAbstractButton*>("btnClose")->click();
        })
        .act([&](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(saved);
            d.accept();
        })
        .press("Да");  // saved, so changed: saved again to its name
    // On success the export writes the new scheme name back into the caller's buffer; the workbook
    // was not changed, so its name stays.
    EXPECT_EQ(edit_(window_.winId(), scheme.data(), book.data()), 1);
    EXPECT_EQ(QFile::decodeName(scheme.data()), saved);
    EXPECT_EQ(QFile::decodeName(book.data()), origin);
    EXPECT_TRUE(QFileInfo(saved).isFile());
    EXPECT_EQ(user.asked().back().text, "Сохранить схему ?");
}

}  // namespace
