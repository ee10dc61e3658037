#include "DocWindowTestSupport.h"

#include "core/settings/Settings.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Country.h"
#include "model/declaration/DclMainInternal.h"
#include "model/documents/BackMemValue.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/widgets/DrawGrid.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

TEST(DocBoxMenuLinesTest, GoodsLinesAreCutAtSixtyCharacters) {
    struct Case {
        QString description, line;
    };
    for (const Case& c :
         {Case{u"Чай"_s, u"Товар 002: Чай"_s}, Case{u"Чай\r\nчерный"_s, u"Товар 002: Чай черный"_s},
          Case{u"Чай черный байховый крупнолистовой в пакетах по сто грамм в ящиках"_s,
               u"Товар 002: Чай черный байховый крупнолистовой в пакетах по ..."_s},
          Case{u"Чай черный байховый крупнолистовой-фасованный-в-пакетах-по-сто"_s,
               u"Товар 002: Чай черный байховый крупнолистовой-фасованный-в-..."_s},
          Case{QString(70, u'Ч'), u"Товар 002: ..."_s}})
        EXPECT_EQ(BoxCopyGoodsLine(2, c.description), c.line) << c.description.toStdString();
}

TEST(DocBoxMenuLinesTest, DrawGridStepsWalkTheCellsAndRows) {
    TDrawGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(5);  // title, three filled rows, the blank row
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    struct Case {
        int col, row, direction, key;
        Qt::KeyboardModifiers shift;
        bool moved;
        int toCol, toRow;
    };
    for (const Case& c : {Case{2, 2, 1, Qt::Key_Tab, {}, true, 1, 3}, Case{1, 2, 1, Qt::Key_Tab, {}, true, 2, 2},
                          Case{1, 2, -1, Qt::Key_Tab, Qt::ShiftModifier, true, 2, 1},
                          Case{1, 1, -1, Qt::Key_Tab, Qt::ShiftModifier, false, 1, 1},
                          Case{2, 4, 1, Qt::Key_Tab, {}, false, 2, 4}, Case{2, 2, 1, Qt::Key_Down, {}, true, 2, 3},
                          Case{2, 2, -1, Qt::Key_Up, {}, true, 2, 1}, Case{2, 1, -1, Qt::Key_Up, {}, false, 2, 1},
                          Case{2, 2, 1, Qt::Key_Down, Qt::ShiftModifier, true, 1, 3}}) {
        grid.SetRow(c.row);
        grid.SetCol(c.col);
        EXPECT_EQ(DrawGridStep(&grid, 3, c.direction, c.key, c.shift), c.moved) << c.col << c.row << c.key;
        EXPECT_EQ(grid.Col(), c.toCol) << c.col << c.row << c.key;
        EXPECT_EQ(grid.Row(), c.toRow) << c.col << c.row << c.key;
    }
}

TEST(DocBoxMenuLinesTest, CtrlRunsTheBoxCommandAndDeleteEmptiesPickerBoxes) {
    Folders folders;
    TestForm form{1};
    form.FDocKind = 0;
    auto* page = form.box->parentWidget();
    auto* button = new QPushButton(page);
    button->setObjectName(u"abtnGR20b"_s);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto* item = new QAction(&form);
    item->setObjectName(u"mnuG18"_s);
    int triggers = 0;
    QObject::connect(item, &QAction::triggered, [&] { ++triggers; });
    auto* terms = new TExtLabelVar(page);
    terms->setObjectName(u"dbeFV20C"_s);
    auto* vehicle = new TExtLabelVar(page);
    vehicle->setObjectName(u"dbeFV18"_s);
    form.show();
    EXPECT_EQ(CtrlBoxCommand(u"DBEFV31NK"_s), u"abtnFV31N"_s);
    EXPECT_EQ(CtrlBoxCommand(u"dbeFV7"_s), QString());

    struct Case {
        TExtLabelVar* box;
        int key;
        int clicks, triggers;
        QString left;
    };
    for (const Case& c : {Case{terms, Qt::Key_Control, 1, 0, u"CIF"_s}, Case{vehicle, Qt::Key_Control, 1, 1, u"CIF"_s},
                          Case{terms, Qt::Key_Delete, 1, 1, QString()}, Case{vehicle, Qt::Key_Delete, 1, 1, u"CIF"_s}}) {
        form.MyExtLabelClick(c.box);
        form.FEditor->setValue(u"CIF"_s);
        form.FEditor->setReadOnly(true);
        int key = c.key;
        form.EditorKeyDown(form.FEditor, key, c.key == Qt::Key_Control ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(clicks, c.clicks) << c.box->objectName().toStdString() << c.key;
        EXPECT_EQ(triggers, c.triggers) << c.box->objectName().toStdString() << c.key;
        EXPECT_EQ(form.FEditor->value(), c.left) << c.box->objectName().toStdString() << c.key;
        EXPECT_TRUE(form.FEditor->isReadOnly());
        form.FEditor->setReadOnly(false);
        form.CommitEditor(false);
    }
}

class DeclarationCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateSettings();
        // The books the vehicle boxes look their codes up in.
        for (const char* name : {"/DBF/TRANSP.DBF", "/DBF/OKSMT.DBF"}) {
            const std::string path = folders.dir.path() + name;
            treetest::makeTable(path, {{"KOD", 'C', 3, 0}, {"NAME", 'C', 30, 0}}, {{u"30"_s, u"Авто"_s}});
            tagTable(path, {{"KOD", "KOD"}});
        }
        doc = new TDclMainInternal;
        form.FDocKind = 0;
        form.BindDocument(doc);
    }
    void TearDown() override { DestroySettings(); }
    Folders folders;
    TestForm form{1};
    TDclMainInternal* doc = nullptr;
};

TEST_F(DeclarationCopyTest, BoxEighteenGoesToBoxTwentyOneAndTheBorderTransportKindToBoxTwentySix) {
    for (const bool fillSm : {false, true}) {
        Settings()->SetSpecial->FillSmGraph->Value = fillSm;
        doc->tzGR18->Amount->SetText(u"2"_s);
        doc->tzGR18->Descript->SetText(u"А123ВС"_s);
        doc->tzGR18->CCode->Code()->SetText(u"643"_s);
        doc->tzGR21BMemo->SetText(u"старый список"_s);
        form.CopyBox18To21();
        EXPECT_EQ(doc->tzGR21->Amount->GetText(), u"2"_s);
        EXPECT_EQ(doc->tzGR21->Descript->GetText(), fillSm ? u"СМ.ГРАФУ 18"_s : u"А123ВС"_s);
        EXPECT_EQ(doc->tzGR21->CCode->Code()->GetText(), u"643"_s);
        EXPECT_TRUE(doc->tzGR21BMemo->GetText().isEmpty());
    }
    doc->tzGR21->CodeVid->Code()->SetText(u"30"_s);
    form.CopyBox25To26();
    EXPECT_EQ(doc->tzGR18->CodeVid->Code()->GetText(), u"30"_s);
    // Not during an autosave, and on no other kind.
    doc->tzGR21->CodeVid->Code()->SetText(u"40"_s);
    form.FAutoSaving = true;
    form.CopyBox25To26();
    form.FAutoSaving = false;
    form.FDocKind = 7;
    form.CopyBox25To26();
    EXPECT_EQ(doc->tzGR18->CodeVid->Code()->GetText(), u"30"_s);
}

TEST(DocCopyToOthersTest, AGoodsBoxGoesToTheChosenGoodsItems) {
    Folders folders;
    TestForm form{1};
    auto* doc = new TestDoc(7);
    for (int i = 0; i < 3; ++i)
        doc->addItem();
    form.BindDocument(doc);
    auto* goods = new TExtLabelVar(form.box->parentWidget());
    goods->setObjectName(u"dbeFV31"_s);
    form.show();
    {
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk);
        form.CopyBoxToOthers();
        ASSERT_EQ(answers.questions().size(), 1u);
        EXPECT_EQ(answers.questions()[0].text, u"Извините, но копирование этого поля не реализовано...(3843)"_s);
    }
    doc->SetCurrentItem(1);
    static_cast<TestItem*>(doc->Item(1))->goods->SetText(u"Чай"_s);
    static_cast<TestItem*>(doc->Item(3))->goods->SetText(u"Кофе"_s);
    form.MyExtLabelClick(goods);
    ASSERT_EQ(form.EditedValue(), static_cast<TestItem*>(doc->Item(1))->goods);
    form.FEditor->setValue(u"Чай"_s);
    form.FEditor->setModified(true);
    vcl::ScriptedDialogs dialogs;
    dialogs.pick(1);
    form.CopyBoxToOthers();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, u"Выберите товары для копирования"_s);
    EXPECT_EQ(dialogs.asked()[0].items, (QStringList{u"Товар 002: "_s, u"Товар 003: "_s}));
    EXPECT_TRUE(form.FEditor->isModified());
    EXPECT_FALSE(form.FEditor->isHidden());
    EXPECT_EQ(static_cast<TestItem*>(doc->Item(2))->goods->GetText(), QString());
    EXPECT_EQ(static_cast<TestItem*>(doc->Item(3))->goods->GetText(), u"Чай"_s);
}

}  // namespace
