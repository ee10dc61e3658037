// The dispatcher of the commands every document window carries, the electronic copy, the
// communications bar and the linked payment orders.
#include "ui/docwindow/DocShowForm.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/data/ArchBases.h"
#include "core/data/MyGlobalValues.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/ui/LTimer.h"
#include "core/ui/LimitMemo.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ComboEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/books/Pickers.h"
#include "ui/docwindow/CommBar.h"
#include "ui/docwindow/ElectronicCopy.h"
#include "ui/kit/Unwired.h"
#include "ui/dialogs/frmPltLink.h"
#include "ui/rates/RollUp.h"
#include "ui/rates/ValuteCalc.h"
#include "ui/shell/MainFormTalvir.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// A label that does not exist reads as an empty string, so callers need no check of their own.
QString labelText(const QWidget* form, const QString& name) {
    const auto* label = form->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

}  // namespace

// Gives the one bridge object shared by the whole program, by reference, so callbacks put into it
// are the ones ElectronicCopyCommand later tests and calls.
TElectronicCopyBridge& ElectronicCopyBridge() {
    static TElectronicCopyBridge bridge;
    return bridge;
}

// True when the trimmed text occurs within "23": "2" and " 3 " pass, "4" does not. Blank text is
// ruled out first, because every string contains the empty one.
bool DealPassportFormatSet(const QString& creaPass) {
    const QString format = creaPass.trimmed();
    return !format.isEmpty() && QStringLiteral("23").contains(format);
}

// Runs a command by its tag. Commands that print or copy save the document first and stop if the
// save fails; a tag without a case goes to RunCommand. While FBusy is set every tag is ignored.
void TDocShowForm::CommandClick(int tag) {
    if (FBusy)
        return;
    // A conditional number leaves only the print, e-copy, closing and calculator commands.
    if (FDocKind != 14)
        if (TArcDocument* doc = CurrentDocument()) {
            const TValue* number = DocumentNumberValue(doc);
            static const QList<int> kConditionalCommands = {2, 3, 4, 6, 9, 10};
            // With such a number tag 5 is dropped and tag 6 goes on; tags 15, 16 and 18 share a
            // case with 6 but are dropped too. Kind 14 skips this test.
            if (number && number->GetText().startsWith(u"Усл"_s) && !kConditionalCommands.contains(tag))
                return;
        }
    QWidget* active = QApplication::focusWidget();
    // Set only when focus is in one of the window's own two editors; otherwise the commands below
    // get null or look at the focused widget themselves.
    QWidget* editor = active && (active == FEditor || active == FMemoEditor) ? active : nullptr;
    switch (tag) {
        case 1: {
            // Choosing a constant never clears the editor's modified mark.
            const bool wasModified = editorVisible()       ? FEditor->isModified()
                                     : memoEditorVisible() ? FMemoEditor->document()->isModified()
                                                           : false;
            SelectConstant(editor ? editor : qobject_cast<QLineEdit*>(active));
            // The new mark is the old one or the present one, so a box edited before the choice
            // still counts as edited and a mark set by the choice is kept.
            if (editorVisible())
                FEditor->setModified(FEditor->isModified() || wasModified);
            else if (memoEditorVisible())
                FMemoEditor->document()->setModified(FMemoEditor->document()->isModified() || wasModified);
            break;
        }
        case 2:
        case 3: {
            QWidget* control = CurrentControl();
            // Automatic saving pauses while the document is saved, its options are asked and it is
            // printed.
            FAutoSaveTimer->stop();
            struct Restore {
                TDocShowForm* form;
                QWidget* control;
                // Runs on every way out of the case, including a failed save, a cancelled option
                // dialog or an exception. The setting is read at that moment, so the timer starts
                // again only if automatic saving is on by then.
                ~Restore() {
                    form->RestoreFocus(control);
                    if (TDocShowForm::AutoSaveOn())
                        form->FAutoSaveTimer->start();
                }
            } restore{this, control};
            if (!SaveCommand(false, false))
                break;
            int mode = 0;
            // Tag 2 asks for the options of all sheets; tag 3 asks for those of the current sheet,
            // and only for kind 0. Other kinds go straight to printing with mode 0.
            if (tag == 2) {
                if (!SetAllSheetsPrintOptions())
                    break;
            } else if (FDocKind == 0) {
                if (!SetCurrentSheetPrintOptions())
                    break;
                TArcDocument* doc = CurrentDocument();
                // Items 0 and 1 print with mode 0, item 2 and later with mode 99.
                mode = doc && doc->CurrentItemIndex() >= 2 ? 99 : 0;
            }
            PrintDocument(mode);
            break;
        }
        case 4:
            close();
            break;
        case 5:
            SaveCommand(true, false);
            break;
        case 17:
            SaveCommand(true, true);
            break;
        case 6:
        case 15:
        case 16:
        case 18: {
            if (!SaveCommand(false, false))
                break;
            TArcDocument* doc = CurrentDocument();
            TMyGlobalValues& stored = MyGlobal();
            // Filled before the copy is made. Whatever the document lacks is stored as an empty
            // string or 0, so values of a document handled earlier do not remain.
            stored.DeclNumber = labelText(this, u"dbeFV7"_s);
            TValue* registered = doc ? doc->RegistrationValue() : nullptr;
            stored.DeclShownDate = registered ? registered->GetAsDate() : 0;
            stored.DeclArchiveNumber = doc && doc->ArchNumber() ? doc->ArchNumber()->GetAsInteger() : 0;
            ElectronicCopyCommand(tag);
            // Only after the copy is the conditional mark renewed; if it changed, the document is
            // saved again and its number read anew from the label, since the stored one may be out
            // of date.
            if (RenewConditionalMark() && SaveCommand(false, false)) {
                stored.DeclNumber = labelText(this, u"dbeFV7"_s);
                // The user tables go to the print folder only with a written working copy.
                if (SaveToWorkTables())
                    if (TMainFormTalvir* main = ProgramMainWindow())
                        main->CopyUserTablesToPrinter(true);
            }
            break;
        }
        case 7: {
            if (FAutoSaving)
                break;
            // Holds the flag for the length of the command and puts it back even after an
            // exception; a second call arriving meanwhile ends at the test above.
            const QScopedValueRollback busy(FAutoSaving, true);
            GoToBoxByNumber(DocKindLacksGoodsPaging(uint8_t(FDocKind)));
            break;
        }
        // Opens the list of whatever has focus, tried in order: the window's own editor, which is
        // sent Alt+Down as if typed, then a cell editor with a button, then an editable combo box.
        case 8:
            if (editor) {
                int key = Qt::Key_Down;
                EditorKeyDown(editor, key, Qt::AltModifier);
            } else if (auto* own = active ? qobject_cast<vcl::ComboEdit*>(active->parentWidget()) : nullptr;
                       own && own->OnButton) {
                // A table's own cell editor: its key (F4) is this command's, so the command presses its button.
                own->OnButton();
            } else if (QComboBox* combo = ComboOfControl(active); combo && combo->isEditable()) {
                combo->showPopup();
            }
            break;
        case 9:
            ShowCalculator(editor, true);
            break;
        case 10:
            ShowCurrencyCalculator(editor, false, true);
            break;
        case 12: {
            if (FAutoSaving || !FCommButton)
                break;
            const QScopedValueRollback busy(FAutoSaving, true);
            FCommButton->setChecked(!FCommButton->isChecked());
            if (FCommButton->isChecked())
                if (TMainFormTalvir* main = ProgramMainWindow()) {
                    // A click toggles the button, so it is sent only when the button is down; it
                    // releases the main window's button before the other document windows are told
                    // that this one has taken over.
                    if (QToolButton* own = main->CommButton(); own && own->isChecked())
                        own->click();
                    main->BroadcastToDocForms(ncOtherWindowActive, nullptr, QString());
                }
            if (TCommBar* bar = GetPnlComm()) {
                // The bar learns its owner before it is shown or hidden, and takes its state from
                // the button toggled above.
                bar->SetOwnerForm(this);
                bar->SetShown(FCommButton->isChecked());
            } else if (FCommButton->isChecked()) {
                // Without the bar the button does not stay down.
                FCommButton->setChecked(false);
                ReportUnwired(u"SetCommBarMaker"_s, true);
            }
            break;
        }
        case 14:
            ChangeGoodsOrder();
            break;
        case 13:
            // Kind 12 makes EditBackSide work by sheet number. A nonzero result marks the document
            // as modified.
            if (EditBackSide(uint8_t(12), 0, nullptr) != 0)
                if (TArcDocument* document = CurrentDocument())
                    document->SetModified(true);
            break;
        // These tags are accepted and do nothing; without the cases they would reach RunCommand.
        case 11:
        case -999:
            break;
        default:
            RunCommand(tag);
    }
}

// Receives the tags CommandClick has no case for; this body ignores them.
void TDocShowForm::RunCommand(int) {}

// Builds a list that starts with the current document, lets kind 0 add linked documents to the
// choice, and hands the list to the bridge. Each check that can end the command comes before
// FCopyRunning is set.
void TDocShowForm::ElectronicCopyCommand(int tag) {
    // Missing settings count as an empty format, so kind 84 gets the warning then as well.
    if (FDocKind == 84 &&
        !DealPassportFormatSet(Settings() ? Settings()->SetConv->CreaPass->Value : QString())) {
        rtl::ask(
            rtl::DlgKind::Warning, u"Не указан формат паспорта сделки"_s,
            u"Для указания формата электронной копии паспорта сделки зайдите в окно настройки программы, "
            u"вкладка \"Конвертер\" и выберите формат."_s,
            rtl::mbOK);
        return;
    }
    TArcDocument* doc = CurrentDocument();
    TArchSlot slot;
    ArchiveSlots().GetSlot(FDocKind, slot);
    QList<TConvertEntry> list{{FDocKind, slot.ExtCode, slot.Title,
                               doc && doc->ArchNumber() ? doc->ArchNumber()->GetAsInteger() : 0, nullptr}};
    const TElectronicCopyBridge& bridge = ElectronicCopyBridge();
    // Kind 0 needs both callbacks; testing them here means no setting has been changed yet when
    // the command gives up.
    if (!bridge.MakeElectronicCopy || (FDocKind == 0 && !bridge.ChooseLinkedDocuments)) {
        ReportUnwired(u"ElectronicCopyBridge()"_s, true);
        return;
    }
    const bool checkOnly = tag == 15 || tag == 16 || tag == 18;
    if (FDocKind == 0) {
        // The choice lists the linked documents of the kinds the VEZ AR copy takes.
        TString* kinds = Settings() ? Settings()->SetConvert->SetConvTypeDocs : nullptr;
        const QString saved = kinds ? kinds->Value : QString();
        // Puts the user's own setting back when this block ends, also when the choice is
        // cancelled, so the replaced value is in force for the choice alone and is gone by the
        // time the copy is made.
        struct Restore {
            TString* kinds;
            QString saved;
            ~Restore() {
                if (kinds)
                    kinds->Value = saved;
            }
        } restore{kinds, saved};
        if (kinds)
            kinds->Value = u"VEZ AR"_s;
        if (!bridge.ChooseLinkedDocuments(this, checkOnly, list))
            return;
    }
    CloseBoxNote();
    FCopyRunning = true;
    // Clears the flag on return and on an exception alike; otherwise the window would go on
    // counting a copy as running.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{FCopyRunning};
    // The three flags by tag: 6 gives false, false, false; 15 gives true, false, false; 16 gives
    // false, true, true; 18 gives false, true, false.
    bridge.MakeElectronicCopy(list, this, tag == 15, tag == 16 || tag == 18, tag == 16);
    // The copy marks its documents through the archive bases; they are not kept open past the command.
    CloseArchBases();
}

// Links a payment order to this document. Only kind 98 is taken, a window of kind 91 takes none,
// and a window without payment links ignores the call.
void TDocShowForm::AddLinkedPayment(int kind, int record) {
    if (FDocKind == 91 || kind != 98 || !FPaymentLinks)
        return;
    // The order is saved once the links window has let go of the archive of orders: its tables are
    // opened for the link and closed again.
    TPltLinks& links = FPaymentLinks->Links();
    // Remembers who opened the tables: those found open stay open, those opened here are closed
    // here, after a failed opening too.
    const bool wasOpen = links.LinksOpen();
    if (!wasOpen && !links.OpenTables()) {
        links.CloseTables();
        return;
    }
    links.AddPayment(record);
    // Comes after the payment is added, so the reloaded list includes it, and before the tables
    // are closed.
    FPaymentLinks->LoadLinks();
    if (!wasOpen)
        links.CloseTables();
}

// While this window's communications button is down, the bar follows the window as it moves.
void TDocShowForm::moveEvent(QMoveEvent* event) {
    THelpBtnForm::moveEvent(event);
    if (FCommButton && FCommButton->isChecked())
        if (TCommBar* bar = GetPnlComm())
            bar->AlignToOwner();
}
