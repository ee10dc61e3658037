// The regime chooser over regime books in a temporary reference folder: the tree by code scopes, the
// names cleaned and converted from OEM, the edition filters, the choosing rules, and the fill rules
// windows' chooser answering the mode number.
#include "ui/declaration/DocType.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/text/PathText.h"
#include "model/tree/SpravValue.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/TempDir.h"
#include "ui/shell/FillOrder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Checks the regime chooser window, TfrmDocType, against small regime books that the tests write
// themselves. The fixture points the global DbfDir at a temporary folder, and makeBook turns the
// rows below into a FoxPro table with a code index there. Each test must make its book before a
// window is activated, because activation is what builds the tree. The trees are then compared as
// lists of text lines, and the choices are made through the window's own buttons and keys. The
// last test goes through ChooseRegimeFromBook, which runs the same window as a modal dialog.
struct RegimeRow {
    std::string code, name, info, imex, rej1, rej2, rej3, g13;
    bool tk2003 = true, tk2005 = true;
};

// A code that extends another code is its child: 20 holds 2001 and 2002, and 2002 holds 200201.
// The closing flags put 2001 in the 2003 edition only and 200201 in the 2005 edition only; the
// other rows keep the default and belong to both. Changing a row changes the expected trees below.
const std::vector<RegimeRow> kRegimeRows = {
    {"20", "  \xFE" "Выпуск", "", "", "", "", "", ""},
    {"2001", "Для внутреннего потребления", "01 ", "ИМ", "ИМ", "40", "", "", true, false},
    {"2002", "Реимпорт", "02 ", "ИМ", "ИМ", "60", "00", "КО"},
    {"200201", "Реимпорт с уплатой", "21 ", "ИМ", "ИМ", "60", "01", "", false, true},
    {"10", "Экспорт", "10 ", "ЭК", "ЭК", "10", "", ""},
};

class DocTypeTest : public ::testing::Test {
  protected:
    // Both globals are saved in the initialiser list, before the body replaces DbfDir, so the
    // destructor can put the former values back.
    DocTypeTest() : savedDbf_(DbfDir), saved2005_(TariffEdition2005) {
        DbfDir = StoredFolder(QString::fromStdString(dir_.path()));
    }
    // The chooser is cleared here because one test installs it globally and it would otherwise
    // outlive that test.
    ~DocTypeTest() override {
        SetRegimeChooser({});
        DbfDir = savedDbf_;
        TariffEdition2005 = saved2005_;
    }

    // Writes kRegimeRows to a new book. The with2004 flag matters only together with editions; the
    // TK2004 column is created but gets no value, since only its presence is tested.
    void makeBook(const std::string& file, bool editions, bool with2004 = true) const {
        std::vector<xbase::FieldSpec> fields = {{"CODE", 'C', 20}, {"NAME", 'C', 60}, {"INFO", 'C', 3},
                                                {"IMEX", 'C', 2},  {"REJ1", 'C', 2},  {"REJ2", 'C', 2},
                                                {"REJ3", 'C', 2},  {"G1_3", 'C', 3}};
        if (editions) {
            fields.push_back({"TK2003", 'L', 1});
            if (with2004)
                fields.push_back({"TK2004", 'L', 1});
            fields.push_back({"TK2005", 'L', 1});
        }
        const std::string path = dir_.file(file);
        xbase::Table::create(path, fields, xbase::TableKind::Fox);
        sx_Use(path, "BOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
        // Turns the UTF-8 literal into engine text and then into OEM bytes, the form in which the
        // window expects to read the book. Codes skip this step because they are plain digits.
        const auto text = [](const char* field, const std::string& value) {
            const std::string oem = AnsiToOemBytes(ToEngineText(QString::fromStdString(value)));
            sx_Replace(field, xbase::kReplaceText, std::string_view(oem));
        };
        for (const RegimeRow& r : kRegimeRows) {
            sx_AppendBlank();
            sx_Replace("CODE", xbase::kReplaceText, std::string_view(r.code));
            // The name keeps its raw leading bytes: blanks and character 254.
            const std::string name = r.name.substr(0, 3) == "  \xFE"
                                         ? "  \xFE" + AnsiToOemBytes(ToEngineText(QString::fromStdString(r.name.substr(3))))
                                         : AnsiToOemBytes(ToEngineText(QString::fromStdString(r.name)));
            // A lone 0xFE byte is not valid UTF-8 and would be lost in fromStdString, so the
            // three-byte prefix is copied as it is and only the text from byte 3 on is converted.
            sx_Replace("NAME", xbase::kReplaceText, std::string_view(name));
            text("INFO", r.info);
            text("IMEX", r.imex);
            text("REJ1", r.rej1);
            text("REJ2", r.rej2);
            text("REJ3", r.rej3);
            text("G1_3", r.g13);
            if (editions) {
                sx_Replace("TK2003", xbase::kReplaceLogical, r.tk2003);
                sx_Replace("TK2005", xbase::kReplaceLogical, r.tk2005);
            }
        }
        // The key right-aligns the code in 29 places, so shorter codes sort before longer ones and
        // codes of one length stay together: 10, 20, 2001, 2002, 200201. This is why the export
        // regime precedes the release group in the trees although it is the last row.
        sx_IndexTag({}, "CODE", "SPACE(29-LEN(ALLTRIM(CODE)))+ALLTRIM(CODE)+CHR(7)", 0, false, {});
        sx_Close();
    }

    // Every node as its depth in dots, its text and, when it shows an expand mark unopened, "+".
    static QStringList nodes(const TfrmDocType& w) {
        // The iterator visits a parent before its children, so the list reads like the tree from
        // top to bottom. A node two levels under the root with unopened children gives two dots,
        // its text and a plus.
        QStringList out;
        QTreeWidgetItemIterator it(w.Outtema);
        for (; *it; ++it) {
            int depth = 0;
            for (auto* p = (*it)->parent(); p; p = p->parent())
                ++depth;
            out << QString(depth, u'.') + (*it)->text(0) +
                       ((*it)->childCount() && !(*it)->isExpanded() ? u"+"_s : QString());
        }
        return out;
    }

    // Finds only nodes that are already loaded, and gives null when there is none, so a null also
    // tells that a level has not been read yet.
    static QTreeWidgetItem* nodeNamed(const TfrmDocType& w, const QString& name) {
        const auto found = w.Outtema->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    testsupport::TempDir dir_;
    QString savedDbf_;
    bool saved2005_;
};

TEST_F(DocTypeTest, TreeByEditionFilter) {
    struct Case {
        const char* what;
        bool editions, with2004, switch2005;
        QStringList expected;
    };
    const QString root = u"!Режимы заполнения документа "_s;
    // With the 2005 switch off, 200201 drops out and its parent loses the plus; with it on, 2001
    // drops out instead. A book with TK2003 but no TK2004 is not filtered at all, just like a book
    // without edition columns.
    const std::vector<Case> cases = {
        {"no edition columns: all", false, true, false,
         {root, u".Экспорт"_s, u".Выпуск+"_s, u"..Для внутреннего потребления"_s, u"..Реимпорт+"_s, u"...Реимпорт с уплатой"_s}},
        {"2003 records", true, true, false,
         {root, u".Экспорт"_s, u".Выпуск+"_s, u"..Для внутреннего потребления"_s, u"..Реимпорт"_s}},
        {"2005 records", true, true, true,
         {root, u".Экспорт"_s, u".Выпуск+"_s, u"..Реимпорт+"_s, u"...Реимпорт с уплатой"_s}},
        {"TK2003 without TK2004: all", true, false, false,
         {root, u".Экспорт"_s, u".Выпуск+"_s, u"..Для внутреннего потребления"_s, u"..Реимпорт+"_s, u"...Реимпорт с уплатой"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table and its index go together, so that each case starts from a book with its own
        // columns.
        QFile::remove(QString::fromStdString(dir_.file("CUSTREJ.DBF")));
        QFile::remove(QString::fromStdString(dir_.file("CUSTREJ.CDX")));
        makeBook("CUSTREJ.DBF", c.editions, c.with2004);
        TariffEdition2005 = c.switch2005;
        TfrmDocType w;
        w.TableName = u"CUSTREJ.DBF"_s;
        ASSERT_TRUE(w.FormActivate());
        // The root stands for no record and carries the marker code XX instead.
        EXPECT_EQ(TfrmDocType::NodeData(w.Outtema->topLevelItem(0))->Code, u"XX");
        // Only the root is open: the second level is loaded, not the third.
        w.Outtema->topLevelItem(0)->child(1)->setExpanded(true);
        // Closing the node keeps the children it has loaded, so they still appear in the list
        // while the node itself shows the plus.
        w.Outtema->topLevelItem(0)->child(1)->setExpanded(false);
        EXPECT_EQ(nodes(w), c.expected);
    }
}

TEST_F(DocTypeTest, ChoosingOpensNodesAndEndsOnALeaf) {
    makeBook("CUSTREJ.DBF", false);
    TfrmDocType w;
    w.TableName = u"CUSTREJ.DBF"_s;
    ASSERT_TRUE(w.FormActivate());
    QTreeWidgetItem* release = nodeNamed(w, u"Выпуск"_s);
    ASSERT_TRUE(release);
    w.Outtema->setCurrentItem(w.Outtema->topLevelItem(0));
    // Activation leaves the root open, so OK on it closes it, and a result of 0 shows that the
    // window has not been accepted.
    w.OKBitBtn->click();
    EXPECT_FALSE(w.Outtema->topLevelItem(0)->isExpanded()) << "OK on the root closes it";
    EXPECT_EQ(w.result(), 0);
    w.Outtema->setCurrentItem(release);
    w.OKBitBtn->click();
    EXPECT_TRUE(release->isExpanded());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.Outtema, &enter);
    EXPECT_FALSE(release->isExpanded()) << "Enter toggles too";
    EXPECT_EQ(w.result(), 0);
    // Opened again because Enter has just closed it. Opening a node loads the children of its
    // children, so each level must be opened before the next can be found.
    release->setExpanded(true);
    QTreeWidgetItem* reimport = nodeNamed(w, u"Реимпорт"_s);
    reimport->setExpanded(true);
    QTreeWidgetItem* leaf = nodeNamed(w, u"Реимпорт с уплатой"_s);
    ASSERT_TRUE(leaf) << "grandchildren load when a node opens";
    w.Outtema->setCurrentItem(leaf);
    w.OKBitBtn->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.ChosenName, u"Реимпорт с уплатой");
    // The book stores this value padded to three characters, and the choice gives it without the
    // blank.
    EXPECT_EQ(w.ChosenInfo, u"21");
    EXPECT_EQ(w.ChosenImex, u"ИМ");
    EXPECT_EQ(w.ChosenRej1, u"ИМ");
    EXPECT_EQ(w.ChosenRej2, u"60");
    EXPECT_EQ(w.ChosenRej3, u"01");
    w.FormDeactivate();
    EXPECT_EQ(w.Outtema->topLevelItemCount(), 0);
    ASSERT_TRUE(w.FormActivate());
    EXPECT_EQ(w.Outtema->topLevelItem(0)->childCount(), 2) << "rebuilt at the next activation";
}

TEST_F(DocTypeTest, FillRulesChooserAnswersTheModeNumber) {
    makeBook("STFREJ.DBF", false);
    SetRegimeChooser(ChooseRegimeFromBook);
    const auto run = [](bool chooseLeaf) {
        // The timer is set before the modal call and fires inside the dialog's own event loop; set
        // afterwards, it would never run while the dialog waits.
        QTimer::singleShot(0, [chooseLeaf] {
            auto* dialog = qobject_cast<TfrmDocType*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->windowTitle(), u"Выбор таможенного режима");
            EXPECT_EQ(dialog->HelpContext(), 12);
            if (!chooseLeaf) {
                dialog->CancelBtn->click();
                return;
            }
            // The first child is the export regime, which has no children, so OK ends the dialog
            // at once.
            dialog->Outtema->setCurrentItem(dialog->Outtema->topLevelItem(0)->child(0));
            dialog->OKBitBtn->click();
        });
        // The marker values show that a cancelled choice leaves both output arguments untouched.
        QString number = u"none"_s, caption = u"none"_s;
        const bool chosen = ChooseRegimeFromBook(u"C:\\TALVIR\\DBF\\STFREJ.DBF"_s, 12, number, caption);
        return QStringList{chosen ? u"yes"_s : u"no"_s, number, caption};
    };
    EXPECT_EQ(run(true), (QStringList{u"yes"_s, u"10"_s, u"Экспорт"_s}));
    EXPECT_EQ(run(false), (QStringList{u"no"_s, u"none"_s, u"none"_s}));
}

}  // namespace
