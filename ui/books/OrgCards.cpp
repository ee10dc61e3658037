#include "ui/books/OrgCards.h"

#include "core/data/Souz.h"
#include "core/ui/frmErrorMessage.h"
#include "model/declaration/FirmLabel.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/ApolloGrid.h"
#include "ui/books/Pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QString fieldText(TSouz& t, const char* field, int length) {
    const QString name = QString::fromLatin1(field);
    return t.findField(name) ? t.FieldAsTrimString(name).left(length) : QString();
}

void putField(TSouz& t, const char* field, const QString& value, int length) {
    if (vcl::Field* f = t.findField(QString::fromLatin1(field)))
        f->setAsString(value.left(length));
}

void putFlag(TSouz& t, const char* field, bool value) {
    if (vcl::Field* f = t.findField(QString::fromLatin1(field)))
        f->setAsBoolean(value);
}

void showCardError(const QString& title, const std::exception& e) {
    MessageDlgText(title, QString::fromUtf8(e.what()), mtError, ButtonMask(bkOk));
}

void cancelPending(TSouz& t) {
    if (t.active() && t.state() != vcl::DatasetState::Browse)
        t.cancel();
}

}  // namespace

QString LicenceDisplayText(const QString& stored) {
    const int slash = stored.indexOf(u'/');
    if (slash < 0)
        return stored;
    return stored.left(slash).trimmed().leftJustified(5, u' ').left(5) + u'/' + stored.mid(slash + 1).trimmed().left(15);
}

// --- the domestic organisation card -----------------------------------------------------------------------

TFillRegTiForm::TFillRegTiForm(QWidget* parent) : TGetRecordForm(parent) {
    setObjectName(u"FillRegTiForm"_s);
    setWindowTitle(u"Заполнение полей отечественной организации"_s);
    auto* main = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    main->addWidget(Pages);
    auto* legal = new QWidget(Pages);
    auto* person = new QWidget(Pages);
    Pages->addTab(legal, u"Юридическое лицо"_s);
    Pages->addTab(person, u"Физическое лицо"_s);
    auto* lf = new QFormLayout(legal);
    auto* pf = new QFormLayout(person);
    auto edit = [](QWidget* parent, QFormLayout* f, const char* name, const QString& label, int length) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        if (length > 0)
            e->setMaxLength(length);
        f->addRow(label, e);
        return e;
    };
    auto picker = [this](QWidget* parent, QFormLayout* f, const char* name, const QString& label) {
        auto* e = new TComboEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        f->addRow(label, e);
        e->OnButtonClick = [this](TComboEdit* field) { PickField(field, false); };
        e->installEventFilter(this);
        return e;
    };
    edtZAYV = edit(legal, lf, "edtZAYV", u"Наименование/"_s, 160);
    edtTHROUGH = edit(legal, lf, "edtTHROUGH", u"2-я cтрока:"_s, 85);
    Edit8 = edit(legal, lf, "Edit8", u"&Краткое наименование:"_s, 25);
    Edit8->hide();
    edtFULL_ADR = edit(legal, lf, "edtFULL_ADR", u"&Адрес:"_s, 140);
    Edit4 = edit(legal, lf, "Edit4", u"&Телефон:"_s, 15);
    Edit5 = edit(legal, lf, "Edit5", u"Факс:"_s, 15);
    Edit7 = edit(legal, lf, "Edit7", u"Код &ОКПО:"_s, 10);
    Edit11 = edit(legal, lf, "Edit11", u"ФКН:"_s, 12);
    edKPP = edit(legal, lf, "edKPP", u"Код причины постановки на учет (КПП):"_s, 9);
    edKPP->hide();
    Edit12 = edit(legal, lf, "Edit12", u"ОГРН"_s, 13);
    Edit12->hide();
    edtNOMR1 = picker(legal, lf, "edtNOMR1", u"Категория &предприятия:"_s);
    edtNOMR2 = picker(legal, lf, "edtNOMR2", u"Код &региона:"_s);
    edtNOMR2->hide();
    RegDate = edit(legal, lf, "RegDate", u"Дата р&егистрации как декларанта:"_s, 10);
    Edit13 = edit(legal, lf, "Edit13", u"Номер &лицензии  декларанта:"_s, 16);
    edtRTN_KT = picker(legal, lf, "edtRTN_KT", u"&РТН: код таможни"_s);
    edit(legal, lf, "edtRTN_NK", u"свидетельство об аккредитации №"_s, 0);
    edit(legal, lf, "edtDKUCH", u"от"_s, 0);
    cbMover = new QCheckBox(u"перевозчиком"_s, legal);
    cbMover->setObjectName(u"cbMover"_s);
    cbDoverit = new QCheckBox(u"доверителем"_s, legal);
    cbDoverit->setObjectName(u"cbDoverit"_s);
    cbDeclrnt = new QCheckBox(u"декларантом"_s, legal);
    cbDeclrnt->setObjectName(u"cbDeclrnt"_s);
    cbDeclrnt->hide();
    lf->addRow(cbMover);
    lf->addRow(cbDoverit);
    cbIsFilial = new QCheckBox(u"Филиал"_s, legal);
    cbIsFilial->setObjectName(u"cbIsFilial"_s);
    lf->addRow(cbIsFilial);
    grpHead = new QGroupBox(u"Данные о головной организации"_s, legal);
    grpHead->setObjectName(u"grpHead"_s);
    auto* hf = new QFormLayout(grpHead);
    edtZAYV_ = edit(grpHead, hf, "edtZAYV_", u"Название"_s, 80);
    edtFULL_ADR_ = edit(grpHead, hf, "edtFULL_ADR_", u"Адрес"_s, 50);
    auto* countryRow = new QWidget(grpHead);
    auto* cr = new QHBoxLayout(countryRow);
    cr->setContentsMargins(0, 0, 0, 0);
    edtCOUNTRYKOD = new QLineEdit(countryRow);
    edtCOUNTRYKOD->setObjectName(u"edtCOUNTRYKOD"_s);
    edtCOUNTRYKOD->setMaxLength(3);
    edtCOUNTRY = new QLineEdit(countryRow);
    edtCOUNTRY->setObjectName(u"edtCOUNTRY"_s);
    edtCOUNTRY->setMaxLength(19);
    auto* abtnCntryCode_g = new QToolButton(countryRow);
    abtnCntryCode_g->setObjectName(u"abtnCntryCode_g"_s);
    abtnCntryCode_g->setArrowType(Qt::DownArrow);
    cr->addWidget(edtCOUNTRYKOD);
    cr->addWidget(abtnCntryCode_g);
    cr->addWidget(edtCOUNTRY, 1);
    hf->addRow(u"Страна"_s, countryRow);
    edtTELEFON_ = edit(grpHead, hf, "edtTELEFON_", u"Тел."_s, 25);
    lf->addRow(grpHead);
    edtP_DOCCODE = picker(person, pf, "edtP_DOCCODE", u"Документ"_s);
    edtP_DOCUM = edit(person, pf, "edtP_DOCUM", QString(), 0);
    edtP_ABBREV = edit(person, pf, "edtP_ABBREV", u"Сокращение"_s, 0);
    edit(person, pf, "edtP_SERIA", u"Серия"_s, 0);
    edit(person, pf, "edtP_NDOCUM", u"№"_s, 0);
    edit(person, pf, "edtP_DFROM", u"от"_s, 0);
    edit(person, pf, "edtP_ORG", u"Выдан"_s, 0);
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(u"Сохранить"_s, this);
    OkButton->setObjectName(u"OkButton"_s);
    CancelButton = new QPushButton(u"Отмена"_s, this);
    CancelButton->setObjectName(u"CancelButton"_s);
    SetCancelButton(CancelButton);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    main->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(rtl::mrCancel); });
    connect(cbIsFilial, &QCheckBox::clicked, this, [this] { RefreshControls(); });
    connect(abtnCntryCode_g, &QToolButton::clicked, this, [this] { abtnCntryCode_gClick(); });
    for (QLineEdit* e : {edtZAYV, edtTHROUGH})
        e->installEventFilter(this);
}

bool TFillRegTiForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == edtZAYV || watched == edtTHROUGH)
            NameExit();
        if (auto* field = qobject_cast<TComboEdit*>(watched); field && field->isModified()) {
            PickField(field, true);
            field->setModified(false);
        }
    }
    return TGetRecordForm::eventFilter(watched, event);
}

void TFillRegTiForm::LoadRecord(TSouz& t) {
    HasHeadFields = t.findField(u"ZAYV_"_s) != nullptr;
    HasNomr3 = t.findField(u"NOMR3"_s) != nullptr;
    Data.zayv = fieldText(t, "ZAYV", 160);
    Data.through = fieldText(t, "THROUGH", 85);
    Data.index = fieldText(t, "INDEX", 6);
    Data.siti = fieldText(t, "SITI", 25);
    Data.fullAdr = fieldText(t, "FULL_ADR", 140);
    Data.telefon = fieldText(t, "TELEFON", 15);
    Data.telefax = fieldText(t, "TELEFAX", 15);
    Data.nomr3 = fieldText(t, "NOMR3", 10);
    Data.name = fieldText(t, "NAME", 25);
    Data.inn = fieldText(t, "INN", 12);
    Data.kpp = fieldText(t, "KPP", 9);
    Data.datr = t.findField(u"DATR"_s) && BookFieldDate(t, u"DATR"_s)
                    ? rtl::dateToStr(rtl::DateTime(BookFieldDate(t, u"DATR"_s)))
                    : QString();
    Data.gr14k = fieldText(t, "GR_14K", 16);
    Data.isMover = t.FieldAsBool(u"ISMOVER"_s);
    Data.isDoverit = t.FieldAsBool(u"ISDOVERIT"_s);
    if (HasHeadFields) {
        Data.isHeadFirm = t.FieldAsBool(u"ISHEADFIRM"_s);
        Data.zayv_ = fieldText(t, "ZAYV_", 80);
        Data.countryKod = fieldText(t, "COUNTRYKOD", 3);
        Data.country = fieldText(t, "COUNTRY", 19);
        Data.index_ = fieldText(t, "INDEX_", 6);
        Data.siti_ = fieldText(t, "SITI_", 25);
        Data.fullAdr_ = fieldText(t, "FULL_ADR_", 50);
        Data.telefon_ = fieldText(t, "TELEFON_", 25);
    } else {
        Data.isHeadFirm = false;
        Data.zayv_ = Data.countryKod = Data.country = Data.index_ = Data.siti_ = Data.fullAdr_ = Data.telefon_ =
            QString();
    }
}

void TFillRegTiForm::FillControls(bool newRecord) {
    if (!newRecord) {
        edtZAYV->setText(Data.zayv);
        edtTHROUGH->setText(Data.through);
        edtFULL_ADR->setText(Data.fullAdr);
        Edit4->setText(Data.telefon);
        Edit5->setText(Data.telefax);
        Edit7->setText(Data.nomr3);
        Edit8->setText(Data.name);
        Edit11->setText(Data.inn);
        edKPP->setText(Data.kpp);
        RegDate->setText(Data.datr);
        Edit13->setText(LicenceDisplayText(Data.gr14k));
        cbMover->setChecked(Data.isMover);
        cbDoverit->setChecked(Data.isDoverit);
        edtZAYV_->setText(Data.zayv_);
        edtCOUNTRYKOD->setText(Data.countryKod);
        edtCOUNTRY->setText(Data.country);
        edtFULL_ADR_->setText(Data.fullAdr_);
        edtTELEFON_->setText(Data.telefon_);
        cbIsFilial->setChecked(Data.isHeadFirm || !Data.zayv_.trimmed().isEmpty() ||
                               !Data.countryKod.trimmed().isEmpty() || !Data.country.trimmed().isEmpty() ||
                               !Data.fullAdr_.trimmed().isEmpty() || !Data.telefon_.trimmed().isEmpty());
    }
    if (!HasHeadFields) {
        cbIsFilial->setChecked(false);
        cbIsFilial->setEnabled(false);
    }
    Pages->setCurrentIndex(0);
    edtZAYV->setFocus();
    RefreshControls();
}

void TFillRegTiForm::ClearTexts() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    for (QCheckBox* c : {cbMover, cbDoverit, cbDeclrnt, cbIsFilial})
        c->setChecked(false);
}

void TFillRegTiForm::RefreshControls() {
    const bool on = cbIsFilial->isChecked();
    grpHead->setEnabled(on);
    for (QWidget* w : grpHead->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QToolButton*>(w))
            continue;
        if (on)
            EnableControl(w);
        else
            DisableControl(w);
    }
}

void TFillRegTiForm::ShowCard() {
    Data.zayv = edtZAYV->text().left(160);
    Data.through = edtTHROUGH->text().left(85);
    Data.index.clear();
    Data.siti.clear();
    Data.fullAdr = edtFULL_ADR->text().left(140);
    Data.telefon = Edit4->text().left(15);
    Data.telefax = Edit5->text().left(15);
    Data.nomr3 = Edit7->text().left(10);
    Data.name = Edit8->text().toUpper().left(25);
    Data.inn = Edit11->text().left(12);
    Data.kpp = edKPP->text().left(9);
    Data.datr = RegDate->text();
    Data.gr14k = Edit13->text().left(16);
    Data.isMover = cbMover->isChecked();
    Data.isDoverit = cbDoverit->isChecked();
    Data.isHeadFirm = cbIsFilial->isChecked();
    Data.zayv_ = edtZAYV_->text().left(80);
    Data.countryKod = edtCOUNTRYKOD->text().left(3);
    Data.country = edtCOUNTRY->text().left(19);
    Data.index_.clear();
    Data.siti_.clear();
    Data.fullAdr_ = edtFULL_ADR_->text().left(50);
    Data.telefon_ = edtTELEFON_->text().left(25);
}

void TFillRegTiForm::SaveRecord(TSouz& t) {
    if (t.state() == vcl::DatasetState::Browse)
        t.edit();
    putField(t, "ZAYV", Data.zayv, 160);
    putField(t, "THROUGH", Data.through, 85);
    putField(t, "INDEX", QString(), 6);
    putField(t, "SITI", QString(), 25);
    putField(t, "FULL_ADR", Data.fullAdr, 140);
    putField(t, "ADRESS", Data.fullAdr, 140);
    putField(t, "TELEFON", Data.telefon, 15);
    putField(t, "TELEFAX", Data.telefax, 15);
    if (t.findField(u"NOMR3"_s))
        putField(t, "NOMR3", Data.nomr3, 10);
    putField(t, "NAME", Data.name.toUpper(), 25);
    putField(t, "INN", Data.inn, 12);
    putField(t, "KPP", Data.kpp, 9);
    if (vcl::Field* f = t.findField(u"DATR"_s)) {
        rtl::DateTime d = 0;
        f->setAsDate(rtl::tryStrToDate(Data.datr, d) ? int64_t(d) : 0);
    }
    putField(t, "GR_14K", Data.gr14k, 16);
    putFlag(t, "ISMOVER", Data.isMover);
    putFlag(t, "ISDOVERIT", Data.isDoverit);
    if (t.findField(u"ZAYV_"_s)) {
        putFlag(t, "ISHEADFIRM", Data.isHeadFirm);
        putField(t, "ZAYV_", Data.zayv_, 80);
        putField(t, "COUNTRYKOD", Data.countryKod, 3);
        putField(t, "COUNTRY", Data.country, 19);
        putField(t, "INDEX_", QString(), 6);
        putField(t, "SITI_", QString(), 25);
        putField(t, "FULL_ADR_", Data.fullAdr_, 50);
        putField(t, "ADRESS_", Data.fullAdr_, 50);
        putField(t, "TELEFON_", Data.telefon_, 25);
    }
}

void TFillRegTiForm::OkButtonClick() {
    rtl::DateTime d = 0;
    QString date = RegDate->text();
    const bool blank = date.remove(u'.').trimmed().isEmpty();
    if (!blank && !rtl::tryStrToDate(RegDate->text().trimmed(), d)) {
        const int answer = MessageDlgText(u"Внимание"_s, u"Неверно заполнено поле даты регистрации.\r\nИгнорировать?"_s,
                                          mtWarning, ButtonMask(bkYes) | ButtonMask(bkNo) | ButtonMask(bkAll));
        if (answer == rtl::mrNo) {
            RegDate->setFocus();
            return;
        }
        RegDate->clear();
        if (answer == rtl::mrAll) {
            done(rtl::mrOk);
            return;
        }
    }
    done(rtl::mrOk);
}

void TFillRegTiForm::NameExit() {
    if (Edit8->text().trimmed().isEmpty())
        Edit8->setText(ShortFirmName(edtZAYV->text()).left(25));
}

void TFillRegTiForm::PickField(TComboEdit* field, bool seekFirst) {
    struct Book {
        TComboEdit* field;
        const char16_t* caption;
        const char* table;
        const char* key;
    };
    const Book books[] = {{edtP_DOCCODE, u"Документы", "DOCUM", "KOD"},
                          {edtNOMR1, u"Категории", "KLASPR", "KOD"},
                          {edtNOMR2, u"Регионы", "USEROKAT", "KOD"},
                          {edtRTN_KT, u"Таможни", "USERCUST", "CODE"}};
    for (const Book& b : books) {
        if (b.field != field)
            continue;
        TfrmSprav book(this);
        book.KeyField = QString::fromLatin1(b.key);
        if (field == edtP_DOCCODE)
            book.ResultFields = {u"NAME"_s, u"ABBREV"_s};
        QString key = field->text();
        try {
            if (!book.LookupOrChoose(key, QString::fromUtf16(b.caption), QString::fromLatin1(b.table),
                                     QString::fromLatin1(b.key), seekFirst, true, 0))
                return;
        } catch (const std::exception& e) {
            showCardError(windowTitle(), e);
            return;
        }
        field->setText(key);
        if (field == edtP_DOCCODE) {
            edtP_DOCUM->setText(book.ResultValues[0].toString().trimmed());
            edtP_ABBREV->setText(book.ResultValues.size() > 1 ? book.ResultValues[1].toString().trimmed() : QString());
        }
        field->setModified(false);
    }
}

void TFillRegTiForm::abtnCntryCode_gClick() {
    TGr17Form picker(this);
    QString code = edtCOUNTRYKOD->text(), name = edtCOUNTRY->text();
    if (picker.Execute(code, name) == rtl::mrOk) {
        edtCOUNTRYKOD->setText(code.trimmed());
        edtCOUNTRY->setText(name.trimmed());
    }
}

bool EditRegTiRecord(bool editing, TApolloGrid* grid) {
    auto* table = static_cast<TSouz*>(grid->Table());
    TFillRegTiForm card;
    // The record the card is for: the new one is left behind by the blank load, so the store goes back
    // to it rather than to wherever the table then stands.
    const uint32_t rec = table->recNo();
    try {
        if (editing) {
            card.LoadFromRecord(grid);
            card.LoadRecord(*table);
        } else {
            card.HasHeadFields = table->findField(u"ZAYV_"_s) != nullptr;
            card.LoadBlank(grid);
            card.ClearTexts();
        }
        card.FillControls(!editing);
        const int answer =
            vcl::execDialog(card, {card.objectName(), card.windowTitle(), QString(), {}, QString(), {}});
        if (answer != rtl::mrOk) {
            cancelPending(*table);
            if (rec != 0)
                table->go(rec);
            return false;
        }
        card.ShowCard();
        if (rec != 0)
            table->go(rec);
        card.SaveToRecord(grid);
        card.SaveRecord(*table);
        table->post();
        return true;
    } catch (const std::exception& e) {
        cancelPending(*table);
        showCardError(card.windowTitle(), e);
        return false;
    }
}

// --- foreign partner and account cards -----------------------------------------------------------------

namespace {

// The card's controls whose names are the prefix and a field of the table, with the field.
std::vector<std::pair<QWidget*, vcl::Field*>> boundControls(QWidget& card, const QString& prefix, TSouz& t) {
    std::vector<std::pair<QWidget*, vcl::Field*>> out;
    for (QWidget* w : card.findChildren<QWidget*>()) {
        if (!w->objectName().startsWith(prefix))
            continue;
        vcl::Field* f = t.findField(w->objectName().mid(prefix.size()));
        if (f && f->visible())
            out.emplace_back(w, f);
    }
    return out;
}

void loadBound(QWidget& card, const QString& prefix, TSouz& t) {
    for (auto& [w, f] : boundControls(card, prefix, t)) {
        if (auto* c = qobject_cast<QCheckBox*>(w))
            c->setChecked(f->asBoolean());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(t.FieldAsTrimString(f->fieldName()));
    }
}

void storeBound(QWidget& card, const QString& prefix, TSouz& t) {
    if (t.state() == vcl::DatasetState::Browse)
        t.edit();
    for (auto& [w, f] : boundControls(card, prefix, t)) {
        if (auto* c = qobject_cast<QCheckBox*>(w))
            f->setAsBoolean(c->isChecked());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            f->setAsString(e->text());
    }
}

void watchChanges(QWidget& card, bool& modified) {
    for (QLineEdit* e : card.findChildren<QLineEdit*>())
        QObject::connect(e, &QLineEdit::textEdited, &card, [&modified] { modified = true; });
    for (QCheckBox* c : card.findChildren<QCheckBox*>())
        QObject::connect(c, &QCheckBox::clicked, &card, [&modified] { modified = true; });
}

QHBoxLayout* cardButtons(QDialog* card, QPushButton*& ok, QPushButton*& cancel) {
    auto* row = new QHBoxLayout;
    ok = new QPushButton(u"OK"_s, card);
    ok->setObjectName(u"btnOK"_s);
    cancel = new QPushButton(u"Отмена"_s, card);
    cancel->setObjectName(u"btnCancel"_s);
    TGetForm::SetCancelButton(cancel);
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, card, [card] { card->done(rtl::mrOk); });
    QObject::connect(cancel, &QPushButton::clicked, card, [card] { card->done(rtl::mrCancel); });
    return row;
}

}  // namespace

TfrmAddIn::TfrmAddIn(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmAddIn"_s);
    setWindowTitle(u"Карточка иностранного партнера"_s);
    auto* main = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    main->addLayout(f);
    auto edit = [this, f](const char* name, const QString& label, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        f->addRow(label, e);
        return e;
    };
    edit("edFldZAYV", u"Наименование"_s, 160);
    edit("edFldTHROUGH", u"Наименование (2-я строка)"_s, 85);
    edit("edFldADRESS", u"Адрес"_s, 140);
    edFldCOUNTRY = edit("edFldCOUNTRY", u"Страна"_s, 35);
    edFldCOD_CNTRY = edit("edFldCOD_CNTRY", QString(), 3);
    edFldCOD_CNTRY->setValidator(nullptr);
    auto* abtnCOD_CNTRY = new QPushButton(u"▼"_s, this);
    abtnCOD_CNTRY->setObjectName(u"abtnCOD_CNTRY"_s);
    abtnCOD_CNTRY->setFocusPolicy(Qt::NoFocus);
    f->addRow(QString(), abtnCOD_CNTRY);
    edit("edFldTELEFON", u"Телефон"_s, 15);
    edit("edFldTELEFAX", u"Факс"_s, 15);
    edit("edFldINDEX", u"Индекс"_s, 15)->hide();
    edit("edFldSITI", u"Город"_s, 25)->hide();
    auto* roles = new QGroupBox(u"Фирма является:"_s, this);
    auto* rl = new QVBoxLayout(roles);
    for (const auto& [name, caption] : {std::pair{"edFldISMOVER", u"Перевозчиком"_s}, std::pair{"edFldISKAG", u"Контрагентом"_s}}) {
        auto* c = new QCheckBox(caption, roles);
        c->setObjectName(QString::fromLatin1(name));
        rl->addWidget(c);
    }
    main->addWidget(roles);
    main->addLayout(cardButtons(this, btnOK, btnCancel));
    connect(abtnCOD_CNTRY, &QPushButton::clicked, this, [this] { abtnCOD_CNTRYClick(); });
}

void TfrmAddIn::abtnCOD_CNTRYClick() {
    TGr17Form picker(this);
    QString code = edFldCOD_CNTRY->text(), name = edFldCOUNTRY->text();
    if (picker.Execute(code, name) != rtl::mrOk)
        return;
    if (code.trimmed() != edFldCOD_CNTRY->text()) {
        edFldCOD_CNTRY->setText(code.trimmed());
        Modified = true;
    }
    if (name.trimmed() != edFldCOUNTRY->text()) {
        edFldCOUNTRY->setText(name.trimmed());
        Modified = true;
    }
}

bool EditForeignPartner(TSouz& table) {
    TfrmAddIn card;
    loadBound(card, u"edFld"_s, table);
    card.Modified = false;
    watchChanges(card, card.Modified);
    if (QWidget* first = card.findChild<QWidget*>(u"edFldZAYV"_s))
        first->setFocus();
    const int answer = vcl::execDialog(card, {card.objectName(), card.windowTitle(), QString(), {}, QString(), {}});
    if (answer == rtl::mrOk && card.Modified) {
        storeBound(card, u"edFld"_s, table);
        table.post();
        return true;
    }
    cancelPending(table);
    return false;
}

TfrmAddSh::TfrmAddSh(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmAddSh"_s);
    setWindowTitle(u"Карточка счета организации"_s);
    auto* main = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    main->addLayout(f);
    for (const auto& [name, caption, length] :
         {std::tuple{"ediOKPOB", u"КУБ БАНКА"_s, 12}, std::tuple{"ediBANK", u"НАИМЕНОВАНИЕ БАНКА"_s, 70},
          std::tuple{"ediADRB", u"АДРЕС БАНКА"_s, 70}, std::tuple{"ediSHET", u"СЧЕТ ОРГАНИЗАЦИИ"_s, 53},
          std::tuple{"ediINNB", u"ФКН БАНКА"_s, 12}}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        f->addRow(caption, e);
    }
    ediPRIZR = new QComboBox(this);
    ediPRIZR->setObjectName(u"ediPRIZR"_s);
    ediPRIZR->addItems({u"РУБЛЕВЫЙ"_s, u"ВАЛЮТНЫЙ"_s});
    f->addRow(u"ВИД СЧЕТА"_s, ediPRIZR);
    main->addLayout(cardButtons(this, btnOK, btnCancel));
}

bool EditOrgAccount(TSouz& table) {
    TfrmAddSh card;
    loadBound(card, u"edi"_s, table);
    const QString kind = table.FieldAsTrimString(u"PRIZR"_s).toUpper();
    card.ediPRIZR->setCurrentIndex(kind == u"V"_s ? 1 : 0);
    // An account of no known kind is stored as a rouble account even when nothing is typed.
    card.Modified = kind != u"R"_s && kind != u"V"_s;
    watchChanges(card, card.Modified);
    QObject::connect(card.ediPRIZR, &QComboBox::activated, &card, [&card] { card.Modified = true; });
    if (QWidget* first = card.findChild<QWidget*>(u"ediSHET"_s))
        first->setFocus();
    const int answer = vcl::execDialog(card, {card.objectName(), card.windowTitle(), QString(), {}, QString(), {}});
    if (answer == rtl::mrOk && card.Modified) {
        storeBound(card, u"edi"_s, table);
        if (vcl::Field* f = table.findField(u"PRIZR"_s))
            f->setAsString(card.ediPRIZR->currentIndex() == 1 ? u"V"_s : u"R"_s);
        table.post();
        return true;
    }
    cancelPending(table);
    return false;
}

void InstallOrgCards() {
    SetBookCard(TBookCard::RegTi, [](TfrmSprav& book, bool isNew) { return EditRegTiRecord(!isNew, book.grdBase); });
    SetBookCard(TBookCard::RegIn, [](TfrmSprav& book, bool) { return EditForeignPartner(*book.szBase); });
    SetBookCard(TBookCard::ShetOrg, [](TfrmSprav& book, bool) { return EditOrgAccount(*book.szBase); });
}
