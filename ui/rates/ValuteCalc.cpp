#include "ui/rates/ValuteCalc.h"

#include "core/base/ProgramPaths.h"
#include "core/text/NumberText.h"
#include "core/ui/DrawGridEvents.h"
#include "core/ui/frmErrorMessage.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/kit/FormStorage.h"
#include "ui/kit/oxForm.h"
#include "ui/rates/RollUp.h"
#include "ui/rates/frmGetVal.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kValuteCalcHelp = 124;
const QString kCalcSection = u"TfrmValuteCalc"_s;

QPointer<TfrmValuteCalc>& calculator() {
    static QPointer<TfrmValuteCalc> form;
    return form;
}

QString withoutBlanks(QString text) {
    text.remove(u' ');
    text.remove(QChar(0xA0));
    return text;
}

double amountOf(const QString& text) {
    return withoutBlanks(text).replace(u',', u'.').toDouble();
}

}  // namespace

QString CalculatorAmountText(const QString& text) {
    const QString t = withoutBlanks(text);
    bool ok = false;
    QString(t).replace(u',', u'.').toDouble(&ok);
    return ok ? t : u"0"_s;
}

bool TransferToBox(QWidget* target, const QString& text, double value) {
    if (auto* picture = qobject_cast<vcl::PictureEdit*>(target)) {
        bool done = true;
        vcl::PictureMask* mask = picture->mask();
        switch (picture->dataType()) {
            case vcl::PictureType::LongInt:
                done = mask ? mask->setNumber(RoundToInt(value))
                            : (picture->setValue(QString::number(RoundToInt(value))), true);
                break;
            case vcl::PictureType::Real:
            case vcl::PictureType::Extended:
            case vcl::PictureType::Double:
                done = mask ? mask->setNumber(value) : (picture->setValue(text), true);
                break;
            default:
                picture->setValue(text);
                break;
        }
        picture->refresh();
        picture->setModified(true);
        return done;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        edit->setText(text);
        edit->setModified(true);
        return true;
    }
    return false;
}

void FocusTargetWindow(QWidget* target) {
    if (!target)
        return;
    QWidget* window = target->window();
    if (window->isMinimized())
        window->showNormal();
    window->activateWindow();
    window->raise();
    target->setFocus();
}

TfrmValuteCalc::TfrmValuteCalc(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmValuteCalc"_s);
    setWindowTitle(u"Калькулятор Валют"_s);
    Decorator()->SetCaptionButtons({oxbRollUp, oxbHelp, oxbOnTop});
    SetHelpContext(kValuteCalcHelp);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"Выбор валюты"_s, this), 0, 0);
    grid->addWidget(new QLabel(u"Курс"_s, this), 0, 1);
    grid->addWidget(new QLabel(u"Сумма"_s, this), 0, 2);
    const auto makeName = [this](const QString& name, int tag) {
        auto* e = new TComboEdit(this);
        e->setObjectName(name);
        e->setProperty("Tag", tag);
        e->setReadOnly(true);
        QAction* button =
            e->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        button->setObjectName(name + u"Button"_s);
        connect(button, &QAction::triggered, e, [e] { e->DoClick(); });
        e->OnButtonClick = [this, tag](TComboEdit*) { ChooseCurrency(tag); };
        return e;
    };
    const auto makeNumber = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    cbValName1 = makeName(u"cbValName1"_s, 1);
    cbValName2 = makeName(u"cbValName2"_s, 2);
    Curs1 = makeNumber(u"Curs1"_s);
    Curs2 = makeNumber(u"Curs2"_s);
    Summa1 = makeNumber(u"Summa1"_s);
    Summa2 = makeNumber(u"Summa2"_s);
    Summa2->setReadOnly(true);
    Summa2->setDragEnabled(true);
    QPalette blue = Summa2->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    Summa2->setPalette(blue);
    grid->addWidget(cbValName1, 1, 0);
    grid->addWidget(Curs1, 1, 1);
    grid->addWidget(Summa1, 1, 2);
    grid->addWidget(cbValName2, 2, 0);
    grid->addWidget(Curs2, 2, 1);
    grid->addWidget(Summa2, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnSelect = new QPushButton(u"&Выход"_s, this);
    btnSelect->setObjectName(u"btnSelect"_s);
    btnHelp = new QPushButton(u"&Помощь"_s, this);
    btnHelp->setObjectName(u"btnHelp"_s);
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnHelp);
    grid->addLayout(buttons, 3, 0, 1, 3);

    connect(Summa1, &QLineEdit::textChanged, this, [this] { Recalculate(); });
    connect(Curs1, &QLineEdit::textEdited, this, [this] { rateChanged(1); });
    connect(Curs2, &QLineEdit::textEdited, this, [this] { rateChanged(2); });
    connect(btnSelect, &QPushButton::clicked, this, &TfrmValuteCalc::SelectClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { RecordHelpRequest(HelpContext()); });

    // The placement and the two currencies of the last run.
    const TFormStorage storage(kCalcSection);
    storage.RestorePlacement(this);
    cbValName1->setText(storage.ReadText(u"cbValName1.Text"_s));
    cbValName2->setText(storage.ReadText(u"cbValName2.Text"_s));
}

TfrmValuteCalc::~TfrmValuteCalc() = default;

void TfrmValuteCalc::MakeCurrencyBoxes() {
    if (!fromVal_)
        fromVal_ = std::make_unique<TValute>(u"frmValuteCalc.FromVal"_s, nullptr, QStringList{}, 1);
    if (!toVal_)
        toVal_ = std::make_unique<TValute>(u"frmValuteCalc.ToVal"_s, nullptr, QStringList{}, 2);
}

void TfrmValuteCalc::SetTarget(QWidget* target) {
    target_ = target;
    btnSelect->setText(target ? u"&Выбрать"_s : u"&Выход"_s);
}

double TfrmValuteCalc::Result() const {
    return amountOf(Summa2->text());
}

void TfrmValuteCalc::Recalculate() {
    if (Summa1->text().isEmpty() || !fromVal_ || !toVal_)
        return;
    const double result = ConvertCurrencyAmount(fromVal_.get(), toVal_.get(), amountOf(Summa1->text()));
    Summa2->setText(rtl::floatToStr(RoundDecimals(6, false, result)));
    setWindowTitle(u"Калькулятор валют - Расчет - "_s + Summa2->text());
}

void TfrmValuteCalc::rateChanged(int side) {
    if (TValute* b = box(side))
        b->Kurs()->SetTextDirect(withoutBlanks(rateField(side)->text()));
    Recalculate();
}

void TfrmValuteCalc::showSide(int side) {
    TValute* b = box(side);
    if (b->Kurs()->GetText().trimmed().isEmpty())
        b->Kurs()->SetTextDirect(u"1"_s);
    rateField(side)->setText(b->Kurs()->GetText());
    nameField(side)->setText(b->NameValue()->GetText().trimmed());
}

void TfrmValuteCalc::ChooseCurrency(int side) {
    MakeCurrencyBoxes();
    const QString code = ShowCurrencyBook(TfrmGetVal::gvChoose, QString());
    if (code.isEmpty())
        return;
    TValute* b = box(side);
    b->Code()->SetText(code);
    b->LookupCurrency(TValute::lmByCode);
    showSide(side);
    if (!Summa1->text().isEmpty())
        Recalculate();
}

void TfrmValuteCalc::RefreshSides() {
    MakeCurrencyBoxes();
    for (int side : {1, 2}) {
        const QString name = nameField(side)->text().trimmed();
        if (name.isEmpty())
            continue;
        TValute* b = box(side);
        b->NameValue()->SetText(name);
        b->LookupCurrency(TValute::lmByName);
        if (b->Kurs()->GetText().trimmed().isEmpty())
            b->Kurs()->SetTextDirect(u"1"_s);
        bool ok = false;
        const double typed = withoutBlanks(rateField(side)->text()).replace(u',', u'.').toDouble(&ok);
        if (!ok || typed <= 0)
            rateField(side)->setText(b->Kurs()->GetText());
        rateChanged(side);
    }
}

void TfrmValuteCalc::SelectClick() {
    if (target_ && !TransferToBox(target_, Summa2->text(), Result()))
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 u"Невозможно перенести значение в графу - обнаружено несовпадение типов."_s, rtl::mbOK);
    if (modal_) {
        done(QDialog::Accepted);
        return;
    }
    if (!target_) {
        close();
        return;
    }
    FocusTargetWindow(target_);
}

void TfrmValuteCalc::HandleNavigationKey(QKeyEvent* key, bool& handled) {
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (modal_) {
                Recalculate();
                done(QDialog::Accepted);
                handled = true;
                return;
            }
            break;
        case Qt::Key_Escape:
            if (modal_)
                done(QDialog::Rejected);
            else
                close();
            handled = true;
            return;
        case Qt::Key_F1:
            RecordHelpRequest(HelpContext());
            handled = true;
            return;
        default:
            break;
    }
    TGetForm::HandleNavigationKey(key, handled);
}

void TfrmValuteCalc::showEvent(QShowEvent* event) {
    TGetForm::showEvent(event);
    RefreshSides();
}

void TfrmValuteCalc::savePlacement() {
    const TFormStorage storage(kCalcSection);
    storage.WriteText(u"cbValName1.Text"_s, cbValName1->text());
    storage.WriteText(u"cbValName2.Text"_s, cbValName2->text());
    storage.SavePlacement(this);
}

void TfrmValuteCalc::done(int result) {
    savePlacement();
    TGetForm::done(result);
}

TfrmValuteCalc* CurrencyCalculator() {
    return calculator();
}

double ShowCurrencyCalculator(QWidget* target, bool modal, bool show) {
    if (!calculator()) {
        calculator() = new TfrmValuteCalc;
        InstallCalculatorsRetarget();
    }
    TfrmValuteCalc* form = calculator();
    form->SetTarget(nullptr);
    form->MakeCurrencyBoxes();
    if (auto* picture = qobject_cast<vcl::PictureEdit*>(target)) {
        if (!picture->text().trimmed().isEmpty())
            form->Summa1->setText(CalculatorAmountText(picture->text()));
    } else if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        form->Summa1->setText(CalculatorAmountText(edit->text()));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(target)) {
        form->Summa1->setText(CalculatorAmountText(memo->toPlainText().section(u'\n', 0, 0)));
    } else if (auto* rich = qobject_cast<QTextEdit*>(target)) {
        form->Summa1->setText(CalculatorAmountText(rich->toPlainText().section(u'\n', 0, 0)));
    }
    form->SetTarget(target);
    form->SetModal(modal);
    if (modal) {
        const int result = vcl::execDialog(*form, {form->objectName(), form->windowTitle(), {}, {}, {}, {}});
        form->SetModal(false);
        return result == QDialog::Accepted ? form->Result() : 0;
    }
    if (show) {
        form->show();
        form->Decorator()->SetRollUp(false);
        form->raise();
    }
    return 0;
}

void CloseCurrencyCalculator() {
    if (TfrmValuteCalc* form = calculator()) {
        form->close();
        delete form;
    }
}

void InstallCalculatorsRetarget() {
    if (CalculatorsRetarget)
        return;
    CalculatorsRetarget = [](QWidget* editor) {
        if (CurrencyCalculator())
            ShowCurrencyCalculator(editor, false, false);
        if (TRollUp* desk = DeskCalculator())
            desk->SetTarget(editor);
    };
}
