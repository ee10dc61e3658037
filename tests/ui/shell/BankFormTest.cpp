// The bank chooser over real bank tables in a temporary folder: the incremental search by name and by
// code, picking by code, packing and clearing with their questions and the gauge, the import without
// doubles and the update from the supplied table, which leaves the book as it was when it fails.
#include "ui/shell/BankForm.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/ui/Win95Gauge.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The deleted flag has a default, so ordinary rows list three values.
struct BankRow {
    QString name, code, address;
    bool deleted = false;
};

// Points the two program folders at a temporary directory with a user's book and a supplied table.
// Both tables are closed again before a test starts, so the form can open them itself.
class BankFormTest : public ::testing::Test {
  protected:
    // The real folders are saved in the initialiser, before the body overwrites the globals.
    BankFormTest() : saved_{SharedFolderPath, SamplesDir} {
        for (const char* sub : {"SHARED", "SAMPLES"})
            QDir(QString::fromStdString(dir_.path())).mkpath(QString::fromLatin1(sub));
        SharedFolderPath = StoredFolder(QString::fromStdString(dir_.file("SHARED")));
        SamplesDir = StoredFolder(QString::fromStdString(dir_.file("SAMPLES")));
        // The third record is marked deleted but still in the file, which the packing and import
        // tests depend on.
        makeBankTable("SHARED/userbank.dbf", {{u"СБЕРБАНК"_s, u"0001"_s, u"Москва"_s},
                                              {u"АЛЬФА-БАНК"_s, u"0002"_s, u"Москва, ул. Каланчевская"_s},
                                              {u"ВТБ"_s, u"0003"_s, u"Санкт-Петербург"_s, true}});
        makeBankTable("SAMPLES/BANK_T.DBF", {{u"ГАЗПРОМБАНК"_s, u"0004"_s, u"Москва"_s},
                                             {u"СБЕРБАНК РОССИИ"_s, u"0001"_s, u"Москва"_s},
                                             {u"РОСБАНК"_s, u"0005"_s, u"Москва"_s}});
    }
    ~BankFormTest() override {
        SharedFolderPath = saved_[0];
        SamplesDir = saved_[1];
    }

    // Creates an empty table, adds its index tags, closes it and reopens it as TSouz to add the
    // rows, so that the tags are filled along with the records. It returns void because ASSERT_EQ
    // needs that. Another firstField gives a table whose structure does not match.
    void makeBankTable(const char* name, const std::vector<BankRow>& rows,
                       const char* firstField = "NAME") const {
        const std::string path = dir_.file(name);
        xbase::Table::create(path, {{firstField, 'C', 41}, {"OKPO", 'C', 10}, {"ADDRESS", 'C', 70}},
                             xbase::TableKind::Fox);
        sx_Use(path, "BANKMAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
        // Each tag bears its field's name; the tests compare indexName with the same "NAME" and
        // "OKPO".
        sx_IndexTag({}, firstField, firstField, 0, false, {});
        sx_IndexTag({}, "OKPO", "OKPO", 0, false, {});
        // The table was opened exclusively and has to be released before TSouz can open it.
        sx_Close();
        TSouz table;
        table.SetNormalName(StoredPath(QString::fromStdString(path)));
        ASSERT_EQ(table.OpenWithRetry(), 1);
        for (const BankRow& r : rows) {
            table.append();
            table.fieldByName(QString::fromLatin1(firstField)).setAsString(r.name);
            table.fieldByName(u"OKPO"_s).setAsString(r.code);
            table.fieldByName(u"ADDRESS"_s).setAsString(r.address);
            table.post();
            // Deleting comes after post, when the record is in the file; it is marked there, not
            // removed.
            if (r.deleted)
                table.DeleteRecord();
        }
        table.close();
    }

    // "code name" of every record of the book in file order, a deleted one marked with "*".
    QStringList book() const {
        QStringList out;
        TSouz table;
        // Opens the file a second time, beside the form's own table, to see what is really stored.
        table.SetNormalName(SharedFolderPath + u"userbank.dbf"_s);
        table.setReadOnly(true);
        // A failed open returns a visible marker, since an empty list would look like a cleared
        // book.
        if (table.OpenWithRetry() != 1)
            return {u"not open"_s};
        for (table.first(); !table.eof(); table.next()) {
            // sx_Deleted works on the selected area. This table's area is selected for the call
            // and the former one put back, so that the form's table is not left switched.
            const int previous = sx_Select(table.workArea());
            const bool deleted = sx_Deleted();
            sx_Select(previous);
            out << (deleted ? u"*"_s : QString()) + table.fieldByName(u"OKPO"_s).asString() + u' ' +
                       table.fieldByName(u"NAME"_s).asString();
        }
        return out;
    }

    // Key and text are separate because the form may look at either: characters go with key 0,
    // Backspace with its real key.
    static void type(QLineEdit* edit, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit, &press);
    }
    // Reads the record through the form's own copy method, the same way a caller receives the
    // picked bank.
    static QString current(const TBankForm& w) {
        TBankRecord bank;
        w.CopyCurrentInto(bank);
        return bank.Code + u' ' + bank.Name;
    }

    vcl::DialogsHost host_;
    testsupport::TempDir dir_;
    QString saved_[2];
};

TEST_F(BankFormTest, IncrementalSearchKeepsTheLongestFoundPrefix) {
    TBankForm w;
    w.Prepare(nullptr, TBankForm::Pick);
    // "СЫ" begins no name, so the field drops back to "С" and the record stays. Then "Сб" is found
    // although the table has capitals, and the field keeps the letters as typed.
    struct {
        QString typed;   // one character
        QString field;   // the search field afterwards
        QString record;  // the current record afterwards
    } steps[] = {
        {u"С"_s, u"С"_s, u"0001 СБЕРБАНК"_s},
        {u"Ы"_s, u"С"_s, u"0001 СБЕРБАНК"_s},
        {u"б"_s, u"Сб"_s, u"0001 СБЕРБАНК"_s},
    };
    for (const auto& s : steps) {
        type(w.ediName, 0, s.typed);
        EXPECT_EQ(w.ediName->text(), s.field) << s.typed.toStdString();
        EXPECT_EQ(current(w), s.record) << s.typed.toStdString();
    }
    EXPECT_EQ(w.LastFound(), u"Сб");
    // Choosing the key again starts a new search; otherwise "А" would be added to "Сб" and find
    // nothing.
    w.SetSearchByName(true);
    type(w.ediName, 0, u"А"_s);
    EXPECT_EQ(current(w), u"0002 АЛЬФА-БАНК");
}

TEST_F(BankFormTest, CodeSearchTakesDigitsAndBackspaceOnly) {
    TBankForm w;
    w.Prepare(nullptr, TBankForm::Pick);
    w.SetSearchByName(false);
    // Ten characters is the width of the OKPO field.
    EXPECT_EQ(w.ediName->maxLength(), 10);
    type(w.ediName, 0, u"0"_s);
    // A letter is dropped, so the field still reads "0".
    type(w.ediName, Qt::Key_A, u"a"_s);
    EXPECT_EQ(w.ediName->text(), u"0");
    type(w.ediName, 0, u"0"_s);
    type(w.ediName, 0, u"0"_s);
    type(w.ediName, 0, u"2"_s);
    EXPECT_EQ(current(w), u"0002 АЛЬФА-БАНК");
    // "00029" matches no code, so the digit is refused; Backspace then shortens 0002 to 000.
    type(w.ediName, 0, u"9"_s);
    EXPECT_EQ(w.ediName->text(), u"0002") << "no code begins with 00029";
    type(w.ediName, Qt::Key_Backspace, u"\b"_s);
    EXPECT_EQ(w.ediName->text(), u"000");
}

TEST_F(BankFormTest, PickingWithOnlyACodePositionsOnItInCodeOrder) {
    TBankForm w;
    // The name is empty and just the code is given, so the form has to choose code order. 0003 is
    // the record marked deleted, and it is found all the same.
    TBankRecord bank{QString(), u"0003"_s, QString()};
    w.Prepare(&bank, TBankForm::Pick);
    EXPECT_FALSE(w.SearchByName());
    EXPECT_EQ(w.Table()->indexName(), u"OKPO");
    EXPECT_FALSE(w.actPack->isVisible());
    // The same structure that carried the code in comes back with the name and address from the
    // table.
    w.CopyCurrentInto(bank);
    EXPECT_EQ(bank.Name, u"ВТБ");
    EXPECT_EQ(bank.Address, u"Санкт-Петербург");
}

TEST_F(BankFormTest, PackingRemovesDeletedRecordsAndClearingAsksTwice) {
    TBankForm w;
    w.Prepare(nullptr, TBankForm::Maintain);
    vcl::ScriptedDialogs user;
    user.press(u"OK"_s);
    w.PackTable();
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.contains(u"Подтверждение упаковки"));
    // The deleted 0003 is really gone: of three records two remain.
    EXPECT_EQ(book(), (QStringList{u"0001 СБЕРБАНК"_s, u"0002 АЛЬФА-БАНК"_s}));
    EXPECT_EQ(w.gauge->Progress(), 100) << "the engine's progress reached the gauge";
    EXPECT_EQ(w.Table()->indexName(), u"NAME") << "the order is back";

    // Clearing needs two confirmations, and cancelling the second one keeps the records.
    user.press(u"OK"_s).press(u"Отмена"_s);
    w.ClearTable();
    EXPECT_EQ(book().size(), 2) << "the second question cancelled";
    user.press(u"OK"_s).press(u"OK"_s);
    w.ClearTable();
    // One question for packing and two for each attempt at clearing make five, so entries 3 and 4
    // belong to the last attempt.
    ASSERT_EQ(user.asked().size(), 5u);
    EXPECT_TRUE(user.asked()[3].text.contains(u"Подтверждение очистки"));
    EXPECT_TRUE(user.asked()[4].text.contains(u"После очистки ВСЯ информация в базе пропадет!"));
    EXPECT_TRUE(book().isEmpty());
}

TEST_F(BankFormTest, ImportAddsOnlyNewCodesAndASecondImportAddsNothing) {
    TBankForm w;
    w.Prepare(nullptr, TBankForm::Maintain);
    vcl::ScriptedDialogs user;
    user.press(u"OK"_s).press(u"OK"_s);
    const QString supplied = SamplesDir + u"BANK_T.DBF"_s;
    // The supplied table has three rows, but 0001 is already in the book under another name. The
    // code decides, so two are added and the existing name stays.
    EXPECT_EQ(w.ImportFrom(supplied), 2);
    EXPECT_EQ(w.ImportFrom(supplied), 0);
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_TRUE(user.asked()[1].text.contains(u"Добавлено 0 записей"));
    EXPECT_EQ(book(), (QStringList{u"0001 СБЕРБАНК"_s, u"0002 АЛЬФА-БАНК"_s, u"*0003 ВТБ"_s,
                                   u"0004 ГАЗПРОМБАНК"_s, u"0005 РОСБАНК"_s}));
    // After the import the form's table must be open again, and shared, not exclusive.
    EXPECT_TRUE(w.Table()->active());
    EXPECT_FALSE(w.Table()->exclusive());
}

TEST_F(BankFormTest, AnImportTableOfAnotherStructureIsRefused) {
    // The first field is TITLE instead of NAME, which is enough to make the tables incompatible.
    makeBankTable("SAMPLES/OTHER.DBF", {{u"X"_s, u"0009"_s, u"Y"_s}}, "TITLE");
    TBankForm w;
    w.Prepare(nullptr, TBankForm::Maintain);
    vcl::ScriptedDialogs user;
    user.press(u"OK"_s);
    // Refusal gives -1, to tell it from 0, an import that found nothing new.
    EXPECT_EQ(w.ImportFrom(SamplesDir + u"OTHER.DBF"_s), -1);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.contains(u"Базы не совместимы"));
    EXPECT_EQ(book().size(), 3);
}

TEST_F(BankFormTest, UpdateReplacesTheBookAndAFailedOneLeavesItAsItWas) {
    {
        TBankForm w;
        w.Prepare(nullptr, TBankForm::Maintain);
        vcl::ScriptedDialogs user;
        user.press(u"Отмена"_s);
        w.UpdateFromSupplied();
        EXPECT_EQ(book().size(), 3) << "cancelled at the question";
        user.press(u"OK"_s);
        w.UpdateFromSupplied();
        ASSERT_EQ(user.asked().size(), 2u);
        EXPECT_EQ(user.asked()[1].text.section(u'\n', 0, 0).trimmed().isEmpty(), false);
        // The supplied rows replace the book whole, in their own order: 0001 has its new name, and
        // 0002 and 0003 are gone.
        EXPECT_EQ(book(), (QStringList{u"0004 ГАЗПРОМБАНК"_s, u"0001 СБЕРБАНК РОССИИ"_s, u"0005 РОСБАНК"_s}));
        w.SetSearchByName(false);
        type(w.ediName, 0, u"0"_s);
        type(w.ediName, 0, u"0"_s);
        type(w.ediName, 0, u"0"_s);
        type(w.ediName, 0, u"5"_s);
        EXPECT_EQ(current(w), u"0005 РОСБАНК") << "the swapped-in indexes work";
    }
    // The old index file belongs to the table with NAME and is removed before a table with TITLE
    // is made under the same file name.
    QFile::remove(QString::fromStdString(dir_.file("SAMPLES/BANK_T.CDX")));
    makeBankTable("SAMPLES/BANK_T.DBF", {{u"X"_s, u"0009"_s, u"Y"_s}}, "TITLE");
    TBankForm w;
    w.Prepare(nullptr, TBankForm::Maintain);
    vcl::ScriptedDialogs user;
    user.press(u"OK"_s).press(u"OK"_s);
    // The update is confirmed but meets the wrong structure, so the second dialog reports it and
    // the book keeps the rows of the earlier update.
    w.UpdateFromSupplied();
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_TRUE(user.asked()[1].text.contains(u"Базы не совместимы"));
    EXPECT_EQ(book(), (QStringList{u"0004 ГАЗПРОМБАНК"_s, u"0001 СБЕРБАНК РОССИИ"_s, u"0005 РОСБАНК"_s}));
    // Neither the successful nor the failed update may leave working files in the shared folder;
    // whatever remains must belong to userbank.
    const QStringList left = QDir(QString::fromStdString(dir_.file("SHARED")))
                                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    for (const QString& name : left)
        EXPECT_TRUE(name.startsWith(u"userbank", Qt::CaseInsensitive)) << name.toStdString();
}

}  // namespace

TEST(BankGridColorsTest, DeletedAndSelectedRowsHaveTheirOwnColours) {
    QPalette palette;
    // Magenta and green are starting values that the function does not set itself. They survive in
    // the last case, where it must leave the colours alone; a deleted row gets its own colours
    // whether selected or not.
    const struct {
        bool deleted, selected;
        QColor background, text;
    } cases[] = {
        {true, true, Qt::yellow, Qt::red},
        {true, false, palette.color(QPalette::Base), palette.color(QPalette::Dark)},
        {false, true, Qt::cyan, Qt::black},
        {false, false, Qt::magenta, Qt::green},  // the grid's own stay
    };
    for (const auto& c : cases) {
        QColor background = Qt::magenta;
        QColor text = Qt::green;
        BankGridCellColors(c.deleted, c.selected, palette, background, text);
        EXPECT_EQ(background, c.background) << c.deleted << c.selected;
        EXPECT_EQ(text, c.text) << c.deleted << c.selected;
    }
}
