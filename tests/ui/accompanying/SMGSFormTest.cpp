// The railway waybill's window as the user works it: a new waybill asks its direction, the direction
// moves the resident party between boxes 1 and 5 and shows its INN only, the pickers open by their
// buttons, the totals come on request, the section buttons share the back side's controls, boxes 14 and
// 15 share their panel, the grids take typing, and the main window's menu opens the window.
#include "../../model/accompanying/WaybillTestSupport.h"

#include "core/base/ArchList.h"
#include "core/ui/DrawGridEvents.h"
#include "core/ui/ExtLabelVar.h"
#include "model/accompanying/VehicleCard.h"
#include "model/boxes/Country.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/DrawGrid.h"
#include "support/CurrencyBooks.h"
#include "support/FormScript.h"
#include "support/WindowKeys.h"
#include "ui/accompanying/AccompanyingForms.h"
#include "ui/accompanying/SMGSForm.h"
#include "ui/books/OrgBooks.h"
#include "ui/books/Sprav.h"
#include "ui/declaration/DclHandlers.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QAbstractButton>
#include <QApplication>

#include <memory>

namespace {

using namespace waybilltest;
using window_keys::press;
using window_keys::type;

// Runs the railway waybill's window against tables made in the test's own directory and compares
// what the boxes show with what the model holds. SetUp writes the books and the field list before
// a window exists, and openNew then opens a waybill through OpenDocumentWindow while a queued
// script answers the modal question about its direction. It leaves the window in form and its
// model in waybill, which click, clickBox, child and shown rely on, so a test calls openNew first
// and checks its result. A test changes one side, the window or the model, and reads the other.
// Windows that remain at the end are deleted in TearDown.
class SMGSFormTest : public WaybillTest {
  protected:
    void SetUp() override {
        // The base goes first and TearDown ends with it, so the tables below are made and the
        // windows deleted inside its set-up state.
        WaybillTest::SetUp();
        // The working tables are named by the archive slots, which a main window made before clears.
        ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        // The window's currency items look their currencies up when a waybill is bound.
        testsupport::makeCurrencyBooks(dir, {{u"840"_s, u"ДОЛЛАР США"_s, u"USD"_s},
                                             {u"978"_s, u"ЕВРО"_s, u"EUR"_s},
                                             {u"000"_s, u"РУБЛЬ"_s, u"RUB"_s}});
        // Held in a member so that it lives as long as the windows do; TearDown drops it after
        // they are deleted.
        events = std::make_unique<TdmDrawGridEvents>();
        InstallAccompanyingForms();
        writeFieldList();
        TArchivModule working;
        // A fatal failure here makes the test framework skip the test's body, so no test runs
        // without its working tables. They are closed again at once, and the window does its own
        // opening.
        ASSERT_TRUE(openWaybillTables(working, anWorking));
        working.CloseAll();
    }
    void TearDown() override {
        // Picks up the window of a test that stopped at a failed assertion or did not delete its
        // own, so that the next test starts with none listed. FClosing is raised before the
        // delete, as in the tests that close their window themselves.
        for (TDocShowForm* window : DocumentWindows()) {
            window->FClosing = true;
            delete window;
        }
        events.reset();
        WaybillTest::TearDown();
    }

    // A new waybill opened as the program opens one, the direction answered by pressing its button (an
    // empty text closes the question); the window, or nullptr when it was not opened.
    TSMGSForm* openNew(const QString& direction) {
        // The answer is queued before the opening, because the question is modal:
        // OpenDocumentWindow comes back after it has been answered.
        form_script::FormScript user;
        if (direction.isEmpty())
            user.act([this](QDialog& d) {
                asked = d.windowTitle();
                // Closing the question without a direction makes the opening return something
                // other than 1, and openNew then gives nullptr.
                d.reject();
            });
        else
            user.act([this, direction](QDialog& d) {
                asked = d.windowTitle();
                // The captions are gathered in a pass of their own, before the click ends the
                // dialog, so the list is complete wherever the wanted button stands. They are
                // appended to what the list already holds; a test that opens several waybills
                // clears it between them.
                for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                    buttons << vcl::plainCaption(b->text());
                for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                    if (vcl::plainCaption(b->text()) == direction) {
                        b->click();
                        // The click answers the dialog, so its buttons are not walked any further.
                        break;
                    }
            });
        TDocOpenRequest request;
        request.Kind = 175;
        TDocOpenSource source;
        source.SourceDocument = new TSMGSInternal;
        // On this return form and waybill keep their earlier values, which may belong to a window
        // already deleted. The returned pointer alone tells whether there is a window to work
        // with.
        if (OpenDocumentWindow(request, source) != 1)
            return nullptr;
        form = dynamic_cast<TSMGSForm*>(FindDocumentWindow(175));
        if (form) {
            waybill = form->Waybill();
            form->resize(1100, 800);
            form->activateWindow();
            // Qt gives keyboard focus to widgets of the active window, so without the activation
            // the typed keys might not reach the boxes.
            QApplication::setActiveWindow(form);
            settle();
        }
        return form;
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        // Searches the whole tree below the window and gives nullptr when no object of type T has
        // the name, so a wrong type looks the same as a wrong name.
        return form->findChild<T*>(name);
    }
    void click(const QString& button) {
        auto* b = child<QAbstractButton>(button);
        // A fatal assertion inside a helper leaves the helper but not the test that called it,
        // hence the name in the message.
        ASSERT_NE(b, nullptr) << button.toStdString();
        b->click();
        settle();
    }
    static void settle() { window_keys::settle(); }
    // A box entered as the user clicks it.
    void clickBox(const QString& name) {
        QWidget* box = child(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        form->FocusBox(box);
        settle();
    }
    // Reads what the box displays, not what the model holds, so a comparison with it also proves
    // that the window was refreshed. The name must be that of an existing TExtLabelVar, as the
    // result of the search is used unchecked.
    QString shown(const QString& box) const { return child<TExtLabelVar>(box)->TextValue().trimmed(); }

    std::unique_ptr<TdmDrawGridEvents> events;
    TSMGSForm* form = nullptr;
    TSMGSInternal* waybill = nullptr;
    QString asked;
    // Filled by openNew when it is given a direction, in the order in which the question's buttons
    // are found.
    QStringList buttons;

  private:
    // VARSMGS.DBF: every field of the waybill shown and editable in both modes.
    void writeFieldList() {
        TSMGSInternal model;
        // The counts are thrown away: the call is made for its effect on the five tables, before
        // collect walks the model's tree.
        for (TGraphTable* table : std::initializer_list<TGraphTable*>{
                 model.Wagons, model.TransStations, model.Goods, model.GrDOCUMS, model.GrPLOMBS})
            table->RowCount();
        QStringList names;
        collect(&model, names);
        std::vector<QStringList> rows;
        int order = 0;
        for (const QString& name : names) {
            // The names are numbered from 1 in the order of the tree, and both modes get the same
            // number: the third name has 3 in MOD_1 and in MOD_2.
            ++order;
            rows.push_back({name, QString(), u"C"_s, u"60"_s, u"0"_s, QString::number(order), u"2"_s,
                            QString::number(order), u"2"_s, QString()});
        }
        const std::string path = dir.file("VARSMGS.DBF");
        treetest::makeTable(path,
                            {{"FIELD", 'C', 10, 0},
                             {"VISNAME", 'C', 60, 0},
                             {"TYPE", 'C', 1, 0},
                             {"WIDTH", 'N', 3, 0},
                             {"DEC", 'N', 2, 0},
                             {"MOD_1", 'N', 4, 0},
                             {"LOG_1", 'N', 2, 0},
                             {"MOD_2", 'N', 4, 0},
                             {"LOG_2", 'N', 2, 0},
                             {"VISNUM", 'C', 6, 0}},
                            rows);
        // Opened exclusively to build the tag FIELD in the table's own index, then closed so that
        // the window can open the table itself.
        sx_Use(path, "MAKEVAR", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "FIELD", "FIELD", 0, false, {});
        sx_Close();
    }
    // Walks the tree depth first and adds a node's name before those of its children. The descent
    // is made for any child, so fields below a node that is no field itself, or has no usable
    // name, are still found.
    static void collect(const TGraphParent* node, QStringList& names) {
        for (int i = 0; i < node->ChildCount(); ++i) {
            const TGraphParent* child = node->Child(i);
            if (const auto* field = dynamic_cast<const TGraphMain*>(child)) {
                const QString name = field->StoredFieldName().toUpper();
                // FIELD is 10 characters wide, so a longer name could not be stored whole and is
                // left out. A name met twice, as when several sections repeat a field, gives one
                // row.
                if (!name.isEmpty() && name.size() <= 10 && !names.contains(name))
                    names << name;
            }
            collect(child, names);
        }
    }
};

// Opens a waybill three times: the export answer must give mode 2, the import answer mode 1, and a
// closed question no window at all. For the two that open, the mode, the stored type, the pressed
// button and the INN boxes must agree, the INN showing in box 1 on export and in box 5 on import.
TEST_F(SMGSFormTest, ANewWaybillAsksItsDirection) {
    struct Case {
        QString answer;
        int mode;  // 0: not opened
    } cases[] = {{u"Экспорт"_s, 2}, {u"Импорт"_s, 1}, {QString(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        // openNew appends the captions, so without this the second case would compare four of them
        // with two.
        buttons.clear();
        TSMGSForm* window = openNew(c.answer);
        EXPECT_EQ(asked, TSMGSForm::kDirectionQuestion);
        if (c.mode == 0) {
            EXPECT_EQ(window, nullptr);
            EXPECT_TRUE(DocumentWindows().isEmpty());
            // There is no window to examine or delete here, and form still points at the one
            // deleted in the case before.
            continue;
        }
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(buttons, (QStringList{u"Импорт"_s, u"Экспорт"_s}));
        EXPECT_EQ(window->ClassName(), u"TSMGSForm"_s);
        EXPECT_EQ(window->FFillMode, c.mode);
        EXPECT_EQ(waybill->TypeValue()->GetText(), QString::number(c.mode));
        const bool import = c.mode == 1;
        EXPECT_EQ(waybill->IsImportWaybill(), import);
        EXPECT_EQ(child(u"lbG1_INN"_s)->isVisible(), !import);
        EXPECT_EQ(child(u"dbeG1_3"_s)->isVisible(), !import);
        EXPECT_EQ(child(u"lbG5_INN"_s)->isVisible(), import);
        EXPECT_EQ(child(u"dbeG5_3"_s)->isVisible(), import);
        EXPECT_EQ(waybill->SendFirm->Inn->GetState(), import ? fsHidden : fsEditable);
        EXPECT_EQ(waybill->Receiver->Inn->GetState(), import ? fsEditable : fsHidden);
        // The two direction buttons differ in name by an underscore: dbeIMPORT stands for import,
        // dbe_IMPORT for export.
        EXPECT_EQ(child<QAbstractButton>(import ? u"dbeIMPORT"_s : u"dbe_IMPORT"_s)->isChecked(), true);
        for (const QString& name : form->HandlerNames())
            EXPECT_TRUE(HasDclHandler(form->Handlers, name)) << name.toStdString();
        // Deleted within the loop so that FindDocumentWindow(175) finds the next case's window,
        // and the last case can expect an empty list.
        window->FClosing = true;
        delete window;
    }
}

// Two answers are queued and used in the order of the clicks: the first dialog is the book of box
// 1, the second that of box 5. The second must be filtered by the sender's INN, although it is
// opened for the receiver. Nothing left pending proves that both books came up.
TEST_F(SMGSFormTest, TheOrganisationButtonsOpenTheResidentsAndThePartnersBooks) {
    ASSERT_NE(openNew(u"Экспорт"_s), nullptr);
    waybill->SendFirm->Inn->SetText(u"7701000001"_s);
    form_script::FormScript user;
    QString domestic, condition;
    user.act([&](QDialog& d) {
        domestic = d.metaObject()->className();
        static_cast<TfrmSprav&>(d).acExitExecute();
    });
    user.act([&](QDialog& d) {
        condition = static_cast<TfrmSprav&>(d).ActiveCondition();
        static_cast<TfrmSprav&>(d).acExitExecute();
    });
    click(u"abtnG1_1"_s);
    click(u"abtnG5_1"_s);
    EXPECT_EQ(domestic, u"TfrmSpravREG_TI"_s);
    EXPECT_TRUE(condition.contains(u"7701000001"_s)) << condition.toStdString();
    EXPECT_EQ(user.pending(), 0u);
}

// Goes from export to import and follows both blocks. The names change places, the INN does not:
// 7701000001 stays in the sender's block, now hidden, and the receiver's INN box appears empty.
TEST_F(SMGSFormTest, TurningTheDirectionMovesTheResidentPartyBetweenBoxes1And5) {
    ASSERT_NE(openNew(u"Экспорт"_s), nullptr);
    waybill->SendFirm->Name->SetText(u"ООО Альфа"_s);
    waybill->SendFirm->Inn->SetText(u"7701000001"_s);
    waybill->Receiver->Name->SetText(u"Partner GmbH"_s);
    // The country button of box 1 does nothing on export.
    {
        form_script::FormScript nobody;
        click(u"abtnG1_2A"_s);
    }
    click(u"dbeIMPORT"_s);
    EXPECT_EQ(form->FFillMode, 1);
    EXPECT_EQ(waybill->TypeValue()->GetText(), u"1"_s);
    EXPECT_TRUE(waybill->IsImportWaybill());
    EXPECT_EQ(waybill->SendFirm->Name->GetText(), u"Partner GmbH"_s);
    EXPECT_EQ(waybill->Receiver->Name->GetText(), u"ООО Альфа"_s);
    EXPECT_EQ(waybill->SendFirm->Inn->GetText(), u"7701000001"_s);
    EXPECT_EQ(waybill->Receiver->Inn->GetText(), QString());
    EXPECT_EQ(shown(u"dbeG5_1"_s), u"ООО Альфа"_s);
    EXPECT_TRUE(child(u"lbG5_INN"_s)->isVisible());
    EXPECT_FALSE(child(u"lbG1_INN"_s)->isVisible());

    // The receiver's INN typed on import goes into the sender's hidden INN too.
    clickBox(u"dbeG5_3"_s);
    type(u"7702000002"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(waybill->Receiver->Inn->GetText().trimmed(), u"7702000002"_s);
    EXPECT_EQ(waybill->SendFirm->Inn->GetText().trimmed(), u"7702000002"_s);

    // On import the country button of box 1 opens the country book under its hint.
    {
        form_script::FormScript user;
        QString title;
        user.act([&title](QDialog& d) {
            title = d.windowTitle();
            d.reject();
        });
        click(u"abtnG1_2A"_s);
        EXPECT_EQ(title, u"Классификатор стран"_s);
    }

    // Blocks that cannot exchange stop the turn with the system's message.
    new TValue(u"Extra"_s, waybill->Receiver, {QString()});
    EXPECT_THROW(
        {
            try {
                // The handler is called directly instead of by a click, because Qt does not
                // support exceptions passing through its signal delivery.
                form->dbeIMPORTClick(child(u"dbe_IMPORT"_s));
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.message(), TSMGSForm::kExchangeFailed);
                // Thrown again after the message is checked; otherwise EXPECT_THROW would report
                // that nothing was thrown.
                throw;
            }
        },
        rtl::Exception);
}

// Separates two things the direction button does. While the waybill is loading, the press for
// import leaves the direction at export, yet the type, put to 1 by hand, returns to 2 because it
// is taken from the direction held.
TEST_F(SMGSFormTest, TheDirectionIsSetOnlyWhileIdleButTheModeFollowsItAlways) {
    ASSERT_NE(openNew(u"Экспорт"_s), nullptr);
    waybill->SendFirm->Name->SetText(u"ООО Альфа"_s);
    waybill->Receiver->Name->SetText(u"Partner GmbH"_s);
    // Busy: the button leaves the direction, the mode follows the direction held.
    waybill->TypeValue()->SetText(u"1"_s);
    waybill->SetState(dsLoading);
    form->dbeIMPORTClick(child(u"dbeIMPORT"_s));
    waybill->SetState(dsIdle);
    EXPECT_FALSE(waybill->IsImportWaybill());
    EXPECT_EQ(waybill->TypeValue()->GetText(), u"2"_s);
    EXPECT_EQ(form->FFillMode, 2);

    // Busy: the blocks stay, the direction seen is remembered; idle, they exchange.
    waybill->Import->SetAsBoolean(true);
    waybill->SetState(dsLoading);
    form->FillModeChanged();
    waybill->SetState(dsIdle);
    EXPECT_TRUE(form->ImportShown());
    EXPECT_EQ(waybill->SendFirm->Name->GetText(), u"ООО Альфа"_s);
    // The window has remembered import from the busy call, so turning to export is a change and
    // the idle call exchanges the names. Had the busy call not been remembered, export would look
    // unchanged and the names would stay.
    waybill->Import->SetAsBoolean(false);
    form->FillModeChanged();
    EXPECT_FALSE(form->ImportShown());
    EXPECT_EQ(waybill->SendFirm->Name->GetText(), u"Partner GmbH"_s);
}

TEST_F(SMGSFormTest, TheStationAndRoadButtonsOpenTheirBooks) {
    ASSERT_NE(openNew(u"Экспорт"_s), nullptr);
    // Box 25's road filters its station; box 3 takes its filter when the waybill is read.
    waybill->Gr25_Road->Code()->SetText(u"12"_s);
    std::vector<TSpravRequest> asked;
    // Replaces the book's dialog with a function that records the request and answers with the
    // code 12 at once, so no modal window opens.
    SetSpravBrowser([&asked](const TSpravRequest& request) {
        asked.push_back(request);
        return TSpravChoice{u"12"_s, u"Выбрано"_s, {}};
    });
    // The order of the rows matters: the road chosen by abtnG8_2 receives 12, and the next row
    // expects the filter ROAD=="12" made from it.
    struct Case {
        QString button;
        TSpravValue* value;
        QString table, caption, filter;
        bool columns;
    } cases[] = {
        {u"abtnG3"_s, waybill->Gr03, kStationsTable, kStationsCaption, QString(), true},
        // The road chosen first filters the station.
        {u"abtnG8_2"_s, waybill->Gr08_Road, kRoadsTable, kRoadsCaption, QString(), false},
        {u"abtnG8_3"_s, waybill->Gr08_Station, kStationsTable, kStationsCaption, u"ROAD==\"12\""_s, true},
        {u"abtnG25_1"_s, waybill->Gr25_Road, kRoadsTable, kRoadsCaption, QString(), false},
        {u"abtnG25_2"_s, waybill->Gr25_Station, kStationsTable, kStationsCaption, u"ROAD==\"12\""_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        asked.clear();
        click(c.button);
        // The list is cleared before the click, so one entry means that this button opened one
        // book.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].TablePath.endsWith(c.table));
        EXPECT_EQ(asked[0].Caption, c.caption);
        EXPECT_EQ(asked[0].ExtraFilter, c.filter);
        EXPECT_EQ(asked[0].ExtraColumns.size(), c.columns ? 2 : 0);
        EXPECT_EQ(c.value->Code()->GetText(), u"12"_s);
        // The box's name is built from the value's stored field name with dbe before it, so the
        // check also covers the link between the box and its value.
        EXPECT_EQ(shown(u"dbe"_s + c.value->Code()->StoredFieldName()), u"12"_s);
    }
    // A button of another tag opens nothing.
    asked.clear();
    vcl::setTag(child(u"abtnG3"_s), 99);
    click(u"abtnG3"_s);
    EXPECT_TRUE(asked.empty());
}

// Follows the sums step by step. In section 54 the first column gives 1.5 + 2 = 3.5, and its total
// is the same 3.5. The second gives 10 with 0.5 from Gr79to81, so 10.5. The sum of box 87 adds the
// 21 of section 59: 10.5 + 21 = 31.5, written in words without its fraction.
TEST_F(SMGSFormTest, TheTotalsComeOnRequest) {
    ASSERT_NE(openNew(u"Экспорт"_s), nullptr);
    TBackRasdel* s54 = waybill->Section(54);
    s54->Gr74to77Columns[0][0]->SetText(u"1.5"_s);
    s54->Gr74to77Columns[0][1]->SetText(u"2"_s);
    s54->Gr79to81[0]->SetText(u"0.5"_s);
    s54->Gr74to77Columns[1][0]->SetText(u"10"_s);
    waybill->Section(59)->Gr82to85[1]->SetText(u"21"_s);
    // The values above were set in the model, so the window is bound again before its boxes are
    // read.
    waybill->BindControls(form);
    // Nothing computes by itself.
    EXPECT_EQ(shown(u"dbeG74"_s), QString());
    EXPECT_EQ(shown(u"dbeG87_1"_s), QString());
    // The picker key on a box without a picker runs its value's action.
    clickBox(u"dbeG74"_s);
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(s54->Gr74to77[0]->GetText(), u"3.5"_s);
    EXPECT_EQ(s54->Gr82to85[0]->GetText(), u"3.5"_s);
    EXPECT_EQ(shown(u"dbeG82"_s), u"3.5"_s);
    clickBox(u"dbeG75"_s);
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(s54->Gr82to85[1]->GetText(), u"10.5"_s);
    clickBox(u"dbeG87_1"_s);
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(waybill->Gr87_1->GetText(), u"31.5"_s);
    EXPECT_EQ(shown(u"dbeG87_2"_s), u"тридцать один"_s);
    EXPECT_TRUE(waybill->Modified());

    // Boxes 14 and 15 from the cargo rows.
    typeRows(*waybill->Goods,
             {{{}, {}, u"станки"_s, u"20"_s, u"100 кг"_s}, {{}, {}, u"зерно"_s, u"1"_s, u"250"_s}});
    // Emptied so that the words checked below can come from the two buttons alone: 20 + 1 places
    // make 21, and 100 kg + 250 make 350, the unit written after the first weight being passed
    // over.
    waybill->Gr14->SetText(QString());
    waybill->Gr15->SetText(QString());
    click(u"abtnG14"_s);
    click(u"abtnG15"_s);
    EXPECT_EQ(shown(u"dbeG14"_s), u"двадцать одно"_s);
    EXPECT_EQ(shown(u"dbeG15"_s), u"триста пятьдесят"_s);
}

TEST_F(SMGSFormTest, TheKindOfSendingAndTheLoaderTakeTheButtonsTagsWhileIdle) {
    ASSERT_NE(openNew(u"Экспорт"_s), nullptr);
    click(u"dbe_2G21"_s);
    click(u"dbe_1G22"_s);
    EXPECT_EQ(waybill->Gr21->GetText(), u"2"_s);
    EXPECT_EQ(waybill->Gr22->GetText(), u"1"_s);
    click(u"dbeG22"_s);
    EXPECT_EQ(waybill->Gr22->GetText(), u"0"_s);
    // While the waybill is loading the press must change nothing, so the 2 chosen earlier is still
    // there after the return to idle.
    waybill->SetState(dsLoading);
    click(u"dbe_1G21"_s);
    waybill->SetState(dsIdle);
    EXPECT_EQ(waybill->Gr21->GetText(), u"2"_s);
}

// One set of controls serves several sections, so the danger is a text landing in the wrong one.
// Брест is typed while section 54 is shown and is not confirmed by a key; pressing sbtn56 must
// store it in 54 before Минск of section 56 takes the box.
TEST_F(SMGSFormTest, TheSectionButtonsShareTheBackSidesControls) {
    ASSERT_NE(openNew(u"Экспорт"_s), nullptr);
    waybill->Section(56)->StFrom->SetText(u"Минск"_s);
    EXPECT_TRUE(child<QAbstractButton>(u"sbtn54"_s)->isChecked());
    clickBox(u"dbeSTFROM"_s);
    type(u"Брест"_s);
    // Pressed while the box is open: the box is written first.
    click(u"sbtn56"_s);
    EXPECT_EQ(waybill->Section(54)->StFrom->GetText().trimmed(), u"Брест"_s);
    EXPECT_EQ(waybill->CurrentSection(), 56);
    EXPECT_TRUE(child<QAbstractButton>(u"sbtn56"_s)->isChecked());
    EXPECT_FALSE(child<QAbstractButton>(u"sbtn54"_s)->isChecked());
    EXPECT_EQ(shown(u"dbeSTFROM"_s), u"Минск"_s);
    // The waybill bound again for the other direction still shows the section whose button is down.
    click(u"dbeIMPORT"_s);
    EXPECT_EQ(form->FFillMode, 1);
    EXPECT_EQ(shown(u"dbeSTFROM"_s), u"Минск"_s);
    click(u"sbtn54"_s);
    EXPECT_EQ(shown(u"dbeSTFROM"_s), u"Брест"_s);
}

// Checks the layout as plain arithmetic, without a window. Boxes 15 start half the panel further
// right than boxes 14, a box takes its half less a margin of 8 on both sides, and a button ends at
// the right edge of its half unless its label is in the way.
TEST(SMGSPanel14, TheBoxesShareThePanelsWidth) {
    const TPanel14Places start{QRect(8, 2, 150, 16), QRect(8, 22, 100, 20), QRect(8, 2, 18, 18),
                               QRect(8, 2, 140, 16), QRect(8, 22, 100, 20), QRect(8, 2, 18, 18)};
    // For width 1000 the half is 500: the second label and box start at 500 + 8 = 508, the boxes
    // are 500 - 16 = 484 wide, and the 18 wide buttons stand at 500 - 18 = 482 and 1000 - 18 =
    // 982.
    struct Case {
        int width;
        int label15, box15, boxWidth, button14, button15;
    } cases[] = {
        {1000, 508, 508, 484, 482, 982},
        {300, 158, 158, 134, 160, 300},  // the buttons kept right of their labels
        {10, 13, 13, 100, 160, 155},     // no room: the boxes keep their width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // For 300 the first button would stand at 132, but its label ends at 158, so with a gap of
        // 2 it goes to 160; the second goes to 158 + 140 + 2 = 300. For 10 the box width would be
        // 5 - 16, below zero, so the starting 100 is kept.
        const TPanel14Places p = Panel14Layout(c.width, start);
        EXPECT_EQ(p.Label14, start.Label14);
        EXPECT_EQ(p.Label15.left(), c.label15);
        EXPECT_EQ(p.Box15.left(), c.box15);
        EXPECT_EQ(p.Box14.width(), c.boxWidth);
        EXPECT_EQ(p.Box15.width(), c.boxWidth);
        EXPECT_EQ(p.Button14.left(), c.button14);
        EXPECT_EQ(p.Button15.left(), c.button15);
        EXPECT_EQ(p.Box15.top(), start.Box15.top());
    }
}

TEST_F(SMGSFormTest, ThePanelOfBoxes14And15LaysThemOutAsItIsResized) {
    ASSERT_NE(openNew(u"Экспорт"_s), nullptr);
    QWidget* panel = child(u"Panel14"_s);
    ASSERT_NE(panel, nullptr);
    clickBox(u"dbeG14"_s);
    panel->resize(800, panel->height());
    settle();
    const QRect box14 = child(u"dbeG14"_s)->geometry();
    const QRect box15 = child(u"dbeG15"_s)->geometry();
    EXPECT_EQ(box15.left(), panel->contentsRect().width() / 2 + box14.left());
    EXPECT_EQ(box14.width(), box15.width());
    // QRect::right() gives the last pixel inside the rectangle, one less than its left plus its
    // width; the 1 makes up for that and the 2 is the gap kept after the label.
    EXPECT_GE(child(u"abtnG14"_s)->x(), child(u"LG14"_s)->geometry().right() + 1 + 2);
}

TEST_F(SMGSFormTest, TheGridsTakeTypingInPlace) {
    ASSERT_NE(openNew(u"Экспорт"_s), nullptr);
    struct Case {
        QString grid;
        TGraphTable* table;
        int column;
    } cases[] = {{u"dbeWAGONS"_s, waybill->Wagons, 0},
                 {u"dbeG07TABLE"_s, waybill->TransStations, 2},
                 {u"dbeGOODS"_s, waybill->Goods, 2},
                 {u"dbeDOCUMS"_s, waybill->GrDOCUMS, 0},
                 {u"dbePLOMBS"_s, waybill->GrPLOMBS, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid.toStdString());
        auto* grid = child<TDrawGrid>(c.grid);
        ASSERT_NE(grid, nullptr);
        form->FocusBox(grid);
        grid->setFocus();
        // Row 1 of the grid is also row 1 of the table. Typing into it must create that row, and
        // the column number means the same cell in both.
        grid->FocusCell(c.column, 1);
        settle();
        type(u"ABC"_s);
        press(Qt::Key_Return);
        ASSERT_EQ(c.table->RowCount(), 1);
        EXPECT_EQ(c.table->Row(1)->GetCellText(c.column), u"ABC"_s);
    }
    EXPECT_TRUE(child<TDrawGrid>(u"dbeWAGONS"_s)->HasOption(goRowMoving));
    EXPECT_FALSE(child<TDrawGrid>(u"dbeG07TABLE"_s)->HasOption(goRowMoving));
}

TEST_F(SMGSFormTest, TheMainWindowsMenuOpensANewWaybill) {
    // A copy of the hooks, which are shared by the whole program, put back at the end. The inner
    // block makes the main window and the script go away before that.
    const TShellHooks saved = ShellHooks();
    InstallDocumentWindowHooks(ShellHooks());
    RegisterAccompanyingDocumentModels();
    {
        TMainFormTalvir main;
        QAction* item = main.Item("mnuSMGSNew");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(vcl::tag(item), 2600);
        form_script::FormScript user;
        user.press(u"Экспорт"_s);
        main.OnGTDClick(item);
        auto* window = dynamic_cast<TSMGSForm*>(FindDocumentWindow(175));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->FFillMode, 2);
        // One question proves that the menu goes the same way as openNew: the direction is asked
        // once and nothing else.
        EXPECT_EQ(user.asked().size(), 1u);
        window->FClosing = true;
        delete window;
    }
    ShellHooks() = saved;
}

}  // namespace
