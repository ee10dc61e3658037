// The box choice on a field-description table: box numbers once each, the initial box selected, the
// fields of a box left out by document, window and fill mode, the keys and the double click, and the
// table's order, scope and filter put back.
#include "ui/dialogs/GetGraph.h"

#include "core/data/Souz.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The tests open the box choice on a small field-description table that the fixture builds afresh
// each time, with the FIELD order selected. ChooseDeclarationBox blocks, so whenShown queues the
// steps beforehand, and they copy the contents of the two lists out while the dialog is open.
// Afterwards the tests check the field name handed back by reference and that the table's order,
// filter and scope are as they were. BoxChoiceDoc stands for the document whose values and bound
// window narrow the fields.
class BoxChoiceDoc : public TArcDocument {
  public:
    BoxChoiceDoc() : TArcDocument(0, u"BoxChoiceDoc"_s) {
        // FV1C is in the table but gets no value here, so the choice has a field to leave out on
        // account of the document.
        for (const char* name : {"FV1A", "FV1B", "FV2C"})
            new TValue(u"tz"_s + QString::fromLatin1(name), this, {QString::fromLatin1(name)});
    }
    bool IsImport() override { return true; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
    // Sets the inherited pointer directly, so a plain QWidget can serve as the document's window.
    void bindForm(QObject* form) { boundForm_ = form; }
};

class GetGraphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string path = dir.file("VAR.DBF");
        // Box 1 has three fields and box 2 one. FVX has a blank VISNUM and must not produce a box.
        // The 0 in MOD_2 is what takes FV2C out in mode 2.
        treetest::makeTable(path,
                            {{"FIELD", 'C', 10, 0}, {"VISNUM", 'C', 6, 0}, {"VISNAME", 'C', 40, 0}, {"MOD_1", 'N', 4, 0},
                             {"MOD_2", 'N', 4, 0}},
                            {{u"FV1A"_s, u"1"_s, u"Направление"_s, u"1"_s, u"1"_s},
                             {u"FV1B"_s, u"1"_s, u"Режим"_s, u"2"_s, u"0"_s},
                             {u"FV1C"_s, u"1"_s, u"Особенность"_s, u"3"_s, u"3"_s},
                             {u"FV2C"_s, u"2"_s, u"Отправитель"_s, u"1"_s, u"0"_s},
                             {u"FVX"_s, u""_s, u"Без графы"_s, u"1"_s, u"1"_s}});
        sx_Use(path, "MAKEVAR", xbase::kOpenExclusive, xbase::kDriverCdx);
        // A unique index keeps one entry for each key, so box 1 appears once here, while the plain
        // VISNUM order below reaches all three of its rows.
        sx_IndexTag({}, "VISNUMUNI", "VISNUM", xbase::kIndexUnique, false, {});
        sx_IndexTag({}, "VISNUM", "VISNUM", 0, false, {});
        sx_IndexTag({}, "FIELD", "FIELD", 0, false, {});
        sx_Close();
        table.SetNormalName(StoredFolder(dir.folder()) + u"VAR.DBF"_s);
        // A fatal failure here makes gtest skip the test body; TearDown still runs.
        ASSERT_EQ(table.OpenWithRetry(), 1);
        // FIELD differs from both box orders, so a table left in one of those would be noticed by
        // expectTableAsBefore.
        table.setIndexName(u"FIELD"_s);
    }
    void TearDown() override {
        table.close();
        xbase::workAreas().closeAll();
    }
    // Works the dialog once it shows, then presses OK or Cancel while it is still open.
    static void whenShown(const std::function<void(TfrmGetGraph&)>& steps, bool ok) {
        // Must be called before ChooseDeclarationBox, whose event loop fires the timer. The steps
        // are copied because this function has returned by then.
        QTimer::singleShot(0, [steps, ok] {
            auto* dialog = qobject_cast<TfrmGetGraph*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            steps(*dialog);
            // A double click in the steps has already closed the dialog with its own result;
            // pressing a button is then skipped.
            if (dialog->isVisible())
                (ok ? dialog->OKBtn : dialog->CancelBtn)->click();
        });
    }
    static QStringList texts(const QListWidget* list) {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->text();
        return t;
    }
    // Compares with the state SetUp left: order FIELD, no filter and no scope. The index name is
    // upper-cased so that its letter case does not matter.
    void expectTableAsBefore() {
        EXPECT_EQ(table.indexName().toUpper(), u"FIELD"_s);
        EXPECT_TRUE(table.filter().isEmpty());
        EXPECT_TRUE(table.scopeTop().isEmpty());
    }

    // Members are destroyed in reverse order, so the folder outlives the table whose file it
    // holds.
    treetest::TempDir dir;
    TSouz table;
};

TEST_F(GetGraphTest, BoxesThenTheirFieldsWithoutADocument) {
    QStringList boxes, fields;
    bool focusInFields = false;
    whenShown(
        [&](TfrmGetGraph& d) {
            boxes = texts(d.lbNumber);
            fields = texts(d.lbGraphs);
            // focusWidget of the dialog names the child that last took the focus within it, so the
            // check does not depend on the window being active on the desktop.
            focusInFields = d.focusWidget() == d.lbGraphs;
            EXPECT_EQ(d.FillMode, -1);
        },
        true);
    QString field;
    // With no document and mode -1 all three fields of box 1 are listed. The steps pick no row, so
    // OK hands back the first one, FV1A.
    ChooseDeclarationBox(&table, nullptr, -1, field, u"1"_s);
    EXPECT_EQ(boxes, (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(fields, (QStringList{u"Направление"_s, u"Режим"_s, u"Особенность"_s}));
    EXPECT_TRUE(focusInFields);
    EXPECT_EQ(field, u"FV1A"_s);
    expectTableAsBefore();
}

TEST_F(GetGraphTest, FieldsTheDocumentWindowOrFillModeLacksAreLeftOut) {
    BoxChoiceDoc doc;
    QWidget window;
    for (const char* name : {"dbeFV1A", "dbeFV2C"}) {
        // A control is matched by its object name, "dbe" plus the field name, so a label will do.
        // The window owns and deletes it.
        auto* control = new QLabel(&window);
        control->setObjectName(QString::fromLatin1(name));
    }
    doc.bindForm(&window);
    struct Case {
        int mode;
        const char16_t* box;
        QStringList fields;
    };
    // In box 1 with mode 1, FV1A stays because it has a value, a control and a nonzero MOD_1. FV1B
    // has a value but no control.
    const Case cases[] = {
        {1, u"1", {u"Направление"_s}},  // FV1B has no control, FV1C is no value of the document
        {2, u"2", {}},                  // box 2 has no field in mode 2
        {0, u"2", {u"Отправитель"_s}},
    };
    for (const Case& c : cases) {
        QStringList fields;
        whenShown([&](TfrmGetGraph& d) { fields = texts(d.lbGraphs); }, false);
        // Starting from "old" shows that Cancel empties the field and does not merely leave it
        // alone.
        QString field = u"old"_s;
        ChooseDeclarationBox(&table, &doc, c.mode, field, QString::fromUtf16(c.box));
        EXPECT_EQ(fields, c.fields) << c.mode;
        EXPECT_TRUE(field.isEmpty());
        expectTableAsBefore();
    }
}

TEST_F(GetGraphTest, KeysClicksAndTheDoubleClick) {
    QStringList afterClick;
    bool right = false, left = false;
    whenShown(
        [&](TfrmGetGraph& d) {
            d.lbNumber->setFocus();
            QKeyEvent rightKey(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(d.lbNumber, &rightKey);
            right = d.focusWidget() == d.lbGraphs;
            QKeyEvent leftKey(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
            QCoreApplication::sendEvent(d.lbGraphs, &leftKey);
            left = d.focusWidget() == d.lbNumber;
            d.lbNumber->setCurrentRow(1);
            // setCurrentRow does not emit itemClicked, so the click is signalled by hand; the
            // field list then shows box 2.
            emit d.lbNumber->itemClicked(d.lbNumber->item(1));
            afterClick = texts(d.lbGraphs);
            // The double click accepts FV2C and closes the dialog, which is why the field is
            // filled although the script ends with Cancel.
            emit d.lbGraphs->itemDoubleClicked(d.lbGraphs->item(0));
        },
        false);
    QString field;
    ChooseDeclarationBox(&table, nullptr, -1, field, QString());
    EXPECT_TRUE(right);
    EXPECT_TRUE(left);
    EXPECT_EQ(afterClick, QStringList{u"Отправитель"_s});
    EXPECT_EQ(field, u"FV2C"_s);
    expectTableAsBefore();
}

}  // namespace
