/*
 * Checks what saving the back-side editor leaves behind: the rows in the BACK table, the values in
 * the declaration document and the questions put to the user. A test opens a window on prepared
 * rows, edits the working set returned by Temp(), queues dialog answers in a FormScript and calls
 * SaveBackSide. The answers have to be queued before the call, because the questions come up
 * inside it. The table is read back through the fixture's own table object once the window has let
 * go of it. Besides the normal paths, a save that breaks halfway is tested too.
 */
#include "ui/backside/FrmBackGtd.h"

#include "core/base/LongProcess.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "model/boxes/BackRowsTestSupport.h"
#include "model/boxes/BackTableTestSupport.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/GoodsDescription.h"
#include "model/tree/MemoValue.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/GoodsTestSupport.h"
#include "model/tree/SpravValue.h"
#include "model/documents/BackMemValue.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "support/FormScript.h"
#include "BackEditorTestSupport.h"
#include "ui/backside/BackSideHooks.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using backrows::Rec;
using backrows::row;

namespace {

class BackSideSaveTest : public goodstest::GoodsTest {
  protected:
    // The base fixture runs first, since the folder used here comes from it. TRANSP is opened
    // exclusively to build its KOD tag and closed again at once, so that the exclusive hold does
    // not keep others from opening the table.
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        const std::string transp = dir.file("TRANSP.DBF");
        treetest::makeFixtureTable("TRANSP.txt", transp, "boxes/w63");
        sx_Use(transp, "MAKETRANSP", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
    }
    // The window gives up the table before it is destroyed, and the null check covers a test that
    // stopped before opening one. The long-process pointer is cleared because a test may have
    // registered a local object there, which must not be carried into the next test.
    void TearDown() override {
        if (window)
            window->ReleaseBackTable();
        window.reset();
        SetLongProcess(nullptr);
        goodstest::GoodsTest::TearDown();
    }
    // The window is kept in the fixture, so a reference returned earlier should not be used after
    // another call. Tests that open a second window first call ReleaseBackTable on the previous
    // one.
    TFrmBackGtd& open(TArcDocument& document, int kind, const std::vector<Rec>& recs, int goods = 1) {
        return backeditor::openBackEditor(window, document, back, dir.file("BACK.DBF"), kind, recs, goods);
    }
    // Each pair is "FIELD=value", split at the first equals sign, so the value itself may contain
    // more of them. "NTRANS=" sets an empty string. The new row stays the current one after the
    // post.
    void addRow(const QStringList& pairs) {
        TSouz& temp = *window->Temp();
        temp.append();
        for (const QString& pair : pairs)
            temp.fieldByName(pair.section(u'=', 0, 0)).setAsString(pair.section(u'=', 1));
        temp.post();
    }
    // Releases the window's hold before reading, so call it after the last step that needs the
    // table open in the window. A record reads like "0:18*:---:NTRANS;CD2/": goods number, box
    // with its mark, a third part, then the fields.
    QStringList stored() {
        window->ReleaseBackTable();
        return backrows::records(back);
    }
    static QStringList texts(const form_script::FormScript& script) {
        QStringList out;
        for (const QString& t : script.texts())
            out << t.trimmed();
        return out;
    }
    TLTable back;
    std::unique_ptr<TFrmBackGtd> window;
};

TEST_F(BackSideSaveTest, CopyTargetsAskedByKind) {
    TDclMainInternal doc;
    form_script::FormScript script;
    // One row per opened kind and answer. The opened kind stays in the result whatever is
    // answered: for kind 0, Да gives 0, 1, 17, 18 and Нет still gives 0 and 18.
    struct Case {
        int kind;
        const char* answer;  // nullptr: nothing asked
        QString question;
        QList<int> kinds;
    };
    const Case cases[] = {
        {0, "Да", u"Копировать данные в оборот 21-й графы?"_s, {0, 1, 17, 18}},
        {0, "Нет", u"Копировать данные в оборот 21-й графы?"_s, {0, 18}},
        {1, "Да", u"Копировать данные в оборот 18-й графы?"_s, {0, 1, 17, 18}},
        {9, "Да", u"Копировать данные в файл DCLDDTEC?"_s, {9, 16}},
        {6, nullptr, QString(), {6}},
    };
    for (const Case& c : cases) {
        TFrmBackGtd& w = open(doc, c.kind, {});
        // The script outlives the loop pass and its list of questions keeps growing, so the check
        // compares against the count before the call. Kind 6 must leave that count unchanged.
        const size_t before = script.asked().size();
        if (c.answer)
            script.press(QString::fromUtf8(c.answer));
        EXPECT_EQ(w.AskCopyTargets(), c.kinds) << c.kind;
        ASSERT_EQ(script.asked().size(), before + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(texts(script).back(), c.question);
        }
        w.ReleaseBackTable();
    }
}

TEST_F(BackSideSaveTest, Box18CopiedToBox21WithTheVehicleKindsOfBoxes25And26) {
    // With this setting on, the memo of box 21 gets a reference to box 18 instead of a list of
    // vehicles, as checked below.
    settings().SetSpecial->FillSmGraph->Value = true;
    TDclMainInternal doc;
    TFrmBackGtd& w = open(doc, 0, {row(0, "18", "*", {u"VIDTRANS;30"_s, u"NTRANS;OLD"_s}, true)});
    w.Temp()->first();
    w.Temp()->deleteRecord();
    addRow({u"VIDTRANS=30"_s, u"NTRANS=AB1"_s});
    addRow({u"VIDTRANS=31"_s, u"NTRANS=CD2"_s});
    // Repeats vehicle kind 30 on purpose. Boxes 18 and 21 keep three rows, while boxes 25 and 26
    // get one row for 30 and one for 31.
    addRow({u"VIDTRANS=30"_s, u"NTRANS=EF3"_s});
    // A row without values must not be stored. It does not contain OLD, so it would pass the
    // filter below and make the list of expected rows too long.
    addRow({u"VIDTRANS="_s, u"NTRANS="_s});
    w.SetMode(0);
    form_script::FormScript script;
    script.press(u"Да"_s);
    SaveBackSide(w, back);
    EXPECT_EQ(texts(script), QStringList{u"Копировать данные в оборот 21-й графы?"_s});
    EXPECT_EQ(w.KindsToSave, (QList<int>{0, 1, 17, 18}));
    EXPECT_TRUE(doc.Modified());
    // Boxes 21 and 18: the vehicle kinds of the rows, each once.
    EXPECT_EQ(doc.tzGR21->CodeVid->Code()->GetText(), u"30,31"_s);
    EXPECT_EQ(doc.tzGR18->CodeVid->Code()->GetText(), u"30,31"_s);
    EXPECT_EQ(doc.tzGR21BMemo->GetText().trimmed(), u"СМ. ГРАФУ 18"_s);
    // The changed values wait for the window to show them.
    const std::vector<TGraphParent*>& queued = doc.RedisplayQueue;
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{doc.tzGR18BMemo, doc.tzGR21BMemo,
                                                                    doc.tzGR21->CodeVid, doc.tzGR18->CodeVid})
        EXPECT_NE(std::find(queued.begin(), queued.end(), node), queued.end());
    // Binding the queue to no receiver empties it, which the next check relies on.
    BindRedisplayQueue(&doc, nullptr);
    EXPECT_TRUE(doc.RedisplayQueue.empty());
    const QStringList rows = stored();
    QStringList ofKind;
    // Drops the goods number and the third part, so "0:18*:---:VIDTRANS;30/" becomes
    // "18*:VIDTRANS;30/" and the comparison covers box and fields alone.
    for (const QString& r : rows)
        if (!r.contains(u"OLD"_s))
            ofKind << r.section(u':', 1, 1) + u':' + r.section(u':', 3);
    EXPECT_EQ(ofKind, (QStringList{u"18*:VIDTRANS;30/NTRANS;AB1/"_s, u"18*:VIDTRANS;31/NTRANS;CD2/"_s,
                                   u"18*:VIDTRANS;30/NTRANS;EF3/"_s, u"21*:VIDTRANS;30/NTRANS;AB1/"_s,
                                   u"21*:VIDTRANS;31/NTRANS;CD2/"_s, u"21*:VIDTRANS;30/NTRANS;EF3/"_s,
                                   u"25*:VIDTRANS;30/"_s, u"25*:VIDTRANS;31/"_s, u"26*:VIDTRANS;30/"_s,
                                   u"26*:VIDTRANS;31/"_s}));
    // The row deleted in the editor is gone from the table.
    EXPECT_EQ(rows.filter(u"OLD"_s).size(), 0);
}

TEST_F(BackSideSaveTest, TransitDocumentsOfBox33TakeLineTwo) {
    TDclMainInternal doc;
    TFrmBackGtd& w = open(doc, 9, {});
    // The row has no G4401 or G4402. The copy made after Да must receive 2 and 0 in them, while
    // the first stored record stays without G4401.
    addRow({u"NGR=18"_s, u"G531=12345678"_s});
    form_script::FormScript script;
    script.press(u"Да"_s);
    SaveBackSide(w, back);
    const QStringList rows = stored();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].contains(u"G4401"_s));
    EXPECT_TRUE(rows[1].startsWith(u"1:001:---:"_s));
    EXPECT_TRUE(rows[1].contains(u"G4401;2/"_s));
    EXPECT_TRUE(rows[1].contains(u"G4402;0/"_s));
}

TEST_F(BackSideSaveTest, CompactBox44IsBuiltFromTheSavedRows) {
    settings().SetAccess->CompactG44->Value = true;
    TDclMainInternal doc;
    auto* item = static_cast<TAdditionList*>(doc.Item(1));
    // Old text makes the front count as filled, which brings up the question. After Да it must be
    // gone, and the new text must hold N1 from the row.
    item->Docs44()->FullMemo->SetText(u"СТАРЫЙ ТЕКСТ"_s);
    TFrmBackGtd& w = open(doc, 7, {});
    addRow({u"G4401=2"_s, u"G4402=0"_s, u"G444=CMR"_s, u"G442=N1"_s, u"SKIP_PRT=T"_s});
    form_script::FormScript script;
    script.press(u"Да"_s);
    SaveBackSide(w, back);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(texts(script)[0].startsWith(u"Формировать лицевую и оборотную стороны ?"_s));
    EXPECT_FALSE(item->Docs44()->FullMemo->GetText().contains(u"СТАРЫЙ"_s));
    EXPECT_TRUE(item->Docs44()->FullMemo->GetText().contains(u"N1"_s));
    EXPECT_EQ(item->Back44()->RowCount(), 1);
}

TEST_F(BackSideSaveTest, CarsComposeBox31AsOneSummaryOrAfterTheQuestion) {
    TDclMainInternal doc;
    auto* item = static_cast<TAdditionList*>(doc.Item(1));
    TMemValue* description = item->Description()->GoodDesc();
    const std::vector<Rec> cars = {row(1, "31", "*", {u"MODEL;A6"_s}), row(1, "31", "*", {u"MODEL;A4"_s})};
    // An empty description on a rebuilt front is composed without asking.
    TFrmBackGtd& w = open(doc, 3, cars);
    form_script::FormScript script;
    SaveBackSide(w, back);
    EXPECT_EQ(script.asked().size(), 0u);
    // Kept to compare with the last save of this test: composing again over a text typed by hand
    // must give exactly the same result, so nothing of the old text may leak in.
    const QString summary = description->GetText();
    EXPECT_FALSE(summary.trimmed().isEmpty());
    // The back-side memo takes the printed image the window showed.
    EXPECT_EQ(QString(item->CarBackMemo()->GetText()).replace(u"\r\n"_s, u"\n"_s).trimmed(),
              w.memBackPrint->toPlainText().trimmed());
    w.ReleaseBackTable();
    // A filled one is replaced only after the question.
    description->SetText(u"СВОЙ ТЕКСТ"_s);
    TFrmBackGtd& again = open(doc, 3, cars);
    script.press(u"Нет"_s);
    SaveBackSide(again, back);
    EXPECT_TRUE(texts(script).value(0).startsWith(u"Формировать лицевую и оборотную стороны ?\nЛицевая сторона графы уже заполнена."_s));
    EXPECT_EQ(description->GetText().trimmed(), u"СВОЙ ТЕКСТ"_s);
    script.press(u"Да"_s);
    SaveBackSide(again, back);
    EXPECT_EQ(description->GetText(), summary);
}

// A progress window that fails after a number of steps, as a write that breaks midway.
class FailingProgress : public TLongProcess {
  public:
    explicit FailingProgress(int steps) : left_(steps) {}
    // Lets the given number of steps through and throws on the next one. With 2 steps the counter
    // goes 1, 0, and the third call makes it -1 and throws before the base class sees the value.
    void SetProgress(int value) override {
        if (--left_ < 0)
            throw std::runtime_error("disk full");
        TLongProcess::SetProgress(value);
    }

  private:
    int left_;
};

TEST_F(BackSideSaveTest, AnErrorMidwayPutsTheStoredRowsBack) {
    TDclMainInternal doc;
    TFrmBackGtd& w = open(doc, 6, {row(1, "40", "*", {u"G40_3;A1"_s}), row(1, "40", "*", {u"G40_3;A2"_s}),
                                   row(2, "40", "*", {u"G40_3;B1"_s})});
    w.Temp()->first();
    w.Temp()->edit();
    w.Temp()->fieldByName(u"G40_3"_s).setAsString(u"NEW"_s);
    w.Temp()->post();
    // Read before the save, because a write that throws must still restore this engine-wide
    // switch.
    const int deletedSwitch = sx_SysProp(xbase::kPropDeleted);
    // The number of steps must end inside the save: too many and nothing would fail. The "disk
    // full" text expected in the message proves that the failure was reached.
    FailingProgress progress(w.Temp()->fieldCount() + 3);
    SetLongProcess(&progress);
    form_script::FormScript script;
    script.press(u"OK"_s);
    // A failed save reports 0 and one message instead of letting the exception out. The document
    // still counts as modified.
    EXPECT_EQ(SaveBackSide(w, back), 0);
    EXPECT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(texts(script).back().contains(u"не сохранены"_s));
    EXPECT_TRUE(texts(script).back().contains(u"disk full"_s));
    EXPECT_TRUE(doc.Modified());
    EXPECT_FALSE(progress.IsVisible());
    // The deleted-records switch is back as it was.
    EXPECT_EQ(sx_SysProp(xbase::kPropDeleted), deletedSwitch);
    // The three original rows must be back, including the one of goods item 2, and the first must
    // read A1, not the edited NEW.
    const QStringList rows = stored();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].contains(u"G40_3;A1"_s));
    EXPECT_TRUE(rows[1].contains(u"G40_3;A2"_s));
    EXPECT_TRUE(rows[2].contains(u"G40_3;B1"_s));
}

}  // namespace
