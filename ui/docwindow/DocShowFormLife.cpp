// The life of a document window: the notices between editor windows, the autosave timer, the Save
// command and the close protocol that saves, releases the document's entry among the shown documents
// and closes the working tables.
#include "ui/docwindow/DocShowForm.h"

#include "core/settings/Settings.h"
#include "core/ui/LTimer.h"
#include "core/ui/LimitMemo.h"
#include "core/ui/WarningWindow.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/Valute.h"
#include "model/tree/Value.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/docwindow/DocManager.h"
#include "ui/shell/DocumentOpening.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The manager hears of closed documents when the orders are used or its window is on show.
bool managerListens() {
    // A missing settings object or option counts as the orders not being used, so the answer then
    // rests on the manager's window alone.
    const bool useOrder = Settings() && Settings()->Documents->UseOrder && Settings()->Documents->UseOrder->Value;
    const TfrmDocMan* manager = FindDocManager();
    return useOrder || (manager && manager->isVisible());
}

// A declaration archived during its life becomes the manager's source; another document made on the
// source's basis is reported made. True when the manager took the document over.
bool tellManagerOfDocument(TArcDocument* document) {
    // The true result matters to FormClose, which then sets managerHoldsDocument_. A document of
    // kind 0 whose header is not saved falls through to the comparison below.
    if (document->Kind() == 0 && document->HeaderSaved()) {
        DocManager()->SetSource(document);
        return true;
    }
    TfrmDocMan* manager = FindDocManager();
    // The manager's source and this document belong together when their archive codes are equal,
    // say 120 and 120. The code > 0 test keeps two zero codes from passing as a match.
    const int code = document->ArchNumber()->GetAsInteger();
    if (manager && manager->Source() && manager->Source()->KeyValue()->GetAsInteger() == code && code > 0)
        manager->MarkDocumentMade(code, document->Kind(), u" Арх.№ "_s + document->KeyValue()->GetText());
    return false;
}

// The documents of a set archived with one archive code are reported together.
void tellManagerOfSet(TArcDocSet* set) {
    // Code 0 stands for "no archived document met yet"; the final test uses it to stay silent when
    // no header in the set was saved.
    int code = 0;
    QString text;
    bool first = true;
    for (int n = 1; n <= set->DocumentCount(); ++n) {
        TArcDocument* doc = set->Document(n);
        if (!doc->HeaderSaved())
            continue;
        const int own = doc->ArchNumber()->GetAsInteger();
        // The first archived document fixes the code and begins the text; later ones are compared
        // with it.
        if (first) {
            code = own;
            text = u" Арх.№ "_s + doc->KeyValue()->GetText();
            first = false;
        } else if (own != code) {
            // One differing code drops the whole report, including the documents already gathered
            // in the text.
            return;
        } else {
            // The singular sign turns plural at the second document: " Арх.№ 12" becomes " Арх.№№
            // 12, 13". From the third on the replacement finds nothing, as the doubled sign no
            // longer matches, and just the number is added.
            text.replace(u" Арх.№ "_s, u" Арх.№№ "_s);
            text += u", "_s + doc->KeyValue()->GetText();
        }
    }
    if (code > 0)
        DocManager()->MarkDocumentMade(code, set->Kind(), text);
}

}  // namespace

// The reference to the function's static lets a caller set the flag as well as read it. While it
// is true, FormClose saves nothing and reports nothing to the manager.
bool& ProgramShuttingDown() {
    static bool down = false;
    return down;
}

// Missing settings mean that autosave is off. The setting is read afresh on each call, so a change
// takes effect the next time the timer is about to start or tick.
bool TDocShowForm::AutoSaveOn() {
    return Settings() && Settings()->SetGlobal->AutoSave && Settings()->SetGlobal->AutoSave->Value;
}

int TDocShowForm::AutoSaveInterval() {
    // The setting is a step from 1 to 8, not a time: 1 gives 180000, 2 gives 360000, 3 gives
    // 600000 and 8 gives 3600000. Text that is not a number converts to 0 and is clamped to 1, as
    // is any smaller value; missing settings also give 1.
    int n = Settings() && Settings()->SetGlobal->AutoSaveTime ? Settings()->SetGlobal->AutoSaveTime->Value.trimmed().toInt() : 1;
    n = std::clamp(n, 1, 8);
    return n <= 2 ? n * 180000 : (n - 2) * 600000;
}

// A closing window drops its notices, and a window under an update lock queues them; otherwise the
// code selects the action and the text narrows it.
void TDocShowForm::HandleNotification(int code, const QString& text) {
    if (FClosing)
        return;
    if (updateLock_ > 0) {
        // Code and text are joined into one string so that a repeated notice is queued once, while
        // the same code with another text keeps its own entry.
        const QString note = QString::number(code) + u'|' + text;
        if (!deferredNotes_.contains(note))
            deferredNotes_.append(note);
        return;
    }
    switch (code) {
        case ncRatesChanged: {
            // The document stays in the binding state while the rates are looked up. The local
            // guard puts the former state back on leaving the case, also when a lookup throws.
            TArcDocument* doc = CurrentDocument();
            const uint8_t before = doc ? doc->GetState() : dsIdle;
            if (doc)
                doc->SetState(dsBinding);
            struct Restore {
                TArcDocument* doc;
                uint8_t state;
                ~Restore() {
                    if (doc)
                        doc->SetState(state);
                }
            } restore{doc, before};
            for (TValute* item : {FExtraCurrencyItem, FEurItem, FUsdItem}) {
                if (!item)
                    continue;
                // An empty notice text concerns all three currency items; otherwise just the item
                // whose trimmed code equals the text is looked up again.
                const QString own = item->Code()->GetText().trimmed();
                if (!text.isEmpty() && text != own)
                    continue;
                // The rate's text is taken before the lookup, so RateChanged runs only for a
                // currency whose rate really came out different.
                const QString rate = item->Kurs()->GetText();
                item->LookupCurrency(TValute::lmByCode);
                if (item->Kurs()->GetText() != rate)
                    RateChanged(own.left(3));
            }
            break;
        }
        case ncRefresh:
            // An idle timer with autosave on means saving was just enabled or had not started, so
            // one save runs at once. The timer is then stopped, given the current interval and
            // started again if the option is still on.
            RefreshView();
            if (!FAutoSaveTimer->isActive() && AutoSaveOn())
                AutoSaveTimerTick();
            FAutoSaveTimer->stop();
            FAutoSaveTimer->SetLInterval(AutoSaveInterval());
            if (AutoSaveOn())
                FAutoSaveTimer->start();
            break;
        case ncOtherWindowActive:
            // Another window takes the communications bar.
            if (FCommButton && FCommButton->isChecked())
                FCommButton->click();
            break;
        default:
            break;
    }
}

void TDocShowForm::AutoSaveTimerTick() {
    // A save or a print in progress must not be entered again; the timer is left as it is, so a
    // running one can try later.
    if (FAutoSaving || FPrinting)
        return;
    if (!AutoSaveOn()) {
        FAutoSaveTimer->stop();
        return;
    }
    // The timer rests during the write and is started again by the guard below, so the next
    // interval counts from the end of this save.
    FAutoSaveTimer->stop();
    FAutoSaving = true;
    // The parents of the current control are climbed to the nearest scroll area, whose two
    // positions are remembered. Without a control or such an area both stay 0 and nothing is
    // scrolled back.
    QWidget* control = CurrentControl();
    QPointer<QScrollArea> area;
    for (QWidget* w = control ? control->parentWidget() : nullptr; w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    const int h = area ? area->horizontalScrollBar()->value() : 0;
    const int v = area ? area->verticalScrollBar()->value() : 0;
    // At most one editor counts as open, the picture editor before the memo, so a single caret
    // variable serves both.
    const bool pictureOpen = editorVisible();
    const bool memoOpen = !pictureOpen && memoEditorVisible();
    const int caret = pictureOpen ? FEditor->cursorPosition() : memoOpen ? FMemoEditor->textCursor().position() : 0;
    // The memo's line limits are remembered with its caret, because the guard sets them again
    // before it shows the memo.
    const int lines = FMemoEditor->MaxLines();
    const int size = FMemoEditor->MaxLineSize();
    TValue* value = currentValue_;
    // The flag, the editor, the scroll positions and the timer come back whatever the write did.
    struct Restore {
        TDocShowForm* form;
        bool pictureOpen, memoOpen;
        int caret, lines, size, h, v;
        QPointer<QScrollArea> area;
        TValue* value;
        QPointer<QWidget> box;
        ~Restore() {
            // The editor comes back only if its box still exists and lies on the notebook's
            // current page. Without a stacked notebook, or with a box that belongs to no page, the
            // box counts as shown.
            const int page = form->PageOfControl(box);
            auto* stack = qobject_cast<QStackedWidget*>(form->FNotebook);
            const bool shown = box && (!stack || page < 0 || stack->currentIndex() == page);
            if ((pictureOpen || memoOpen) && shown) {
                if (pictureOpen) {
                    form->FEditor->show();
                    form->FEditor->setCursorPosition(caret);
                    form->FEditor->setFocus();
                } else {
                    form->FMemoEditor->SetMaxLines(lines);
                    form->FMemoEditor->SetMaxLineSize(size);
                    form->FMemoEditor->show();
                    QTextCursor cursor = form->FMemoEditor->textCursor();
                    // The text may be shorter than before, and QTextCursor refuses a position past
                    // the end: caret 40 in a text of 25 characters becomes 25.
                    cursor.setPosition(std::min(caret, int(form->FMemoEditor->toPlainText().size())));
                    form->FMemoEditor->setTextCursor(cursor);
                    form->FMemoEditor->setFocus();
                }
                form->currentValue_ = value;
            } else if (pictureOpen || memoOpen) {
                // With its box gone or on another page the editor stays hidden, so no value may
                // remain marked as being edited.
                form->currentValue_ = nullptr;
            }
            if (area) {
                area->horizontalScrollBar()->setValue(h);
                area->verticalScrollBar()->setValue(v);
            }
            // The flag falls before the timer starts, since a tick that finds it set returns
            // without saving.
            form->FAutoSaving = false;
            if (AutoSaveOn())
                form->FAutoSaveTimer->start();
        }
    } restore{this, pictureOpen, memoOpen, caret, lines, size, h, v, area, value, editedBox_};
    // A failed autosave is told in the status bar, with no dialog to interrupt typing.
    if (!SaveToWorkTables())
        ShowStatusText(u"Документ не записан в пользовательские файлы"_s);
}

// The open editor is committed first, so that its text counts in the test for changes; a refused
// commit ends the command with false. An unmodified document without force is a success with
// nothing written.
bool TDocShowForm::SaveCommand(bool ask, bool force) {
    if (!CommitEditor(false))
        return false;
    if (!IsDocumentModified() && !force) {
        RestoreFocus(CurrentControl());
        return true;
    }
    FAutoSaveTimer->stop();
    int result = -999;
    // The guard runs on every way out from here on, exceptions included: it refreshes the caption,
    // closes the module's third table if it is open and restarts autosave.
    struct Restore {
        TDocShowForm* form;
        ~Restore() {
            form->UpdateCaption();
            if (TArchivModule* module = form->DocArchivModule())
                if (TLTable* third = module->Table(3); third && third->GetActive())
                    third->Close();
            if (form->isVisible())
                form->activateWindow();
            if (AutoSaveOn())
                form->FAutoSaveTimer->start();
        }
    } restore{this};
    bool closing = false;
    // Of the results only -1000 can make the command fail. The closing flag is local and goes
    // unread afterwards, since this command leaves the window open.
    result = SaveDocuments(document_, 1, ask, force, closing, FArchiveUpdatePending);
    if (result > 0)
        if (TArcDocument* doc = dynamic_cast<TArcDocument*>(document_))
            doc->SetModified(false);
    // An unchanged conditional number is not written, yet print and copy go on with it.
    return result != -1000 || HasUnchangedConditionalNumber();
}

// Returns true when the window may go, and FClosing then stays set, which closeEvent relies on. A
// busy or copying window refuses before anything is touched.
bool TDocShowForm::FormClose() {
    if (FBusy || FCopyRunning)
        return false;
    closeAllowed_ = true;
    TValue* focusValue = currentValue_;
    // ConfirmClose may name another value to return to; this copy shows afterwards whether it did.
    TValue* const namedBefore = focusValue;
    QPointer<QWidget> control = CurrentControl();
    // Set before the commit, so that notices and box navigation set off by the closing steps
    // return at once.
    FClosing = true;
    CommitEditor(false);
    int action = 0;
    const int answer = ConfirmClose(action, focusValue);
    if (focusValue != namedBefore)
        control = nullptr;
    int i = -999;
    TArcDocument* current = CurrentDocument();
    // Answers 5 and 6 lead through saving and release, as does a document of kind 98 whatever the
    // answer. Any other answer but 7 leaves the action as ConfirmClose set it.
    if (answer == 5 || answer == 6 || (current && current->Kind() == 98)) {
        QApplication::restoreOverrideCursor();
        raise();
        CloseWarning();
        FAutoSaveTimer->stop();
        const bool normal = !ProgramShuttingDown();
        auto closeWorkingTables = [](TArcDocument* doc) {
            if (doc && doc->ArchivModule())
                doc->ArchivModule()->CloseAll();
        };
        if (auto* set = dynamic_cast<TArcDocSet*>(document_)) {
            // The value -999 means no record to pass on, while -1000 means the save stopped the
            // close. A set is saved only when the program is not shutting down, the window is
            // visible and some document is modified.
            i = !normal || !isVisible() ? -999
                : set->AnyModified()     ? SaveDocuments(set, answer, true, false, closeAllowed_, FArchiveUpdatePending)
                                         : -999;
            // After -1000 the window stays open, so its entry among the shown documents must stay
            // too.
            if (i != -1000) {
                ReleaseShownDocument(FDocKind, i);
                if (normal && managerListens())
                    tellManagerOfSet(set);
                else
                    DocManager()->SetSource(nullptr);
            }
            for (int n = 1; n <= set->DocumentCount(); ++n)
                closeWorkingTables(set->Document(n));
        } else if (current) {
            // The tables are closed on the exception path as well, and the exception then goes on
            // to the caller.
            try {
                // An unmodified document passes on its own key, so 57 gives 57 and a key below 1
                // gives -999. A modified one that may not be saved, during shutdown or in a hidden
                // window, also gives -999.
                if (normal && isVisible() && current->Modified())
                    i = SaveDocuments(current, answer, true, false, closeAllowed_, FArchiveUpdatePending);
                else
                    i = current->Modified() || current->KeyValue()->GetAsInteger() < 1 ? -999
                                                                                        : current->KeyValue()->GetAsInteger();
                if (i != -1000) {
                    // The record saved (or -999) goes to the window that asked for the document.
                    ReleaseShownDocument(FDocKind, i);
                    if (normal && managerListens()) {
                        if (tellManagerOfDocument(current))
                            managerHoldsDocument_ = true;
                    } else {
                        DocManager()->SetSource(nullptr);
                    }
                }
            } catch (...) {
                closeWorkingTables(current);
                throw;
            }
            closeWorkingTables(current);
        } else {
            ReleaseShownDocument(FDocKind, kNoRecord);
        }
        if (AutoSaveOn())
            FAutoSaveTimer->start();
        // Both conditions are needed: the save may withdraw closeAllowed_ through its argument, or
        // return -1000. Either one keeps the window open.
        action = closeAllowed_ && i != -1000 ? 2 : 0;
    } else if (answer == 7) {
        action = 0;
    }
    if (action == 2) {
        SavePlacement();
        // The document outlasts these steps, so it drops its tie to the form before the form goes.
        if (current)
            current->ForgetBoundForm();
        ShowCheckErrors(false);
        if (FInheritedOnClose)
            FInheritedOnClose(action);
        // The archived copy's registration values are written again when a command asked for it.
        if (FArchiveUpdatePending && current) {
            bool modified = current->Modified();
            // The window closes all the same, as after a failed save: the values it could not write
            // are in the user files.
            try {
                WriteDocumentToArchive(nullptr, nullptr, *current, modified);
            } catch (const std::exception& e) {
                TellArchiveWriteFailed(e);
            }
            FArchiveUpdatePending = false;
        }
        FAutoSaveTimer->stop();
        return true;
    }
    // The window lives on: with the flag still set it would ignore notices and refuse to move
    // between boxes.
    FClosing = false;
    QWidget* target = control;
    // When ConfirmClose named another value, its box is found by name, "dbe" followed by the field
    // name.
    if (!target && focusValue != namedBefore && focusValue)
        target = findChild<QWidget*>(u"dbe"_s + focusValue->StoredFieldName());
    if (target)
        RestoreFocus(target);
    return false;
}

void TDocShowForm::closeEvent(QCloseEvent* event) {
    // FormClose has already succeeded and the window is hidden, so a further close event must not
    // run the protocol a second time.
    if (FClosing && !isVisible()) {
        event->accept();
        return;
    }
    if (FormClose()) {
        event->accept();
        // A closed editor window is done with: it goes, and its document with it. Until the delete comes
        // round, an opening of the same kind makes a window of its own rather than showing this one again.
        leaveOpenWindows();
        // The delete waits for the event loop because this handler still runs on the object.
        deleteLater();
    } else {
        event->ignore();
    }
}
