/*
 * Drives the field and table property dialogs through their controls and checks what reaches the
 * scheme. Each test queues steps first and then calls the edit function, which runs the dialogs
 * and uses up the steps in order. A step that clicks a button opening another dialog is followed
 * by the step for that dialog. Plain messages go to a separate scripted questioner. Loaded
 * structures, captions and extended properties stay in the scheme after a cancel, while the
 * dialog's own edits do not.
 */
#include "importscheme/AnsiText.h"
#include "importscheme/ui/SchemeDialogs.h"
#include "platform/rtl/Questions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "SchemeFixture.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"

namespace {

void pickFile(QDialog& d, const QString& path) {
    // The cast is unchecked, so the step calling this must line up with a file dialog.
    static_cast<QFileDialog&>(d).selectFile(path);
    d.accept();
}

TEST(FieldDialog, TheTypeDecidesSizeAndDecimals) {
    SchemeFixture s;
    TFieldArea* f = s.field(s.goods, 0);
    f->SetFieldSize(50);
    // Two ranges, so that the dialog's title counts 2.
    s.block(f, 1, 1, 1, 1);
    s.block(f, 2, 1, 2, 1);
    form_script::FormScript user;
    // Capturing by reference works because the step runs inside EditFieldArea(), while the test's
    // variables are alive.
    user.act([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Свойства поля (областей: 2)");
        auto* type = control<QComboBox>(d, "cbType");
        auto* size = control<QSpinBox>(d, "edtSize");
        auto* decimals = control<QSpinBox>(d, "edtPrecision");
        EXPECT_EQ(type->currentText(), "String");
        struct Step {
            const char* type;
            int size;
            bool sized, withDecimals;
        } steps[] = {{"Boolean", 0, false, false}, {"String", 50, true, false}, {"Integer", 50, true, false},
                     {"Float", 50, true, true},    {"Date", 0, false, false},   {"Memo", 50, true, false}};
        // Boolean and Date show size 0 and lock the box, yet the type after each shows 50 again:
        // the size is remembered, not overwritten. Decimals open for Float alone among these
        // types.
        for (const Step& st : steps) {
            type->setCurrentText(st.type);
            EXPECT_EQ(size->value(), st.size) << st.type;
            EXPECT_EQ(size->isEnabled(), st.sized) << st.type;
            EXPECT_EQ(decimals->isEnabled(), st.withDecimals) << st.type;
        }
        type->setCurrentText("Integer");
        control<QLineEdit>(d, "edtName")->setText("AMOUNT");
        control<QLineEdit>(d, "edtCaption")->setText("Количество");
        // Index 1 is the second table, so accepting the dialog moves the field there.
        control<QComboBox>(d, "cbDataSet")->setCurrentIndex(1);
        control<QCheckBox>(d, "chkKeyField")->setChecked(true);
        control<QCheckBox>(d, "chkAutoFill")->setChecked(true);
        control<QPushButton>(d, "btnOK")->click();
    });
    ASSERT_TRUE(EditFieldArea(f, false));
    EXPECT_EQ(f->ParentArea(), s.prices);
    EXPECT_EQ(f->FieldType(), vcl::ftInteger);
    EXPECT_EQ(f->FieldSize(), 50);
    EXPECT_EQ(f->FieldName(), "AMOUNT");
    EXPECT_EQ(f->Caption(), "Количество");
    EXPECT_TRUE(f->KeyField());
    EXPECT_TRUE(f->AutoFill());
    EXPECT_FALSE(f->ReadOnly());
}

TEST(TableDialog, LoadingChangesTheSchemeAtOnceEvenWhenCancelled) {
    QTemporaryDir dir;
    const QString dbf = dir.filePath("GOODS.DBF");
    testsupport::makeDbfTable(dbf.toStdString(), {{"CODE", 'C', 10, 0}, {"QTY", 'N', 6, 0}});
    const QString captions = dir.filePath("captions.txt");
    {
        QFile f(captions);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The middle line has no "=" and must be passed over without disturbing the captions
        // around it.
        f.write(QByteArray::fromStdString(AnsiBytes("CODE=Код товара\r\nбез знака\r\nQTY=Кол-во\r\n")));
    }
    // Made read-only, so loading works only if the file is opened for reading alone.
    QFile::setPermissions(captions, QFile::ReadOwner);
    SchemeFixture s;
    rtl::ScriptedQuestioner questions;
    questions.answer(rtl::mrOk).answer(rtl::mrOk);
    form_script::FormScript user;
    // Five steps follow the dialogs in turn: table, file, table again, file, and then the cancel.
    user.act([&](QDialog& d) {
        control<QLineEdit>(d, "edtCaption")->setText("не сохранится");
        control<QPushButton>(d, "btnLoadStruct")->click();
    });
    user.act([&](QDialog& d) { pickFile(d, dbf); });
    user.act([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Свойства таблицы (полей: 2)");
        control<QPushButton>(d, "btnLoadCaptions")->click();
    });
    user.act([&](QDialog& d) { pickFile(d, captions); });
    user.press("Отмена");
    EXPECT_FALSE(EditDataSetArea(s.goods, false));
    ASSERT_EQ(questions.questions().size(), 2u);
    EXPECT_EQ(questions.questions()[0].text, "Структура загружена.");
    EXPECT_EQ(questions.questions()[1].text, "Заголовки загружены.");
    // The file's two fields replace the fixture's two; appending them would give 4.
    ASSERT_EQ(s.goods->Areas().Count(), 2);
    EXPECT_EQ(s.goods->Areas().Items(0)->FieldName(), "CODE");
    EXPECT_EQ(s.goods->Areas().Items(0)->Caption(), "Код товара");
    EXPECT_EQ(s.goods->Areas().Items(1)->Caption(), "Кол-во");
    // The caption typed before loading is lost with the cancel, unlike the structure and captions
    // loaded in between.
    EXPECT_EQ(s.goods->Caption(), "Товары");
}

TEST(TableDialog, ADamagedTableKeepsTheFieldsReadAndTellsTheMainWindow) {
    QTemporaryDir dir;
    const QString dbf = dir.filePath("ODD.DBF");
    // Reading stops at the second field, of type I. A is kept, and D is not taken although it
    // comes after with an ordinary type.
    testsupport::makeDbfTable(dbf.toStdString(), {{"A", 'N', 6, 0}, {"C", 'I', 4}, {"D", 'C', 3}});
    SchemeFixture s;
    rtl::ScriptedQuestioner questions;
    questions.answer(rtl::mrOk);
    int told = 0;
    form_script::FormScript user;
    user.act([&](QDialog& d) { control<QPushButton>(d, "btnLoadStruct")->click(); });
    user.act([&](QDialog& d) { pickFile(d, dbf); });
    user.act([&](QDialog& d) {
        control<QLineEdit>(d, "edtName")->setText("C:\\IMPORT\\ODD.DBF");
        control<QPushButton>(d, "btnOK")->click();
    });
    // The callback tells the caller about the load; it must run once even though the load ended in
    // an error.
    EXPECT_TRUE(EditDataSetArea(s.goods, false, [&] { ++told; }));
    EXPECT_EQ(told, 1);
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(questions.questions()[0].kind, rtl::DlgKind::Error);
    ASSERT_EQ(s.goods->Areas().Count(), 1);
    EXPECT_EQ(s.goods->Areas().Items(0)->FieldName(), "A");
    EXPECT_EQ(s.goods->DataSetName(), "C:\\IMPORT\\ODD.DBF");
}

TEST(TableDialog, ExtendedPropertiesRoundTripThroughTheDelimitedText) {
    SchemeFixture s;
    s.goods->SetExtendedProps("TableType=ttSXFOX;Translated=TRUE");
    form_script::FormScript user;
    user.act([&](QDialog& d) { control<QPushButton>(d, "btnExProps")->click(); });
    user.act([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Дополнительные свойства");
        auto* list = control<QTableWidget>(d, "vleMain");
        ASSERT_EQ(list->rowCount(), 2);
        EXPECT_EQ(list->columnWidth(0), 150);
        EXPECT_EQ(list->item(0, 0)->text(), "TableType");
        EXPECT_EQ(list->item(1, 1)->text(), "TRUE");
        // Changes the first value only; the second pair has to come back unchanged and in its
        // place.
        list->item(0, 1)->setText("ttSXNTX");
        control<QPushButton>(d, "btnOK")->click();
    });
    user.press("Отмена");
    EXPECT_FALSE(EditDataSetArea(s.goods, false));
    // OK in the inner dialog writes the properties at once, so the cancel of the table dialog does
    // not undo them.
    EXPECT_EQ(s.goods->ExtendedProps(), "TableType=ttSXNTX;Translated=TRUE");
}

}  // namespace
