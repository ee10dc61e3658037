/*
 * Builds the one-page payment order editor from text tables and connects its buttons to the bound
 * order. The constructor makes the window, stores the closing question and registers the handlers;
 * BindDocument later sets plat_, which the handlers and the closing check test for null. Pickers
 * write into the order's nodes directly. On closing, closeEvent asks FormCloseQuery, which first
 * commits the text being typed and then decides from the order's state whether the user has to be
 * asked.
 */
#include "ui/payment/frmPlatView.h"

#include "core/ui/ChoiceDialog.h"
#include "core/ui/frmErrorMessage.h"
#include "model/declaration/FirmLabel.h"
#include "model/payment/PlatMainInternal.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "ui/docwindow/DocPickers.h"

#include <QCloseEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

const TBoxRow kPlatPage[] = {
    {u"Данные плательщика",
     u"lab:LOKPO'ОКПО|dbeOKPO~Код ОКПО плательщика|lab:LINN'ИНН|dbeINN~Код ИНН плательщика|"
     u"abtnOKPO>abtnOKPOClick|lab:LKPP'КПП|dbeKPP~Код ИНН плательщика|lab:LG02OGRN'ОГРН|"
     u"dbeG02OGRN~Код ИНН плательщика"},
    {u"Данные платежного документа",
     u"lab:LK92'Номер|dbeK92~Номер платежного документа|lab:LK93'Дата|dbeK93~Дата платежного документа|"
     u"abtnType>abtnTypeClick|lab:LK95'Общая сумма|dbeK95~Общая сумма платежного документа|"
     u"lab:LK_VAL'Код валюты|dbeK_VAL~Код валюты|abtnK_VAL>abtnK_VALClick|lab:LSP'Способ платежа|"
     u"dbeSP~Способ платежа|abtnSP>abtnSPClick|lab:LK96'Срок поступления|dbeK96~Срок поступления денег|"
     u"lab:LBANK_ID'Банковский идент.|dbeBANK_ID~Банковский идентификатор|lab:LPRIZ'CRC платежки|"
     u"dbePRIZ~Общая сумма платежного документа"},
};

const TBoxPageRows kPlatPages[] = {
    {u"Платежное поручение", kPlatPage, std::size(kPlatPage)},
};

const TBoxMenuRow kPlatMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

TfrmPlatView::TfrmPlatView(QWidget* parent) : TValueDocView(u"TfrmPlatView"_s, parent) {
    setWindowTitle(u"Платежное поручение"_s);
    resize(720, 420);
    buildWindow(kPlatPages, std::size(kPlatPages), kPlatMenu, std::size(kPlatMenu));
    // FormCloseQuery passes the indexes 0, 1 and 2 for these three lines, so their order matters.
    addHolder(u"StrHolder"_s,
              {u"Продолжить редактирование платежки?"_s,
               u"Вами введены не полные данные по платежному поручению. Неполные данные не могут быть "
               u"сохранены в архиве."_s,
               u"Вы можете отменить сохранение П/П в архиве, нажатием клавиши \"Нет\" или продолжить заполнение "
               u"нажатием клавиши \"Да\"."_s});
    installHandlers();
}

// The keys must match the handler names written in kPlatPage. The lambdas test plat_ at the moment
// of the click, because no order is bound yet when the constructor calls this.
void TfrmPlatView::installHandlers() {
    Handlers[u"abtnTypeClick"_s] = [this](const TDclEvent& e) { ChooseFillMode(e.Sender); };
    Handlers[u"abtnOKPOClick"_s] = [this](const TDclEvent&) {
        if (plat_)
            ChooseDomesticFirm(*this, plat_->tzPlat);
    };
    Handlers[u"abtnSPClick"_s] = [this](const TDclEvent&) { choosePaymentMethod(); };
    Handlers[u"abtnK_VALClick"_s] = [this](const TDclEvent&) {
        if (plat_)
            ChooseCurrency(*this, plat_->tzSumma->Valuta);
    };
}

void TfrmPlatView::BindDocument(TArcDocSetOrOne* document) {
    auto* set = dynamic_cast<TArcDocSet*>(document);
    // A set yields its current document and a single document is used as it is. Null or a document
    // of another class leaves plat_ null, which turns the pickers into no-ops.
    plat_ = dynamic_cast<TPlatMainInternal*>(set ? set->CurrentDocument() : document);
    TValueDocView::BindDocument(document);
    // This comes after the base call so that changes made during binding are cleared as well.
    if (plat_)
        plat_->SetModified(false);
}

void TfrmPlatView::ChooseFillMode(QObject*) {
    SetFillMode(1);
    // The text is taken from FFillMode, so SetFillMode has to run first.
    if (plat_)
        plat_->TypeValue()->SetText(QString::number(FFillMode));
}

void TfrmPlatView::choosePaymentMethod() {
    if (!plat_)
        return;
    static const QStringList methods{u"   БН   "_s, u"   КТ   "_s, u"   КК   "_s};
    const int answer = ChoiceDialog(false, u"Вид платежа"_s, QString(), methods, false, 1);
    // The answer counts from 1, and anything outside the list leaves the order untouched. Answer 2
    // takes methods[1], and trimming off the padding meant for the dialog stores "КТ".
    if (answer < 1 || answer > methods.size())
        return;
    plat_->tzData->SP->SetText(methods[answer - 1].trimmed());
    RebindNode(plat_->tzData->SP);
}

bool TfrmPlatView::FormCloseQuery() {
    // No question may hold up a program that is shutting down, and without an order there is
    // nothing to lose.
    if (ProgramShuttingDown() || ProgramTerminating() || !plat_)
        return true;
    // What is being typed counts: the question is about the order as the user sees it.
    CommitEditor(false);
    if (!plat_->Modified() || plat_->IsFilled())
        return true;
    const QStringList lines = holderLines(u"StrHolder"_s);
    // "Yes" means going on with the editing, so it is the one answer that keeps the window open.
    return MessageDlgRes(&lines, 0, 1, 2, mtConfirmation, mbmYesNo) != rtl::mrYes;
}

void TfrmPlatView::closeEvent(QCloseEvent* event) {
    // A window already given up goes without asking.
    if (!(FClosing && !isVisible()) && !FormCloseQuery()) {
        // Ignoring the event makes Qt keep the window, and the early return keeps the base class
        // from starting its own closing work.
        event->ignore();
        return;
    }
    TValueDocView::closeEvent(event);
}
