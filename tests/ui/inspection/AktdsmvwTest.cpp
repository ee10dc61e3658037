// The inspection act window as the user meets it: shown, its boxes clicked and typed into, its buttons
// pressed and the books and questions they open answered by the scripted user; and the act reached from
// the main window's menu.
#include "ui/inspection/Aktdsmvw.h"

#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <tuple>
#include "../../model/transit/RegisterArchiveSupport.h"
#include "../valuedocs/ValueDocsFixture.h"
#include "core/base/ArchList.h"
#include "core/data/EngineText.h"
#include "core/ui/DrawGridEvents.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "model/boxes/Country.h"
#include "model/boxes/Procs.h"
#include "model/declaration/FirmLabel.h"
#include "model/inspection/AktChecksum.h"
#include "model/inspection/AktDosm.h"
#include "model/inspection/AktSwitches.h"
#include "model/inspection/AktTables.h"
#include "model/tree/Binding.h"
#include "model/tree/MemoValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ComboEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/DrawGrid.h"
#include "platform/xbase/Sx.h"
#include "ui/books/BookScript.h"
#include "ui/books/BookServices.h"
#include "ui/declaration/DocType.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives a real act window under a scripted user. open binds an act and shows the window, the key
// helpers send events to whatever widget has the focus, and settle lets posted work run before a
// test looks at the result. A book or question must be answered in advance with onShow, answer or
// script.act, because the click that opens it does not return until it closes. akt is the act
// bound last and is used only while its window lives.
class AktWindow : public valuedocstest::WindowTest, protected books_test::BookScript {
  protected:
    // The archive slots, the form factory and the book browser are global, so they must be in
    // place before open asks for a window of kind 189.
    void SetUp() override {
        WindowTest::SetUp();
        ArchiveSlots().ClearSlots();
        ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        InstallInspectionForms();
        SetSpravBrowser(RunSpravRequest);
        // The act's working and archive tables, which a store on closing writes.
        TAktDosm shape;
        shape.Docs->RowCount();
        shape.Obesps->RowCount();
        // Slots are counted from the kind's number: slots 1, 4 and 5 of kind 189 are entries 189,
        // 192 and 193. Working and archive table of a slot share one structure, taken from what
        // the act itself stores there.
        for (int slot : {1, 4, 5}) {
            std::vector<xbase::FieldSpec> fields{{"FKOD_ARC", 'C', 6, 0}, {"FNOM_P", 'C', 6, 0}};
            registertest::storedFields(&shape, slot, fields);
            TArchSlot archive;
            ArchiveSlots().GetSlot(189 + slot - 1, archive);
            for (const QString& name : {archive.WorkTable, archive.ArchiveTable}) {
                const std::string path = dir.file(name.toStdString());
                xbase::Table::create(path, fields, xbase::TableKind::Fox);
                sx_Use(path, "MAKEARCH", xbase::kOpenExclusive, xbase::kDriverCdx);
                sx_IndexTag({}, "NOM_P", "FNOM_P", 0, false, {});
                sx_Close();
            }
        }
    }
    void TearDown() override {
        WindowTest::TearDown();
        SetSpravBrowser({});
    }
    // form may already be empty after closeWindowAsUser, so it is tested first. FClosing is raised
    // before the window is destroyed, without going through the user's close and its questions.
    void closeWindow() override {
        if (form)
            form->FClosing = true;
        form.reset();
    }
    // The window made by the window factory, the act given (a new one when none) bound and shown.
    void open(TAktDosm* made = nullptr) {
        // The new window is created before reset deletes the previous one, so both exist for a
        // moment when a test opens twice. The cast relies on the factory giving a TfrmAktDosm for
        // 189.
        form.reset(static_cast<TfrmAktDosm*>(CreateDocumentForm(189, 0)));
        akt = made ? made : new TAktDosm();
        form->BindDocument(akt);
        akt->SetState(dsIdle);
        akt->BindControls(form.get());
        form->resize(1280, 900);
        form->show();
        form->activateWindow();
        // Key events go to the focus widget, and Qt reports one only for an active window, so
        // activation is not left to the platform.
        QApplication::setActiveWindow(form.get());
        settle();
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        T* found = form->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static void settle() {
        // Several passes, because handling one event may post another, such as the deferred move
        // to the next box.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void clickBox(const QString& name) {
        form->FocusBox(child(name));
        settle();
    }
    static void type(const QString& text) {
        for (const QChar c : text) {
            // Qt's codes for Latin letters and digits equal the upper-case character, so a gives
            // 65 and 0 gives 48. A Cyrillic letter gets no such code here and is carried by the
            // event's text alone.
            const int key = c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown);
            for (const QEvent::Type kind : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(kind, key, Qt::NoModifier, QString(c));
                // Looked up for each event, as a key may move the focus or open an editor that
                // must take the next character.
                if (QWidget* target = QApplication::focusWidget())
                    QApplication::sendEvent(target, &event);
            }
        }
        settle();
    }
    // These events carry no text, so the helper suits keys such as Tab, Return and F4, not
    // characters.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A key that opened a window and closed it again may leave no widget with the focus for its release.
        for (const QEvent::Type kind : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(kind, key, modifiers);
            if (QWidget* target = QApplication::focusWidget())
                QApplication::sendEvent(target, &event);
        }
        settle();
    }
    // The window active again after a dialog, as the window system makes it on the dialog's close.
    void reactivate() {
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        settle();
    }
    void click(const QString& button) {
        child<QAbstractButton>(button)->click();
        settle();
    }
    // isHidden reads the widget's own flag, so a box on a notebook page not in front still counts
    // as shown.
    bool shown(const QString& name) const { return !child(name)->isHidden(); }
    // The window's close as the user asks for it; a window that closed is gone.
    bool closeWindowAsUser() {
        // A refused close leaves the window in form. After an accepted one the window deletes
        // itself, so the pointer is released rather than reset, and the deferred deletion is
        // delivered at once.
        const bool closed = form->close();
        if (closed) {
            form.release();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return closed;
    }
    // A book of the reference folder with its tags (name and key).
    void book(const char* file, const std::vector<xbase::FieldSpec>& fields,
              const std::vector<QStringList>& rows,
              const std::vector<std::pair<std::string, std::string>>& tags) {
        treetest::makeTable(dir.file(file), fields, rows);
        sx_Use(dir.file(file), "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const auto& [tag, key] : tags)
            sx_IndexTag({}, tag, key, 0, false, {});
        sx_Close();
    }
    // The next message is left by the button it has of those named.
    void answer(const QStringList& buttons) {
        // The labels are captured by value because the step runs later, when the dialog opens.
        script.act([buttons](QDialog& dialog) {
            for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
                if (buttons.contains(vcl::plainCaption(b->text()))) {
                    b->click();
                    return;
                }
            // With no matching button the dialog is rejected, otherwise its modal loop would keep
            // the test waiting.
            ADD_FAILURE() << "none of " << buttons.join(u", "_s).toStdString() << " in the dialog";
            dialog.reject();
        });
    }
    // A double click on a cell, as the mouse gives it.
    static void doubleClick(TDrawGrid* grid, int col, int row) {
        // Qt reports a double click as press, release and then the double click in place of a
        // second press, and the grid gets the same order. Column and row are positions in the
        // grid, so they follow a moved column.
        const QPoint at = grid->CellRect(col, row).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, grid->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, grid->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &release);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, grid->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &twice);
        settle();
    }
    // A cell of a grid made current and typed into, the text left with Enter.
    void typeIntoCell(TDrawGrid* grid, int col, int row, const QString& text) {
        grid->setFocus();
        grid->FocusCell(col, row);
        settle();
        type(text);
        press(Qt::Key_Return);
    }
    // Here the column is the table's own index and rows count from 1, whatever the order shown in
    // the grid.
    QString cell(TGraphTable& table, int column, int row) { return table.Row(row)->GetCellText(column); }
    int records(const char* file) const {
        // The table library works on a current area, so the one in use is put back after counting;
        // otherwise the calls that follow would go on in the wrong table.
        const int before = sx_WorkArea({});
        sx_Use(dir.file(file), "COUNTREC", xbase::kOpenShared, xbase::kDriverCdx);
        const int count = int(sx_RecCount());
        sx_Close();
        sx_Select(before);
        return count;
    }

    std::unique_ptr<TfrmAktDosm> form;
    TAktDosm* akt = nullptr;
    TdmDrawGridEvents gridEvents;
};

TEST_F(AktWindow, BoxesCarryTheirMasksAndTheNumberTakesTyping) {
    open();
    for (const QString& name : form->HandlerNames())
        EXPECT_TRUE(form->Handlers.contains(name)) << name.toStdString() << " reaches no handler";
    EXPECT_EQ(child<TExtLabelVar>(u"dbeNACT"_s)->qPictureMask(), u"99999999/999999/999999"_s);
    for (const QString& time : {u"dbeTBEGIN"_s, u"dbeTEND"_s})
        EXPECT_EQ(child<TExtLabelVar>(time)->qPictureMask(), u"99:99"_s) << time.toStdString();
    for (const QString& date :
         {u"dbeDATE"_s, u"dbeDMODIFY"_s, u"dbeDBEGIN"_s, u"dbeDEND"_s, u"dbeGETSMP_AD"_s, u"dbeNTP_PROTD"_s})
        EXPECT_EQ(child<TExtLabelVar>(date)->qDataType(), pdtDate) << date.toStdString();
    // The pickers of the boxes, the boxes that run them by themselves, the memos' limits.
    for (const auto& [box, button] : {std::pair{"dbeFV37A", "abtnGR37a"}, std::pair{"dbeFV37C", "abtnGR37c"},
                                      std::pair{"dbeG021", "abtnGR02"}, std::pair{"dbeG081", "abtnGR01"},
                                      std::pair{"dbeG17B", "abtnG17B"}, std::pair{"dbeSKL_NLIC", "abtnSKL"}})
        EXPECT_EQ(child<TExtLabelVar>(QString::fromLatin1(box))->AddButton(),
                  child(QString::fromLatin1(button)))
            << box;
    EXPECT_TRUE(child(u"dbeNACT"_s)->property("RunClass").toBool());
    EXPECT_FALSE(child(u"dbeOBESP_TYPE"_s)->property("RunClass").toBool());
    for (TExtMemo* memo : form->findChildren<TExtMemo*>()) {
        EXPECT_EQ(memo->property("MaxLines").toInt(), 3) << memo->objectName().toStdString();
        EXPECT_EQ(memo->property("MaxLineSize").toInt(), 100) << memo->objectName().toStdString();
    }
    clickBox(u"dbeNACT"_s);
    // Twenty digits without separators: the mask supplies the slashes after the 8th and 14th
    // digit. The text reaches the act when Tab leaves the box.
    type(u"10130010150324000001"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(akt->NACT->GetText(), u"10130010/150324/000001"_s);
    clickBox(u"dbeTBEGIN"_s);
    type(u"0930"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(akt->TBEGIN->GetText(), u"09:30"_s);
}

TEST_F(AktWindow, TheWeighingMethodShowsItsBoxAlsoWhenTheActIsShown) {
    for (const auto& [stored, places, other] : {std::tuple{"2", true, false}, std::tuple{"4", false, true},
                                                std::tuple{"", false, true}, std::tuple{"1", false, false}}) {
        SCOPED_TRACE(stored);
        auto* made = new TAktDosm();
        // Set before the window opens, so the visible boxes here come from showing the act and not
        // from a click. An empty code is treated like 4 and shows dbeSPOSOB_DOP.
        made->SPOSOB->SetText(QString::fromLatin1(stored));
        open(made);
        EXPECT_EQ(shown(u"dbeMEST_MW"_s), places);
        EXPECT_EQ(shown(u"dbeSPOSOB_DOP"_s), other);
    }
    open();
    // Now the same rule from the other side: a click must both store the code and switch the
    // boxes. Codes 1 and 3 show neither box.
    for (const auto& [button, code, places, other] :
         {std::tuple{"RadioButton12", "2", true, false}, std::tuple{"RadioButton14", "4", false, true},
          std::tuple{"RadioButton11", "1", false, false}, std::tuple{"RadioButton13", "3", false, false}}) {
        SCOPED_TRACE(button);
        click(QString::fromLatin1(button));
        EXPECT_EQ(akt->SPOSOB->GetText(), QString::fromLatin1(code));
        EXPECT_EQ(shown(u"dbeMEST_MW"_s), places);
        EXPECT_EQ(shown(u"dbeSPOSOB_DOP"_s), other);
    }
    EXPECT_TRUE(akt->Modified());
    // Two controls whose names differ by one underscore: dbe_TD_SUBJ stores 1 and dbeTD_SUBJ a
    // single space, not an empty text.
    click(u"dbe_TD_SUBJ"_s);
    EXPECT_EQ(akt->TD_SUBJ->GetText(), u"1"_s);
    click(u"dbeTD_SUBJ"_s);
    EXPECT_EQ(akt->TD_SUBJ->GetText(), u" "_s);
}

TEST_F(AktWindow, TheWarehouseSwitchFlipsOnceAClickAndItsBoxesFollow) {
    open();
    auto* box = child<QCheckBox>(u"dbeSKL_TYPE"_s);
    const QStringList parts{u"dbeSKL_NAME"_s, u"dbeSKL_ADDR"_s, u"dbeSKL_NLIC"_s, u"labSKL_NAME"_s,
                            u"labSKL_ADDR"_s, u"labSKL_NLIC"_s, u"abtnSKL"_s};
    // Three clicks from an unset switch give on, off, on. If the check box and the handler both
    // flipped the value, a click would end where it began and the first round would fail.
    for (bool used : {true, false, true}) {
        SCOPED_TRACE(used);
        box->click();
        settle();
        EXPECT_EQ(akt->SKL_TYPE->GetAsBoolean(), used);
        EXPECT_EQ(box->isChecked(), used);
        for (const QString& part : parts)
            EXPECT_EQ(shown(part), used) << part.toStdString();
        // The picker of the country box does not belong to the warehouse and must stay in either
        // state.
        EXPECT_TRUE(shown(u"abtnG17B"_s));
    }
}

TEST_F(AktWindow, AWarehouseChoiceTicksTheSwitchAndFillsTheWarehouse) {
    book("SKL_LCN.DBF",
         {{"SK_NAME", 'C', 30, 0},
          {"SK_ADR", 'C', 100, 0},
          {"SK_DOCNO", 'C', 15, 0},
          {"SK_DOCDATE", 'D', 8, 0},
          {"SK_LCN", 'C', 15, 0},
          {"SK_DATE", 'D', 8, 0},
          {"SK_TYPE", 'C', 3, 0},
          {"SK_CUST", 'C', 8, 0},
          {"SK_CUSTN", 'C', 30, 0},
          {"SK_TYPENUM", 'C', 1, 0},
          {"INN_SUBJ", 'C', 12, 0}},
         {{u"СВХ Порт"_s, u"ул. Портовая, 3"_s, QString(), QString(), u"10130/111"_s}}, {{"LCN", "SK_LCN"}});
    auto* made = new TAktDosm();
    // Starting with the switch on and clicking it off gives an act whose warehouse was used and
    // then dropped, the state the picker has to undo.
    made->SKL_TYPE->SetAsBoolean(true);
    open(made);
    click(u"dbeSKL_TYPE"_s);  // not used now
    ASSERT_FALSE(akt->SKL_TYPE->GetAsBoolean());
    // A cancelled book must leave the switch alone; only a chosen warehouse ticks it and fills the
    // three boxes.
    onShow([](TfrmSprav& b) { cancel(b); });
    click(u"abtnSKL"_s);
    EXPECT_FALSE(akt->SKL_TYPE->GetAsBoolean());
    onShow([](TfrmSprav& b) { choose(b, 1); });
    click(u"abtnSKL"_s);
    EXPECT_TRUE(akt->SKL_TYPE->GetAsBoolean());
    EXPECT_TRUE(child<QCheckBox>(u"dbeSKL_TYPE"_s)->isChecked());
    EXPECT_TRUE(shown(u"dbeSKL_NAME"_s));
    EXPECT_EQ(akt->SKL_NAME->GetText().trimmed(), u"СВХ Порт"_s);
    EXPECT_EQ(akt->SKL_NLIC->GetText().trimmed(), u"10130/111"_s);
    EXPECT_EQ(akt->SKL_ADDR->GetText().trimmed(), u"ул. Портовая, 3"_s);
    EXPECT_EQ(child<TExtLabelVar>(u"dbeSKL_NAME"_s)->TextValue().trimmed(), u"СВХ Порт"_s);
    EXPECT_EQ(script.asked().back().title, u"Справочник складов"_s);
}

TEST_F(AktWindow, TheRegimeBookSetsTheProcedureAndTheDirection) {
    // The tag right-aligns the code in 29 characters and adds character 7, so 01 is keyed as 27
    // spaces, 01 and that character.
    book("CUSTREJ.DBF",
         {{"CODE", 'C', 20, 0},
          {"NAME", 'C', 60, 0},
          {"INFO", 'C', 3, 0},
          {"IMEX", 'C', 2, 0},
          {"REJ1", 'C', 2, 0}},
         {{u"01"_s, u"Выпуск для внутреннего потребления"_s, u"01"_s, u"ИС"_s, u"40"_s},
          {u"02"_s, u"Экспорт"_s, u"02"_s, u"ЭС"_s, u"10"_s},
          {u"03"_s, u"Транзит"_s, u"03"_s, u"ТР"_s, u"80"_s}},
         {{"CODE", "SPACE(29-LEN(ALLTRIM(CODE)))+ALLTRIM(CODE)+CHR(7)"}});
    open();
    // Leaf 2 is visited twice on purpose. Its direction mark is neither ИС nor ЭС, so the act
    // keeps what it had: import after leaf 0, export after leaf 1. The other two leaves set it.
    for (const auto& [leaf, procedure, import] : {std::tuple{0, "40", true}, std::tuple{2, "80", true},
                                                  std::tuple{1, "10", false}, std::tuple{2, "80", false}}) {
        SCOPED_TRACE(leaf);
        script.act([leaf](QDialog& dialog) {
            auto& regimes = static_cast<TfrmDocType&>(dialog);
            EXPECT_EQ(regimes.HelpContext(), 12);
            regimes.Outtema->setCurrentItem(regimes.Outtema->topLevelItem(0)->child(leaf));
            regimes.OKBitBtn->click();
        });
        click(u"abtnGR37a"_s);
        EXPECT_EQ(akt->tzGR37->SubSection(1)->GetText(), QString::fromLatin1(procedure));
        EXPECT_EQ(akt->IsImport(), import);
        EXPECT_EQ(child<QLabel>(u"dbeImport"_s)->text(), import ? u"Импорт"_s : u"Экспорт"_s);
        EXPECT_EQ(child<TExtLabelVar>(u"dbeFV37A"_s)->TextValue().trimmed(), QString::fromLatin1(procedure));
    }
    EXPECT_EQ(script.asked().back().title, u"Выбор таможенного режима"_s);
    script.act([](QDialog& dialog) { static_cast<TfrmDocType&>(dialog).CancelBtn->click(); });
    click(u"abtnGR37a"_s);
    EXPECT_EQ(akt->tzGR37->SubSection(1)->GetText(), u"80"_s);
}

TEST_F(AktWindow, ThePreviousAndTheExtraRegimeBooks) {
    book("CST_REJ.DBF", {{"KOD", 'C', 2, 0}, {"NAME", 'C', 60, 0}, {"TYP", 'C', 1, 0}},
         {{u"20"_s, u"Переработка"_s, u"И"_s},
          {u"31"_s, u"Реэкспорт"_s, u"Э"_s},
          {QString(), u"Без кода"_s, u"И"_s}},
         {{"IMP", "KOD"}, {"EXP", "NAME"}});
    book("REJ_DOP.DBF", {{"KOD", 'C', 3, 0}, {"NAME", 'C', 60, 0}}, {{u"001"_s, u"Особенность"_s}},
         {{"KOD", "KOD"}});
    // The cases build on each other: record 1 stores 20, record 2 stores 31, record 3 has an empty
    // code and must not overwrite the 31, and a cancel keeps it too.
    const struct {
        bool import;
        uint32_t record;  // 0: cancelled
        const char *tag, *kept;
    } cases[] = {
        {true, 1, "IMP", "20"}, {false, 2, "EXP", "31"}, {false, 3, "EXP", "31"}, {true, 0, "IMP", "31"}};
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        akt->IMPORT->SetAsBoolean(c.import);
        onShow([&c](TfrmSprav& b) {
            EXPECT_EQ(b.szBase->indexName(), QString::fromLatin1(c.tag));
            if (c.record)
                choose(b, c.record);
            else
                cancel(b);
        });
        click(u"abtnGR37b"_s);
        EXPECT_EQ(akt->tzGR37->SubSection(2)->GetText(), QString::fromLatin1(c.kept));
        EXPECT_EQ(script.asked().back().title, u"Предыдущий режим/спец.таможпроцедура"_s);
    }
    onShow([](TfrmSprav& b) { choose(b, 1); });
    click(u"abtnGR37c"_s);
    EXPECT_EQ(akt->tzGR37->SubSection(3)->GetText().trimmed(), u"001"_s);
    EXPECT_EQ(child<TExtLabelVar>(u"dbeFV37C"_s)->TextValue().trimmed(), u"001"_s);
}

TEST_F(AktWindow, ThePartyButtonsOpenTheBookOfTheDirectionAndShowThePartyEvenOnCancel) {
    registertest::makeSaveBooks(dir);
    // The foreign side is the sender of an import and the receiver of an export, so each button
    // opens either book depending on the direction.
    const struct {
        bool import;
        const char* button;
        const char* book;
    } cases[] = {{true, "abtnGR02", "Иностранные организации"},
                 {true, "abtnGR01", "Отечественные организации"},
                 {false, "abtnGR02", "Отечественные организации"},
                 {false, "abtnGR01", "Иностранные организации"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button + std::string(c.import ? " import" : " export"));
        auto* made = new TAktDosm();
        made->IMPORT->SetAsBoolean(c.import);
        const bool sender = QString::fromLatin1(c.button) == u"abtnGR02";
        TFirmLabel* party = sender ? made->SendFirm : made->Receiver;
        party->Name->SetText(u"ООО Луг"_s);
        // The trailing spaces must go when city and address are joined: the box shows Тверь, ул.
        // Луговая, 5.
        party->City->SetText(u"Тверь  "_s);
        party->Adress->SetText(u"ул. Луговая, 5"_s);
        open(made);
        // Nothing is chosen, so the texts checked below can only come from the party already in
        // the act.
        onShow([](TfrmSprav& b) { cancel(b); });
        click(QString::fromLatin1(c.button));
        EXPECT_EQ(script.asked().back().title, QString::fromUtf8(c.book));
        EXPECT_EQ((sender ? akt->G022 : akt->G082)->GetText().trimmed(), u"ООО Луг"_s);
        EXPECT_EQ((sender ? akt->G023 : akt->G083)->GetText().trimmed(), u"Тверь, ул. Луговая, 5"_s);
        EXPECT_EQ(child<TExtMemo>(sender ? u"dbeG022"_s : u"dbeG082"_s)->Lines().value(0).trimmed(),
                  u"ООО Луг"_s);
    }
    // The domestic receiver of an import act taken from the book.
    auto* made = new TAktDosm();
    made->IMPORT->SetAsBoolean(true);
    open(made);
    onShow([](TfrmSprav& b) { choose(b, 1); });
    click(u"abtnGR01"_s);
    EXPECT_EQ(akt->Receiver->Inn->GetText().trimmed(), u"7701234567"_s);
    EXPECT_EQ(akt->G082->GetText().trimmed(), u"ООО \"Ромашка\""_s);
    EXPECT_EQ(akt->G083->GetText().trimmed(), u"Москва,"_s);
    EXPECT_EQ(child<TExtLabelVar>(u"dbeG081"_s)->TextValue().trimmed(), u"7701234567"_s);
    // The country of destination from the country book, titled with the button's hint.
    onShow([](TfrmSprav& b) { choose(b, 2); });
    click(u"abtnG17B"_s);
    EXPECT_EQ(script.asked().back().title, u"Классификатор стран"_s);
    // The party keeps the country's numeric code while the box shows its name.
    EXPECT_EQ(akt->Receiver->Country->Code()->GetText(), u"156"_s);
    EXPECT_EQ(child<TExtLabelVar>(u"dbeG17B"_s)->TextValue().trimmed(), u"КИТАЙ"_s);
}

TEST_F(AktWindow, AnInnTypedIntoTheReceiversBoxIsStoredAndChangesTheChecksum) {
    open();
    std::vector<xbase::FieldSpec> fields{{"FKOD_ARC", 'C', 6, 0}, {"FNOM_P", 'C', 6, 0}};
    // The act's own list of stored fields for slot 1 shapes the table, so the saved columns exist
    // to be read back.
    registertest::storedFields(akt, 1, fields);
    xbase::Table::create(dir.file("ACT.DBF"), fields, xbase::TableKind::Fox);
    const int16_t area = treetest::openTable(dir.file("ACT.DBF"));
    sx_AppendBlank();
    // Only the first area is given, the header's; the zeros stand for tables this test does not
    // open.
    const TWorkAreaSet areas{area, 0, 0, 0, 0, 0, 0};
    // The first save gives a checksum of the act without the typed number, for comparison after
    // the second.
    akt->SaveHeader(areas);
    const QString before = akt->CRC->GetText();
    clickBox(u"dbeG081"_s);
    type(u"5502123456"_s);
    press(Qt::Key_Tab);
    // The box is named for G081 but writes to the receiver's Inn; the save then fills the column
    // G081 from there.
    EXPECT_EQ(akt->Receiver->Inn->GetText(), u"5502123456"_s);
    akt->SaveHeader(areas);
    sx_Select(area);
    EXPECT_EQ(FromEngineText(sx_GetTrimString("G081")), u"5502123456"_s);
    EXPECT_TRUE(akt->ChecksumText().contains(u"5502123456"_s));
    EXPECT_NE(akt->CRC->GetText(), before);
}

TEST_F(AktWindow, ClosingAModifiedActWithoutANumberAsksForIt) {
    const QString question = TfrmAktDosm::kStrHolder.join(u'\r');
    rtl::ScriptedQuestioner questions;
    // Yes: the window stays, its editor on the number box.
    open();
    // The act is now modified while NACT is still empty, the pair of conditions that brings up the
    // question.
    akt->SKL_PLACE->SetText(u"Склад"_s);
    ASSERT_TRUE(akt->Modified());
    questions.answer(rtl::mrYes);
    EXPECT_FALSE(closeWindowAsUser());
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(questions.questions()[0].text, question);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->EditedValue(), akt->NACT);
    EXPECT_TRUE(form->FEditor->hasFocus());
    // No: the window closes as usual for an entry declined, without writing the act.
    questions.answer(rtl::mrNo);
    // Same window, second try: No lets it close, and the empty archive table shows that nothing
    // was written.
    EXPECT_TRUE(closeWindowAsUser());
    EXPECT_EQ(questions.questions().size(), 2u);
    EXPECT_EQ(records("TDARHACT.DBF"), 0);
    // A numbered act (its save question answered No), or one not changed, closes without the question.
    for (bool numbered : {true, false}) {
        SCOPED_TRACE(numbered);
        open();
        // Setting the number also modifies the act, so the ordinary save question comes, in a
        // dialog answered through the script. The unchanged act asks nothing, so at the end the
        // script has seen one dialog and the questioner still two questions.
        if (numbered) {
            akt->NACT->SetText(u"10130010/150324/000001"_s);
            answer({u"Нет"_s});
        }
        EXPECT_TRUE(closeWindowAsUser());
    }
    EXPECT_EQ(questions.questions().size(), 2u);
    EXPECT_EQ(script.asked().size(), 1u);
}

TEST_F(AktWindow, TypingIntoTheSealsGridAddsRowsAndClearingOneRemovesIt) {
    open();
    form->FNotebook->setCurrentIndex(1);
    settle();
    auto* grid = child<TDrawGrid>(u"dbeOBESPS"_s);
    TObesps& seals = *akt->Obesps;
    // Each text goes into the first empty row, in a different column. Three filled rows make 5
    // grid rows: the heading, the three and an empty one for the next entry.
    typeIntoCell(grid, 1, 1, u"А123ВС"_s);
    typeIntoCell(grid, 2, 2, u"ПЛ"_s);
    typeIntoCell(grid, 3, 3, u"77"_s);
    ASSERT_EQ(seals.RowCount(), 3);
    EXPECT_EQ(grid->RowCount(), 5);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(cell(seals, 0, r), QString::number(r));
    EXPECT_EQ(cell(seals, 1, 1), u"А123ВС"_s);
    EXPECT_TRUE(akt->Modified());
    // The fixed number column is never edited: a click there does not make it current, nor opens it an
    // editor.
    const int col = grid->Col();
    const QPoint fixed = grid->CellRect(0, 2).center();
    QMouseEvent down(QEvent::MouseButtonPress, fixed, grid->mapToGlobal(fixed), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &down);
    settle();
    EXPECT_EQ(grid->Col(), col);
    // Calls the editor directly, past the mouse, to show that column 0 refuses it there too.
    form->ShowCellEditor(grid, 0, u'5', 2);
    EXPECT_FALSE(form->FEditor->isVisible());
    // The second row's only text cleared: the row goes and the others are numbered again.
    doubleClick(grid, 2, 2);
    ASSERT_TRUE(form->FEditor->isVisible());
    // One Backspace empties the two letters of ПЛ, which needs the editor to open with its text
    // selected. The row then has no text but its number and is dropped, so 77 moves from row 3 to
    // row 2.
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    ASSERT_EQ(seals.RowCount(), 2);
    EXPECT_EQ(cell(seals, 0, 2), u"2"_s);
    EXPECT_EQ(cell(seals, 3, 2), u"77"_s);
}

TEST_F(AktWindow, TheDocumentsKindIsPickedWithF4AndTheColumnsFollowTheirOrder) {
    book("T_DOC.DBF", {{"KOD", 'C', 2, 0}, {"NAIM", 'C', 60, 0}, {"KR_NAIM", 'C', 10, 0}},
         {{u"09"_s, u"Краткая декларация"_s, u"КД"_s}}, {{"KOD", "KOD"}});
    open();
    auto* grid = child<TDrawGrid>(u"dbeDOCS"_s);
    TAktDocs& docs = *akt->Docs;
    // The name column has the table's own editor; F4 there picks the kind.
    doubleClick(grid, 1, 1);
    vcl::ComboEdit* editor = docs.KindEditor().Editor();
    ASSERT_TRUE(editor && editor->isVisible());
    onShow([](TfrmSprav& b) { choose(b, 1); });
    press(Qt::Key_F4);
    ASSERT_FALSE(script.asked().empty());
    EXPECT_EQ(script.asked().back().title, u"Справочник видов документов"_s);
    EXPECT_EQ(cell(docs, 0, 1), u"09"_s);
    EXPECT_EQ(cell(docs, 1, 1), u"Краткая декларация"_s);
    EXPECT_EQ(editor->Text().trimmed(), u"Краткая декларация"_s);
    EXPECT_TRUE(akt->Modified());
    // Cancelled, the editor keeps what was typed.
    reactivate();
    ASSERT_EQ(QApplication::focusWidget(), editor->Edit());
    // The text is read after typing instead of written out here, so the test does not depend on
    // whether X replaced or extended the name.
    type(u"X"_s);
    const QString typed = editor->Text();
    onShow([](TfrmSprav& b) { cancel(b); });
    press(Qt::Key_F4);
    reactivate();
    EXPECT_EQ(editor->Text(), typed);
    EXPECT_TRUE(editor->IsModified());
    press(Qt::Key_Return);
    // Moved to the third place, the name column still edits in the kind editor; the number column that took
    // its place edits in the picture field.
    grid->MoveColumn(1, 2);
    settle();
    // Grid position 2 now holds table column 1, and EditorOn is asked with the table's number.
    // Position 1 holds the former column 2.
    doubleClick(grid, 2, 1);
    EXPECT_TRUE(docs.KindEditor().EditorOn(1));
    doubleClick(grid, 1, 1);
    EXPECT_TRUE(form->FEditor->isVisible());
    EXPECT_EQ(form->FEditor->parentWidget(), grid);
}

TEST_F(AktWindow, TheMainWindowsNewActOpensTheWindow) {
    // The act's field list, which the window opens first.
    book("VARAKT.DBF", {{"FIELD", 'C', 10, 0}, {"VISNUM", 'C', 6, 0}, {"MOD_1", 'N', 4, 0}},
         {{u"NACT"_s, u"1"_s, u"1"_s}}, {{"FIELD", "FIELD"}});
    // A copy of the global hooks, put back at the end, after the block has destroyed the main
    // window that uses them.
    const TShellHooks saved = ShellHooks();
    InstallDocumentWindowHooks(ShellHooks());
    // Must precede the click: the menu command reaches the act's window and model through what is
    // registered here.
    RegisterInspectionDocumentModels();
    {
        TMainFormTalvir main;
        main.OnGTDClick(main.Item(u"mnuAktNew"_s));
        QPointer<TDocShowForm> window = FindDocumentWindow(189);
        ASSERT_TRUE(window);
        EXPECT_TRUE(qobject_cast<TfrmAktDosm*>(window));
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(dynamic_cast<TAktDosm*>(window->CurrentDocument()));
        EXPECT_EQ(window->FFillMode, 1);
        EXPECT_EQ(window->CurrentDocument()->GetState(), dsIdle);
        // As in closeWindow, the flag goes up first; the window is then destroyed without a user's
        // close, before the main window goes.
        window->FClosing = true;
        delete window.data();
    }
    ShellHooks() = saved;
}

}  // namespace
