#include "ui/books/PersonCards.h"

#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "model/declaration/Sclad.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/ApolloGrid.h"
#include "ui/books/OrgCards.h"
#include "ui/books/Pickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QString sharedFolder() {
    return SharedFolderPath.isEmpty() ? WorkDir : SharedFolderPath;
}

QDateEdit* makeDateEdit(QWidget* parent, const QString& name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(u"dd.MM.yyyy"_s);
    d->setMinimumDate(QDate(1899, 12, 30));
    d->setSpecialValueText(u" "_s);
    d->setDate(d->minimumDate());
    return d;
}

QString personText(TSouz& t, const QString& field, int length) {
    return t.findField(field) ? t.FieldAsString(field).left(length) : QString();
}

rtl::DateTime personDate(TSouz& t, const QString& field) {
    return rtl::DateTime(BookFieldDate(t, field));
}

}  // namespace

void ReadDeclarantPerson(TDeclarantPerson& p, TSouz& t) {
    p.FIO = personText(t, u"FIO"_s, 20);
    p.City = personText(t, u"CITY"_s, 25);
    p.Address = personText(t, u"ADDRESS"_s, 40);
    p.Post = personText(t, u"POST"_s, 50);
    if (t.findField(u"LICNO"_s) && !t.FieldAsTrimString(u"LICNO"_s).isEmpty()) {
        p.LicNo = personText(t, u"LICNO"_s, 20);
        p.LicDate = personDate(t, u"LICDATE"_s);
        p.TIPLIC = personText(t, u"TIPLIC"_s, 10);
    } else {
        TSettings* s = Settings();
        p.LicNo = s && s->SetBrocker ? s->SetBrocker->BROCKER_NLic->Value.left(20) : QString();
        rtl::DateTime d = 0;
        if (!(s && s->SetBrocker && rtl::tryStrToDate(s->SetBrocker->BROCKER_DLic->Value, d)))
            d = 0;
        p.LicDate = d;
        p.TIPLIC.clear();
    }
    p.Phone = personText(t, u"PHONE"_s, 12);
    p.Docum = personText(t, u"DOCUM"_s, 30);
    p.NDocum = personText(t, u"NDOCUM"_s, 23);
    p.dFrom = personDate(t, u"DFROM"_s);
    p.dTo = personDate(t, u"DTO"_s);
    if (t.findField(u"P_DOCUM"_s)) {
        p.P_DocCode = personText(t, u"P_DOCCODE"_s, 2);
        p.P_Docum = personText(t, u"P_DOCUM"_s, 30);
        p.P_NDocum = personText(t, u"P_NDOCUM"_s, 20);
        p.P_Seria = personText(t, u"P_SERIA"_s, 11);
        p.P_dFrom = personDate(t, u"P_DFROM"_s);
        p.P_Abbrev = personText(t, u"P_ABBREV"_s, 6);
        p.P_Org = personText(t, u"P_ORG"_s, 80);
        const bool contract = t.findField(u"DOGOVOR_N"_s) != nullptr;
        p.Dogovor_N = contract ? personText(t, u"DOGOVOR_N"_s, 30) : QString();
        p.Dogovor_D = contract ? personDate(t, u"DOGOVOR_D"_s) : 0;
        p.INN = personText(t, u"INN"_s, 10);
    } else {
        p.P_DocCode.clear();
        p.P_Docum.clear();
        p.P_NDocum.clear();
        p.P_Seria.clear();
        p.P_dFrom = 0;
        p.P_Abbrev.clear();
        p.P_Org.clear();
        p.Dogovor_N.clear();
        p.Dogovor_D = 0;
        p.INN.clear();
    }
}

// --- the person book ---------------------------------------------------------------------------------

TDCLEditForm::TDCLEditForm(QWidget* owner) : book_(new TfrmSprav(owner)) {}

TDCLEditForm::~TDCLEditForm() = default;

void TDCLEditForm::Execute(int& modalResult, int, TDeclarantPerson& person) {
    book_->SetEditAllowed(true);
    book_->Columns = {u"FIO=ФИО физ.лица"_s,
                      u"CITY=Город"_s,
                      u"ADDRESS=Адрес"_s,
                      u"TIPLIC=Серия свидетельства/ лицензии"_s,
                      u"LICNO=Номер свидетельства/ лицензии"_s,
                      u"LICDATE=Дата свидетельства/ лицензии"_s,
                      u"POST=Должность"_s,
                      u"PHONE=Телефон"_s,
                      u"P_DOCCODE=Код"_s,
                      u"P_ABBREV=Аббревиатура"_s,
                      u"P_SERIA=Серия"_s,
                      u"P_DOCUM=Документ, удостоверяющий личность"_s,
                      u"P_NDOCUM=№ удостоверения"_s,
                      u"P_DFROM=Дата удостоверения"_s,
                      u"P_ORG=Организация, выдавшая удостоверение"_s,
                      u"DOCUM=Документ, подтверждающий полномочия"_s,
                      u"NDOCUM=№ док-та, о полномочиях"_s,
                      u"DFROM=Дата док-та, о полномочиях"_s,
                      u"DTO=Дата окончания полномочий"_s,
                      u"DOGOVOR_N=Номер договора брокера"_s,
                      u"DOGOVOR_D=Дата договора брокера"_s,
                      u"INN=ФКН"_s};
    book_->KeyField = u"FIO"_s;
    UseRecordCard(*book_, [](TfrmSprav& b, bool) { return EditPersonRecord(*b.szBase, b.grdBase); });
    QString result;
    book_->Execute(KeyText, u"Редактирование имен физических лиц"_s, sharedFolder() + u"FIO_DECL"_s, u"FIO"_s, 0,
                   result);
    modalResult = book_->result();
    if (modalResult == rtl::mrOk)
        ReadDeclarantPerson(person, *book_->szBase);
}

// --- the person card -------------------------------------------------------------------------------------

TfrmEditFIO::TfrmEditFIO(QWidget* parent) : TGetRecordForm(parent) {
    setObjectName(u"frmEditFIO"_s);
    setWindowTitle(u"Физическое лицо"_s);
    auto* main = new QVBoxLayout(this);
    auto edit = [this](QFormLayout* f, const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        f->addRow(label, e);
        return e;
    };
    auto date = [this](QFormLayout* f, const char* name, const QString& label) {
        QDateEdit* d = makeDateEdit(this, QString::fromLatin1(name));
        f->addRow(label, d);
        return d;
    };
    auto group = [this, main](const QString& title) {
        auto* g = new QGroupBox(title, this);
        auto* f = new QFormLayout(g);
        main->addWidget(g);
        return f;
    };
    QFormLayout* person = group(QString());
    edtFIO = edit(person, "edtFIO", u"ФИО физического лица"_s);
    edit(person, "edtADDRESS", u"Адрес"_s);
    edit(person, "edtCITY", u"Город"_s);
    edit(person, "edtPOST", u"Должность"_s);
    edit(person, "edtPHONE", u"Телефон"_s);
    edit(person, "edtINN", u"ФКН"_s);
    QFormLayout* licence = group(u"Свидетельство или лицензия брокера"_s);
    edtTIPLIC = edit(licence, "edtTIPLIC", u"Серия"_s);
    edit(licence, "edtLICNO", u"Номер"_s);
    edtLICDATE = date(licence, "edtLICDATE", u"Дата"_s);
    rbtnLic = new QRadioButton(u"Лицензия"_s, this);
    rbtnLic->setObjectName(u"rbtnLic"_s);
    rbtnSvid = new QRadioButton(u"Свидетельство"_s, this);
    rbtnSvid->setObjectName(u"rbtnSvid"_s);
    rbtnLic->hide();
    rbtnSvid->hide();
    QFormLayout* identity = group(u"Документ, удостоверяющй личность"_s);
    edtP_DOCCODE = new TComboEdit(this);
    edtP_DOCCODE->setObjectName(u"edtP_DOCCODE"_s);
    identity->addRow(u"Код"_s, edtP_DOCCODE);
    edtP_ABBREV = edit(identity, "edtP_ABBREV", QString());
    edtP_DOCUM = edit(identity, "edtP_DOCUM", QString());
    edit(identity, "edtP_SERIA", u"Серия"_s);
    edit(identity, "edtP_NDOCUM", u"Номер"_s);
    date(identity, "edtP_DFROM", QString());
    edit(identity, "edtP_ORG", u"Выдавшая организация"_s);
    QFormLayout* powers = group(u"Документ, подтверждающий полномочия"_s);
    edit(powers, "edtDOCUM", QString());
    edit(powers, "edtNDOCUM", u"Номер"_s);
    date(powers, "edtDFROM", u"Срок действия полномочий с"_s);
    date(powers, "edtDTO", u"по"_s);
    QFormLayout* contract = group(u"Договор брокера"_s);
    edit(contract, "edtDOGOVOR_N", u"Номер"_s);
    date(contract, "edtDOGOVOR_D", u"Дата"_s);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(u"Сохранить"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(u"Закрыть"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    SetCancelButton(btnCancel);
    auto* btnHelp = new QPushButton(u"Помощь"_s, this);
    btnHelp->setObjectName(u"btnHelp"_s);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    main->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(rtl::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(rtl::mrCancel); });
    edtP_DOCCODE->OnButtonClick = [this](TComboEdit*) { ChooseIdentityDocument(false); };
    edtP_DOCCODE->installEventFilter(this);
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, this, [this] { changed(); });
    for (QDateEdit* d : findChildren<QDateEdit*>())
        connect(d, &QDateEdit::dateChanged, this, [this] { changed(); });
    for (QRadioButton* r : {rbtnLic, rbtnSvid})
        connect(r, &QRadioButton::toggled, this, [this] { changed(); });
}

void TfrmEditFIO::changed() {
    if (!watching_)
        return;
    Modified = true;
    btnOK->setEnabled(true);
}

void TfrmEditFIO::showEvent(QShowEvent* event) {
    TGetRecordForm::showEvent(event);
    btnOK->setEnabled(false);
    watching_ = true;
}

bool TfrmEditFIO::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtP_DOCCODE && event->type() == QEvent::FocusOut && edtP_DOCCODE->isModified()) {
        ChooseIdentityDocument(true);
        edtP_DOCCODE->setModified(false);
    }
    return TGetRecordForm::eventFilter(watched, event);
}

void TfrmEditFIO::LoadFromRecord(TApolloGrid* grid) {
    TGetRecordForm::LoadFromRecord(grid);
    auto* table = static_cast<TSouz*>(grid->Table());
    const QString tip = table->FieldAsTrimString(u"TIPLIC"_s);
    rbtnLic->setChecked(tip == u"1"_s);
    rbtnSvid->setChecked(tip == u"2"_s);
}

void TfrmEditFIO::SaveToRecord(TApolloGrid* grid) {
    TGetRecordForm::SaveToRecord(grid);
    auto* table = static_cast<TSouz*>(grid->Table());
    if (vcl::Field* f = table->findField(u"TIPLIC"_s)) {
        if (table->state() == vcl::DatasetState::Browse)
            table->edit();
        f->setAsString(edtTIPLIC->text());
    }
}

void TfrmEditFIO::ChooseIdentityDocument(bool seekFirst) {
    TfrmSprav book;
    book.ResultFields = {u"NAME"_s, u"ABBREV"_s};
    book.KeyField = u"KOD"_s;
    QString key = edtP_DOCCODE->text();
    try {
        if (!book.LookupOrChoose(key, u"Документы"_s, u"DOCUM"_s, u"KOD"_s, seekFirst, true, 0))
            return;
    } catch (const std::exception& e) {
        rtl::ask(rtl::DlgKind::Error, u"Документы"_s, QString::fromUtf8(e.what()), rtl::mbOK);
        return;
    }
    edtP_DOCCODE->setText(key);
    edtP_DOCUM->setText(book.ResultValues[0].toString().trimmed());
    edtP_ABBREV->setText(book.ResultValues.size() > 1 ? book.ResultValues[1].toString().trimmed() : QString());
}

bool EditPersonRecord(TSouz& table, TApolloGrid* grid) {
    TfrmEditFIO card;
    card.LoadFromRecord(grid);
    const int answer = vcl::execDialog(card, {card.objectName(), card.windowTitle(), QString(), {}, QString(), {}});
    if (answer != rtl::mrOk) {
        if (table.state() != vcl::DatasetState::Browse)
            table.cancel();
        return false;
    }
    card.SaveToRecord(grid);
    if (table.state() != vcl::DatasetState::Browse)
        table.post();
    return true;
}

// --- the warehouse card -----------------------------------------------------------------------------------

namespace {

const QStringList kWarehouseTypes = {u"СВХ"_s, u"ТС"_s, u"МБТ"_s, u"СС"_s};

}  // namespace

TfrmScladCard::TfrmScladCard(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmScladCard"_s);
    setWindowTitle(u"Карточка склада"_s);
    SetHelpContext(75);
    auto* main = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    main->addLayout(form);
    auto edit = [this, form](const char* name, const QString& label, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        form->addRow(label, e);
        return e;
    };
    ediSK_Name = edit("ediSK_Name", u"Наименование склада:"_s, 30);
    ediSK_Adr = edit("ediSK_Adr", u"Адрес склада:"_s, 100);
    ediSK_DOCNO = edit("ediSK_DOCNO", u"Определен постановлением ГТК ЗРН"_s, 15);
    ediSK_DOCDATE = makeDateEdit(this, u"ediSK_DOCDATE"_s);
    form->addRow(u"от"_s, ediSK_DOCDATE);
    // The licence, type and customs office are kept but not shown.
    auto* hidden = new QWidget(this);
    hidden->hide();
    auto* hl = new QFormLayout(hidden);
    ediSK_LCN = new QLineEdit(hidden);
    ediSK_LCN->setObjectName(u"ediSK_LCN"_s);
    ediSK_LCN->setMaxLength(15);
    hl->addRow(u"Лицензия / свидетельство"_s, ediSK_LCN);
    ediSK_Date = makeDateEdit(hidden, u"ediSK_Date"_s);
    hl->addRow(u"от"_s, ediSK_Date);
    ediSK_TYPE = new QComboBox(hidden);
    ediSK_TYPE->setObjectName(u"ediSK_TYPE"_s);
    ediSK_TYPE->addItems(kWarehouseTypes);
    hl->addRow(u"Тип склада"_s, ediSK_TYPE);
    ediSK_CUST = new TComboEdit(hidden);
    ediSK_CUST->setObjectName(u"ediSK_CUST"_s);
    hl->addRow(u"Таможенный орган"_s, ediSK_CUST);
    ediSK_CUSTN = new QLineEdit(hidden);
    ediSK_CUSTN->setObjectName(u"ediSK_CUSTN"_s);
    ediSK_CUSTN->setReadOnly(true);
    hl->addRow(QString(), ediSK_CUSTN);
    rbnTipNum1 = new QRadioButton(u"Лицензия"_s, hidden);
    rbnTipNum1->setObjectName(u"rbnTipNum1"_s);
    rbnTipNum2 = new QRadioButton(u"Свидетельство"_s, hidden);
    rbnTipNum2->setObjectName(u"rbnTipNum2"_s);
    hl->addRow(u" Тип документа "_s, rbnTipNum1);
    hl->addRow(QString(), rbnTipNum2);
    main->addWidget(hidden);
    auto* buttons = new QHBoxLayout;
    bnOK = new QPushButton(u"OK"_s, this);
    bnOK->setObjectName(u"bnOK"_s);
    bnCancel = new QPushButton(u"Отмена"_s, this);
    bnCancel->setObjectName(u"bnCancel"_s);
    SetCancelButton(bnCancel);
    auto* bnHelp = new QPushButton(u"Помощь"_s, this);
    bnHelp->setObjectName(u"bnHelp"_s);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    buttons->addWidget(bnHelp);
    main->addLayout(buttons);
    connect(bnOK, &QPushButton::clicked, this, [this] { bnOKClick(); });
    connect(bnCancel, &QPushButton::clicked, this, [this] { done(rtl::mrCancel); });
    ediSK_CUST->OnButtonClick = [this](TComboEdit*) { ediSK_CUSTButtonClick(); };
    connect(ediSK_CUST, &QLineEdit::textChanged, this, [this] { ediSK_CUSTChange(); });
    auto mark = [this] {
        if (!loading_)
            Modified = true;
    };
    for (QLineEdit* e : {ediSK_Name, ediSK_Adr, ediSK_DOCNO, ediSK_LCN})
        connect(e, &QLineEdit::textChanged, this, mark);
    for (QDateEdit* d : {ediSK_DOCDATE, ediSK_Date})
        connect(d, &QDateEdit::dateChanged, this, mark);
    connect(ediSK_TYPE, &QComboBox::currentIndexChanged, this, mark);
    for (QRadioButton* r : {rbnTipNum1, rbnTipNum2})
        connect(r, &QRadioButton::toggled, this, mark);
    szSclad = new TSouz(this);
    szSclad->SetNormalName(sharedFolder() + u"SKL_LCN.DBF"_s);
    szSclad->setIndexName(u"LCN"_s);
    ediSK_Name->setFocus();
}

TfrmScladCard::~TfrmScladCard() = default;

void TfrmScladCard::LoadFromTable(TSouz& t) {
    loading_ = true;
    bool changed = false;
    auto text = [&t](QLineEdit* e, const char* field) {
        if (t.findField(QString::fromLatin1(field)))
            e->setText(t.FieldAsTrimString(QString::fromLatin1(field)));
    };
    auto date = [&t](QDateEdit* d, const char* field) {
        if (t.findField(QString::fromLatin1(field)))
            SetDateEditDay(d, BookFieldDate(t, QString::fromLatin1(field)));
    };
    text(ediSK_DOCNO, "SK_DOCNO");
    date(ediSK_DOCDATE, "SK_DOCDATE");
    text(ediSK_Name, "SK_NAME");
    text(ediSK_LCN, "SK_LCN");
    text(ediSK_Adr, "SK_ADR");
    date(ediSK_Date, "SK_DATE");
    if (t.findField(u"SK_TYPE"_s)) {
        const int at = kWarehouseTypes.indexOf(t.FieldAsTrimString(u"SK_TYPE"_s));
        ediSK_TYPE->setCurrentIndex(at < 0 ? 0 : at);
        changed = changed || at < 0;
    }
    text(ediSK_CUST, "SK_CUST");
    text(ediSK_CUSTN, "SK_CUSTN");
    if (t.findField(u"SK_TYPENUM"_s)) {
        const QString num = t.FieldAsTrimString(u"SK_TYPENUM"_s);
        (num == u"2"_s ? rbnTipNum2 : rbnTipNum1)->setChecked(true);
        changed = changed || (num != u"1"_s && num != u"2"_s);
    }
    loading_ = false;
    Modified = changed;
}

void TfrmScladCard::SaveToTable(TSouz& t) {
    if (t.state() == vcl::DatasetState::Browse)
        t.edit();
    auto put = [&t](const char* field, const QString& value) {
        if (vcl::Field* f = t.findField(QString::fromLatin1(field)))
            f->setAsString(value);
    };
    auto putDate = [&t](const char* field, const QDateEdit* d) {
        if (vcl::Field* f = t.findField(QString::fromLatin1(field)))
            f->setAsDate(DateEditDay(d));
    };
    put("SK_NAME", ediSK_Name->text());
    put("SK_LCN", ediSK_LCN->text());
    put("SK_ADR", ediSK_Adr->text());
    putDate("SK_DATE", ediSK_Date);
    put("SK_DOCNO", ediSK_DOCNO->text());
    putDate("SK_DOCDATE", ediSK_DOCDATE);
    // The type the list shows, so that a stored warehouse keeps its type.
    put("SK_TYPE", ediSK_TYPE->currentText());
    put("SK_CUST", ediSK_CUST->text());
    put("SK_CUSTN", ediSK_CUSTN->text());
    put("SK_TYPENUM", rbnTipNum1->isChecked() ? u"1"_s : u"2"_s);
    if (!OwnerInn.isEmpty() && t.findField(u"INN_SUBJ"_s) && t.FieldAsTrimString(u"INN_SUBJ"_s).isEmpty())
        put("INN_SUBJ", OwnerInn);
    t.post();
    Modified = false;
}

void TfrmScladCard::bnOKClick() {
    if (szSclad->active())
        SaveToTable(*szSclad);
    done(rtl::mrOk);
}

void TfrmScladCard::HandleNavigationKey(QKeyEvent* key, bool& handled) {
    if (szSclad->active()) {
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !ctrl) {
            bnOK->click();
            handled = true;
            return;
        }
        if (key->key() == Qt::Key_Escape && szSclad->state() != vcl::DatasetState::Browse)
            szSclad->cancel();
    }
    TGetForm::HandleNavigationKey(key, handled);
}

void TfrmScladCard::ediSK_CUSTButtonClick() {
    TGr29Form picker(this);
    QString code = ediSK_CUST->text(), name, address;
    if (picker.Execute(code, name, address) == 1) {
        ediSK_CUST->setText(code);
        ediSK_CUSTN->setText(name.trimmed());
    }
}

void TfrmScladCard::ediSK_CUSTChange() {
    const QString code = ediSK_CUST->text();
    if (code.size() != 8) {
        ediSK_CUSTN->clear();
        return;
    }
    QString name;
    TSouz* table = OpenNsiTable(19, false);
    TSouz own;
    if (!table || !table->active()) {
        own.SetNormalName(sharedFolder() + u"USERCUST.DBF"_s);
        own.setReadOnly(true);
        table = own.OpenWithRetry() == 1 ? &own : nullptr;
    }
    if (table) {
        if (table->tagOrder(u"CODE"_s) > 0)
            table->setIndexName(u"CODE"_s);
        if (table->seek(code))
            name = table->FieldAsTrimString(u"NAMET"_s);
    }
    ediSK_CUSTN->setText(name);
    if (!loading_)
        Modified = true;
}

bool EditWarehouse(TSouz& table) {
    TfrmScladCard card;
    card.LoadFromTable(table);
    const int answer = vcl::execDialog(card, {card.objectName(), card.windowTitle(), QString(), {}, QString(), {}});
    if (answer == rtl::mrOk && card.Modified) {
        card.SaveToTable(table);
        return true;
    }
    if (table.state() != vcl::DatasetState::Browse)
        table.cancel();
    return false;
}

bool ExecuteScladCard(TScladCardFields& fields, TSouz& book) {
    TfrmScladCard card;
    card.OwnerInn = fields.Inn;
    auto putDate = [](QDateEdit* d, const QString& text) {
        rtl::DateTime day = 0;
        SetDateEditDay(d, rtl::tryStrToDate(text.trimmed(), day) ? int64_t(day) : 0);
    };
    card.ediSK_LCN->setText(fields.Lcn.trimmed());
    putDate(card.ediSK_Date, fields.Date);
    card.ediSK_Name->setText(fields.Name.trimmed());
    card.ediSK_Adr->setText(fields.Adr.trimmed());
    const int type = card.ediSK_TYPE->findText(fields.Type.trimmed());
    card.ediSK_TYPE->setCurrentIndex(type < 0 ? 0 : type);
    (fields.TipNum2 ? card.rbnTipNum2 : card.rbnTipNum1)->setChecked(true);
    card.ediSK_DOCNO->setText(fields.DocNo.trimmed());
    putDate(card.ediSK_DOCDATE, fields.DocDate);
    card.Modified = false;
    const int answer = vcl::execDialog(card, {card.objectName(), card.windowTitle(), QString(), {}, QString(), {}});
    if (answer != rtl::mrOk) {
        if (book.state() != vcl::DatasetState::Browse)
            book.cancel();
        return false;
    }
    card.SaveToTable(book);
    auto dateText = [](const QDateEdit* d) {
        const int64_t day = DateEditDay(d);
        return day ? rtl::dateToStr(rtl::DateTime(day)) : QString();
    };
    fields.Lcn = card.ediSK_LCN->text();
    fields.Date = dateText(card.ediSK_Date);
    fields.Name = card.ediSK_Name->text();
    fields.Adr = card.ediSK_Adr->text();
    fields.Type = card.ediSK_TYPE->currentText();
    fields.TipNum2 = card.rbnTipNum2->isChecked();
    fields.DocNo = card.ediSK_DOCNO->text();
    fields.DocDate = dateText(card.ediSK_DOCDATE);
    return true;
}

namespace {

class TScladCardWindow : public TScladCard {
  public:
    bool Execute(TScladCardFields& fields, TSouz& book) override { return ExecuteScladCard(fields, book); }
};

}  // namespace

void InstallBookCards() {
    static TScladCardWindow scladCard;
    SetScladCard(&scladCard);
    SetBookCard(TBookCard::Sklad, [](TfrmSprav& book, bool) { return EditWarehouse(*book.szBase); });
    SetBookCard(TBookCard::FioDecl, [](TfrmSprav& book, bool) { return EditPersonRecord(*book.szBase, book.grdBase); });
    InstallOrgCards();
}
