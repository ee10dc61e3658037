// The inventory of documents window: the document commands by focus, moving documents between and
// inside the sections, finding one, the link to a declaration, the declarant of box 14 and the person of
// box 54, the reference number from the date of presentation, and the previous-declaration column.
#include "ui/accompanying/frmOpis.h"

#include "OpisTestTables.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/DrawGridEvents.h"
#include "core/ui/ExtLabelVar.h"
#include "model/accompanying/OpisDocTable.h"
#include "model/accompanying/OpisInternal.h"
#include "model/accompanying/VehicleCard.h"
#include "model/boxes/Country.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/tree/NdValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/widgets/DrawGrid.h"
#include "platform/xbase/WorkArea.h"
#include "support/FormScript.h"
#include "ui/accompanying/AccompanyingForms.h"
#include "ui/books/BookServices.h"
#include "ui/books/OrgBooks.h"
#include "ui/books/PersonCards.h"
#include "ui/books/Pickers.h"
#include "ui/payment/DocWindowFixture.h"
#include "ui/transit/frmChangeNd.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QToolButton>

#include <optional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class OpisTest : public windowtest::DocWindowTest<TfrmOpis, TOpisInternal> {
  protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        InstallAccompanyingForms();
        RegisterAccompanyingDocumentModels();
        // The document kinds' book the rows name their documents from, and the user's standard list.
        testsupport::indexedTable(dir, "GOSKONTR.DBF",
                                  {{"KOD", 'C', 4, 0}, {"NAME", 'C', 40, 0}, {"NOTREPL", 'L', 1, 0}}, {},
                                  {"KOD", "NAME"});
        // The standard list is made empty so that the sections start without documents, and the
        // first document a test adds is row 1 of its section. Both tables have to be there before
        // the window opens.
        opistest::makeStandardList(dir.file("UDOCLST.DBF"), {});
        open(112);
        form->ChooseFillMode(nullptr);
    }
    // A document appended to a section, shown.
    void addDocument(int section, const QString& name, const QString& number, const QString& date = QString(),
                     const QString& note = QString()) {
        TOpisDocTable* table = doc->tzDocTables[size_t(section)];
        auto* row = static_cast<TOpisDocRow*>(table->CreateRow());
        row->Data()->tzVidName->NameValue()->SetText(name);
        row->Data()->tzNumber->SetText(number);
        row->Data()->tzDate->SetText(date);
        row->Data()->tzPrim->SetText(note);
        // The row is filled first and then put right after the last document, at RowCount() + 1.
        // The blank row that closes each section is not part of that count.
        table->PutRow(table->RowCount() + 1, row);
        // The model was changed without the grid's knowledge, so the grid is bound to the table
        // again to show the new row.
        form->RebindNode(table);
    }
    TDrawGrid* grid(int section) const { return form->SectionGrid(section); }
    // The grid focused on a row, as a click on it leaves it.
    void select(int section, int row) {
        // Focus comes first because the document commands depend on which control has it; the
        // current cell alone would not bring them up.
        grid(section)->setFocus();
        grid(section)->FocusCell(1, row);
    }
    QAction* item(const QString& name) const { return form->findChild<QAction*>(name); }
    void trigger(const QString& name) { item(name)->trigger(); }
    // Reads the model and not the grid, so the result shows where the documents really are. Rows
    // count from 1, the blank row is left out, and the text is trimmed of any padding.
    QStringList numbers(int section) const {
        QStringList list;
        TOpisDocTable* table = doc->tzDocTables[size_t(section)];
        for (int r = 1; r <= table->RowCount(); ++r)
            list << table->RowData(r)->tzNumber->GetText().trimmed();
        return list;
    }
};

TEST_F(OpisTest, EveryControlReachesAHandlerAndTheFactoryMakesTheWindow) {
    EXPECT_EQ(form->windowTitle(), u"Опись документов"_s);
    EXPECT_EQ(form->FFillMode, 1);
    // A control whose handler name is missing from the table would do nothing when used, so the
    // names the window asks for are checked one by one against the handlers it has.
    for (const QString& name : form->HandlerNames())
        EXPECT_TRUE(form->Handlers.contains(name)) << name.toStdString();
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(vcl::tag(grid(s)), s);
}

TEST_F(OpisTest, TheDocumentCommandsFollowTheFocus) {
    addDocument(1, u"Контракт"_s, u"1"_s);
    // A document is already there, yet the buttons stay hidden until a grid has the focus.
    // isVisibleTo() asks about the button in relation to the window, so the answer does not depend
    // on the window itself being on screen.
    EXPECT_FALSE(child<QToolButton>(u"btnUp"_s)->isVisibleTo(form.get()));
    select(1, 1);
    EXPECT_TRUE(child<QToolButton>(u"btnUp"_s)->isVisibleTo(form.get()));
    EXPECT_TRUE(child<QToolButton>(u"btnDown"_s)->isVisibleTo(form.get()));
    EXPECT_TRUE(item(u"mnuDocToRazd1"_s)->isVisible());
    EXPECT_FALSE(item(u"mnuDocToRazd2"_s)->isVisible());
    EXPECT_TRUE(item(u"mnuDocToRazd3"_s)->isVisible());
    EXPECT_TRUE(item(u"mnuDocUp"_s)->isVisible());
    // The popup hides the move into the grid's own section, and everything on the blank row.
    auto* popup = form->findChild<QMenu*>(u"popGrid"_s);
    // The popup sets up its items when it is about to show, so sending the signal by hand updates
    // them without opening a menu that would wait for the user.
    emit popup->aboutToShow();
    EXPECT_TRUE(item(u"popToRazd1"_s)->isVisible());
    EXPECT_FALSE(item(u"popToRazd2"_s)->isVisible());
    EXPECT_TRUE(item(u"popDown"_s)->isVisible());
    // With one document in the section, row 2 is the blank row, and there is nothing on it to
    // move.
    grid(1)->FocusCell(1, 2);
    emit popup->aboutToShow();
    for (const QString& name : {u"popToRazd1"_s, u"popToRazd3"_s, u"popUp"_s, u"popDown"_s})
        EXPECT_FALSE(item(name)->isVisible()) << name.toStdString();
    // A box taking the focus hides them.
    form->FocusBox(child<QWidget>(u"dbeFV7"_s));
    EXPECT_FALSE(child<QToolButton>(u"btnUp"_s)->isVisibleTo(form.get()));
    for (const QString& name : {u"mnuDocToRazd1"_s, u"mnuDocToRazd3"_s, u"mnuDocUp"_s, u"mnuDocDown"_s})
        EXPECT_FALSE(item(name)->isVisible()) << name.toStdString();
}

TEST_F(OpisTest, UpAndDownMoveInsideTheSectionAndMarkTheInventory) {
    addDocument(0, u"А"_s, u"1"_s);
    addDocument(0, u"Б"_s, u"2"_s);
    addDocument(0, u"В"_s, u"3"_s);
    select(0, 1);
    EXPECT_FALSE(item(u"mnuDocUp"_s)->isEnabled());
    EXPECT_TRUE(item(u"mnuDocDown"_s)->isEnabled());
    select(0, 3);
    EXPECT_TRUE(item(u"mnuDocUp"_s)->isEnabled());
    // Down is off on row 3 although the blank row lies below it: a document cannot be moved past
    // the blank row.
    EXPECT_FALSE(item(u"mnuDocDown"_s)->isEnabled());
    EXPECT_FALSE(child<QToolButton>(u"btnDown"_s)->isEnabled());
    // Adding the documents may have marked the inventory already, so the mark is cleared to make
    // sure that the move sets it.
    doc->SetModified(false);
    // From row 3 the order 1, 2, 3 becomes 1, 3, 2, and the selection follows the document to row
    // 2.
    child<QToolButton>(u"btnUp"_s)->click();
    EXPECT_EQ(numbers(0), (QStringList{u"1"_s, u"3"_s, u"2"_s}));
    EXPECT_EQ(grid(0)->Row(), 2);
    EXPECT_TRUE(doc->Modified());
    doc->SetModified(false);
    // This works on the same document only because the selection moved along with it; moving it
    // down again restores 1, 2, 3.
    trigger(u"mnuDocDown"_s);
    EXPECT_EQ(numbers(0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_TRUE(doc->Modified());
}

TEST_F(OpisTest, MovingTheOnlyDocumentToSectionThreeAppendsItAndMarksTheInventory) {
    addDocument(0, u"Контракт"_s, u"77"_s);
    addDocument(2, u"Счет"_s, u"1"_s);
    doc->SetModified(false);
    select(0, 1);
    trigger(u"mnuDocToRazd3"_s);
    EXPECT_EQ(numbers(0), QStringList());
    EXPECT_EQ(doc->tzDocTables[0]->RowCount(), 0);
    EXPECT_NE(doc->tzDocTables[0]->Row(1), nullptr);  // its blank row stays
    EXPECT_EQ(numbers(2), (QStringList{u"1"_s, u"77"_s}));
    EXPECT_EQ(doc->tzDocTables[2]->RowData(2)->tzVidName->NameValue()->GetText(), u"Контракт"_s);
    // Four grid rows are the heading, the two documents and the blank row.
    EXPECT_EQ(grid(2)->RowCount(), 4);
    EXPECT_TRUE(doc->Modified());
    // Kept and read again as the archive keeps the sections' rows: the document stays in section III.
    const int16_t area = opistest::openSectionRowsTable(dir.file("ARCH_OPT.DBF"));
    // The rows are written and looked up by this number, so the second inventory below is given
    // the same one before it loads.
    doc->tzFNOMP()->SetText(u"123"_s);
    // All three sections go into one table, so a moved document is found again in section III only
    // if its row was saved with its new section.
    for (TOpisDocTable* table : doc->tzDocTables)
        table->SaveRows(area);
    TOpisInternal reread;
    reread.tzFNOMP()->SetText(u"123"_s);
    // The document is in the loading state just while the rows are read and is put back to idle
    // before anything is checked.
    reread.SetState(dsLoading);
    for (TOpisDocTable* table : reread.tzDocTables)
        table->LoadRows(area, 0, 1);
    reread.SetState(dsIdle);
    xbase::workAreas().closeAll();
    EXPECT_EQ(reread.tzDocTables[0]->RowCount(), 0);
    ASSERT_EQ(reread.tzDocTables[2]->RowCount(), 2);
    EXPECT_EQ(reread.tzDocTables[2]->RowData(2)->tzNumber->GetText().trimmed(), u"77"_s);
}

TEST_F(OpisTest, FindingADocumentByTheStartOfAText) {
    addDocument(0, u"Контракт"_s, u"100"_s, u"01.02.2012"_s, u"первый"_s);
    addDocument(1, u"Инвойс"_s, u"200"_s, u"05.03.2012"_s, u"второй"_s);
    addDocument(2, u"инвойс 2"_s, u"201"_s, u"05.03.2012"_s, u"третий"_s);
    // Each case expects the first match, going through the sections in order and ignoring case:
    // "ИНВ" stops at "Инвойс" in section II before "инвойс 2" in section III, and "20" finds 200
    // before 201. The date may be typed with a two-digit year, so 01.02.12 finds 01.02.2012.
    const struct {
        const char* item;
        QString typed;
        int section;
        int row;
        QString title;
    } cases[] = {
        {"mnuFindName", u"ИНВ"_s, 1, 1, u"Поиск документа по названию"_s},
        {"mnuFindNumber", u"20"_s, 1, 1, u"Поиск документа по номеру"_s},
        {"mnuFindDate", u"01.02.12"_s, 0, 1, u"Поиск документа по дате"_s},
        {"mnuFindNote", u"трет"_s, 2, 1, u"Поиск документа по примечанию"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        rtl::ScriptedQuestioner user;
        user.inputAnswer(c.typed);
        trigger(QString::fromLatin1(c.item));
        ASSERT_EQ(user.inputs().size(), 1u);
        EXPECT_EQ(user.inputs()[0].title, c.title);
        EXPECT_EQ(user.inputs()[0].prompt, u"Введите искомую строку (начало строки)"_s);
        EXPECT_EQ(grid(c.section)->Row(), c.row);
        EXPECT_TRUE(grid(c.section)->isVisible());
    }
    // A date search asks again until the text is a date; nothing found is told; Cancel ends.
    rtl::ScriptedQuestioner user;
    // Three answers in order: a text that is no date, which brings the question back under another
    // title; a proper date that no document has; and OK for the message that nothing was found.
    user.inputAnswer(u"не дата"_s).inputAnswer(u"07.07.2017"_s).answer(rtl::mrOk);
    trigger(u"mnuFindDate"_s);
    ASSERT_EQ(user.inputs().size(), 2u);
    EXPECT_EQ(user.inputs()[1].title, u"Исправьтесь. Поиск документа"_s);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Документ не найден"_s);
    user.inputAnswer(std::nullopt);
    trigger(u"mnuFindName"_s);
    // Nothing left over means that each scripted answer was used, the cancelled input among them.
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(OpisTest, TheLinkTakesTheDeclarationsNumberAndOnYesItsData) {
    // Both answers run against the same document, so the fields are cleared at the start of each
    // pass; otherwise values from one pass could satisfy the checks of the next.
    for (const auto& [answer, converts] : {std::pair{rtl::mrNo, false}, std::pair{rtl::mrYes, true}}) {
        doc->tzGR07->SetText(QString());
        doc->tzGR14->Name->SetText(QString());
        ValueDocBooks().ArchiveDeclaration = [] {
            auto* dcl = new TDclMainInternal(0);
            dcl->SetState(dsCreating);
            dcl->ArchNumber()->SetAsInteger(45);
            dcl->tzGR07->SetText(u"10000000/010312/0000045"_s);
            dcl->tzGR14->Name->SetText(u"ДЕКЛАРАНТ"_s);
            dcl->SetState(dsIdle);
            return static_cast<TArcDocument*>(dcl);
        };
        rtl::ScriptedQuestioner answers;
        answers.answer(answer);
        press(u"abtnFV7"_s);
        EXPECT_EQ(doc->ArchNumber()->GetAsInteger(), 45);
        EXPECT_EQ(doc->tzGR07->GetText(), u"10000000/010312/0000045"_s);
        ASSERT_EQ(answers.questions().size(), 1u);
        EXPECT_EQ(answers.questions().at(0).text, u"Переносить данные из ГТД?"_s);
        // The archive number and the reference number are taken whatever the answer is; the
        // declarant's name comes over only on Yes.
        EXPECT_EQ(doc->tzGR14->Name->GetText() == u"ДЕКЛАРАНТ"_s, converts);
    }
    // No choice changes nothing.
    ValueDocBooks().ArchiveDeclaration = [] { return static_cast<TArcDocument*>(nullptr); };
    // The loop left 45 here, so a different number is set first to show that an empty choice does
    // not touch it.
    doc->ArchNumber()->SetAsInteger(1);
    press(u"abtnFV7"_s);
    EXPECT_EQ(doc->ArchNumber()->GetAsInteger(), 1);
}

TEST_F(OpisTest, AFailedBuildFromTheDeclarationIsShown) {
    ValueDocBooks().ArchiveDeclaration = [] {
        // A document the inventory cannot be built from.
        auto* other = new TKaTRInternal();
        other->SetState(dsCreating);
        other->ArchNumber()->SetAsInteger(45);
        other->SetState(dsIdle);
        return static_cast<TArcDocument*>(other);
    };
    rtl::ScriptedQuestioner answers;
    // The first answer accepts the transfer of the data, the second closes the error message that
    // the failed build brings up.
    answers.answer(rtl::mrYes).answer(rtl::mrOk);
    press(u"abtnFV7"_s);
    ASSERT_EQ(answers.questions().size(), 2u);
    EXPECT_EQ(answers.questions().back().kind, rtl::DlgKind::Error);
    // The link is kept even though the build failed: the archive number has already been taken
    // from the chosen document.
    EXPECT_EQ(doc->ArchNumber()->GetAsInteger(), 45);
}

TEST_F(OpisTest, Box14FromTheOrganisationsBook) {
    TRegTiRecord record;
    record.Zayv = u"ДЕКЛАРАНТ"_s;
    record.FullAdr = u"МОСКВА"_s;
    record.Inn = u"7711111111"_s;
    record.Nomr1 = u"1"_s;
    record.Nomr2 = u"45"_s;
    record.Nomr3 = u"12345678"_s;
    record.Nkuch = u"77"_s;
    record.Kpp = u"771101001"_s;
    record.Datr = u"01.02.2010"_s;
    record.Gr14c = 3;
    record.Zayv_ = u"ГОЛОВНАЯ"_s;
    // In the first case the licence is split at the slash into 12345 and 6 and the registration
    // fields stay empty. In the second it is the other way round: registration data and no
    // licence. In the third there is no slash, so ABCDEFG is cut to its first five characters.
    const struct {
        int kind;
        bool filtered;
        QString licence;
        bool registered;
        QString number;
        QString suffix;
    } cases[] = {
        {4, true, u"12345/6"_s, false, u"12345"_s, u"6"_s},
        {4, false, u"12345/6"_s, true, QString(), QString()},
        {0, false, u"ABCDEFG"_s, true, u"ABCDE"_s, QString()},
    };
    // One block serves all the cases, so each must also clear what the last one filled in: the
    // second expects an empty licence number where the first left 12345.
    TFirmLabel* block = doc->tzGR14;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.filtered);
        block->Role = uint8_t(c.kind);
        record.Gr14k = c.licence;
        ValueDocBooks().Declarants = [&](TGr14Form& picker, const QString&) {
            // The filter box of the book, as the user leaves it, takes part in choosing which
            // fields are filled, so it is set here before the choice is returned.
            picker.Book()->cbFilter->setChecked(c.filtered);
            picker.Result = record;
            return int(rtl::mrOk);
        };
        press(u"abtnGR14"_s);
        EXPECT_EQ(block->Name->GetText(), u"ДЕКЛАРАНТ"_s);
        EXPECT_EQ(block->Inn->GetText(), u"7711111111"_s);
        EXPECT_EQ(block->Country->Code()->GetText(), u"643"_s);
        EXPECT_EQ(block->Name_g->GetText(), u"ГОЛОВНАЯ"_s);
        EXPECT_EQ(block->Okpo->GetText().trimmed(), c.registered ? u"12345678"_s : QString());
        EXPECT_EQ(block->KPP->GetText().trimmed(), c.registered ? u"771101001"_s : QString());
        EXPECT_EQ(block->Kateg->GetText().trimmed(), c.registered ? u"1"_s : QString());
        if (!c.registered) {
            // Fields that do not apply are not just emptied but made read-only, so nothing can be
            // typed into them.
            EXPECT_EQ(block->Okpo->GetState(), fsReadOnly);
        }
        EXPECT_EQ(block->LicN->GetText().trimmed(), c.number);
        EXPECT_EQ(block->LicNK->GetText().trimmed(), c.suffix);
        // Only the second case, kind 4 without the filter, has no licence; its licence kind stays
        // empty and its licence date is locked.
        const bool licensed = !(c.kind == 4 && !c.filtered);
        EXPECT_EQ(block->LicNC->GetText().trimmed(), licensed ? u"3"_s : QString());
        if (!licensed) {
            EXPECT_EQ(block->LicD->GetState(), fsReadOnly);
        }
    }
}

TEST_F(OpisTest, Box54FromThePersonBook) {
    auto* name = dynamic_cast<TValue*>(doc->tzGR54->FindItem(u"FV54D"_s, 5));
    ASSERT_NE(name, nullptr);
    name->SetText(u"ИВАНОВ"_s);
    QString startedOn;
    // The book should open at the name already in the box, so the key it was given is kept for
    // checking before another person is returned.
    ValueDocBooks().Persons = [&](TDCLEditForm& book, TDeclarantPerson& person) {
        startedOn = book.KeyText;
        person.FIO = u"ПЕТРОВ"_s;
        return int(rtl::mrOk);
    };
    press(u"abtnDecl"_s);
    EXPECT_EQ(startedOn.trimmed(), u"ИВАНОВ"_s);
    EXPECT_EQ(name->GetText().trimmed(), u"ПЕТРОВ"_s);
}

TEST_F(OpisTest, TheIdentityDocumentKindOfBox54FromItsBook) {
    // A table of this name may already be in the test folder; it is removed so that the book holds
    // just the one record made below.
    QFile::remove(dir.qfile("DOCUM.DBF"));
    testsupport::indexedTable(
        dir, "DOCUM.DBF",
        {{"KOD", 'C', 2, 0}, {"ABBREV", 'C', 6, 0}, {"NAME", 'C', 30, 0}, {"COMMENT", 'C', 40, 0}},
        {{u"21"_s, u"ПАС"_s, u"Паспорт гражданина"_s, QString()}}, {"KOD", "NAME"});
    // This puts the real book window behind the button. It runs modally, so the function that
    // picks row 1 is registered before the button is pressed.
    SetSpravBrowser(RunSpravRequest);
    onShow([](TfrmSprav& book) { choose(book, 1); });
    press(u"abtnFV54GC"_s);
    SetSpravBrowser({});
    EXPECT_EQ(shown(u"FV54GC"_s), u"21"_s);
    EXPECT_EQ(shown(u"FV54G_ABR"_s), u"ПАС"_s);
}

TEST_F(OpisTest, TheReferenceNumberFollowsTheDateOfPresentation) {
    // The middle part is the new date, 05.03.2012 as 050312. An empty number gets no archive
    // number, while an existing one gets 42 as 000042; archive number 0 adds nothing. The first
    // part is 000 or, with the older check program, eight zeros, unless the mask gives one:
    // "10130/ 7" yields 10130. A number starting with "Усл" is left as it is.
    const struct {
        QString mask;
        QString checkProgram;
        QString before;
        int archive;
        QString after;
    } cases[] = {
        {QString(), u"5.0 от 01.01.2011"_s, QString(), 42, u"000/050312/"_s},
        {QString(), u"5.0 от 01.01.2011"_s, u"1/010112/"_s, 42, u"000/050312/000042"_s},
        {QString(), u"1.0 от 01.01.2009"_s, u"1/010112/"_s, 42, u"00000000/050312/000042"_s},
        {u"10130/ 7"_s, u"5.0 от 01.01.2011"_s, u"1/010112/"_s, 0, u"10130/050312/"_s},
        {QString(), u"5.0 от 01.01.2011"_s, u"Усл/010112/"_s, 42, u"Усл/010112/"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after.toStdString());
        Settings()->SetConv->NDMask->Value = c.mask;
        Settings()->SetGlobal->VerDizOv->Value = c.checkProgram;
        doc->tzGR07->SetText(c.before);
        doc->ArchNumber()->SetAsInteger(c.archive);
        doc->SetModified(false);
        auto* date = child<TExtLabelVar>(u"dbeFV54A"_s);
        QString text = u"05.03.2012"_s;
        bool accept = true;
        // The handler is called directly, as if the date had just been typed; text and accept are
        // variables because it takes them by reference.
        date->OnChange(date, QString(), text, accept);
        EXPECT_EQ(doc->tzGR07->GetText().trimmed(), c.after);
        // The inventory is marked in every case, including the one where the number stays the
        // same.
        EXPECT_TRUE(doc->Modified());
    }
    // The settings outlive the test, so the mask is emptied again for the tests that follow.
    Settings()->SetConv->NDMask->Value = QString();
}

TEST_F(OpisTest, ThePreviousDeclarationColumnOpensTheNumberDialog) {
    // The inventory reaches the number dialog through this hook. It is cleared again before the
    // checks, because a failed ASSERT leaves the test at once.
    OpisDeclNumberEditor() = EditDeclNumber;
    addDocument(0, u"Контракт"_s, u"1"_s);
    vcl::ScriptedDialogs user;
    user.press(u"ОK"_s);
    select(0, 1);
    // Editing column 10 of a document row opens the dialog and waits for it, so its button press
    // is queued beforehand.
    dmDrawGridEvents->EditCell(grid(0), 10, QChar(), 1);
    OpisDeclNumberEditor() = nullptr;
    ASSERT_FALSE(user.asked().empty());
    EXPECT_EQ(user.asked().back().text, u"№ ГТД, к которой ранее был приложен документ"_s);
}

}  // namespace
