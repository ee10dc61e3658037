/*
 * Shows four criteria, each as a check box and an edit in one grid row, and copies them between
 * the controls and the filter. The caller runs LoadFrom before the dialog and SaveTo after it is
 * accepted; nothing reaches the filter in between. OkBtnClick keeps the dialog open while a date
 * edit holds something that is not a date.
 */
#include "framework/dbmanager/UKeyFilterGTD.h"

#include "framework/dbmanager/UKeyFilter.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/DateEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/VariantDate.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The date edit's date; the empty date is the class library's null date (30 December 1899).
rtl::DateTime dateOf(const vcl::DateEdit& edit) {
    const QDate d = edit.date();
    // Once OkBtnClick has accepted the dialog, an invalid date here means an empty edit, since
    // validDate stops the rest.
    if (!d.isValid())
        return rtl::serialToDateTime(0);
    return vcl::fromQDate(d);
}

bool validDate(const vcl::DateEdit& edit) {
    return edit.isEmptyDate() || edit.date().isValid();
}

template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

TGtdKeyFilterForm::TGtdKeyFilterForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GtdKeyFilterForm"));
    setWindowTitle(QStringLiteral("Отбор по номеру ГТД"));
    setWindowFlags(windowFlags() | Qt::Tool);
    Image1 = named(new QLabel(this), "Image1");
    Image1->setMinimumHeight(40);
    Image1->setAutoFillBackground(true);
    KTAMCh = named(new QCheckBox(QStringLiteral("Код таможни (G071)"), this), "KTAMCh");
    KTAMED = named(new vcl::MaskEdit(this), "KTAMED");
    // In the VCL mask language 9 is an optional digit, so up to eight may be typed; the part after
    // the last semicolon makes the blank the filler.
    KTAMED->setEditMask(QStringLiteral("99999999;1; "));
    Date1Ch = named(new QCheckBox(QStringLiteral("Дата (G072 )  не раньше"), this), "Date1Ch");
    Date1Ed = named(new vcl::DateEdit(this), "Date1Ed");
    Date2Ch = named(new QCheckBox(QStringLiteral("Дата (G072 )  не позднее"), this), "Date2Ch");
    Date2Ed = named(new vcl::DateEdit(this), "Date2Ed");
    GTDNOCh = named(new QCheckBox(QStringLiteral("Номер ГТД (G073)"), this), "GTDNOCh");
    GTDNoEd = named(new vcl::MaskEdit(this), "GTDNoEd");
    // The A demands a letter or digit in the first place; up to six digits may follow.
    GTDNoEd->setEditMask(QStringLiteral("A999999;1; "));
    OkBtn = named(new QPushButton(QStringLiteral("Применить"), this), "OkBtn");
    CancelBtn = named(new QPushButton(QStringLiteral("Отмена"), this), "CancelBtn");
    OkBtn->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    auto* grid = new QGridLayout;
    const std::pair<QCheckBox*, QWidget*> rows[] = {
        {KTAMCh, KTAMED}, {Date1Ch, Date1Ed}, {Date2Ch, Date2Ed}, {GTDNOCh, GTDNoEd}};
    int row = 0;
    for (const auto& [check, edit] : rows) {
        grid->addWidget(check, row, 0);
        // The row number advances only here, after both widgets of the pair are placed.
        grid->addWidget(edit, row++, 1);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OkBtn, &QPushButton::clicked, this, &TGtdKeyFilterForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TGtdKeyFilterForm::CancelBtnClick);
}

void TGtdKeyFilterForm::LoadFrom(const TKeyFilterGtd& filter) {
    KTAMCh->setChecked(filter.UseOffice);
    Date1Ch->setChecked(filter.UseDateFrom);
    Date2Ch->setChecked(filter.UseDateTo);
    GTDNOCh->setChecked(filter.UseNumber);
    KTAMED->setValue(filter.OfficeCode);
    GTDNoEd->setValue(filter.Number);
    Date1Ed->setDate(vcl::toQDate(filter.DateFrom));
    Date2Ed->setDate(vcl::toQDate(filter.DateTo));
}

// Values are copied even when their box is clear, so an unused criterion keeps its text for the
// next time the dialog opens.
void TGtdKeyFilterForm::SaveTo(TKeyFilterGtd& filter) const {
    filter.UseOffice = KTAMCh->isChecked();
    filter.UseDateFrom = Date1Ch->isChecked();
    filter.UseDateTo = Date2Ch->isChecked();
    filter.UseNumber = GTDNOCh->isChecked();
    // Outer blanks must go, as GetKeyFilter would make them part of the text it compares with.
    filter.OfficeCode = KTAMED->value().trimmed();
    filter.Number = GTDNoEd->value().trimmed();
    filter.DateFrom = dateOf(*Date1Ed);
    filter.DateTo = dateOf(*Date2Ed);
}

void TGtdKeyFilterForm::OkBtnClick() {
    // Both dates are checked whatever their boxes say; an empty one passes.
    if (!validDate(*Date1Ed) || !validDate(*Date2Ed)) {
        rtl::ask(rtl::DlgKind::Error, QString(), QStringLiteral("Не корректная дата"), rtl::mbOK);
        return;
    }
    accept();
}
