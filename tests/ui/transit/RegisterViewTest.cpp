// The arrival register and the TIR carnet windows: the direction and the sheet it gives, the field states
// by the delivery-control program's version, the goods items, the parties, the carrier, the customs
// offices and the small choices, each window worked by the scripted user.
#include "RegisterFixture.h"

#include "core/data/Souz.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/documents/ArchivModule.h"
#include "model/transit/DKDParts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Component.h"
#include "ui/books/Pickers.h"
#include "ui/books/Sprav.h"

#include <QCheckBox>

using namespace Qt::Literals::StringLiterals;

namespace {

using Pril6Test = transittest::RegisterFixture<TfrmPril6, TPril6Internal>;
using TirTest = transittest::RegisterFixture<TfrmTIRView, TTirInternal>;
using Tir6Test = transittest::RegisterFixture<TfrmTIR6, TTir6Internal>;

// A register whose deletion of a goods item fails, as a locked archive record makes it fail.
class FailingPril6 : public TPril6Internal {
  public:
    // Ignores both arguments and throws before anything is removed, so the window meets the
    // failure in the middle of its own deletion command.
    void DeleteItem(int, bool) override { throw rtl::Exception(u"Архив уже редактируется"_s); }
};
using FailingPril6Test = transittest::RegisterFixture<TfrmPril6, FailingPril6>;

// --- Direction ---------------------------------------------------------------------------------------------

TEST_F(Pril6Test, TheDirectionChoiceStoresTheCodeAndItsSheetAndACancelStillRedraws) {
    // The last row is the cancel: the direction stays empty, yet the sheet still goes from 0 to 2,
    // the same sheet as for an import.
    const struct {
        const char16_t* button;
        const char16_t* code;
        int sheet;
    } cases[] = {{u"- ИМ - Импорт -", u"ИМ", 2},
                 {u"- ЭК - Экспорт -", u"ЭК", 1},
                 {u"- ТР - Транзит -", u"ТР", 3},
                 {u"- ПР - Прочее -", u"ПР", 4},
                 {u"", u"", 2}};
    for (const auto& c : cases) {
        openAs(63, QString());
        // Zero is no sheet of the table, so a match below proves that the button press set it,
        // even for the cancelled choice.
        form->FFillMode = 0;
        chooseDirection(QString::fromUtf16(c.button));
        EXPECT_EQ(doc->GetDocBook()->DocType->GetText(), QString::fromUtf16(c.code));
        EXPECT_EQ(form->FFillMode, c.sheet) << QString::fromUtf16(c.button).toStdString();
    }
    // The list of questions grows over all the registers of the loop, so the front one belongs to
    // the first case.
    EXPECT_EQ(script.asked().front().text, u"Подтверждение"_s);
}

// The sheet is not reset to 0 between the two choices: the import choice must turn the export into
// sheet 2, and the cancel must leave both the code and that sheet as they stand.
TEST_F(Tir6Test, ACancelledDirectionEndsAtOnce) {
    openAs(49, u"ЭК"_s);
    chooseDirection(u"- ИМ - Импорт -"_s);
    EXPECT_EQ(doc->GetDocBook()->DocType->GetText(), u"ИМ"_s);
    EXPECT_EQ(form->FFillMode, 2);
    chooseDirection(QString());
    EXPECT_EQ(doc->GetDocBook()->DocType->GetText(), u"ИМ"_s);
    EXPECT_EQ(form->FFillMode, 2);
}

TEST_F(TirTest, TheCarnetsDirectionGivesItsSheetByTheChoice) {
    // The carnet's buttons carry shorter captions than those of the arrival register, and "Прочие"
    // stores the code "ПР". The codes and sheets pair up in the same way: ИМ 2, ЭК 1, ТР 3, ПР 4.
    const struct {
        const char16_t* button;
        const char16_t* code;
        int sheet;
    } cases[] = {{u"- ИМ -", u"ИМ", 2}, {u"- ЭК -", u"ЭК", 1}, {u"- ТР -", u"ТР", 3}, {u"Прочие", u"ПР", 4}};
    for (const auto& c : cases) {
        openAs(56, QString());
        form->FFillMode = 0;
        chooseDirection(QString::fromUtf16(c.button));
        EXPECT_EQ(doc->GetDocBook()->DocType->GetText(), QString::fromUtf16(c.code));
        EXPECT_EQ(form->FFillMode, c.sheet) << QString::fromUtf16(c.button).toStdString();
    }
    // A cancel on a register that already has a direction keeps it. FFillMode is not cleared here,
    // so 1 is the sheet of the export as it was opened.
    openAs(56, u"ЭК"_s);
    chooseDirection(QString());
    EXPECT_EQ(doc->GetDocBook()->DocType->GetText(), u"ЭК"_s);
    EXPECT_EQ(form->FFillMode, 1);
}

TEST_F(Pril6Test, ALoadedImportTurnedIntoAnExportTakesTheExportSheet) {
    // The register's header record, open in its archive module, still says "ИМ".
    treetest::makeTable(dir.file("USERPR6.DBF"),
                        {{"FNOM_P", 'C', 6, 0}, {"G011", 'C', 2, 0}, {"FSLKT", 'N', 2, 0}},
                        {{u"000001"_s, u"ИМ"_s, u"2"_s}});
    // The second table of the archive needs no rows, only the number field that its index is built
    // on.
    treetest::makeTable(dir.file("USERPR6T.DBF"), {{"FNOM_P", 'C', 6, 0}}, {});
    for (const char* table : {"USERPR6.DBF", "USERPR6T.DBF"}) {
        // Both tables get a NOM_P tag on the register number. They are opened exclusively for the
        // indexing and closed again, so that the archive module can open them itself below.
        sx_Use(dir.file(table), "REGISTER", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "NOM_P", "FNOM_P", 0, false, {});
        sx_Close();
    }
    openAs(63, u"ИМ"_s);
    TArchivModule* module = form->DocArchivModule();
    ASSERT_NE(module, nullptr);
    module->SetExclusive(false);
    module->SetArchive(WorkDir, 63, anWorking);
    ASSERT_TRUE(module->OpenAll());
    // Puts the module on the one stored record, which says "ИМ" and sheet 2. If the choice took
    // its direction from that record and not from the document, the sheet would come out as 2 and
    // not 1.
    module->Table(1)->GoTop();
    chooseDirection(u"- ЭК - Экспорт -"_s);
    module->CloseAll();
    EXPECT_EQ(form->FFillMode, 1);
}

// --- Versions ----------------------------------------------------------------------------------------------

TEST_F(Pril6Test, TheDeliveryProgramsVersionSwitchesTheDeliveryRecordAndTheCaseFields) {
    // Kind 63 is checked at three versions. At 3.80 the delivery record is read-only and the
    // header's NUM_LNP_P editable; at 3.82 the two change places and the case fields become
    // read-only. The text "abc", which holds no number, gives the delivery states of 3.82 but
    // leaves the case fields editable.
    expectVersionStates(63);
}

TEST_F(Tir6Test, TheDeliveryProgramsVersionSwitchesTheDeliveryRecordAndTheCaseFields) {
    // Kind 49 must give the same states as the arrival register, so a change to the shared
    // expectations affects both windows.
    expectVersionStates(49);
}

TEST_F(Tir6Test, From390ThePreviousDocumentGoesWithTheGoodsAndTheFurtherReceiversAreFilled) {
    // The two versions stand on either side of the limit: 3.90 already counts as the new
    // behaviour, 3.89 does not. The date after the number must not disturb the comparison.
    for (const auto& [version, from390] :
         {std::pair{u"3.90 от 01.01.2011"_s, true}, std::pair{u"3.89"_s, false}}) {
        // The version has to be in place before the register opens, since the states are read
        // straight after the opening with no further command.
        Settings()->SetGlobal->VerDostT->Value = version;
        openAs(49, u"ИМ"_s);
        // These two header fields move against the group below: read-only from 3.90 and editable
        // before it.
        for (const char16_t* name : {u"G40", u"G40T"})
            EXPECT_EQ(dynamic_cast<TValue*>(doc->FindHeaderValue(QString::fromUtf16(name), 5))->GetState(),
                      from390 ? fsReadOnly : fsEditable)
                << version.toStdString() << " " << QString::fromUtf16(name).toStdString();
        for (const char16_t* name : {u"G40_T", u"G40T_T", u"G082S", u"G083S", u"G082T", u"G083T", u"N_TTH"}) {
            const QString field = QString::fromUtf16(name);
            // The names of this group are looked up in the header first and then in the current
            // goods item. A name found in neither ends the test here, before it is dereferenced.
            auto* value = dynamic_cast<TValue*>(doc->FindHeaderValue(field, 5));
            if (!value)
                value = dynamic_cast<TValue*>(doc->CurrentItem()->FindValue(field, 5));
            ASSERT_NE(value, nullptr) << field.toStdString();
            EXPECT_EQ(value->GetState(), from390 ? fsEditable : fsReadOnly)
                << version.toStdString() << " " << field.toStdString();
        }
    }
}

// --- Goods -------------------------------------------------------------------------------------------------

TEST_F(Pril6Test, TheComboAppendsTheNextItemAndLoadsIt) {
    openAs(63, u"ИМ"_s, [](TPril6Internal& d) { addGoods(d, 2); });
    EXPECT_EQ(comboEntries(), (QStringList{u"  - 1 -"_s, u"  - 2 -"_s, u"Новый"_s}));
    // The entries count from 0, so with two items entry 2 is "Новый". Picking it must create item
    // 3, make it current in both the document and the window, and put "Новый" after it again, all
    // without a question.
    pickGoods(2);
    EXPECT_EQ(comboEntries(), (QStringList{u"  - 1 -"_s, u"  - 2 -"_s, u"  - 3 -"_s, u"Новый"_s}));
    EXPECT_EQ(doc->ItemCount(), 3);
    EXPECT_EQ(doc->CurrentItemIndex(), 3);
    EXPECT_EQ(form->CurrentGoodsItem(), doc->Item(3));
    EXPECT_TRUE(script.asked().empty());
}

TEST_F(Pril6Test, DeletionAsksTheNumberAndKeepsTheCurrentItemWhileItStands) {
    // Traced by row: with 2 current, deleting 3 leaves 2 selected; with 3 current, deleting 1
    // leaves two items, so the selection falls to 2; with 1 current, deleting 2 changes nothing.
    // Deleting the only item still leaves one, so the combo holds item 1 and "Новый", two entries.
    const struct {
        int count;
        int current;
        int deleted;
        int selected;
        int entries;
    } cases[] = {{3, 2, 3, 2, 3}, {3, 3, 1, 2, 3}, {3, 1, 2, 1, 3}, {1, 1, 1, 1, 2}};
    for (const auto& c : cases) {
        openAs(63, u"ИМ"_s, [&c](TPril6Internal& d) { addGoods(d, c.count); });
        pickGoods(c.current - 1);
        // The answers are queued in the order of the questions: first the number of the item, then
        // the confirmation.
        answerNumber(c.deleted);
        script.press(u"OK"_s);
        press(u"mnuGoodDel"_s);
        const std::string at =
            std::to_string(c.count) + " " + std::to_string(c.current) + " " + std::to_string(c.deleted);
        EXPECT_EQ(doc->CurrentItemIndex(), c.selected) << at;
        EXPECT_EQ(form->FGoodsCombo->currentIndex(), c.selected - 1) << at;
        EXPECT_EQ(form->FGoodsCombo->count(), c.entries) << at;
        // The goods count in the document follows the deletion: 3 items give "2", while a single
        // item still gives "1", because a register is left with at least one.
        EXPECT_EQ(doc->GetCargo()->tzGR05->GetText().trimmed(), QString::number(std::max(c.count - 1, 1)))
            << at;
    }
    // Both questions come from the first case, which is why the confirmation names item 3.
    EXPECT_EQ(script.asked()[0].title, u"Укажите номер товара"_s);
    EXPECT_EQ(script.asked()[1].text, u"Удалить из декларации товар № 3"_s);
}

TEST_F(FailingPril6Test, AFailedDeletionLeavesTheWindowFreeForTheNextCommand) {
    openAs(63, u"ИМ"_s, [](FailingPril6& d) { addGoods(d, 2); });
    answerNumber(1);
    script.press(u"OK"_s);
    // The command is called directly and not through the menu, so that the exception reaches the
    // check. It must pass on to the caller, but with the auto-saving flag down and the document
    // idle again.
    EXPECT_THROW(form->DeleteGoodsByNumber(), rtl::Exception);
    EXPECT_FALSE(form->FAutoSaving);
    EXPECT_EQ(doc->GetState(), dsIdle);
}

// --- Parties -----------------------------------------------------------------------------------------------

TEST_F(Pril6Test, TheArrivalRegistersPartiesFollowTheSheet) {
    // An export takes a domestic sender and a foreign receiver, an import the reverse. The foreign
    // book is given the INN of the other party: the sender's 7701000001 for a foreign receiver,
    // the receiver's 7702000002 for a foreign sender. ТР and ПР do not settle the side, so there
    // the answer picks the book.
    const struct {
        const char16_t* direction;
        const char16_t* button;
        const char16_t* answer;  // of "Выберите фирму:"
        const char16_t* book;
    } cases[] = {{u"ЭК", u"abtnGR02", u"", u"domestic Sender"},
                 {u"ЭК", u"abtnGR08", u"", u"foreign Receiver 7701000001"},
                 {u"ИМ", u"abtnGR02", u"", u"foreign Sender 7702000002"},
                 {u"ИМ", u"abtnGR08", u"", u"domestic Receiver"},
                 {u"ТР", u"abtnGR08", u"Иностранная", u"foreign Receiver 7701000001"},
                 {u"ПР", u"abtnGR02", u"Российская", u"domestic Sender"}};
    // Every call opens a new register and clears the record, so the one-entry list also proves
    // that no second book was opened. An empty answer queues nothing for the script.
    for (const auto& c : cases)
        EXPECT_EQ(partyBook(63, QString::fromUtf16(c.direction), QString::fromUtf16(c.button),
                            QString::fromUtf16(c.answer)),
                  QStringList{QString::fromUtf16(c.book)})
            << QString::fromUtf16(c.direction).toStdString();
    EXPECT_EQ(script.asked().front().title, u"Выберите фирму:"_s);
}

// The carnets' party buttons: the one window by their tags, the other by the direction.
TEST_F(TirTest, TheCarnetsPartyButtonsGoByTheirTags) {
    // The further receivers follow the same rule as the main one: domestic for an import, foreign
    // with the sender's INN for an export. abtnG082 opens the book for the block Receiver, not for
    // a further one.
    const struct {
        const char16_t* direction;
        const char16_t* button;
        const char16_t* book;
    } cases[] = {{u"ЭК", u"abtnGR02", u"domestic Sender"},
                 {u"ИМ", u"abtnGR02", u"foreign Sender 7702000002"},
                 {u"ИМ", u"abtnGR08", u"domestic Receiver"},
                 {u"ИМ", u"abtnG082S", u"domestic Recver2"},
                 {u"ЭК", u"abtnG082T", u"foreign Recver3 7701000001"},
                 {u"ЭК", u"abtnG082", u"foreign Receiver 7701000001"}};
    for (const auto& c : cases)
        EXPECT_EQ(partyBook(56, QString::fromUtf16(c.direction), QString::fromUtf16(c.button)),
                  QStringList{QString::fromUtf16(c.book)})
            << QString::fromUtf16(c.button).toStdString();
    // A bare object with tag 5 stands in for the button, as the handler tells the party by the tag
    // of its sender. The try block is used so that the message can be compared too; returning
    // without an exception counts as a failure.
    QObject other;
    vcl::setTag(&other, 5);
    try {
        form->RunHandler(u"abtnGR02Click"_s, &other);
        ADD_FAILURE() << "another tag is no party";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), u"Данная функция не реализована!\rОбратитесь к разработчику"_s);
    }
}

TEST_F(Tir6Test, TheArrivalCarnetsPartiesFollowTheDirection) {
    // Here ТР goes straight to the foreign receiver with no answer queued, whereas the arrival
    // register asks for the firm in that direction.
    const struct {
        const char16_t* direction;
        const char16_t* button;
        const char16_t* book;
    } cases[] = {{u"ЭК", u"abtnGR02", u"domestic Sender"},
                 {u"ИМ", u"abtnGR02", u"foreign Sender 7702000002"},
                 {u"ИМ", u"abtnGR08", u"domestic Receiver"},
                 {u"ТР", u"abtnGR08", u"foreign Receiver 7701000001"}};
    for (const auto& c : cases)
        EXPECT_EQ(partyBook(49, QString::fromUtf16(c.direction), QString::fromUtf16(c.button)),
                  QStringList{QString::fromUtf16(c.book)})
            << QString::fromUtf16(c.button).toStdString();
}

// --- Carrier -----------------------------------------------------------------------------------------------

TEST_F(Pril6Test, TheCarrierComesFromTheBookOfItsCountry) {
    QString filter, caption;
    // Code 643 leads to the domestic book without a question. The OKPO 99999999 set at the opening
    // must give way to the book's 12345678, while the country code stays.
    chooseCarrier(63, u"643"_s, QString(), QString(), filter, caption);
    TFirmLabel* carrier = doc->Transfer;
    EXPECT_EQ(carrier->Name->GetText(), u"ПЕРЕВОЗЧИК РФ"_s);
    EXPECT_EQ(carrier->Okpo->GetText(), u"12345678"_s);
    EXPECT_EQ(carrier->KPP->GetText(), u"770101001"_s);
    EXPECT_EQ(carrier->Through->GetText(), u"ЧЕРЕЗ ЭКСПЕДИТОРА"_s);
    EXPECT_EQ(carrier->Country->Code()->GetText(), u"643"_s);
    EXPECT_TRUE(script.asked().empty());

    // Any earlier register is replaced by this call, so the carrier is read from doc again and not
    // through the pointer taken above. Code 276 opens the foreign book, narrowed to carriers of
    // that country.
    chooseCarrier(63, u"276"_s, QString(), QString(), filter, caption);
    EXPECT_EQ(filter, u"IsMover .and. COD_CNTRY==\"276\""_s);
    EXPECT_EQ(caption, u"только перевозчики, страна код \"276\""_s);
    EXPECT_EQ(doc->Transfer->Name->GetText(), u"CARRIER GMBH"_s);

    // A code typed with a quote in it goes into no filter: the book shows the carriers of every country.
    chooseCarrier(63, u"2\" .or. .T. .or. \""_s, QString(), QString(), filter, caption);
    EXPECT_EQ(filter, u"IsMover"_s);
    EXPECT_EQ(caption, u"показывать только перевозчиков"_s);

    // With no country the window cannot tell which book to open and asks. The foreign book then
    // shows carriers of all countries. One question in total also proves that the three calls
    // before this one asked nothing.
    chooseCarrier(63, QString(), QString(), u"База иностранных перевозчиков"_s, filter, caption);
    EXPECT_EQ(filter, u"IsMover"_s);
    EXPECT_EQ(caption, u"показывать только перевозчиков"_s);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, u"Сведения о перевозчике."_s);
}

TEST_F(TirTest, ACarnetsDomesticCarrierIsRussianWithoutOkpo) {
    QString filter, caption;
    // The country name starts empty and is filled in as "РОССИЯ". The OKPO set at the opening is
    // emptied, and the book's "ЧЕРЕЗ ЭКСПЕДИТОРА" is not taken over, unlike in the arrival
    // register.
    chooseCarrier(56, u"643"_s, QString(), QString(), filter, caption);
    EXPECT_EQ(doc->Transfer->Country->NameValue()->GetText(), u"РОССИЯ"_s);
    EXPECT_TRUE(doc->Transfer->Okpo->GetText().isEmpty());
    EXPECT_TRUE(doc->Transfer->Through->GetText().isEmpty());
    // With a country name given, the caption shows the name; the arrival test gives only the code
    // and gets "страна код". A foreign carrier does fill the OKPO, from the book's Nomr3.
    chooseCarrier(56, u"276"_s, u"ГЕРМАНИЯ"_s, QString(), filter, caption);
    EXPECT_EQ(caption, u"только перевозчики, ГЕРМАНИЯ"_s);
    EXPECT_EQ(doc->Transfer->Okpo->GetText(), u"DE123"_s);
}

// --- Customs offices ---------------------------------------------------------------------------------------

TEST_F(Pril6Test, TheCustomsButtonsFillTheOfficeOfTheirTag) {
    // The field cannot be worked out from the button's name (abtnPost fills GA3), so the table
    // pairs them by hand.
    const struct {
        const char16_t* button;
        const char16_t* codeField;
    } cases[] = {{u"abtnCustSend", u"KODT_OTPR"}, {u"abtnCustPredp", u"DREAM_G531"}, {u"abtnPost", u"GA3"}};
    for (const auto& c : cases) {
        openAs(63, u"ИМ"_s);
        onShow([](TfrmSprav& b) { choose(b, 2); });
        press(QString::fromUtf16(c.button));
        auto* code = dynamic_cast<TValue*>(doc->FindHeaderValue(QString::fromUtf16(c.codeField), 5));
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->GetText(), u"10216000"_s) << QString::fromUtf16(c.button).toStdString();
        // The code is a part of its office, so the climb to the owning TCustom reaches the name
        // filled by the same choice. The check after it makes sure that the window's box was
        // refreshed and not only the model.
        EXPECT_EQ(code->FindOwner<TCustom>()->NameValue()->GetText().trimmed(), u"БАЛТИЙСКАЯ"_s);
        EXPECT_EQ(child<TExtLabelVar>(u"dbe"_s + QString::fromUtf16(c.codeField))->TextValue().trimmed(),
                  u"10216000"_s);
    }
}

TEST_F(TirTest, ACarnetsCustomsButtonAsksBeforeADisabledOffice) {
    // Not applicable means no question and no book, editable means the book at once. Only
    // read-only asks first: "Нет" leaves the field empty, "Да" goes on to the book.
    const struct {
        uint8_t state;
        const char16_t* answer;  // to the question; null: none
        bool bookOpens;
    } cases[] = {{fsNotApplicable, nullptr, false},
                 {fsReadOnly, u"Нет", false},
                 {fsReadOnly, u"Да", true},
                 {fsEditable, nullptr, true}};
    for (const auto& c : cases) {
        openAs(56, u"ИМ"_s, [&c](TTirInternal& d) { d.GetOkdt()->PostDost->Code()->SetState(c.state); });
        if (c.answer)
            script.press(QString::fromUtf16(c.answer));
        if (c.bookOpens)
            onShow([](TfrmSprav& b) { choose(b, 1); });
        // The questions pile up over the cases, so the count before the press is the index of the
        // question this press is about to ask.
        const size_t before = script.asked().size();
        press(u"abtnGA3"_s);
        EXPECT_EQ(doc->GetOkdt()->PostDost->Code()->GetText(), c.bookOpens ? u"10001000"_s : QString())
            << int(c.state);
        if (c.answer) {
            EXPECT_EQ(
                script.asked().at(before).text,
                u"Это поле в данном режиме не редактируется.\rВы действительно хотите его заполнить?"_s);
        }
    }
}

TEST_F(Tir6Test, ATypedCustomsCodeShowsItsOffice) {
    openAs(49, u"ИМ"_s);
    // Typing into GA3 alone must bring up the office in the separate box GA1, without any book
    // being opened.
    typeInto(u"dbeGA3"_s, u"10216000"_s);
    EXPECT_EQ(child<TExtLabelVar>(u"dbeGA1"_s)->TextValue().trimmed(), u"САНКТ-ПЕТЕРБУРГ"_s);
    // Buttons the form holds without an event do nothing.
    for (const char16_t* inert : {u"abtnG531_2", u"abtnOgovorka1"})
        press(QString::fromUtf16(inert));
    EXPECT_TRUE(script.asked().empty());
}

// --- Choices -----------------------------------------------------------------------------------------------

TEST_F(Tir6Test, TheCarnetsSmallChoices) {
    // The answers are taken from the window's own list, so the captions may be reworded freely,
    // but their order must keep matching the stored codes 00, 05 and 07.
    const QStringList& guarantees = TRegisterView::kGuaranteeCodes;
    const struct {
        const char16_t* button;
        QString answer;
        const char16_t* field;
        const char16_t* stored;
    } cases[] = {{u"abtnG52CODE", guarantees.at(0), u"G52CODE", u"00"},
                 {u"abtnG52CODE", guarantees.at(1), u"G52CODE", u"05"},
                 {u"abtnG52CODE", guarantees.at(2), u"G52CODE", u"07"},
                 {u"antnPPNumber", u"- 3 -"_s, u"N_CUST_BOR", u"3"},
                 {u"abtnSign", u" \"P\" - частичная "_s, u"UNLOADSIGN", u"P"}};
    for (const auto& c : cases) {
        openAs(49, u"ИМ"_s);
        script.press(c.answer);
        press(QString::fromUtf16(c.button));
        EXPECT_EQ(dynamic_cast<TValue*>(doc->FindHeaderValue(QString::fromUtf16(c.field), 5))->GetText(),
                  QString::fromUtf16(c.stored));
    }
    // Each case asks one question, so the index in the list is the row of the table: 0 the first
    // guarantee code, 3 the number, 4 the unloading sign.
    EXPECT_EQ(script.asked()[0].title, u"Выбор кода меры обеспечения"_s);
    EXPECT_EQ(script.asked()[3].title, u"Номер П/П таможни назначения"_s);
    EXPECT_EQ(script.asked()[4].title, u"Режим разгрузки"_s);
}

TEST_F(Pril6Test, TheDeliveryKindIsOneOrTwo) {
    for (const auto& [answer, stored] : {std::pair{u"- ДТ1 -"_s, u"1"_s}, std::pair{u"- ДТ2 -"_s, u"2"_s}}) {
        openAs(63, u"ИМ"_s);
        script.press(answer);
        press(u"abtnDostVid"_s);
        EXPECT_EQ(doc->GetCargo()->VidDost->GetText(), stored);
    }
    // The register of the last pass is still open and holds "2", so a rejected choice must leave
    // that value and not clear it.
    script.act([](QDialog& d) { d.reject(); });
    press(u"abtnDostVid"_s);
    EXPECT_EQ(doc->GetCargo()->VidDost->GetText(), u"2"_s);
    EXPECT_EQ(script.asked()[0].text, u"Выберите вид доставки"_s);
}

}  // namespace
