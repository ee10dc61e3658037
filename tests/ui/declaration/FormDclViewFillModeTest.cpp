// The fill mode of the cargo declaration: each mode of the table on top of the regime book's line (box 1,
// box 37 of the main sheet and the goods items, the settlement form, the deal-80 question, the
// warning of the temporary import), the default country of the domestic party, a cancelled book, and
// the box 24 and box 20 commands that depend on the mode.
#include "DclFormFixture.h"

#include "model/boxes/Country.h"
#include "model/boxes/Haracter.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "ui/declaration/DclFillMode.h"
#include "ui/declaration/DocType.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Answers No to every question and notes them.
struct TNoToAll : rtl::Questioner {
    // The constructor installs the object and keeps the questioner it displaces, and the
    // destructor puts that one back. Keep it a local variable, so that it answers for its scope
    // and nested questioners are undone in reverse order.
    TNoToAll() : previous(rtl::setQuestioner(this)) {}
    ~TNoToAll() override { rtl::setQuestioner(previous); }
    rtl::Answer ask(const rtl::Question& q) override {
        // The books of the codes are not in this folder.
        if (!q.text.contains(u"в указанном каталоге не найден"_s))
            texts << q.text;
        return {rtl::mrNo, false};
    }
    // Text entry and choices get no value back, so the caller sees the request as unanswered. They
    // are not noted: texts holds questions alone.
    std::optional<QString> input(const rtl::InputRequest&) override { return std::nullopt; }
    std::optional<rtl::Choice> choose(const rtl::ChoiceRequest&) override { return std::nullopt; }
    rtl::Questioner* previous;
    QStringList texts;
};

// The applied mode is recorded: applying it rebinds against reference books this folder lacks.
struct TFillModeView : TFormDclView {
    void SetFillMode(int mode) override { FFillMode = mode; }
};

class FormDclViewFillMode : public dcltest::DclFormFixture {
  protected:
    // Replaces the form and binds a new document of the given direction to it, so one test can
    // call this several times and start afresh. Pointers to widgets of the former form are dead
    // after a further call.
    void openRecording(const QString& direction) {
        form = std::make_unique<TFillModeView>();
        form->FDocKind = 0;
        form->PrepareForm();
        auto* made = new TDclMainInternal(0);
        // The type and direction are set in the creating state, and the document is idle again
        // before it is bound, so the form meets a document that is already filled.
        made->SetState(dsCreating);
        made->TypeValue()->SetText(u"1"_s);
        made->tzGR01->RType()->SetText(direction);
        made->SetState(dsIdle);
        form->BindDocument(made);
        dcl = made;
    }
    // The cast is unchecked: the current goods item must exist and be a TAdditionList.
    TProcs* item37() const { return static_cast<TAdditionList*>(dcl->CurrentItem())->Procs37(); }
    QString sign() const { return dcl->tzGR01->RPriz()->Code()->GetText(); }
};

// One run per table line: a fresh document with 80 in box 24 gets the mode, then the boxes of the
// main sheet and the goods item are read back. The book's line goes in with only its code changed,
// so the differences in the results come from the mode.
TEST_F(FormDclViewFillMode, EveryModeOfTheTable) {
    // The book's line: import under 99, the sign ААА, second part 77.
    const struct {
        QString info;
        // The regime replaces the 99 of the book's line, except in 12, 13 and 14. Three blanks
        // stand for an emptied sign and are trimmed before the comparison: ААА survives in 12, 13
        // and 46, and КО replaces it in 31 and 32.
        QString direction, regime, sign;
        // The second part stays 77 unless the mode sets it: 06, 07 and 39 repeat the regime, as 31
        // and 31 for 06, while 10, 34a and 35 put 00. The third part is filled in 34a with 15 and
        // in 35 with 16.
        QString main1, main2, main3, item1, item2, item3;
        QString settlement;
        // The number left in the form and in the document's type. It is mostly the code itself,
        // but 46 ends as 1 and 34a as 34.
        int mode;
        QStringList questions;  // the beginnings of the questions asked
    } cases[] = {
        {u"01"_s, u"ЭК"_s, u"10"_s, u"   "_s, u"10"_s, u"77"_s, u""_s, u"10"_s, u"77"_s, u""_s, u""_s, 1, {u"Характер сделки (гр.24) равен 80"_s}},
        {u"02"_s, u"ЭК"_s, u"11"_s, u"   "_s, u"11"_s, u"77"_s, u""_s, u"11"_s, u"77"_s, u""_s, u""_s, 2, {}},
        {u"03"_s, u"ИМ"_s, u"11"_s, u"   "_s, u"11"_s, u"77"_s, u""_s, u"11"_s, u"77"_s, u""_s, u""_s, 3, {}},
        {u"04"_s, u"ЭК"_s, u"32"_s, u"   "_s, u"32"_s, u"77"_s, u""_s, u"32"_s, u"77"_s, u""_s, u"00"_s, 4, {u"Для применения таможенного режима ВРЕМЕННОГО"_s}},
        {u"05"_s, u"ИМ"_s, u"31"_s, u"   "_s, u"31"_s, u"77"_s, u""_s, u"31"_s, u"77"_s, u""_s, u"00"_s, 5, {u"Для применения"_s}},
        {u"06"_s, u"ЭК"_s, u"31"_s, u"   "_s, u"31"_s, u"31"_s, u""_s, u"31"_s, u"31"_s, u""_s, u"00"_s, 6, {}},
        {u"07"_s, u"ИМ"_s, u"32"_s, u"   "_s, u"32"_s, u"32"_s, u""_s, u"32"_s, u"32"_s, u""_s, u"00"_s, 7, {}},
        {u"08"_s, u"ИМ"_s, u"40"_s, u"   "_s, u"40"_s, u"77"_s, u""_s, u"40"_s, u"77"_s, u""_s, u""_s, 8, {u"Характер сделки"_s}},
        {u"09"_s, u"ИМ"_s, u"41"_s, u"   "_s, u"41"_s, u"77"_s, u""_s, u"41"_s, u"77"_s, u""_s, u""_s, 9, {}},
        {u"10"_s, u"ИМ"_s, u"51"_s, u"   "_s, u"51"_s, u"00"_s, u""_s, u"51"_s, u"00"_s, u""_s, u"00"_s, 10, {}},
        {u"11"_s, u"ЭК"_s, u"51"_s, u"   "_s, u"51"_s, u"77"_s, u""_s, u"51"_s, u"77"_s, u""_s, u""_s, 11, {}},
        {u"12"_s, u"ИМ"_s, u"99"_s, u"ААА"_s, u"99"_s, u"77"_s, u""_s, u"99"_s, u"77"_s, u""_s, u""_s, 12, {}},
        {u"14"_s, u"ИМ"_s, u"99"_s, u"   "_s, u"99"_s, u"77"_s, u""_s, u"99"_s, u"77"_s, u""_s, u"00"_s, 14, {}},
        {u"15"_s, u"ЭК"_s, u"71"_s, u"   "_s, u"71"_s, u"77"_s, u""_s, u"71"_s, u"77"_s, u""_s, u""_s, 15, {}},
        {u"16"_s, u"ИМ"_s, u"71"_s, u"   "_s, u"71"_s, u"77"_s, u""_s, u"71"_s, u"77"_s, u""_s, u""_s, 16, {}},
        {u"18"_s, u"ИМ"_s, u"72"_s, u"   "_s, u"72"_s, u"77"_s, u""_s, u"72"_s, u"77"_s, u""_s, u""_s, 18, {}},
        {u"19"_s, u"ЭК"_s, u"73"_s, u"   "_s, u"73"_s, u"77"_s, u""_s, u"73"_s, u"77"_s, u""_s, u""_s, 19, {}},
        {u"22"_s, u"ИМ"_s, u"74"_s, u"   "_s, u"74"_s, u"77"_s, u""_s, u"74"_s, u"77"_s, u""_s, u"00"_s, 22, {}},
        {u"23"_s, u"ЭК"_s, u"75"_s, u"   "_s, u"75"_s, u"77"_s, u""_s, u"75"_s, u"77"_s, u""_s, u""_s, 23, {}},
        {u"25"_s, u"ИМ"_s, u"76"_s, u"   "_s, u"76"_s, u"77"_s, u""_s, u"76"_s, u"77"_s, u""_s, u""_s, 25, {}},
        {u"26"_s, u"ЭК"_s, u"80"_s, u"   "_s, u"80"_s, u"77"_s, u""_s, u"80"_s, u"77"_s, u""_s, u""_s, 26, {}},
        {u"27"_s, u"ИМ"_s, u"80"_s, u"   "_s, u"80"_s, u"77"_s, u""_s, u"80"_s, u"77"_s, u""_s, u""_s, 27, {}},
        {u"28"_s, u"ЭК"_s, u"12"_s, u"   "_s, u"12"_s, u"77"_s, u""_s, u"12"_s, u"77"_s, u""_s, u""_s, 28, {}},
        {u"31"_s, u"ЭК"_s, u"40"_s, u"КО"_s, u"40"_s, u"77"_s, u""_s, u"40"_s, u"77"_s, u""_s, u""_s, 31, {}},
        {u"32"_s, u"ИМ"_s, u"10"_s, u"КО"_s, u"10"_s, u"77"_s, u""_s, u"10"_s, u"77"_s, u""_s, u""_s, 32, {}},
        {u"33"_s, u"ЭК"_s, u"61"_s, u"   "_s, u"61"_s, u"77"_s, u""_s, u"61"_s, u"77"_s, u""_s, u"00"_s, 33, {}},
        {u"34a"_s, u"ЭК"_s, u"10"_s, u"   "_s, u"10"_s, u"00"_s, u"15"_s, u"10"_s, u"00"_s, u"15"_s, u"00"_s, 34, {u"Установить правила заполнения ГТД"_s}},
        {u"35"_s, u"ИМ"_s, u"40"_s, u"   "_s, u"40"_s, u"00"_s, u"16"_s, u"40"_s, u"00"_s, u"16"_s, u"00"_s, 35, {u"Установить правила заполнения ГТД"_s}},
        {u"39"_s, u"ЭК"_s, u"52"_s, u"   "_s, u"52"_s, u"52"_s, u""_s, u"52"_s, u"52"_s, u""_s, u""_s, 39, {}},
        {u"44"_s, u"ИМ"_s, u"40"_s, u"   "_s, u"40"_s, u"77"_s, u""_s, u"40"_s, u"77"_s, u""_s, u"00"_s, 44, {}},
        {u"45"_s, u"ЭК"_s, u"10"_s, u"   "_s, u"10"_s, u"77"_s, u""_s, u"10"_s, u"77"_s, u""_s, u"00"_s, 45, {}},
        {u"46"_s, u"ЭК"_s, u"10"_s, u"ААА"_s, u"10"_s, u"77"_s, u""_s, u"10"_s, u"77"_s, u""_s, u""_s, 1, {u"Характер сделки"_s}},
        {u"13"_s, u"ИМ"_s, u"99"_s, u"ААА"_s, u"99"_s, u"77"_s, u""_s, u"99"_s, u"77"_s, u""_s, u""_s, 13, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info.toStdString());
        // The direction starts empty so that the mode has to fill it; mode 12 would keep one that
        // is already there, as the next test shows.
        openRecording(QString());
        dcl->tzGR24->SetText(u"80"_s);
        // Made after the opening, so texts holds the questions of the mode alone. Its No leaves 80
        // in box 24 when modes 1 and 8 ask about it.
        TNoToAll answers;
        ApplyFillModeGtd(*form, {c.info, u"ИМ"_s, u"99"_s, u"77"_s, QString(), u"ААА"_s});
        // A wrong count ends the test here, because the loop below reads answers.texts at the
        // indexes of the expected list.
        ASSERT_EQ(answers.texts.size(), c.questions.size()) << answers.texts.join(u" | "_s).toStdString();
        for (qsizetype i = 0; i < c.questions.size(); ++i)
            EXPECT_TRUE(answers.texts[i].startsWith(c.questions[i]));
        EXPECT_EQ(dcl->tzGR01->RType()->GetText(), c.direction);
        EXPECT_EQ(dcl->tzGR01->RCode()->GetText().trimmed(), c.regime);
        EXPECT_EQ(sign(), c.sign.trimmed());
        EXPECT_EQ(dcl->tzGR37->SubSection(1)->GetText(), c.main1);
        // The main sheet's box 37 follows goods item 1's.
        EXPECT_EQ(dcl->tzGR37->SubSection(2)->GetText(), c.main2);
        EXPECT_EQ(dcl->tzGR37->SubSection(3)->GetText(), c.main3);
        EXPECT_EQ(item37()->SubSection(1)->GetText(), c.item1);
        EXPECT_EQ(item37()->SubSection(2)->GetText(), c.item2);
        EXPECT_EQ(item37()->SubSection(3)->GetText(), c.item3);
        EXPECT_EQ(dcl->tzGR20->CodeForm()->Code()->GetText().trimmed(), c.settlement);
        EXPECT_EQ(dcl->TypeValue()->GetText().trimmed(), QString::number(c.mode));
        EXPECT_EQ(form->FFillMode, c.mode);
        EXPECT_EQ(dcl->tzGR24->GetText().trimmed(), u"80"_s);  // kept, or set by 44 and 45
        // The domestic party without a country name gets 777.
        TFirmLabel* domestic = c.direction == u"ИМ" ? dcl->tzGR08 : dcl->tzGR02;
        EXPECT_EQ(domestic->Country->Code()->GetText(), u"777"_s);
    }
}

// The lines carry no second part and no sign here. Mode 12 leaves ЭК although its line says ИМ.
// Then 06 writes 31 as the second part, and 02, given none, turns it into 00, so the last check
// needs the 06 call before it.
TEST_F(FormDclViewFillMode, Mode12KeepsADirectionAndAnotherModeResetsTheTemporarySecondPart) {
    openRecording(u"ЭК"_s);
    ApplyFillModeGtd(*form, {u"12"_s, u"ИМ"_s, u"99"_s, QString(), QString(), QString()});
    EXPECT_EQ(dcl->tzGR01->RType()->GetText(), u"ЭК"_s);
    ApplyFillModeGtd(*form, {u"06"_s, u"ЭК"_s, u"31"_s, QString(), QString(), QString()});
    EXPECT_EQ(item37()->SubSection(2)->GetText(), u"31"_s);
    ApplyFillModeGtd(*form, {u"02"_s, u"ЭК"_s, u"11"_s, QString(), QString(), QString()});
    EXPECT_EQ(item37()->SubSection(2)->GetText(), u"00"_s);
}

TEST_F(FormDclViewFillMode, TheRegimeBookChoosesOrCancels) {
    treetest::makeTable(dir.file("CUSTREJ.DBF"),
                        {{"CODE", 'C', 20, 0}, {"NAME", 'C', 60, 0}, {"INFO", 'C', 3, 0}, {"IMEX", 'C', 2, 0},
                         {"REJ1", 'C', 2, 0}},
                        {{u"02"_s, u"Реэкспорт"_s, u"02"_s, u"ЭК"_s, u"11"_s}});
    sx_Use(dir.file("CUSTREJ.DBF"), "MAKEREJ", xbase::kOpenExclusive, xbase::kDriverCdx);
    // The key right-aligns the code with leading blanks, so shorter codes sort first: 02 has 2
    // characters and gets 27 blanks, and with CHR(7) the key is 30 long.
    sx_IndexTag({}, "CODE", "SPACE(29-LEN(ALLTRIM(CODE)))+ALLTRIM(CODE)+CHR(7)", 0, false, {});
    sx_Close();
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose);
        openRecording(u"ИМ"_s);
        // Mode 7 and ИМ differ from what the book's line gives, 2 and ЭК, so a cancelled dialog
        // can be told from an accepted one.
        form->FFillMode = 7;
        // Queued before the dialog opens: ChooseFillMode blocks in the modal dialog, whose event
        // loop then runs this lambda. A failed ASSERT in here leaves the lambda, not the test.
        QTimer::singleShot(0, [choose] {
            auto* dialog = qobject_cast<TfrmDocType*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->windowTitle(), u"Выбор таможенного режима"_s);
            if (!choose) {
                dialog->CancelBtn->click();
                return;
            }
            // The book's one line is the first child of the first top node, and it has to be
            // current before OK is pressed.
            dialog->Outtema->setCurrentItem(dialog->Outtema->topLevelItem(0)->child(0));
            dialog->OKBitBtn->click();
        });
        TNoToAll answers;
        form->ChooseFillMode(nullptr);
        EXPECT_EQ(form->FFillMode, choose ? 2 : 7);
        EXPECT_EQ(dcl->tzGR01->RType()->GetText(), choose ? u"ЭК"_s : u"ИМ"_s);
        EXPECT_EQ(dcl->tzGR01->RCode()->GetText().trimmed(), choose ? u"11"_s : u""_s);
    }
}

// Yes writes the offered code and No leaves the box as it was. A box holding 80 is offered 81,
// while 81 or an empty box is offered 80.
TEST_F(FormDclViewFillMode, Box24InTheModesWithoutASaleOffers80Or81) {
    const struct {
        int mode;
        QString before;
        int answer;
        QString offered, after;
    } cases[] = {{45, u"80"_s, rtl::mrYes, u"81"_s, u"81"_s},
                 {45, u"81"_s, rtl::mrYes, u"80"_s, u"80"_s},
                 {44, u""_s, rtl::mrNo, u"80"_s, u""_s}};
    for (const auto& c : cases) {
        openRecording(u"ЭК"_s);
        form->FFillMode = c.mode;
        dcl->tzGR24->SetText(c.before);
        rtl::ScriptedQuestioner answers;
        answers.answer(c.answer);
        form->RunHandler(u"abtnDeal24Click"_s, child(u"abtnDeal24"_s));
        ASSERT_EQ(answers.questions().size(), 1u);
        const QString& text = answers.questions()[0].text;
        // The document is opened as ЭК in all three runs, yet mode 44 names Импорт: the wording
        // follows the mode and not box 1.
        EXPECT_TRUE(text.startsWith(u"Для выбранного режима заполнения ГТД\r("_s + (c.mode == 44 ? u"Импорт"_s : u"Экспорт"_s)));
        EXPECT_TRUE(text.endsWith(u"Изменить характер сделки на "_s + c.offered + u'?'));
        EXPECT_EQ(dcl->tzGR24->GetText().trimmed(), c.after);
    }
}

TEST_F(FormDclViewFillMode, Box20ItemsTheModeClosesOnlySaySo) {
    openRecording(u"ЭК"_s);
    // The two fields are closed directly, without applying a mode, because the commands go by the
    // state of the field. A field that is not found, or is no TValue, is skipped.
    for (const QString& field : {u"FV20C"_s, u"FV20D"_s})
        if (auto* v = dynamic_cast<TValue*>(dcl->FindValue(field, 5)))
            v->SetState(fsReadOnly);
    for (const QString& button : {u"abtnGR20b"_s, u"abtnUslov20"_s}) {
        rtl::ScriptedQuestioner answers;
        // The message has a Cancel button alone, so Cancel is the scripted reply. A single
        // question shows that the handler went no further.
        answers.answer(rtl::mrCancel);
        form->RunHandler(button + u"Click"_s, child(button));
        ASSERT_EQ(answers.questions().size(), 1u) << button.toStdString();
        EXPECT_EQ(answers.questions()[0].text, u"Выбранное поле в данном режиме не редактируется."_s);
        EXPECT_EQ(answers.questions()[0].buttons, unsigned(rtl::mbCancel));
    }
}

}  // namespace
