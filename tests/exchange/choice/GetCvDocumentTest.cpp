// The choice of kinds for a conversion or a print: the kinds of each group with their remembered ticks,
// the declaration's tick taking its companions, what closing remembers; the tree the ticked kinds give
// through the archive browser, with each declaration's linked documents and the question about a kind it
// lacks.
#include "ChoiceFixture.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/ui/frmErrorMessage.h"
#include "exchange/choice/frmConvert.h"
#include "exchange/choice/frmGetCvDocument.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/win/IniFile.h"
#include "support/FormScript.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

using choicetest::BrowserAnswer;
using choicetest::ChoiceTest;

// Tests here fill a form from the settings, tick kinds by their codes, and let the fixture's
// scripted browser answer the archive requests in order.
class GetCvDocumentTest : public ChoiceTest {
  protected:
    // "caption code" of each line, ticked ones marked "+".
    static QStringList lines(const TfrmGetCvDocument& form) {
        QStringList out;
        for (int row = 0; row < form.ListDocs->count(); ++row)
            out << (form.ItemTicked(row) ? u"+"_s : QString()) + form.ListDocs->item(row)->text() + u' ' +
                       QString::number(form.ItemCode(row));
        return out;
    }
    // Signals stay on, so the form reacts as it does to the user: companions follow the
    // declaration, and printing drops the earlier tick. A code that is not in the list does
    // nothing.
    static void tick(TfrmGetCvDocument& form, int code, bool on) {
        for (int row = 0; row < form.ListDocs->count(); ++row)
            if (form.ItemCode(row) == code)
                form.ListDocs->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // The list with exactly these kinds ticked, as the user leaves it.
    static void tickOnly(TfrmGetCvDocument& form, QList<int> codes) {
        // Without the blocker the form would answer each change by changing other lines, and the
        // ticks left would not be exactly the codes asked for. It ends with the method.
        const QSignalBlocker quiet(form.ListDocs);
        for (int row = 0; row < form.ListDocs->count(); ++row)
            form.ListDocs->item(row)->setCheckState(codes.contains(form.ItemCode(row)) ? Qt::Checked
                                                                                       : Qt::Unchecked);
    }
    void remember(const QString& group, QList<int> tickedCodes) const {
        Settings()->SetConvert->SetConvTypeDocs->Value = group;
        // The flags count from 1 and the kinds from 0, so kind 19 is kept in flag 20. Kinds not
        // passed are set to false, so nothing is carried over from an earlier case.
        for (int n = 1; n <= TSetConvert::kDocFlags; ++n)
            Settings()->SetConvert->SetConviDoc(n)->Value = tickedCodes.contains(n - 1);
    }
};

TEST_F(GetCvDocumentTest, TheKindsOfEachGroupWithTheirTicks) {
    // What comes out when nothing is remembered: 1, 2 and 6 are ticked by themselves, while 0 and
    // 19 need a remembered flag. The end of the test expects the same list when there are no
    // settings.
    const QStringList vezAr{u"ГТД 0"_s, u"+ДТС-1 1"_s, u"+ДТС-2 2"_s, u"+КТС 6"_s, u"Опись документов 19"_s};
    // Mode 1 is a conversion, where the group decides the list; a transit group written with a
    // small letter is still recognised. Mode 2 is printing, which shows the same seven kinds for
    // both groups and ticks one line, the first from the top that qualifies. With 0 and 10
    // remembered that is 0. With 10 alone it is 1, which is ticked by itself and stands above 10.
    const struct {
        const char* name;
        int mode;
        const char* group;
        QList<int> remembered;
        bool allTicked;
        QStringList lines;
    } cases[] = {
        {"VEZ AR as remembered",
         1,
         "VEZ AR",
         {19},
         false,
         {u"ГТД 0"_s, u"+ДТС-1 1"_s, u"+ДТС-2 2"_s, u"+КТС 6"_s, u"+Опись документов 19"_s}},
        {"VEZ AR, only the kinds always ticked", 1, "VEZ AR", {}, false, vezAr},
        {"transit",
         1,
         "транзит, вывоз по ГТД",
         {10, 13},
         false,
         {u"+Транзитная декларация 10"_s, u"МДП 14"_s, u"Подтверждение ДКД 12"_s, u"Подтверждение МДП 15"_s,
          u"+Подтверждение вывоза 13"_s}},
        {"delivery",
         1,
         "Доставка",
         {},
         true,
         {u"+Транзитная декларация 10"_s, u"+МДП 14"_s, u"+Подтверждение ДКД 12"_s,
          u"+Подтверждение МДП 15"_s, u"+Подтверждение вывоза 13"_s}},
        {"all ticked",
         1,
         "VEZ AR",
         {},
         true,
         {u"+ГТД 0"_s, u"+ДТС-1 1"_s, u"+ДТС-2 2"_s, u"+КТС 6"_s, u"+Опись документов 19"_s}},
        {"printing ticks one",
         2,
         "Транзит",
         {0, 10},
         false,
         {u"+ГТД 0"_s, u"ДТС-1 1"_s, u"ДТС-2 2"_s, u"КТС 6"_s, u"Опись документов 19"_s,
          u"Транзитная декларация 10"_s, u"CARNET TIR 14"_s}},
        {"printing, the first always ticked",
         2,
         "VEZ AR",
         {10},
         false,
         {u"ГТД 0"_s, u"+ДТС-1 1"_s, u"ДТС-2 2"_s, u"КТС 6"_s, u"Опись документов 19"_s,
          u"Транзитная декларация 10"_s, u"CARNET TIR 14"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before InitTypes, which takes the group and the ticks from the settings.
        remember(QString::fromUtf8(c.group), c.remembered);
        TfrmGetCvDocument form(nullptr, c.mode);
        EXPECT_TRUE(form.InitTypes(c.allTicked));
        EXPECT_EQ(lines(form), c.lines);
    }
    // Without settings no remembered tick can be read.
    DestroySettings();
    TfrmGetCvDocument unread(nullptr, 1);
    unread.InitTypes(false);
    EXPECT_EQ(lines(unread), vezAr);
    // The settings are made anew here, so they exist again when the form and the fixture are torn
    // down.
    CreateSettings();
}

TEST_F(GetCvDocumentTest, CaptionsHelpAndTheDeclarationsTickTakingItsCompanions) {
    TfrmGetCvDocument converting(nullptr, TfrmGetCvDocument::cmConvert);
    EXPECT_EQ(converting.windowTitle(), u"Выбор документов для конвертирования"_s);
    EXPECT_EQ(converting.HelpContext(), 33);
    EXPECT_FALSE(converting.pnlGroup->isHidden());
    EXPECT_EQ(converting.cbTypeDocs->count(), 2);
    remember(u"VEZ AR"_s, {});
    converting.InitTypes(false);
    // Ticking 0 brings in 1, 2, 6 and 19. Unticking it below takes them off again except 2, which
    // stays ticked.
    tick(converting, 0, true);
    EXPECT_EQ(lines(converting), (QStringList{u"+ГТД 0"_s, u"+ДТС-1 1"_s, u"+ДТС-2 2"_s, u"+КТС 6"_s,
                                              u"+Опись документов 19"_s}));
    tick(converting, 0, false);
    EXPECT_EQ(lines(converting),
              (QStringList{u"ГТД 0"_s, u"ДТС-1 1"_s, u"+ДТС-2 2"_s, u"КТС 6"_s, u"Опись документов 19"_s}));
    converting.btnHelp->click();
    EXPECT_EQ(RequestedHelpTopics().last(), 33);

    TfrmGetCvDocument printing(nullptr, TfrmGetCvDocument::cmPrint);
    EXPECT_EQ(printing.windowTitle(), u"Выбор документов для печати"_s);
    EXPECT_EQ(printing.HelpContext(), 28);
    EXPECT_TRUE(printing.pnlGroup->isHidden());
    printing.InitTypes(false);
    // ДТС-1 was ticked by itself before this. Afterwards only 10 may carry a plus, so the new tick
    // has replaced the old one.
    tick(printing, 10, true);
    EXPECT_EQ(lines(printing).filter(u"+"_s), QStringList{u"+Транзитная декларация 10"_s});

    // The steps run in the order they are queued, one for each window. The printing form must
    // therefore be shown first, or the two halves of the hint would be swapped.
    form_script::FormScript user;
    QString hint;
    user.act([&](QDialog& d) {
        hint = static_cast<TfrmGetCvDocument&>(d).btnOk->toolTip();
        static_cast<TfrmGetCvDocument&>(d).btnCancel->click();
    });
    user.act([&](QDialog& d) {
        hint += u'|' + static_cast<TfrmGetCvDocument&>(d).btnOk->toolTip();
        static_cast<TfrmGetCvDocument&>(d).btnOk->click();
    });
    EXPECT_EQ(printing.ShowModal(), QDialog::Rejected);
    EXPECT_EQ(converting.ShowModal(), QDialog::Accepted);
    EXPECT_EQ(hint, u"Выбрать для печати|Выбрать для конвертирования"_s);
}

TEST_F(GetCvDocumentTest, ClosingRemembersTheGroupAndTheTicksInTheSettingsFile) {
    remember(u"VEZ AR"_s, {0, 1, 6});
    TfrmGetCvDocument form(nullptr, TfrmGetCvDocument::cmConvert);
    form.InitTypes(false);
    // Changing the group refills the list, so the ticks are set after it: 13 and 14 are not among
    // the kinds of the first group.
    form.cbTypeDocs->setCurrentIndex(1);
    tickOnly(form, {14, 13});
    form_script::FormScript user;
    user.press(u"ОК"_s);
    EXPECT_EQ(form.ShowModal(), QDialog::Accepted);
    const win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
    EXPECT_EQ(ini.readString(u"FormConvert"_s, u"SetConvTypeDocs"_s, {}), u"Транзит, Вывоз по ГТД"_s);
    const auto flag = [&ini](int code) {
        // The key is one above the code: kind 14 is read from SetConviDoc_15.
        return ini.readString(u"FormConvert"_s, u"SetConviDoc_"_s + QString::number(code + 1), {});
    };
    EXPECT_EQ(flag(14), u"True"_s);
    EXPECT_EQ(flag(13), u"True"_s);
    // 10 is on show but unticked, so False is written for it, unlike the kinds of the other group,
    // which are left alone.
    EXPECT_EQ(flag(10), u"False"_s);
    // The kinds not on show keep what they had.
    EXPECT_EQ(flag(0), u"True"_s);
    // A conversion's remembered transit group comes back as the second group.
    TfrmGetCvDocument again(nullptr, TfrmGetCvDocument::cmConvert);
    again.InitTypes(false);
    EXPECT_EQ(again.cbTypeDocs->currentIndex(), 1);
}

TEST_F(GetCvDocumentTest, CollectDocsGivesNothingWithoutATickOrForTwoPrintedKindsOrACancel) {
    TfrmGetCvDocument printing(nullptr, TfrmGetCvDocument::cmPrint);
    printing.InitTypes(false);
    tickOnly(printing, {});
    EXPECT_EQ(printing.CollectDocs(true), nullptr);
    tickOnly(printing, {1, 2});
    EXPECT_EQ(printing.CollectDocs(true), nullptr);
    // No tick, or two ticks while printing, is turned down before the archive browser is opened at
    // all.
    EXPECT_TRUE(requests.empty());

    // "Новый" while printing: a blank form; any other giving up: nothing.
    tickOnly(printing, {2});
    answers = {{asLast, {}}};
    std::unique_ptr<TDocs> blank = printing.CollectDocs(true);
    ASSERT_NE(blank, nullptr);
    ASSERT_EQ(blank->Count(), 1);
    // The document carries two numbers: DocType is the archive slot, 28, and ExtCode the code of
    // the line in the list, 2.
    EXPECT_EQ(blank->GetDoc(0)->DocType, 28);
    EXPECT_EQ(blank->GetDoc(0)->ExtCode, 2);
    // Record number -2 marks the blank form, which has no record in the archive.
    EXPECT_EQ(blank->GetDoc(0)->GetIdent(0)->RecordNo, -2);
    EXPECT_TRUE(requests.back().lastButton);
    EXPECT_TRUE(requests.back().interactive);
    // A cancel counts even if it comes with a record, and a taking without records gives nothing
    // either, so both the result and the identities matter.
    for (const BrowserAnswer& a : {BrowserAnswer{asCancelled, {3}}, BrowserAnswer{asTaken, {}}}) {
        answers = {a};
        EXPECT_EQ(printing.CollectDocs(true), nullptr);
    }
    TfrmGetCvDocument converting(nullptr, TfrmGetCvDocument::cmConvert);
    converting.InitTypes(false);
    tickOnly(converting, {1, 2});
    // The first kind is found, but giving up on the second drops the whole collection, record 4
    // included. In a conversion asLast does not produce a blank form.
    answers = {{asTaken, {4}}, {asLast, {}}};
    EXPECT_EQ(converting.CollectDocs(false), nullptr);
    EXPECT_FALSE(requests.back().lastButton);
}

TEST_F(GetCvDocumentTest, ADeclarationTakesTheDocumentsLinkedToItAndKindsChosenOnTheirOwn) {
    TfrmGetCvDocument form(nullptr, TfrmGetCvDocument::cmConvert);
    form.InitTypes(false);
    // The browser is called seven times: for the declarations; for 21 and 14 of declaration 12;
    // for 21 and 14 of declaration 345, where the last finds nothing and leads to the question;
    // and then for 21 and 14 on their own.
    tickOnly(form, {0, 1, 6});
    // The declarations 12 and 345; ДТС-1 linked to each, КТС to the first; then ДТС-1 on its own.
    answers = {{asTaken, {12, 345}}, {asTaken, {7}}, {asTaken, {8, 9}}, {asTaken, {5}},
               {asTaken, {}},        {asTaken, {5}}, {asTaken, {6}}};
    form_script::FormScript user;
    user.press(u"Продолжить"_s);
    const std::unique_ptr<TDocs> docs = form.CollectDocs(false);
    ASSERT_NE(docs, nullptr);
    ASSERT_EQ(docs->Count(), 3);
    const TDoc& declarations = *docs->GetDoc(0);
    EXPECT_EQ(declarations.Count(), 2);
    EXPECT_EQ(declarations.Title, u"ГТД"_s);
    // Linked documents are grouped by declaration and then by kind: ДТС-1 and КТС of 000012, then
    // ДТС-1 of 000345. The missing КТС leaves no empty entry.
    ASSERT_EQ(declarations.LinkedCount(), 3);
    const TDoc& values = *declarations.GetLinked(0);
    EXPECT_EQ(values.DocType, 21);
    EXPECT_EQ(values.Count(), 1);
    // The scripted browser gives every identity the number 999999, so 000012 shows that the form
    // has put in the number of the declaration it was searching for.
    EXPECT_EQ(values.GetIdent(0)->DeclNumber, u"000012"_s);
    EXPECT_EQ(declarations.GetLinked(1)->DocType, 14);
    EXPECT_EQ(declarations.GetLinked(1)->GetIdent(1)->DeclNumber, u"000012"_s);
    EXPECT_EQ(declarations.GetLinked(2)->GetIdent(0)->DeclNumber, u"000345"_s);
    EXPECT_EQ(docs->GetDoc(1)->DocType, 21);
    EXPECT_EQ(docs->GetDoc(2)->DocType, 14);
    // The searches were silent, on the declaration's key.
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_FALSE(requests[1].interactive);
    EXPECT_EQ(requests[1].order, u"KODARC"_s);
    // The low and high ends are the same key, so the search finds exactly one declaration's
    // documents.
    EXPECT_EQ(requests[1].low, u"000012"_s);
    EXPECT_EQ(requests[1].high, u"000012"_s);
    EXPECT_EQ(requests[4].slot, 14);
    EXPECT_EQ(requests[4].low, u"000345"_s);
    // The second declaration has no КТС: asked, with the answer for all not offered for the last kind
    // of the last declaration.
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text,
              u"В архиве КТС не найдено документов, привязанных\nк ГТД №000345.\nЧто необходимо сделать?"_s);
    EXPECT_EQ(user.asked()[0].buttons,
              (QStringList{u"Продолжить"_s, u"Выбрать из архива"_s, u"Отменить конвертацию"_s}));
}

TEST_F(GetCvDocumentTest, TheQuestionAboutAMissingKindSkipsCancelsOrChoosesByHand) {
    TfrmGetCvDocument form(nullptr, TfrmGetCvDocument::cmConvert);
    form.InitTypes(false);
    tickOnly(form, {0, 1, 6});
    const auto declaration = [] {
        auto doc = std::make_unique<TDoc>(0);
        auto ident = std::make_shared<TIdent>();
        // The number is left short on purpose. The search pads it to six digits, 000077, while the
        // documents linked to the declaration get it unchanged, 77.
        ident->ArchNumber = u"77"_s;
        doc->Add(ident);
        return doc;
    };
    {
        // For all: the later kind is not asked about.
        auto doc = declaration();
        answers = {{asTaken, {}}, {asTaken, {}}};
        form_script::FormScript user;
        user.press(u"Продолжить для всех"_s);
        // The flag is passed in and out: the answer for all sets it, so the caller can hand it on
        // and the question is put once for both missing kinds.
        bool skipAll = false;
        EXPECT_TRUE(form.CollectDocsOfKind(*doc, 0, skipAll, false));
        EXPECT_TRUE(skipAll);
        EXPECT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(doc->LinkedCount(), 0);
        EXPECT_EQ(requests.back().low, u"000077"_s);
    }
    {
        // Cancel ends the job at once.
        auto doc = declaration();
        answers = {{asTaken, {}}};
        form_script::FormScript user;
        user.press(u"Отменить конвертацию"_s);
        bool skipAll = false;
        // Only one answer was queued, so a further search for КТС would make the fixture fail the
        // test.
        EXPECT_FALSE(form.CollectDocsOfKind(*doc, 0, skipAll, true));
    }
    {
        // By hand: nothing chosen asks again; chosen documents join the declaration.
        auto doc = declaration();
        // The silent search for ДТС-1 finds nothing and the question comes up. The first choice by
        // hand is cancelled, so it comes up again, and the second choice brings record 31. The
        // fourth answer goes to КТС and links nothing, so the count stays 1.
        answers = {{asTaken, {}}, {asCancelled, {}}, {asTaken, {31}}, {asCancelled, {}}};
        form_script::FormScript user;
        user.press(u"Выбрать из архива"_s).press(u"Выбрать из архива"_s);
        bool skipAll = false;
        EXPECT_TRUE(form.CollectDocsOfKind(*doc, 0, skipAll, true));
        ASSERT_EQ(doc->LinkedCount(), 1);
        EXPECT_EQ(doc->GetLinked(0)->GetIdent(0)->RecordNo, 31);
        EXPECT_EQ(doc->GetLinked(0)->GetIdent(0)->DeclNumber, u"77"_s);
        // The last request but one is the choice by hand: interactive, and without a scope, for
        // which the fixture notes an empty order.
        EXPECT_TRUE(requests[requests.size() - 2].interactive);
        EXPECT_TRUE(requests[requests.size() - 2].order.isEmpty());
    }
}

TEST_F(GetCvDocumentTest, ADealPassportIsFoundByTheDeclarationsPassportReference) {
    TfrmGetCvDocument form(nullptr, TfrmGetCvDocument::cmConvert);
    form.InitTypes(false);
    tickOnly(form, {0});
    // The group's list has no line for deal passports, so one is added with code 9 in the user
    // data. Giving ListDocs as the parent puts the item into the list, which then owns it.
    auto* passports = new QListWidgetItem(u"Паспорт сделки"_s, form.ListDocs);
    passports->setData(Qt::UserRole, 9);
    passports->setCheckState(Qt::Checked);
    TDoc declaration(0);
    auto ident = std::make_shared<TIdent>();
    ident->ArchNumber = u"000003"_s;
    // The reference is used as the key exactly as it stands, with the two blanks before the second
    // slash; the search below must not trim or pad it.
    ident->Link = u"1/12345678  /0001/0/1"_s;
    declaration.Add(ident);
    answers = {{asTaken, {2}}};
    bool skipAll = false;
    EXPECT_TRUE(form.CollectDocsOfKind(declaration, 0, skipAll, false));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].slot, 84);
    EXPECT_EQ(requests[0].order, u"NPASNO"_s);
    EXPECT_EQ(requests[0].low, u"1/12345678  /0001/0/1"_s);
    // The reference is only for finding the passport. The link back is still the declaration's
    // archive number.
    EXPECT_EQ(declaration.GetLinked(0)->GetIdent(0)->DeclNumber, u"000003"_s);
}

TEST(TfrmConvertTest, WithoutTheAnswerForAllTheLowerButtonsCloseUpAndTheWindowShrinks) {
    form_script::FormScript user;
    QRect chooseFull, cancelFull, chooseShort, cancelShort;
    int fullHeight = 0, shortHeight = 0;
    // The first step meets the window with all its buttons and the second the one without the
    // answer for all, in the order of the two Ask calls below.
    user.act([&](QDialog& d) {
        auto& w = static_cast<TfrmConvert&>(d);
        chooseFull = w.btnChoose->geometry();
        cancelFull = w.btnCancel->geometry();
        fullHeight = w.height();
        w.btnContinueAll->click();
    });
    user.act([&](QDialog& d) {
        auto& w = static_cast<TfrmConvert&>(d);
        chooseShort = w.btnChoose->geometry();
        cancelShort = w.btnCancel->geometry();
        shortHeight = w.height();
        w.btnChoose->click();
    });
    TfrmConvert all;
    EXPECT_EQ(all.Ask(u"a|b"_s, true), TfrmConvert::crContinueAll);
    // A bar in the text stands for a line break in the message.
    EXPECT_EQ(all.lblMessage->text(), u"a\nb"_s);
    TfrmConvert fewer;
    EXPECT_EQ(fewer.Ask(u"a"_s, false), TfrmConvert::crChoose);
    // The step is the distance between two neighbouring buttons. If they stand at 70 and 100, it
    // is 30; without the button above them they must move to 40 and 70, and the window must lose
    // 30 in height.
    const int step = cancelFull.y() - chooseFull.y();
    // With a step of 0 the comparisons below would hold even if nothing had moved.
    EXPECT_GT(step, 0);
    EXPECT_EQ(chooseShort.y(), chooseFull.y() - step);
    EXPECT_EQ(cancelShort.y(), cancelFull.y() - step);
    EXPECT_EQ(shortHeight, fullHeight - step);
}

}  // namespace
