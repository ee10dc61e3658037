/*
 * Holds what the two passport windows have in common, built around one typed pointer to the bound
 * passport. BindDocument sets that pointer, and the handlers and helpers test it before use. A
 * change of direction takes two steps that must come in order: rememberDirection before the sheet
 * changes, FillModeChanged after it. AskBank only returns the answer of the dialog; storing it is
 * up to the caller.
 */
#include "ui/passport/PassportWindow.h"

#include "model/boxes/Country.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/AmountValue.h"
#include "model/passport/PassportInternal.h"
#include "model/passport/PassportParts.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/books/Gr28Form.h"
#include "ui/docwindow/DocPickers.h"

#include <QLineEdit>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

const QStringList TPassportWindow::kMessages{u"- Экспорт -"_s, u"- Импорт -"_s, u"- Бартер -"_s};

TPassportWindow::TPassportWindow(const QString& className, QWidget* parent) : TValueDocView(className, parent) {}

// A document of another class leaves passport_ null, and the window's passport actions then do
// nothing. The passport learns its window before the base class binds the boxes, and the modified
// mark is cleared last, so that nothing set during binding counts as a user's change.
void TPassportWindow::BindDocument(TArcDocSetOrOne* document) {
    passport_ = dynamic_cast<TPassportInternal*>(document);
    if (passport_)
        passport_->BindToWindow(this);
    TValueDocView::BindDocument(document);
    if (passport_)
        passport_->SetModified(false);
}

TFirmLabel* TPassportWindow::ResidentBlock() const {
    if (!passport_)
        return nullptr;
    return passport_->IsImport() ? passport_->Importer : passport_->Exporter;
}

void TPassportWindow::rememberDirection() {
    rememberedImport_ = passport_ && passport_->IsImport();
}

// A new sheet with the same answer from IsImport exchanges nothing.
void TPassportWindow::FillModeChanged() {
    if (!passport_ || passport_->IsImport() == rememberedImport_)
        return;
    if (!CopyFirmLabel(passport_->Importer, passport_->Exporter))
        throw rtl::Exception(u"Ошибка при обмене граф !"_s);
}

std::optional<TPassportBank> TPassportWindow::AskBank(const TFirmLabel* block, const QString& bankCode) {
    TGr28Form dialog(this);
    dialog.OrgInn = block ? block->Inn->GetText().trimmed() : QString();
    dialog.StartBankFkn = bankCode.trimmed();
    dialog.StartAccount = block ? block->LicN->GetText().trimmed() : QString();
    // Set beforehand, so that the account survives if the dialog is accepted without choosing
    // another one.
    dialog.ResultAccount = dialog.StartAccount;
    if (vcl::execDialog(dialog, {u"TGr28Form"_s, dialog.windowTitle(), {}, {}, {}, {}}) != rtl::mrOk)
        return std::nullopt;
    // The passport's bank is known by its OKPO code, the bank code of the dialog's first line.
    return TPassportBank{dialog.ResultKub.isEmpty() ? dialog.ResultBankFkn : dialog.ResultKub,
                         dialog.ResultBankName, dialog.ResultBankAddress.trimmed(), dialog.ResultAccount.trimmed()};
}

void TPassportWindow::installCommonHandlers() {
    // Takes a function that selects the block, so one body serves both parties; the block is
    // selected at click time from the passport then bound.
    const auto country = [this](TFirmLabel* (*block)(TPassportInternal&)) {
        return [this, block](const TDclEvent& e) {
            auto* button = qobject_cast<QWidget*>(e.Sender);
            if (passport_ && button)
                ChooseCountry(*this, block(*passport_)->Country, button->toolTip(), QString());
        };
    };
    const auto exporter = [](TPassportInternal& p) { return p.Exporter; };
    const auto importer = [](TPassportInternal& p) { return p.Importer; };
    Handlers[u"abtnCountryExpClick"_s] = country(exporter);
    Handlers[u"abtnCountryImpClick"_s] = country(importer);
    Handlers[u"abtnP9Click"_s] = country(importer);
    Handlers[u"abtnVALClick"_s] = [this](const TDclEvent&) {
        if (passport_)
            ChooseCurrency(*this, passport_->Contract->Summa->Valuta());
    };
    // A new name for either party: the party that is not the resident takes the resident's taxpayer number.
    // The boxes are also told of names shown again: only a change of the idle passport counts.
    Handlers[u"dbeP5HaveChanged"_s] = [this](const TDclEvent&) {
        if (!passport_ || !passport_->IsIdle())
            return;
        TFirmLabel* from = passport_->IsImport() ? passport_->Importer : passport_->Exporter;
        TFirmLabel* to = from == passport_->Importer ? passport_->Exporter : passport_->Importer;
        // Equal numbers end here, which spares the other block a needless write and rebind. On an
        // import passport a differing number goes from the importer to the exporter, otherwise
        // from the exporter to the importer.
        if (from->Inn->GetText() == to->Inn->GetText())
            return;
        to->Inn->SetText(from->Inn->GetText());
        RebindNode(to);
    };
}
