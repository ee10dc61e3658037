// The box commands of the transit declaration window: boxes 2 and 8 by direction with their books and the
// INN kept in step, the carrier and principal of boxes 14 and 50, the guarded countries of boxes 15 and
// 17, box 18 into box 21, the container flag, box A's warehouse and office, the currency of box 22, the
// box 47 command, and the codes, weights and values carried over as they are typed.
#include "ui/transit/DkdView.h"

#include "DkdFixture.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/transit/DKDCommon.h"
#include "model/transit/DkdMainInternal.h"
#include "model/transit/DocBook.h"
#include "ui/books/Pickers.h"
#include "ui/rates/frmGetVal.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens a declaration of a given direction, works its controls by object name and checks the
// document behind them. The order within a test is fixed: openAs fills the document, script and
// onShow queue the answers, and press or typeInto then runs the command, which meets those answers
// while it is still running. Where a command leads to a book of firms or goods, a test can put its
// own function in place of the book and look at how it was called. Several tests call openAs once
// per case, so values taken from form or doc must be fetched again after it.
class DkdBoxesTest : public transittest::DkdFixture {
  protected:
    // The books of the whole blocks answer "domestic BOX" or "foreign BOX INN" and choose nothing.
    QStringList recordBooks() {
        // The handlers write through a pointer to the member list, so they keep adding to it after
        // this method has returned. The returned list is a copy of what it holds at this moment.
        QStringList* log = &books;
        DclPartyBooks().DomesticFirm = [log](TDocShowForm&, TFirmLabel* block) {
            // TFirmLabel has a data member called Name, which hides the method, so the box name is
            // reached through the cast.
            log->append(u"domestic "_s + static_cast<TGraphParent*>(block)->Name());
            return false;
        };
        DclPartyBooks().ForeignFirm = [log](TDocShowForm&, TFirmLabel* block, const QString& inn) {
            log->append(u"foreign "_s + static_cast<TGraphParent*>(block)->Name() + u' ' + inn);
            return false;
        };
        return books;
    }
    // The text of the box as the box's typed-text event gives it: whether it was taken, and the text.
    std::pair<bool, QString> offer(const QString& box, const QString& old, const QString& text) {
        // Calls the event directly, so the control's own text is not typed into. The handler gets
        // now and take to change: it may refuse the text or put another in its place. A box
        // without a handler gives the text back as taken.
        auto* label = child<TExtLabelVar>(box);
        QString now = text;
        bool take = true;
        if (label && label->OnChange)
            label->OnChange(label, old, now, take);
        return {take, now};
    }
    // Follows the current goods item of the current document, so the result is not to be kept
    // across openAs.
    TDkdAdditionList* goods() const { return form->Goods(doc->CurrentItemIndex()); }
    QStringList books;
};

// --- Parties -----------------------------------------------------------------------------------------------

TEST_F(DkdBoxesTest, TheDomesticPartysBoxShowsItsCodesAndTakesItsCategory) {
    for (const QString& direction : {u"ЭК"_s, u"ИМ"_s, u"ТР"_s}) {
        openAs(direction);
        // The domestic party stands in box 8 for an import and in box 2 for the other two
        // directions. The other box is the foreign one, whose category and SOATO values must be
        // read-only.
        const bool import = direction == u"ИМ";
        TFirmLabel* domestic = import ? doc->tzGR08 : doc->tzGR02;
        TFirmLabel* foreign = import ? doc->tzGR02 : doc->tzGR08;
        for (TValue* v : {domestic->Kateg, domestic->Soato}) {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->GetState(), fsEditable) << direction.toStdString();
        }
        for (TValue* v : {foreign->Kateg, foreign->Soato}) {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->GetState(), fsReadOnly) << direction.toStdString();
        }
        // Each pattern gives one control per box: dbeFV%1KA becomes dbeFV2KA and dbeFV8KA.
        for (const char16_t* part :
             {u"dbeFV%1KA", u"dbeFV%1KB", u"abtnKategor%1", u"abtnSOATO%1", u"dbeFV%1A", u"dbeFV%1L"})
            for (const QChar box : {u'2', u'8'}) {
                const QString name = QString::fromUtf16(part).arg(box);
                QWidget* control = child(name);
                ASSERT_NE(control, nullptr) << name.toStdString();
                // Shown when the box is the domestic one: for an import box 8 gives true == true
                // and box 2 gives false == true. isHidden tells whether the control itself was
                // hidden, even if a parent is not on screen.
                EXPECT_EQ(!control->isHidden(), (box == u'8') == import)
                    << direction.toStdString() << " " << name.toStdString();
            }
    }
}

TEST_F(DkdBoxesTest, TheBooksOfBoxes2And8FollowTheKindAndTheCountry) {
    // Box 2 goes by direction, but ТР asks, and ПР goes by the country and asks when there is
    // none. Box 8 is domestic for ИМ and ТР and foreign for ЭК and ПР, and regime 80 turns ИМ and
    // ЭК round. A foreign book is handed the INN of the opposite box, so box 2 passes 7702000002,
    // which was set in box 8.
    const struct {
        const char16_t* kind;
        const char16_t* regime;
        const char16_t* countryName;
        const char16_t* countryCode;
        const char16_t* button;
        const char16_t* answer;  // of "Из спраочника:", null when not asked; "" cancels
        const char16_t* book;    // null: none
    } cases[] = {
        {u"ЭК", u"ВТТ", u"", u"", u"abtnGR02", nullptr, u"domestic tzGR02"},
        {u"ИМ", u"ВТТ", u"", u"", u"abtnGR02", nullptr, u"foreign tzGR02 7702000002"},
        {u"ТР", u"МТТ", u"", u"", u"abtnGR02", u"Российских организаций", u"domestic tzGR02"},
        {u"ТР", u"МТТ", u"", u"", u"abtnGR02", u"Иностранных организаций", u"foreign tzGR02 7702000002"},
        {u"ПР", u"ВТТ", u"", u"", u"abtnGR02", u"", nullptr},
        {u"ПР", u"ВТТ", u"РОССИЯ", u"643", u"abtnGR02", nullptr, u"domestic tzGR02"},
        {u"ПР", u"ВТТ", u"ГЕРМАНИЯ", u"276", u"abtnGR02", nullptr, u"foreign tzGR02 7702000002"},
        {u"ИМ", u"ВТТ", u"", u"", u"abtnGR08", nullptr, u"domestic tzGR08"},
        {u"ТР", u"МТТ", u"", u"", u"abtnGR08", nullptr, u"domestic tzGR08"},
        {u"ЭК", u"ВТТ", u"", u"", u"abtnGR08", nullptr, u"foreign tzGR08 7701000001"},
        {u"ПР", u"ВТТ", u"", u"", u"abtnGR08", nullptr, u"foreign tzGR08 7701000001"},
        {u"ИМ", u"80", u"", u"", u"abtnGR08", nullptr, u"foreign tzGR08 7701000001"},
        {u"ЭК", u"80", u"", u"", u"abtnGR08", nullptr, u"domestic tzGR08"},
    };
    for (const auto& c : cases) {
        openAs(QString::fromUtf16(c.kind), [&c](TDkdMainInternal& d) {
            d.tzGR01->RCode()->SetText(QString::fromUtf16(c.regime));
            // The two INNs differ so that the log shows which box the number came from.
            d.tzGR02->Inn->SetText(u"7701000001"_s);
            d.tzGR08->Inn->SetText(u"7702000002"_s);
            d.tzGR02->Country->NameValue()->SetTextDirect(QString::fromUtf16(c.countryName));
            d.tzGR02->Country->Code()->SetTextDirect(QString::fromUtf16(c.countryCode));
        });
        recordBooks();
        // The list lives as long as the test, so it is emptied for each case. Otherwise the calls
        // of earlier cases would spoil the comparison.
        books.clear();
        // Three cases: a null answer queues nothing, a text presses that button, and an empty text
        // rejects the dialog, after which no book may open.
        if (c.answer && *c.answer)
            script.press(QString::fromUtf16(c.answer));
        else if (c.answer)
            script.act([](QDialog& d) { d.reject(); });
        press(QString::fromUtf16(c.button));
        const std::string at = QString::fromUtf16(c.kind).toStdString() + " " +
                               QString::fromUtf16(c.regime).toStdString() + " " +
                               QString::fromUtf16(c.button).toStdString();
        EXPECT_EQ(books, c.book ? QStringList{QString::fromUtf16(c.book)} : QStringList()) << at;
        // An answer still waiting would mean that the expected question was never asked.
        EXPECT_EQ(script.pending(), 0u) << at;
    }
    ASSERT_FALSE(script.asked().empty());
    EXPECT_EQ(script.asked().front().title, u"Из спраочника:"_s);
}

TEST_F(DkdBoxesTest, TheForeignPartysInnFollowsTheDomesticOnesAfterAnOkpoChange) {
    // A new code typed for the domestic party copies its INN to the foreign one: for ЭК box 8
    // takes 7701000001, for ИМ box 2 takes 7702000002. For ТР both keep their own.
    const struct {
        const char16_t* kind;
        const char16_t* typed;
        const char16_t* inn2;
        const char16_t* inn8;
    } cases[] = {{u"ЭК", u"dbeFV2A", u"7701000001", u"7701000001"},
                 {u"ИМ", u"dbeFV8A", u"7702000002", u"7702000002"},
                 {u"ТР", u"dbeFV2A", u"7701000001", u"7702000002"}};
    for (const auto& c : cases) {
        openAs(QString::fromUtf16(c.kind), [](TDkdMainInternal& d) {
            d.tzGR02->Inn->SetText(u"7701000001"_s);
            d.tzGR08->Inn->SetText(u"7702000002"_s);
        });
        typeInto(QString::fromUtf16(c.typed), u"12345678"_s);
        EXPECT_EQ(doc->tzGR02->Inn->GetText(), QString::fromUtf16(c.inn2))
            << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(doc->tzGR08->Inn->GetText(), QString::fromUtf16(c.inn8))
            << QString::fromUtf16(c.typed).toStdString();
    }
}

TEST_F(DkdBoxesTest, Box14OffersTheSenderAndTheReceiverAndBox50GoesToThePrincipals) {
    openAs(u"ЭК"_s, [](TDkdMainInternal& d) {
        d.tzGR02->Name->SetText(u"ОТПРАВИТЕЛЬ"_s);
        d.tzGR08->Name->SetText(u"ПОЛУЧАТЕЛЬ"_s);
    });
    QStringList offered;
    // The captions are gathered in a first pass, before a click can close the dialog. The list is
    // compared in order, title first.
    script.act([&offered](QDialog& d) {
        offered << d.windowTitle();
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            offered << b->text();
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->text() == u"Получатель/Импортёр")
                b->click();
    });
    press(u"abtnGR14"_s);
    EXPECT_EQ(offered, (QStringList{u"Перевозчик."_s, u"Отправитель/Экспортёр"_s, u"Получатель/Импортёр"_s,
                                    u"База перевозчиков (Росс)"_s, u"База перевозчиков (Иностр)"_s}));
    EXPECT_EQ(doc->tzGR14->Name->GetText(), u"ПОЛУЧАТЕЛЬ"_s);

    int domesticBooks = 0;
    // Stands in for the book of firms and answers with a cancel, so the call is counted and
    // nothing is chosen.
    DclPartyBooks().DomesticFirms = [&domesticBooks](TGr14Form&, const QString&) {
        ++domesticBooks;
        return int(rtl::mrCancel);
    };
    press(u"abtnFV50A"_s);
    EXPECT_EQ(domesticBooks, 1);
    // Still the one question of box 14: box 50 went to the book without asking.
    EXPECT_EQ(script.asked().size(), 1u);
}

// --- Countries ---------------------------------------------------------------------------------------------

TEST_F(DkdBoxesTest, Boxes15And17AskBeforeADisabledCountryAndMayClearIt) {
    // The state of the country code decides. Not applicable does nothing, editable opens the book
    // at once, and read-only asks first. OK then opens the book, Отмена keeps 643, and Очистить
    // empties the code without a book.
    const struct {
        const char16_t* button;
        uint8_t state;
        const char16_t* code;
        const char16_t* answer;  // to the question; null: none asked
        bool bookOpens;
        const char16_t* codeAfter;
    } cases[] = {
        {u"abtnCountry15", fsNotApplicable, u"643", nullptr, false, u"643"},
        {u"abtnCountry15", fsEditable, u"643", nullptr, true, u"276"},
        {u"abtnCountry15a", fsReadOnly, u"643", u"Отмена", false, u"643"},
        {u"abtnCountry15", fsReadOnly, u"643", u"Очистить", false, u""},
        {u"abtnCountry17", fsReadOnly, u"", u"OK", true, u"276"},
        {u"abtnCountry17a", fsReadOnly, u"643", u"OK", true, u"276"},
    };
    for (const auto& c : cases) {
        // The prefix also covers abtnCountry15a, the second button of the same box.
        const bool box15 = QString::fromUtf16(c.button).startsWith(u"abtnCountry15");
        openAs(u"ЭК"_s, [&](TDkdMainInternal& d) {
            TCountry* country = box15 ? d.tzGR15 : d.tzGR17;
            country->Code()->SetText(QString::fromUtf16(c.code));
            country->Code()->SetState(c.state);
        });
        QStringList buttons;
        // The action runs later, inside press, so the answer is kept in the lambda as its own
        // string. The captions seen are collected for the check of the clear button below.
        if (c.answer)
            script.act([&buttons, answer = QString::fromUtf16(c.answer)](QDialog& d) {
                for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                    buttons << vcl::plainCaption(b->text());
                for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                    if (vcl::plainCaption(b->text()) == answer) {
                        // One click answers the question, so the loop stops rather than go on
                        // through a dialog that is closing.
                        b->click();
                        break;
                    }
            });
        if (c.bookOpens)
            onShow([](TfrmSprav& b) { choose(b, 2); });
        // The record of questions grows over all cases, so its size before the press is the index
        // of this case's question.
        const size_t before = script.asked().size();
        press(QString::fromUtf16(c.button));
        TCountry* country = box15 ? doc->tzGR15 : doc->tzGR17;
        const std::string at = QString::fromUtf16(c.button).toStdString() + " " + std::to_string(c.state);
        EXPECT_EQ(country->Code()->GetText(), QString::fromUtf16(c.codeAfter)) << at;
        EXPECT_EQ(script.pending(), 0u) << at;
        if (c.answer) {
            const vcl::DialogRecord& asked = script.asked().at(before);
            EXPECT_TRUE(
                asked.text.startsWith(box15 ? u"Выбор страны отправления:"_s : u"Выбор страны назначения:"_s))
                << at << " " << asked.text.toStdString();
            EXPECT_TRUE(asked.text.contains(u"Выбранное поле в данном режиме не редактируется."_s)) << at;
            // Clearing is offered only when there is a code to clear: with 643 the button is
            // there, with an empty code it is not.
            EXPECT_EQ(buttons.contains(u"Очистить"_s), *c.code != 0) << at;
        }
    }
}

TEST_F(DkdBoxesTest, Box18GoesIntoBox21OnTheUsersWord) {
    // With the setting on, box 21 gets a reference to box 18 in place of the vehicle number, while
    // the amount and the country are still copied. A refusal leaves the three values of box 21
    // empty.
    const struct {
        bool smGraph;
        const char16_t* answer;
        const char16_t* description21;
    } cases[] = {{false, u"- Да, копировать", u"А123ВС 77"},
                 {true, u"- Да, копировать", u"СМ.ГРАФУ 18"},
                 {false, u"- Нет, не копировать", u""}};
    for (const auto& c : cases) {
        Settings()->SetSpecial->FillSmGraph->Value = c.smGraph;
        openAs(u"ЭК"_s, [](TDkdMainInternal& d) {
            d.tzGR18->Amount->SetText(u"2"_s);
            d.tzGR18->Descript->SetText(u"А123ВС 77"_s);
        });
        // One press leads through two dialogs: the country book, where row 2 gives 276, and then
        // the question about copying.
        onShow([](TfrmSprav& b) { choose(b, 2); });
        script.press(QString::fromUtf16(c.answer));
        press(u"abtnCountry18"_s);
        const bool copied = *c.description21 != 0;
        EXPECT_EQ(doc->tzGR18->CCode->Code()->GetText(), u"276"_s);
        EXPECT_EQ(doc->tzGR21->Amount->GetText(), copied ? u"2"_s : QString());
        EXPECT_EQ(doc->tzGR21->Descript->GetText(), QString::fromUtf16(c.description21));
        EXPECT_EQ(doc->tzGR21->CCode->Code()->GetText(), copied ? u"276"_s : QString());
    }
    // Index 1, because the country book of the first case was recorded before the question.
    EXPECT_EQ(script.asked().at(1).title, u"Копировать данные из 18 графы в 21"_s);
}

TEST_F(DkdBoxesTest, Box19SaysWhetherTheGoodsGoInContainers) {
    // The answers are stored as 1 and 0. A cancel keeps what was there, which the last case shows
    // with 0.
    const struct {
        const char16_t* before;
        const char16_t* answer;  // "" cancels
        const char16_t* after;
    } cases[] = {{u"", u"В контейнере", u"1"}, {u"1", u"Не в контейнере", u"0"}, {u"0", u"", u"0"}};
    for (const auto& c : cases) {
        openAs(u"ЭК"_s, [&c](TDkdMainInternal& d) { d.tzGR19->SetText(QString::fromUtf16(c.before)); });
        if (*c.answer)
            script.press(QString::fromUtf16(c.answer));
        else
            script.act([](QDialog& d) { d.reject(); });
        press(u"abtnFV19"_s);
        EXPECT_EQ(doc->tzGR19->GetText(), QString::fromUtf16(c.after));
        // The box on the form must follow the document, so the shown text is checked as well as
        // the stored value.
        EXPECT_EQ(child<TExtLabelVar>(u"dbeFV19"_s)->TextValue(), QString::fromUtf16(c.after));
    }
    EXPECT_EQ(script.asked().at(0).title, u"Графа 19"_s);
}

// --- Box A -------------------------------------------------------------------------------------------------

TEST_F(DkdBoxesTest, BoxATakesTheWarehouseOfAnImportAndTheOfficeOfDestination) {
    // The values differ from column to column, so that the checks below can tell which column went
    // into which field: SK_LCN into FVA1C and SK_CUST into FVA1F.
    testsupport::indexedTable(dir, "SKL_LCN.DBF",
                              {{"SK_NAME", 'C', 30, 0},
                               {"SK_ADR", 'C', 40, 0},
                               {"SK_DOCNO", 'C', 15, 0},
                               {"SK_LCN", 'C', 15, 0},
                               {"SK_TYPE", 'C', 3, 0},
                               {"SK_CUST", 'C', 8, 0},
                               {"SK_TYPENUM", 'C', 1, 0},
                               {"INN_SUBJ", 'C', 12, 0}},
                              {{u"СВХ ЛЕСНОЙ"_s, u"МОСКВА, ЛЕСНАЯ 1"_s, u"1"_s, u"10001/123"_s, u"1"_s,
                                u"10001000"_s, u"1"_s, QString()}},
                              {"SK_LCN"});
    // The table catalogue that an editable book reads.
    treetest::makeTable(dir.file("DBNAMES.DBF"), {{"DBNAME", 'C', 10, 0}, {"DEFAULT", 'C', 12, 0}}, {});
    openAs(u"ЭК"_s);
    // Nothing is queued for this press, so it has to finish without a dialog.
    press(u"abtnGRA"_s);  // an export has no warehouse: no book opens
    openAs(u"ИМ"_s);
    QString caption;
    onShow([&caption](TfrmSprav& b) {
        caption = b.windowTitle();
        choose(b, 1);
    });
    press(u"abtnGRA"_s);
    EXPECT_EQ(caption, u"Склады СВХ"_s);
    // Looks the field up through doc at each call, so it still works after openAs has put a new
    // document there. The text is trimmed because table fields have a fixed width and may bring
    // padding.
    const auto fieldText = [this](const char16_t* name) {
        return dynamic_cast<TValue*>(doc->FindHeaderValue(QString::fromUtf16(name), 5))->GetText().trimmed();
    };
    EXPECT_EQ(fieldText(u"FVA1A"), u"СВХ ЛЕСНОЙ"_s);
    EXPECT_EQ(fieldText(u"FVA1B"), u"МОСКВА, ЛЕСНАЯ 1"_s);
    EXPECT_EQ(fieldText(u"FVA1C"), u"10001/123"_s);
    EXPECT_EQ(fieldText(u"FVA1F"), u"10001000"_s);

    // The office of destination: a filled delivery place of an import is replaced on the user's word.
    onShow([](TfrmSprav& b) { choose(b, 2); });
    // Нет refuses just the name and address. The office code is taken all the same: FVA1F changes
    // to 10216000 while FVA1A keeps the warehouse.
    script.press(u"Нет"_s);
    press(u"abtnFVA1F"_s);
    EXPECT_EQ(fieldText(u"FVA1F"), u"10216000"_s);
    EXPECT_EQ(fieldText(u"FVA1A"), u"СВХ ЛЕСНОЙ"_s);
    EXPECT_EQ(script.asked().back().text,
              u"Копировать наименование и адрес таможни\r\nв наименование и адрес места доставки?"_s);
    // An export's is always replaced.
    openAs(u"ЭК"_s, [](TDkdMainInternal& d) {
        // The place is filled beforehand, since an empty one could not show that an export
        // overwrites it without a question.
        dynamic_cast<TValue*>(d.FindHeaderValue(u"FVA1A"_s, 5))->SetText(u"СКЛАД"_s);
    });
    onShow([](TfrmSprav& b) { choose(b, 1); });
    press(u"abtnFVA1F"_s);
    EXPECT_EQ(fieldText(u"FVA1A"), u"МОСКОВСКАЯ"_s);
    EXPECT_EQ(fieldText(u"FVA1B"), u"МОСКВА"_s);
    EXPECT_EQ(script.pending(), 0u);
}

// --- Currency and box 47 -----------------------------------------------------------------------------------

TEST_F(DkdBoxesTest, Box22TakesTheChosenCurrencyAndIsTheContractCurrency) {
    openAs(u"ИМ"_s, [](TDkdMainInternal& d) { d.tzGR22a->Code()->SetText(u"840"_s); });
    // The form keeps a pointer to the very currency object of box 22, not to one with an equal
    // code.
    EXPECT_EQ(form->FExtraCurrencyItem, doc->tzGR22a);
    QString openedOn;
    script.act([&openedOn](QDialog& dialog) {
        // The cast relies on this button opening the currency book. The position is read before
        // the seek below moves it.
        auto& book = static_cast<TfrmGetVal&>(dialog);
        openedOn = book.BookTable()->FieldAsTrimString(u"KOD"_s);
        // seek looks in the active index, so the order by code has to be set before it.
        book.BookTable()->setIndexName(u"KOD"_s);
        book.BookTable()->seek(u"978"_s);
        book.btnOk->click();
    });
    press(u"abtnCountry22"_s);
    EXPECT_EQ(openedOn, u"840"_s);
    EXPECT_EQ(doc->tzGR22a->Code()->GetText(), u"978"_s);
    // A second opening that is cancelled must leave the currency chosen before.
    script.act([](QDialog& dialog) { dialog.reject(); });
    press(u"abtnCountry22"_s);
    EXPECT_EQ(doc->tzGR22a->Code()->GetText(), u"978"_s);
}

TEST_F(DkdBoxesTest, Box47IsCalculatedOnlyWhileItsMenuItemShows) {
    openAs(u"ИМ"_s);
    script.press(u"OK"_s);
    press(u"mnu47Calc"_s);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(script.asked()[0].text.contains(u"Товар №1"_s)) << script.asked()[0].text.toStdString();
    // The command looks at whether the menu item is visible: once it is hidden, the same press
    // asks nothing and the count stays at 1.
    form->findChild<QAction*>(u"mnu47Calc"_s)->setVisible(false);
    press(u"mnu47Calc"_s);
    EXPECT_EQ(script.asked().size(), 1u);
}

// --- Codes, weights and values -----------------------------------------------------------------------------

TEST_F(DkdBoxesTest, ACommodityCodeMissingFromTheClassifierIsAskedAbout) {
    // A classifier of one code, so that 847130000 is found and 123456789 is not.
    testsupport::indexedTable(dir, "NEW.DBF", {{"KOD", 'C', 10, 0}, {"NAME", 'C', 60, 0}},
                              {{u"847130000"_s, u"МАШИНЫ"_s}}, {"KOD"});
    openAs(u"ИМ"_s);
    QList<bool> exportFlags;
    // Stands in for the commodity book: it puts a ten-digit code into the value and reports a
    // choice. The flags it collects also count how often it was called.
    ValueDocBooks().CommodityCode = [&exportFlags](TValue* code, bool exportFlag) {
        exportFlags << exportFlag;
        code->SetText(u"8471300000"_s);
        return true;
    };
    EXPECT_EQ(offer(u"dbeFV33"_s, QString(), u"847130000"_s), std::pair(true, u"847130000"_s));
    // The three answers to a missing code differ: Нет refuses the text, Пропустить keeps it as
    // typed, and Да takes the code chosen in the book.
    script.press(u"Нет"_s);
    EXPECT_FALSE(offer(u"dbeFV33"_s, QString(), u"123456789"_s).first);
    script.press(u"Пропустить"_s);
    EXPECT_EQ(offer(u"dbeFV33A"_s, QString(), u"123456789"_s), std::pair(true, u"123456789"_s));
    script.press(u"Да"_s);
    EXPECT_EQ(offer(u"dbeFV33"_s, QString(), u"123456789"_s).second, u"8471300000"_s);
    // No answer is queued here. Eight digits go to the book without a question, which is why the
    // book is called twice but only three questions are counted.
    EXPECT_EQ(offer(u"dbeFV33A"_s, QString(), u"84713000"_s).second, u"8471300000"_s);
    EXPECT_EQ(exportFlags, (QList<bool>{false, false}));
    ASSERT_EQ(script.asked().size(), 3u);
    EXPECT_EQ(script.asked()[0].text,
              u"Указаный Вами код товара не найден в справочнике.\rВыбрать товар по справочнику?"_s);
}

TEST_F(DkdBoxesTest, TheGrossWeightGoesIntoTheNetWeight) {
    // An empty net weight is filled at once, a different one is replaced after a question, and an
    // equal one needs neither. With the setting off nothing is copied or asked.
    const struct {
        bool autoFill;
        const char16_t* net;
        const char16_t* gross;
        const char16_t* answer;  // null: nothing asked
        const char16_t* netAfter;
    } cases[] = {{true, u"", u"120", nullptr, u"120"},
                 {true, u"50", u"120", u"Да", u"120"},
                 {true, u"50", u"120", u"Нет", u"50"},
                 {true, u"50", u"50", nullptr, u"50"},
                 {false, u"", u"120", nullptr, u""}};
    for (const auto& c : cases) {
        Settings()->SetSpecial->AutoFill->Value = c.autoFill;
        openAs(u"ИМ"_s);
        goods()->Net()->SetText(QString::fromUtf16(c.net));
        // The old gross weight of 10 differs from the typed values, so typing is a real change in
        // each case.
        goods()->Gross()->SetText(u"10"_s);
        if (c.answer)
            script.press(QString::fromUtf16(c.answer));
        const size_t before = script.asked().size();
        typeInto(u"dbeFV35"_s, QString::fromUtf16(c.gross));
        EXPECT_EQ(goods()->Net()->GetText().trimmed(), QString::fromUtf16(c.netAfter))
            << QString::fromUtf16(c.net).toStdString();
        // The count is taken relative to the start of the case, as the questions of earlier cases
        // are still in the record.
        EXPECT_EQ(script.asked().size(), before + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(script.asked().back().title, u"Графа 38 не пуста"_s);
        }
    }
}

TEST_F(DkdBoxesTest, TheInvoiceValueGoesIntoTheCustomsValueInItsCurrency) {
    Settings()->SetSpecial->AutoFill->Value = true;
    openAs(u"ИМ"_s);
    // The two values are given different currencies, so copying the number alone would leave 100.
    // The expected 70 means that the amount was converted at the fixture's rates, 0.7 of currency
    // 978 for one of 840.
    goods()->Price42Val()->Code()->SetText(u"840"_s);
    goods()->CustomsPrice()->Current()->Valuta()->Code()->SetText(u"978"_s);
    typeInto(u"dbeFV42"_s, u"100"_s);
    EXPECT_DOUBLE_EQ(goods()->CustomsPrice()->Current()->SummaVal()->GetAsFloat(), 70.0);
}

}  // namespace
