/*
 * Edits one goods line through a working copy: Execute copies the caller's record into Record,
 * showRecord fills the fields from it, OK gathers them back with StoreRecord, and Execute then
 * hands the accepted values over. While the form is open, focusMoved passes a field that was left
 * to FieldLeft, which looks codes up in the reference tables; a new commodity code goes through
 * TakeCode, which also sets the additional unit. The tables are global, so their order and
 * position are guarded by GoodTablePlace around each use. EditTovarInDialog adapts the form to a
 * line of the customs value split.
 */
#include "ui/dialogs/frmGood.h"

#include "core/base/ProgramPaths.h"
#include "core/data/CommonTables.h"
#include "core/data/NsiTables.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ArrowButton.h"
#include "core/ui/ChoiceDialog.h"
#include "model/customsvalue/CustomsCost.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/dialogs/PictureFields.h"
#include "ui/kit/RecordPicker.h"
#include "ui/kit/Unwired.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace dialogfields;

namespace {

// Indexes into NsiBases, which OpenNsiTable takes as well.
constexpr int kGoodsCountries = 0;
constexpr int kGoodsUnits = 3;
constexpr int kGoodsCommodities = 21;

// Holds the installed chooser. It is empty until SetCommodityCodeChooser is called, so ChooseCode
// tests it before calling.
TCommodityCodeChooser& commodityChooser() {
    static TCommodityCodeChooser chooser;
    return chooser;
}

// Unlike trimmed(), this keeps leading spaces: " 0101 " becomes " 0101", and the length test in
// FieldLeft counts that space.
QString goodTrimRight(QString text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// An empty text gives false, so a blank code is not taken for a number.
bool goodAllDigits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The record number and order of a reference table, and whether it was open, put back on every way out;
// a table that was not open is closed again.
class GoodTablePlace {
  public:
    // Must be built before the table is opened: built afterwards, it would see the table as
    // already open and leave it open. An index out of range gives a null table, and the object
    // then does nothing.
    explicit GoodTablePlace(int index) : table_(index >= 0 && index < NsiTableCount ? NsiBases[size_t(index)] : nullptr) {
        if (!table_)
            return;
        wasOpen_ = table_->active();
        if (wasOpen_) {
            recNo_ = table_->recNo();
            order_ = table_->activeOrder();
        }
    }
    ~GoodTablePlace() {
        if (!table_)
            return;
        if (!wasOpen_) {
            table_->close();
            return;
        }
        // A table that was open at first but has been closed since has no place to return to.
        if (!table_->active())
            return;
        // The order goes back first and the record last, so the final step leaves the table on the
        // remembered record. Number 0 means there was none to return to.
        table_->setActiveOrder(order_);
        if (recNo_ > 0)
            table_->go(recNo_);
    }
    // A copy would run the destructor a second time and close or move the table while the first
    // object still guards it.
    GoodTablePlace(const GoodTablePlace&) = delete;
    GoodTablePlace& operator=(const GoodTablePlace&) = delete;

  private:
    TSouz* table_ = nullptr;
    bool wasOpen_ = false;
    uint32_t recNo_ = 0;
    int order_ = 0;
};

// Folds "no table" and "table not open" into one null, so callers need a single test.
TSouz* goodOpenTable(int index) {
    TSouz* table = OpenNsiTable(index, false);
    return table && table->active() ? table : nullptr;
}

}  // namespace

void SetCommodityCodeChooser(TCommodityCodeChooser chooser) {
    commodityChooser() = std::move(chooser);
}

bool CommodityCodeChooserInstalled() {
    return bool(commodityChooser());
}

TfrmGood::TfrmGood(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmGood"_s);
    setWindowTitle(u"Информация о товаре"_s);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;
    const auto caption = [&](const QString& text) {
        grid->addWidget(new QLabel(text, this), row, 0);
    };
    // The tag tells ChooseFromBook which book to open: 1 for countries, 2 for the additional unit,
    // 3 for the physical unit. Buttons with a handler of their own carry 0.
    const auto arrow = [this](const QString& name, const QString& hint, int tag) {
        auto* button = new TArrowButton(this);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setProperty("tag", tag);
        button->setFixedSize(16, 16);
        return button;
    };
    const auto number = [this](const QString& name, const QString& mask) {
        return MakeField(this, name, mask, vcl::PictureType::Double);
    };
    // The mask is one X per allowed character, so length 3 gives "XXX".
    const auto text = [this](const QString& name, int length) {
        return MakeField(this, name, QString(length, u'X'), vcl::PictureType::String);
    };

    caption(u"Номер товара:"_s);
    lblNumTov = new QLabel(this);
    lblNumTov->setObjectName(u"lblNumTov"_s);
    grid->addWidget(lblNumTov, row++, 1);

    caption(u"Код товара:"_s);
    edKodTov = text(u"edKodTov"_s, 10);
    edKodTovAdd = text(u"edKodTovAdd"_s, 4);
    abtnTOV = arrow(u"abtnTOV"_s, u"(выбор из справочника кода по ТНВЕД)"_s, 0);
    grid->addWidget(edKodTov, row, 1);
    grid->addWidget(edKodTovAdd, row, 2);
    grid->addWidget(abtnTOV, row++, 3);

    const auto amountRow = [&](const QString& label, vcl::PictureEdit* field) {
        caption(label);
        grid->addWidget(field, row++, 1);
    };
    edFactCost = number(u"edFactCost"_s, u"############.##"_s);
    amountRow(u"Фактурная стоимость:"_s, edFactCost);
    edRVesBrutto = number(u"edRVesBrutto"_s, u"##########.###"_s);
    amountRow(u"Вес БРУТТО:"_s, edRVesBrutto);
    edRVesNetto = number(u"edRVesNetto"_s, u"##########.###"_s);
    amountRow(u"Вес НЕТТО:"_s, edRVesNetto);
    edRMest = MakeField(this, u"edRMest"_s, u"########"_s, vcl::PictureType::LongInt);
    amountRow(u"Мест:"_s, edRMest);

    // A row of a code (or amount) field, the name label beside it and its picker button.
    const auto pickerRow = [&](const QString& label, vcl::PictureEdit* field, QLabel*& name, const QString& nameId,
                               TArrowButton*& button, const QString& buttonId, const QString& hint, int tag) {
        caption(label);
        name = new QLabel(this);
        name->setObjectName(nameId);
        button = arrow(buttonId, hint, tag);
        grid->addWidget(field, row, 1);
        grid->addWidget(name, row, 2);
        grid->addWidget(button, row++, 3);
    };
    edKodCountry = text(u"edKodCountry"_s, 3);
    pickerRow(u"Страна происхожд.:"_s, edKodCountry, lblCountry, u"lblCountry"_s, abtnCountry, u"abtnCountry"_s,
              u"(выбор страны происхождения из справочника)"_s, 1);
    edCodDopEd = text(u"edCodDopEd"_s, 3);
    pickerRow(u"Доп. единицы"_s, edCodDopEd, lblDopEd, u"lblDopEd"_s, abtnDopEd, u"abtnDopEd"_s,
              u"Дополнительные единицы измерения"_s, 2);
    edDopEd = number(u"edDopEd"_s, u"##########.###"_s);
    amountRow(u"Колич. в доп. ед."_s, edDopEd);
    edCodFizEd = text(u"edCodFizEd"_s, 3);
    pickerRow(u"Физ. единицы"_s, edCodFizEd, lblFizEd, u"lblFizEd"_s, abtnFizEd, u"abtnFizEd"_s,
              u"Физические единицы измерения"_s, 3);
    edFizEd = number(u"edFizEd"_s, u"##########.###"_s);
    amountRow(u"Колич. в физ. ед."_s, edFizEd);
    edPower = number(u"edPower"_s, u"#######.##"_s);
    pickerRow(u"Мощность (ЛС, кВт)"_s, edPower, lblLsKWT, u"lblLsKWT"_s, abtnLsKWT, u"abtnLsKWT"_s,
              u"В чем задана мощность?"_s, 0);

    caption(u"Таможенная стоимость:"_s);
    lblTamCost = new QLabel(this);
    lblTamCost->setObjectName(u"lblTamCost"_s);
    grid->addWidget(lblTamCost, row++, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bnOK = new QPushButton(u"OK"_s, this);
    bnOK->setObjectName(u"bnOK"_s);
    bnOK->setDefault(true);
    bnCancel = new QPushButton(u"Отмена"_s, this);
    bnCancel->setObjectName(u"bnCancel"_s);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    layout->addLayout(buttons);

    // StoreRecord has to run before accept, because Execute reads the result from Record, not from
    // the fields.
    connect(bnOK, &QPushButton::clicked, this, [this] {
        StoreRecord();
        accept();
    });
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    abtnTOV->OnClick = [this](TArrowButton*) { ChooseCode(); };
    for (TArrowButton* b : {abtnCountry, abtnDopEd, abtnFizEd})
        b->OnClick = [this](TArrowButton* button) { ChooseFromBook(button); };
    abtnLsKWT->OnClick = [this](TArrowButton*) { ChoosePowerUnit(); };
    // findChildren sees only what exists already, so this must stay after the last field is made;
    // a field added later would not react to F4.
    for (vcl::PictureEdit* field : findChildren<vcl::PictureEdit*>())
        field->installEventFilter(this);
    // The signal covers the whole application, so focusMoved has to sort out the moves that belong
    // to this form.
    connect(qApp, &QApplication::focusChanged, this, &TfrmGood::focusMoved);
}

TfrmGood::~TfrmGood() {
    // Qt drops the connection only in the QObject destructor. Without this line a focus change
    // while the base parts are torn down could still call focusMoved on a form whose own part is
    // gone.
    disconnect(qApp, nullptr, this, nullptr);
}

// --- the record and the fields -------------------------------------------------------------------------

void TfrmGood::showRecord() {
    lblNumTov->setText(QString::number(Record.Number));
    SetText(edKodTov, Record.Code.trimmed());
    SetText(edKodTovAdd, Record.CodeAdd.trimmed());
    SetNumber(edFactCost, Record.InvoiceValue);
    SetNumber(edRVesBrutto, Record.GrossWeight);
    SetNumber(edRVesNetto, Record.NetWeight);
    SetNumber(edRMest, Record.Places);
    SetText(edKodCountry, Record.CountryCode.trimmed());
    lblCountry->setText(Record.CountryName);
    SetText(edCodDopEd, Record.ExtraUnitCode.trimmed());
    lblDopEd->setText(Record.ExtraUnitName);
    SetNumber(edDopEd, Record.ExtraQuantity);
    SetText(edCodFizEd, Record.PhysUnitCode.trimmed());
    lblFizEd->setText(Record.PhysUnitName);
    SetNumber(edFizEd, Record.PhysQuantity);
    SetNumber(edPower, Record.Power);
    showPowerUnit();
    // Shown for information with up to 15 significant digits; StoreRecord does not read it back.
    lblTamCost->setText(QString::number(Record.CustomsValue, 'g', 15));
    // Comes after the unit code and quantity are set, since it reads the code field and zeroes the
    // quantity when the code is empty.
    ApplyExtraUnitRule();
}

void TfrmGood::showPowerUnit() {
    lblLsKWT->setText(Record.PowerUnit == 1 ? u"кВт"_s : u"Л.С."_s);
}

// Number, CustomsValue, ClassifierFlag and PowerUnit are not touched here; ChoosePowerUnit writes
// PowerUnit straight into Record.
void TfrmGood::StoreRecord() {
    Record.Code = Text(edKodTov).trimmed();
    Record.CodeAdd = Text(edKodTovAdd).trimmed();
    Record.InvoiceValue = Number(edFactCost);
    Record.GrossWeight = Number(edRVesBrutto);
    Record.NetWeight = Number(edRVesNetto);
    Record.Places = int(Number(edRMest));
    Record.CountryCode = Text(edKodCountry).trimmed().left(3);
    // The name labels are the store of the names while the form is open: whatever a label shows at
    // OK goes into the record, an empty text included.
    Record.CountryName = lblCountry->text();
    Record.ExtraUnitCode = Text(edCodDopEd).trimmed().left(3);
    Record.ExtraUnitName = lblDopEd->text();
    Record.ExtraQuantity = Number(edDopEd);
    Record.PhysUnitCode = Text(edCodFizEd).trimmed().left(3);
    Record.PhysUnitName = lblFizEd->text();
    Record.PhysQuantity = Number(edFizEd);
    Record.Power = Number(edPower);
}

// A quantity without a unit is not kept: with an empty code the field is disabled and set to 0,
// otherwise it is enabled. It must be called after each change of edCodDopEd made in code.
void TfrmGood::ApplyExtraUnitRule() {
    if (Text(edCodDopEd).trimmed().isEmpty()) {
        DisableControl(edDopEd);
        SetNumber(edDopEd, 0);
    } else {
        EnableControl(edDopEd);
    }
}

// Call it before Execute. The flag is not reset afterwards, and it also stops Execute from handing
// the amounts back.
void TfrmGood::DisableAmounts() {
    amountsDisabled_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{edFactCost, edRVesBrutto, edRVesNetto, edDopEd, edFizEd, edPower, edRMest})
        w->setEnabled(false);
}

void TfrmGood::prepareShowing() {
    setFont(QFont(AppFont));
    showRecord();
    // The additional unit comes from the commodity reference; it is not typed.
    DisableControl(edCodDopEd);
}

void TfrmGood::showEvent(QShowEvent* event) {
    // The base form sets up its picture fields on showing, which empties them: the record comes after.
    TGetForm::showEvent(event);
    prepareShowing();
}

bool TfrmGood::Execute(TGoodRecord& record) {
    Record = record;
    // Fills the fields before the window is shown; showEvent does it again once the base form has
    // emptied them.
    prepareShowing();
    const bool ok = vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}}) == QDialog::Accepted;
    // After a cancel the caller's record is exactly as it was passed in.
    if (!ok)
        return false;
    record.Code = Record.Code;
    record.CodeAdd = Record.CodeAdd;
    record.CountryCode = Record.CountryCode;
    record.CountryName = Record.CountryName;
    record.ExtraUnitCode = Record.ExtraUnitCode;
    record.ExtraUnitName = Record.ExtraUnitName;
    record.PhysUnitCode = Record.PhysUnitCode;
    record.PhysUnitName = Record.PhysUnitName;
    // With the amounts disabled the caller keeps its own figures, whatever the fields held.
    if (!amountsDisabled_) {
        record.InvoiceValue = Record.InvoiceValue;
        record.GrossWeight = Record.GrossWeight;
        record.NetWeight = Record.NetWeight;
        record.Places = Record.Places;
        record.ExtraQuantity = Record.ExtraQuantity;
        record.PhysQuantity = Record.PhysQuantity;
        record.Power = Record.Power;
        record.PowerUnit = Record.PowerUnit;
    }
    return true;
}

// --- the code, the classifier and the commodity reference -----------------------------------------------

bool TfrmGood::findCommodity(const QString& code, const QString& codeAdd) {
    TSouz* table = goodOpenTable(kGoodsCommodities);
    if (!table)
        return false;
    // Changes the table's order and, through seek, its position, so the caller must hold a
    // GoodTablePlace. On success the table stands on the found record, which TakeCode then reads.
    table->setIndexName(u"KOD"_s);
    const QString add = codeAdd.trimmed();
    // The additional code is joined to the main one as a single key: "123456789" with "01" is
    // sought as "12345678901".
    return table->seek(add.isEmpty() ? code : code + add);
}

void TfrmGood::ChooseCode() {
    // Brings the typed code into Record first, so the chooser starts from what is in the fields.
    StoreRecord();
    if (!commodityChooser()) {
        ReportUnwired(u"SetCommodityCodeChooser"_s, true);
        return;
    }
    // The callback holds a guarded pointer, so an answer that arrives after the form is destroyed
    // is dropped.
    QPointer<TfrmGood> self(this);
    commodityChooser()(Record.ClassifierFlag == 0, this, Record.Code, Record.CodeAdd,
                       [self](const QString& code, const QString& codeAdd) {
                           if (self)
                               self->TakeCode(code, codeAdd);
                       });
}

void TfrmGood::TakeCode(const QString& code, const QString& codeAdd) {
    // A code equal to the record's own changes nothing, so leaving the field again does not reset
    // the additional unit.
    if (code.trimmed() == Record.Code.trimmed())
        return;
    Record.Code = code;
    Record.CodeAdd = codeAdd;
    SetText(edKodTov, code);
    SetText(edKodTovAdd, codeAdd);
    // A code of any other length is taken over, but the additional unit stays as it was.
    if (code.trimmed().size() != 9)
        return;
    QString unit;
    {
        // The unit is read inside this block, because at its end the table is moved back or
        // closed.
        GoodTablePlace commodities(kGoodsCommodities);
        if (findCommodity(code.trimmed(), codeAdd))
            unit = NsiBases[kGoodsCommodities]->FieldAsTrimString(u"ED"_s);
    }
    // An empty unit or "000" means the goods have no additional unit; ApplyExtraUnitRule below
    // then zeroes and disables the quantity.
    if (unit.isEmpty() || unit == u"000"_s) {
        Record.ExtraUnitCode.clear();
        Record.ExtraUnitName.clear();
    } else {
        GoodTablePlace units(kGoodsUnits);
        // The unit code is kept even when the units table cannot be opened; only the name stays
        // empty then.
        Record.ExtraUnitCode = unit;
        Record.ExtraUnitName.clear();
        if (TSouz* table = goodOpenTable(kGoodsUnits))
            Record.ExtraUnitName = UnitShortName(*table, unit);
    }
    SetText(edCodDopEd, Record.ExtraUnitCode);
    lblDopEd->setText(Record.ExtraUnitName);
    ApplyExtraUnitRule();
}

void TfrmGood::FieldLeft(QWidget* field) {
    if (field == edKodCountry) {
        const QString code = Text(edKodCountry).trimmed().left(3);
        QString name;
        // Any other text, such as "64" or "RUS", is not looked up, and the country name is
        // cleared.
        if (code.size() == 3 && goodAllDigits(code)) {
            // "000" stands for an unknown country and is not sought in the table. The wording is
            // plural when the Fill16as setting is "2", and singular otherwise, also when the
            // settings are missing.
            if (code == u"000"_s) {
                const bool plural = Settings() && Settings()->SetSpecial && Settings()->SetSpecial->Fill16as &&
                                    Settings()->SetSpecial->Fill16as->Value.trimmed() == u"2"_s;
                name = plural ? u"НЕИЗВЕСТНЫЕ"_s : u"НЕИЗВЕСТНА"_s;
            } else {
                GoodTablePlace countries(kGoodsCountries);
                if (TSouz* table = goodOpenTable(kGoodsCountries); table && table->seek(code))
                    name = table->FieldAsTrimString(u"NAME"_s);
            }
        }
        lblCountry->setText(name);
    } else if (field == edRVesBrutto) {
        // Net weight is filled from gross only while it is 0: gross 120.5 with net 0 gives net
        // 120.5, but a net of 100 stays.
        if (Number(edRVesNetto) == 0)
            SetNumber(edRVesNetto, Number(edRVesBrutto));
    } else if (field == edKodTov) {
        const QString code = goodTrimRight(Text(edKodTov));
        const QString codeAdd = goodTrimRight(Text(edKodTovAdd));
        if (code.isEmpty())
            return;
        // An incomplete code opens the chooser at once: "870323" has six characters, not nine, and
        // is not sought in the table.
        if (code.size() != 9) {
            ChooseCode();
            return;
        }
        bool found = false;
        {
            // The block puts the table back before TakeCode or the chooser comes to use it.
            GoodTablePlace commodities(kGoodsCommodities);
            found = findCommodity(code, codeAdd);
        }
        if (found) {
            TakeCode(code, codeAdd);
        } else if (rtl::ask(rtl::DlgKind::Warning, QString(),
                            u"Указаный Вами код товара не найден в справочнике.\rВыбрать товар по справочнику?"_s,
                            rtl::mbYes | rtl::mbNo | rtl::mbIgnore, rtl::mrYes) == rtl::mrYes) {
            // With another answer the typed code stays in its field and the additional unit is not
            // changed.
            ChooseCode();
        }
    } else if (field == edCodFizEd) {
        const QString code = Text(edCodFizEd).trimmed().left(3);
        GoodTablePlace units(kGoodsUnits);
        TSouz* table = goodOpenTable(kGoodsUnits);
        // The name follows the typed code; if the units table cannot be opened it is cleared, not
        // left from the former code.
        lblFizEd->setText(table ? UnitShortName(*table, code) : QString());
    }
}

void TfrmGood::ChooseFromBook(TArrowButton* button) {
    const int tag = button->property("tag").toInt();
    if (tag == 1) {
        // Declared before the table is opened and the picker filled, so every return below puts
        // the table back.
        GoodTablePlace countries(kGoodsCountries);
        TSouz* table = goodOpenTable(kGoodsCountries);
        if (!table)
            return;
        TRecordPicker picker(u"Выбор страны происхождения"_s, {{u"KOD"_s, u"Код"_s}, {u"NAME"_s, u"Страна"_s}}, this);
        picker.Fill(*table);
        picker.Locate(Text(edKodCountry));
        const QStringList chosen = picker.Run();
        // Fewer than two values means nothing was chosen. The values come in the order of the
        // columns given to the picker, code first and then name.
        if (chosen.size() < 2)
            return;
        SetText(edKodCountry, chosen[0].left(3));
        lblCountry->setText(chosen[1]);
        return;
    }
    vcl::PictureEdit* code = tag == 2 ? edCodDopEd : edCodFizEd;
    QLabel* name = tag == 2 ? lblDopEd : lblFizEd;
    GoodTablePlace units(kGoodsUnits);
    TSouz* table = goodOpenTable(kGoodsUnits);
    if (!table)
        return;
    TRecordPicker picker(button->toolTip(), {{u"KOD"_s, u"Код"_s}, {u"SOKR_NAME"_s, u"Наименование"_s}}, this);
    picker.Fill(*table);
    picker.Locate(Text(code));
    const QStringList chosen = picker.Run();
    if (chosen.size() < 2 || chosen[0].isEmpty())
        return;
    SetText(code, chosen[0].left(3));
    name->setText(chosen[1]);
    // Only the additional unit governs whether its quantity may be entered; the physical quantity
    // has no such rule.
    if (tag == 2)
        ApplyExtraUnitRule();
}

void TfrmGood::ChoosePowerUnit() {
    // Without a power there is nothing to measure, so the question is not asked.
    if (Number(edPower) == 0)
        return;
    // The dialog counts from 1 and PowerUnit from 0: kilowatts are stored as 1, offered as choice
    // 2, and answer 2 is stored as 1 again. An answer outside 1 and 2 leaves the unit as it was.
    const int answer = ChoiceDialog(true, windowTitle(), u"В чем задана мощность?"_s, {u"Л.С."_s, u"кВт"_s}, false,
                                    Record.PowerUnit == 1 ? 2 : 1);
    if (answer == 1 || answer == 2)
        Record.PowerUnit = uint8_t(answer - 1);
    showPowerUnit();
}

// --- keys and leaving fields ---------------------------------------------------------------------------------

void TfrmGood::pressArrowOf(QWidget* field) {
    // Pairs field and button by object name: five characters are cut from the field's, so
    // "edKodCountry" gives "abtnCountry". "edKodTov" gives "abtnTov", which finds abtnTOV only
    // because case is ignored. Renaming either widget breaks F4.
    const QString wanted = u"abtn"_s + field->objectName().mid(5);
    for (TArrowButton* button : findChildren<TArrowButton*>())
        if (button->objectName().compare(wanted, Qt::CaseInsensitive) == 0) {
            if (button->OnClick)
                button->OnClick(button);
            return;
        }
}

bool TfrmGood::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QWidget*>(watched);
    if (field && field->window() == this && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool codeField = field == edKodCountry || field == edKodTov || field == edCodDopEd ||
                               field == edCodFizEd || field == edKodTovAdd;
        // F4 is consumed in these fields even when no button matches, as with edKodTovAdd, whose
        // name leads to "abtnTovAdd".
        if (codeField && key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier) {
            pressArrowOf(field);
            return true;
        }
    }
    return TGetForm::eventFilter(watched, event);
}

// The same test keeps a picker or question opened by FieldLeft from starting another round, since
// the focus then moves to a different window.
void TfrmGood::focusMoved(QWidget* from, QWidget* to) {
    // Only a move inside the dialog: the window losing its activation leaves the field as it is.
    if (!from || !to || from->window() != this || to->window() != this)
        return;
    if (from == edRVesBrutto || from == edKodCountry || from == edKodTov || from == edCodDopEd || from == edCodFizEd)
        FieldLeft(from);
    // Runs after each move between the form's widgets, so the quantity field follows the unit code
    // whichever field was left.
    ApplyExtraUnitRule();
}

// --- the split's goods line -----------------------------------------------------------------------------

bool EditTovarInDialog(TTovar& line, QWidget* parent) {
    // Works on a copy, so the line is not touched until the form is accepted.
    TGoodRecord r;
    r.Number = line.Number;
    r.Code = line.Code;
    r.CodeAdd = line.CodeAdd;
    r.InvoiceValue = line.InvoiceValue;
    r.GrossWeight = line.GrossWeight;
    r.NetWeight = line.NetWeight;
    r.Places = line.Places;
    r.CountryCode = line.Country.Code;
    r.CountryName = line.Country.Name;
    r.ExtraUnitCode = line.ExtraUnit.Code;
    r.ExtraUnitName = line.ExtraUnit.Name;
    r.ExtraQuantity = line.ExtraUnit.Quantity;
    r.PhysUnitCode = line.PhysUnit.Code;
    r.PhysUnitName = line.PhysUnit.Name;
    r.PhysQuantity = line.PhysUnit.Quantity;
    r.Power = line.Power;
    r.PowerUnit = line.PowerInKw ? 1 : 0;
    r.CustomsValue = line.CustomsValue;
    TfrmGood form(parent);
    // Has to precede Execute: a common line keeps its amounts, and only its codes and names can be
    // changed.
    if (line.IsCommon)
        form.DisableAmounts();
    if (!form.Execute(r))
        return false;
    line.Code = r.Code;
    line.CodeAdd = r.CodeAdd;
    // The country is replaced whole, but the units are set member by member, so that the
    // quantities of a common line survive.
    line.Country = {r.CountryCode, r.CountryName};
    line.ExtraUnit.Code = r.ExtraUnitCode;
    line.ExtraUnit.Name = r.ExtraUnitName;
    line.PhysUnit.Code = r.PhysUnitCode;
    line.PhysUnit.Name = r.PhysUnitName;
    if (!line.IsCommon) {
        line.InvoiceValue = r.InvoiceValue;
        line.GrossWeight = r.GrossWeight;
        line.NetWeight = r.NetWeight;
        line.Places = r.Places;
        line.ExtraUnit.Quantity = r.ExtraQuantity;
        line.PhysUnit.Quantity = r.PhysQuantity;
        line.Power = r.Power;
        // Turns the form's 0 or 1 back into the line's flag; 1 is kilowatts.
        line.PowerInKw = r.PowerUnit == 1;
    }
    return true;
}
