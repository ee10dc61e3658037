/*
 * Opens a document of a requested kind in its editor window. OpenDocumentWindow makes the window,
 * then gives it the source document itself, a set of vehicle cards drawn from a declaration, or a
 * new document that may be converted from the source. It then has a missing fill mode chosen,
 * binds the controls, shows the window and brings the rates to the requested date.
 * InstallDocumentWindowHooks registers the window factories, fills the row callbacks the card path
 * reads, and gives the shell its entry points.
 */
#include "ui/docwindow/DocOpen.h"

#include "core/base/DocKinds.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/ui/AskOnce.h"
#include "core/ui/MessageDialogEx.h"
#include "model/accompanying/VehicleCard.h"
#include "model/boxes/BackTransport.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "model/documents/Valute.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Application.h"
#include "ui/docwindow/CommBar.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/kit/Unwired.h"
#include "ui/shell/DocumentOpening.h"
#include "ui/shell/MainFormTalvir.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>

#include <typeinfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// The menu item of the kind's recalculation command: the one whose shortcut is plain F5.
QAction* recalcMenuItem(TDocShowForm& form) {
    for (QAction* action : form.findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(Qt::Key_F5))
            return action;
    return nullptr;
}

bool actionUsable(const QAction* action) {
    return action && action->isVisible() && action->isEnabled();
}

// Every currency box of the document takes its rate again at the document's rate date.
void rerateCurrencies(TGraphParent* node) {
    for (int i = 0; i < node->ChildCount(); ++i) {
        // The search stops at a currency value and goes down into any other node, so currencies at
        // every depth are reached.
        TGraphParent* child = node->Child(i);
        if (auto* currency = dynamic_cast<TValute*>(child))
            currency->LookupCurrency(TValute::lmByCode);
        else
            rerateCurrencies(child);
    }
}

// The rates change in the model first; binding the window again afterwards lets its boxes take up
// the new figures.
void reloadRates(TDocShowForm& form, TArcDocument* document) {
    rerateCurrencies(document);
    document->BindControls(&form);
    document->BindCurrentItem(&form);
}

// Text that is not a number gives 0. A missing selection gives an empty list too, so the caller
// passes a null pointer to keep it apart from a selection with nothing in it.
QList<int> goodsSelection(const TDocOpenSource& source) {
    QList<int> items;
    if (source.GoodsSelection)
        for (const QString& text : *source.GoodsSelection)
            items.append(text.trimmed().toInt());
    return items;
}

void writeBackFillMode(TArcDocument* document) {
    document->TypeValue()->SetText(QString::number(document->ReadTypeCode(0)));
}

// Step 11: the rates of a document opened at a rate date other than the one it was filled with.
void applyRateDate(TDocShowForm& form, TArcDocument* document, const TDocOpenSource& source, int sourceKind) {
    // Only a document of the source's own kind goes further: without a source the kind compared is
    // -1, and a converted document differs from its source. A rate date of 0, or one equal to the
    // stored date, also ends the step.
    const QString field = DocRateDateFieldName(uint8_t(form.FDocKind));
    if (field.isEmpty() || source.RateDate == 0 || document->Kind() != sourceKind ||
        source.StoredRateDate == source.RateDate)
        return;
    auto* value = dynamic_cast<TValue*>(document->FindHeaderValue(field, 3));
    // The exact class is required: a value of a class derived from TValue passes the cast but is
    // left alone.
    if (!value || typeid(*value) != typeid(TValue))
        return;
    {
        // Only the change of the date runs under the binding state; the braces end that scope
        // before the rates are looked up.
        const TDocStateScope binding(*document, dsBinding, document->GetState());
        value->SetText(rtl::formatDateTime(u"dd.mm.yyyy"_s, source.RateDate));
        form.RebindNode(value);
    }
    reloadRates(form, document);
    const int kind = form.FDocKind;
    const bool valueDeclaration = kind == 21 || kind == 28;
    QAction* recalc = valueDeclaration ? nullptr : recalcMenuItem(form);
    if (recalc)
        recalc->setProperty("HelpContext", 125);
    if (!(dynamic_cast<TDclTypeDocument*>(document) || actionUsable(recalc) || valueDeclaration))
        return;
    if (!document->ValueCalcAllowed())
        return;
    // Kind 14 is never recalculated here, a source with no stored rate date is recalculated
    // without asking, and otherwise the user decides. The rates themselves have already been
    // renewed, whatever the answer.
    int answer;
    if (kind == 14)
        answer = rtl::mrNo;
    else if (source.StoredRateDate == 0)
        answer = rtl::mrYes;
    else
        answer = AskOnce(kRecalcTamStKey,
                         u"Была изменена дата документа;\rвозможно, изменились курсы валют.\r"
                         u"Пересчитать таможенную стоимость?"_s,
                         mdtConfirmation, rtl::mbYes | rtl::mbNo, {}, {}, false, u"Больше не спрашивать"_s);
    if (answer != rtl::mrYes)
        return;
    // For value declarations recalc was left null, so a second pass over the currencies stands in
    // for the F5 command.
    if (valueDeclaration)
        reloadRates(form, document);
    else if (actionUsable(recalc))
        recalc->trigger();
}

}  // namespace

// One set of callbacks serves the whole program. They stay empty until InstallDocumentWindowHooks
// fills them, hence the checks before they are called.
TVehicleRows& VehicleRows() {
    static TVehicleRows rows;
    return rows;
}

void ApplyPresetValues(TArcDocument* document, const QStringList& lines) {
    if (!document)
        return;
    for (const QString& line : lines) {
        // The name ends at the first equals sign and is trimmed, while the text after it is kept
        // as it is: "A = x=y" sets A to " x=y". A line without the sign, or with nothing before
        // it, is skipped; "A=" sets an empty text.
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        auto* value = dynamic_cast<TValue*>(document->FindValue(line.left(eq).trimmed(), 3));
        if (!value)
            continue;
        // Set as it stands: nobody hears of it, and the document is not marked modified.
        const bool locked = value->Locked;
        value->Locked = true;
        value->SetText(line.mid(eq + 1));
        value->Locked = locked;
        value->SetModified(false);
    }
}

TDocShowForm* FindDocumentWindow(int kind) {
    // The first match wins; a window without a current document is passed over.
    for (TDocShowForm* window : DocumentWindows())
        if (const TArcDocument* doc = window->CurrentDocument(); doc && doc->Kind() == kind)
            return window;
    return nullptr;
}

// Returns 1 when the window was shown and 2 when the opening was given up; exceptions are passed
// on after the cleanup. A source of the requested kind is used up in every case, so the caller
// must not free it.
int OpenDocumentWindow(const TDocOpenRequest& request, TDocOpenSource& source) {
    int result = 2;
    QPointer<TDocShowForm> form;
    // A source of the requested kind passes to the window; until it is bound, the opening holds it.
    TArcDocument* ownSource =
        source.SourceDocument && source.SourceDocument->Kind() == request.Kind ? source.SourceDocument : nullptr;
    // Noted before the source can pass to the window, because the rate step at the end still
    // compares this kind.
    const int sourceKind = source.SourceDocument ? source.SourceDocument->Kind() : -1;
    // Runs on every way out, exceptions included, and ends the first notification deferral. A
    // dropped window has cleared the QPointer by then, so nothing is called on it.
    struct Always {
        QPointer<TDocShowForm>& form;
        ~Always() {
            MyGlobal().ArchiveFolder = ArchiveFolderPath;
            MyGlobal().WorkDir = WorkDir;
            MyGlobal().WorkDbfFolder = WorkDir + u"DBF\\"_s;
            if (form)
                form->EndNotifyDeferral(true);
        }
    } always{form};
    // A window that is not shown goes without the close protocol: nothing to save, nobody to tell.
    const auto dropUnshown = [&] {
        if (form) {
            form->FClosing = true;
            // If binding throws, ownSource is still set although the window may already hold the
            // document. It is deleted here only when the window has none, so that it is not freed
            // twice.
            if (ownSource && !form->Document())
                delete ownSource;
            ownSource = nullptr;
            delete form.data();
        } else {
            delete ownSource;
            ownSource = nullptr;
        }
    };
    try {
        form = CreateDocumentForm(request.Kind, request.Variant);
        form->BeginNotifyDeferral();

        form->FFieldDescTable->SetCreateIfNotExist(false);
        if (!OpenFieldDescTable(*form->FFieldDescTable, request.Kind)) {
            dropUnshown();
            ReleaseShownDocument(request.Kind, kNoRecord);
            return 2;
        }

        if (ownSource) {
            form->BindDocument(ownSource);
            ownSource = nullptr;
        } else if (request.Kind == 42 && sourceKind == 0) {
            auto* set = new TArcDocSet(42);
            // The window gets the set before any card is loaded, so a failure in the loop is
            // cleaned up by dropping the window.
            form->BindDocument(set);
            TArcDocument* declaration = source.SourceDocument;
            const TVehicleRows& rows = VehicleRows();
            int n = 0;
            for (int item = 1; rows.RowCount && item <= declaration->ItemCount(); ++item)
                for (int row = 1; row <= rows.RowCount(declaration, item); ++row) {
                    // The cards are numbered through all goods items: with two rows in item 1,
                    // none in item 2 and one in item 3, they become documents 1, 2 and 3.
                    set->SelectDocument(++n);
                    if (rows.LoadRow)
                        rows.LoadRow(set->CurrentDocument(), declaration, item, row);
                    writeBackFillMode(set->CurrentDocument());
                }
            if (n > 0)
                set->SelectDocument(1);
            form->BindDocument(set);
            form->ReloadDocument(true);
            // The whole set is marked, not just the selected card, and only after the reload.
            for (int d = 1; d <= set->DocumentCount(); ++d)
                set->Document(d)->SetModified(true);
        } else {
            TArcDocument* made = MakeDocumentModel(request.Kind);
            if (request.Kind == 84 && request.Variant == 1)
                made->TypeValue()->SetText(u"9"_s);
            if (source.SourceDocument) {
                const QList<int> items = goodsSelection(source);
                TConvertRequest convert;
                convert.Source = source.SourceDocument;
                // A null pointer says that no selection was given, which differs from an empty
                // list. The list lives only to the end of this block, long enough for the
                // conversion.
                convert.Items = source.GoodsSelection ? &items : nullptr;
                try {
                    made->ConvertFrom(convert);
                } catch (...) {
                    // The new document is not bound yet and dropUnshown knows only ownSource, so
                    // it has to be freed here.
                    delete made;
                    throw;
                }
            }
            form->BindDocument(made);
            writeBackFillMode(made);
            form->ReloadDocument(false);
            if (source.SourceDocument)
                made->SetModified(true);
        }

        // From here on no branch holds a document of its own: what was opened belongs to the
        // window and goes with it.
        TArcDocument* document = form->CurrentDocument();
        if (!document) {
            dropUnshown();
            ReleaseShownDocument(request.Kind, kNoRecord);
            return 2;
        }
        if (document->ReadTypeCode(0) == 0) {
            // The preset values go in before the choice of the fill mode. The wait message is
            // taken down while ChooseFillMode runs and is put up again only when a mode was
            // chosen.
            ApplyPresetValues(document, request.PresetValues);
            LongProcess().Finish();
            if (TArchivModule* module = form->DocArchivModule())
                module->ZapAll();
            form->ChooseFillMode(nullptr);
            // Fetched again, since the choice may leave the window with another current document.
            document = form->CurrentDocument();
            document->SetModified(false);
            document->SetUntouched(true);
            if (form->FFillMode == 0) {
                dropUnshown();
                ReleaseShownDocument(request.Kind, kNoRecord);
                return 2;
            }
            LongProcess().Start(u"Ждите..."_s, u"Читаю документ в память ..."_s, 0);
        }
        // The document's code decides, so the window's mode agrees with it whichever way the
        // document was opened.
        form->FFillMode = document->ReadTypeCode(0);

        if (auto* pages = qobject_cast<QStackedWidget*>(form->FNotebook))
            pages->setCurrentIndex(0);
        form->FillGoodsCombo();
        form->ForgetEditedValue();

        // A second deferral inside the first: it covers the binding and ends below with false,
        // while the first lasts until the guard's destructor ends it with true.
        form->BeginNotifyDeferral();
        document->BindControls(form);
        document->BindCurrentItem(form);
        {
            const TDocStateScope binding(*document, dsBinding, document->GetState());
            form->HandleNotification(ncRefresh, QString());
        }
        document->SetState(dsIdle);
        form->EndNotifyDeferral(false);

        // The wait message must be gone and the window shown before the rate step, which may ask
        // the user a question.
        LongProcess().Finish();
        form->ShowDocument();
        applyRateDate(*form, document, source, sourceKind);
        form->AfterOpen();
        result = 1;
    } catch (...) {
        LongProcess().Finish();
        // The window is dropped before the guard's destructor runs, so the guard finds no window
        // left to notify.
        dropUnshown();
        throw;
    }
    return result;
}

namespace {

// The filled vehicle rows of a declaration's goods item, in order.
std::vector<const TBackDataItem*> filledVehicleRows(TArcDocument* declaration, int item) {
    std::vector<const TBackDataItem*> rows;
    // A missing declaration, an item of another class or an item without a table gives an empty
    // list. The pointers belong to the table and are meant for use at once.
    auto* goods = dynamic_cast<TAdditionList*>(declaration ? declaration->Item(item) : nullptr);
    TBack31Car* table = goods ? goods->CarBackSide() : nullptr;
    // Empty rows are left out and the rest close up: with rows 1 and 3 filled and row 2 empty, the
    // second entry is table row 3.
    for (int r = 1; table && r <= table->RowCount(); ++r)
        if (const TBackDataItem* row = table->DataItem(r); row && !row->IsEmptyRow())
            rows.push_back(row);
    return rows;
}

}  // namespace

void MainCommButtonClick() {
    TMainFormTalvir* main = ProgramMainWindow();
    if (!main || main->CommBarBusy)
        return;
    // Changing the button or the bar below may bring the click back here; the flag turns such a
    // call away, and the guard clears it on every return.
    main->CommBarBusy = true;
    struct Free {
        TMainFormTalvir* main;
        ~Free() { main->CommBarBusy = false; }
    } free{main};
    QToolButton* button = main->CommButton();
    // The button took its new state from the click itself (or from the caller, which released it).
    const bool down = button->isChecked();
    TCommBar* bar = GetPnlComm();
    if (!bar) {
        // Without a bar the button must not stay pressed, so it is released; the report is made
        // for a press only.
        if (down) {
            button->setChecked(false);
            ReportUnwired(u"SetCommBarMaker"_s, true);
        }
        return;
    }
    bar->SetOwnerForm(main);
    bar->SetShown(down);
    if (down) {
        bar->AlignToOwner();
        main->BroadcastToDocForms(1, nullptr, QString());
    }
}

void InstallDocumentWindowHooks(TShellHooks& hooks) {
    InstallDocumentFactories();
    // Vehicle cards are made from the vehicle rows of the declaration's goods items.
    VehicleRows().RowCount = [](TArcDocument* declaration, int item) {
        return int(filledVehicleRows(declaration, item).size());
    };
    VehicleRows().LoadRow = [](TArcDocument* card, TArcDocument* declaration, int item, int row) {
        const std::vector<const TBackDataItem*> rows = filledVehicleRows(declaration, item);
        auto* vehicleCard = dynamic_cast<TKaTRInternal*>(card);
        auto* dcl = dynamic_cast<TDclTypeDocument*>(declaration);
        // Rows count from 1 and the vector from 0, so row 1 reads rows[0]. A row out of range, or
        // a card or declaration of another class, leaves the card as it was.
        if (vehicleCard && dcl && row >= 1 && row <= int(rows.size()))
            vehicleCard->LoadBackRow(*rows[size_t(row - 1)], *dcl, item);
    };
    hooks.OpenDocumentWindow = [](const TDocOpenRequest& request, TDocOpenSource& source) {
        return OpenDocumentWindow(request, source);
    };
    hooks.FindDocumentWindow = [](int kind) -> QWidget* { return FindDocumentWindow(kind); };
    // A document the window asked for was saved: a payment order goes into the window's links.
    hooks.DocumentReleased = [](QWidget* window, int kind, int record) {
        // The cast gives null for a null window as well as for one of another class, and the
        // notice is then dropped.
        if (auto* form = dynamic_cast<TDocShowForm*>(window))
            form->AddLinkedPayment(kind, record);
    };
    // The service check of the editor windows (Shift+Alt+F12, "Формы"): each made and prepared by the
    // window factory as for a document, then freed; its class name is the factory's.
    hooks.CheckDocumentForm = [](int kind, int variant) {
        const std::unique_ptr<TDocShowForm> form(CreateDocumentForm(kind, variant));
        vcl::processMessages();
        // The name is copied into the result before the unique_ptr frees the window.
        return form->objectName();
    };
    // The main window's communications button shows the bar under the main window while it is down.
    hooks.Commands.insert(u"spCommClick"_s, [](QObject*) { MainCommButtonClick(); });
    // The run's end closes the windows one by one, each with its own close protocol (its save question
    // included), which may refuse. An entry whose window is gone already only holds the end up: it goes.
    hooks.CloseDocumentWindow = [](int kind) {
        if (TDocShowForm* window = FindDocumentWindow(kind))
            window->close();
        else
            ReleaseShownDocument(kind, kNoRecord);
    };
}
