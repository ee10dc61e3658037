#include "ui/books/Pickers.h"

#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/Schet.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/IniFile.h"
#include "ui/books/OrgBooks.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QMap<TBookCard, TBookCardHook>& bookCards() {
    static QMap<TBookCard, TBookCardHook> cards;
    return cards;
}

QString sharedBook(const QString& name) {
    return (SharedFolderPath.isEmpty() ? WorkDir : SharedFolderPath) + name;
}

QString padInn(const QString& inn) {
    return inn.left(12).leftJustified(12, u' ');
}

QString rightTrimmed(QString s) {
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

// Ticking the book's box ("Все организации", "Все счета") switches its filter off, unticking puts it back.
void showAllWhenTicked(TfrmSprav* b) {
    const int slot = TfrmSprav::CheckTag(b->cbFilter) - 1;
    if (slot >= 0 && slot < int(b->Filters.size()))
        b->Filters[slot].Active = !b->cbFilter->isChecked();
    b->ApplyFilters();
    b->grdBase->SetScope(QString());
}

// The default columns' book (KOD or CODE, NAIM or NAME) picked from by its code.
void selectByCode(const QString& caption, const QString& table, const QString& index, int reserved,
                  const QString& key, QString& name, QString& code) {
    TfrmSprav book;
    QString result;
    book.ExecuteEx(caption, table, index, {}, {}, {}, key, name, reserved, result);
    code = result;
}

}  // namespace

void SetBookCard(TBookCard card, TBookCardHook hook) {
    bookCards()[card] = std::move(hook);
}

TBookCardHook BookCard(TBookCard card) {
    return bookCards().value(card);
}

QString BookFieldText(TSouz& table, const QString& field) {
    return table.findField(field) ? table.FieldAsString(field) : QString();
}

int64_t BookFieldDate(TSouz& table, const QString& field) {
    try {
        if (vcl::Field* f = table.findField(field))
            return f->asDate();
    } catch (const std::exception&) {
    }
    return 0;
}

void UseRecordCard(TfrmSprav& book, TBookCard card, std::function<void(TSouz&)> preset) {
    UseRecordCard(
        book, [card](TfrmSprav& b, bool isNew) {
            const TBookCardHook hook = BookCard(card);
            return hook && hook(b, isNew);
        },
        std::move(preset));
}

void UseRecordCard(TfrmSprav& book, TBookCardHook card, std::function<void(TSouz&)> preset) {
    TfrmSprav* b = &book;
    book.grdBase->OnCanEditField = [b, card](TApolloGrid* grid, uint32_t rec, TColumnInf*, TEditField mode) {
        if (mode < efEditKey)
            return true;
        if (rec != 0)
            b->szBase->go(rec);
        card(*b, false);
        grid->update();
        return false;
    };
    book.OnInsert = [card, preset](TfrmSprav* self) {
        if (!self->AppendRecord(preset))
            return;
        const uint32_t added = self->szBase->recNo();
        const bool kept = card(*self, true);
        // A card cancelled on the record just added takes it out again, so no empty record is left in
        // the shared book.
        if (!kept && self->szBase->active() && added != 0) {
            self->szBase->go(added);
            if (self->szBase->recNo() == added)
                self->szBase->DeleteRecord();
            self->grdBase->SetScope(QString());
        }
        self->grdBase->update();
    };
}

// --- customs offices -----------------------------------------------------------------------------------

TGr29Form::TGr29Form(QWidget* owner) : book_(new TfrmSprav(owner)) {
    book_->Columns = {u"CODE=Код"_s, u"NAME=Наименование"_s, u"KOD=Резерв"_s};
    book_->ResultFields = {u"NAME"_s, u"ADR"_s};
    book_->KeyField = u"CODE"_s;
}

TGr29Form::~TGr29Form() = default;

int TGr29Form::Execute(QString& code, QString& name, QString& address) {
    QString result;
    book_->Execute(code, Caption, sharedBook(u"USERCUST"_s), u"CODE"_s, 10, result);
    if (result == code)
        return 2;
    code = result;
    name = book_->ResultValues.size() > 0 ? book_->ResultValues[0].toString() : QString();
    address = book_->ResultValues.size() > 1 ? book_->ResultValues[1].toString() : QString();
    return 1;
}

void SelectEnterpriseCategory(const QString& key, QString& name, QString& code) {
    selectByCode(u"Выбор категории предприятия"_s, u"KLASPR"_s, u"KOD"_s, 6, key, name, code);
}

void SelectOkatoCode(const QString& key, QString& name, QString& code) {
    selectByCode(u"Выбор кода ОКАТО"_s, sharedBook(u"USEROKAT"_s), u"KOD"_s, 7, key, name, code);
}

// --- delivery terms ----------------------------------------------------------------------------------

int SelectDeliveryTerms(const QString& key, RUslPost& terms) {
    TfrmSprav book;
    book.Columns = {u"KOD=Код"_s, u"BKV="_s, u"SBKV="_s, u"NAME=Наименование"_s};
    book.KeyField = u"KOD"_s;
    book.ResultFields = {u"BKV"_s, u"NAME"_s};
    QString result;
    book.Execute(key, u"Условия поставки"_s, u"USL_POST.DBF"_s, u"KOD"_s, 0, result);
    if (book.result() == rtl::mrOk) {
        terms.Code = book.ChosenKey.left(2);
        terms.Letters = book.ResultValues[0].toString().left(3);
        terms.Name = book.ResultValues.size() > 1 ? book.ResultValues[1].toString() : QString();
    }
    return book.result();
}

void FindDeliveryTerms(const QString& key, RUslPost& terms) {
    TSouz table;
    table.SetNormalName(DbfDir + u"USL_POST.DBF"_s);
    table.setReadOnly(true);
    try {
        if (table.OpenWithRetry() != 1)
            return;
        if (table.tagOrder(u"KODR"_s) > 0) {
            table.setIndexName(u"KODR"_s);
            if (table.seek(key)) {
                terms.Code = table.FieldAsString(u"KOD"_s).left(2);
                terms.Letters = table.FieldAsString(u"BKV"_s).left(3);
                terms.Name = table.FieldAsString(u"NAME"_s);
            }
        }
    } catch (const std::exception&) {
    }
    table.close();
}

// --- countries ------------------------------------------------------------------------------------------

int TGr17Form::Execute(QString& code, QString& name) {
    TfrmSpravOKSMT book(owner_);
    book.ResultFields = {u"KOD"_s, u"NAME"_s};
    book.KeyField = u"KOD"_s;
    if (OnBookCreated)
        OnBookCreated(book);
    QString result;
    if (!code.trimmed().isEmpty()) {
        book.Execute(code, Caption, u"OKSMT"_s, u"KOD"_s, 5, result);
    } else {
        // Without a code the book opens in name order on the name, searched in the name column.
        book.KeyField = u"NAME"_s;
        QString n;
        book.ExecuteEx(Caption, u"OKSMT"_s, u"NAME"_s, {}, {}, {}, name, n, 5, result);
    }
    if (book.result() == rtl::mrOk) {
        code = book.ResultValues[0].toString();
        name = book.ResultValues.size() > 1 ? book.ResultValues[1].toString() : QString();
    }
    return book.result();
}

// --- foreign organisations -------------------------------------------------------------------------------

TGr08Form::TGr08Form(QWidget* owner) : book_(new TfrmSprav(owner)) {
    book_->Columns = {u"ZAYV=Организация"_s,
                      u"COUNTRY=Страна"_s,
                      u"COD_CNTRY=Код страны"_s,
                      u"INDEX=Индекс"_s,
                      u"SITI=Город"_s,
                      u"ADRESS=Адрес"_s,
                      u"NOMR3=ОКПО российск. партнера"_s,
                      u"NAME=Имя для поиска"_s,
                      u"if(ISMOVER,\"Перевозчик\",\"\")=Перевозчик"_s,
                      u"if(ISDOVERIT,\"Доверитель\",\"\")=Доверитель"_s};
    book_->SetEditAllowed(true);
    UseRecordCard(*book_, TBookCard::RegIn, [this](TSouz& t) {
        if (inn_.trimmed().isEmpty())
            return;
        if (t.findField(u"INN_SUBJ"_s))
            t.fieldByName(u"INN_SUBJ"_s).setAsString(inn_);
        else if (t.findField(u"INN"_s))
            t.fieldByName(u"INN"_s).setAsString(inn_);
    });
}

TGr08Form::~TGr08Form() = default;

void TGr08Form::SetInnFilter(const QString& inn) {
    inn_ = padInn(inn);
    ApplyFilter(inn_.trimmed().isEmpty() ? QString() : u"INN_SUBJ="_s + XbaseLiteralText(inn_));
}

void TGr08Form::ApplyFilter(const QString& condition) {
    const bool active = !book_->cbFilter->isChecked();
    if (condition.isEmpty()) {
        book_->SwitchFilterSlotOff();
        return;
    }
    book_->SetFilterEx(condition, active);
    if (!active && book_->szBase->active())
        book_->ApplyFilters();
}

void TGr08Form::SetFilterCaption(const QString& text) {
    book_->SetFilterCaption(text);
}

int TGr08Form::Execute() {
    if (!inn_.trimmed().isEmpty())
        book_->SetFilterCaption(u"Все организации"_s);
    book_->OnFilterClick = showAllWhenTicked;
    QString result;
    book_->Execute(QString(), u"Иностранные организации"_s, sharedBook(u"REG_IN"_s), QString(), 0, result);
    if (book_->result() != rtl::mrOk)
        return book_->result();
    TSouz& t = *book_->szBase;
    Index = BookFieldText(t, u"INDEX"_s);
    Siti = BookFieldText(t, u"SITI"_s);
    CodCntry = BookFieldText(t, u"COD_CNTRY"_s);
    Country = BookFieldText(t, u"COUNTRY"_s);
    Adress = BookFieldText(t, u"ADRESS"_s);
    FullAdr = t.FieldAsTrimString(u"FULL_ADR"_s);
    Telefon = BookFieldText(t, u"TELEFON"_s);
    Telefax = BookFieldText(t, u"TELEFAX"_s);
    Zayv = BookFieldText(t, u"ZAYV"_s);
    Through = BookFieldText(t, u"THROUGH"_s);
    Nomr3 = BookFieldText(t, u"NOMR3"_s);
    IsMover = t.FieldAsBool(u"ISMOVER"_s);
    IsKag = t.FieldAsBool(u"ISKAG"_s);
    return rtl::mrOk;
}

// --- accounts ------------------------------------------------------------------------------------------

TfrmShetOrg::TfrmShetOrg(QWidget* owner) : book_(new TfrmSprav(owner)) {
    // The organisation's code column shows OKPO, the field the account card keeps it in.
    book_->Columns = {u"INN=ИНН организации"_s,
                      u"SHET=Расчетный счет"_s,
                      u"BANK=Наименование банка"_s,
                      u"OKPO=ОКПО организации"_s,
                      u"ADRB=Адрес банка"_s,
                      u"if(PRIZR#\"R\",if(PRIZR#\"V\",\"\",\"Валютный\"),\"Рублевый\")=Рублевый/Валютный"_s};
    book_->SetFilterCaption(u"Все счета"_s);
    book_->SetEditAllowed(true);
    UseRecordCard(*book_, TBookCard::ShetOrg, [this](TSouz& t) {
        if (!inn_.trimmed().isEmpty() && t.findField(u"INN"_s))
            t.fieldByName(u"INN"_s).setAsString(inn_);
    });
    book_->OnFilterClick = showAllWhenTicked;
}

TfrmShetOrg::~TfrmShetOrg() = default;

void TfrmShetOrg::SetKind(int kind) {
    kind_ = kind;
}

QString TfrmShetOrg::Condition() const {
    QStringList parts;
    if (!inn_.trimmed().isEmpty())
        parts << u"INN = "_s + XbaseLiteralText(inn_);
    if (kind_ == 0 || kind_ == 1)
        parts << u"PRIZR = "_s + XbaseLiteralText(kind_ == 0 ? u"V"_s : u"R"_s);
    return parts.join(u" .and. "_s);
}

void TfrmShetOrg::SetInn(const QString& inn) {
    inn_ = padInn(inn);
    apply();
}

void TfrmShetOrg::apply() {
    const QString condition = Condition();
    if (condition.isEmpty()) {
        book_->SwitchFilterSlotOff();
        return;
    }
    book_->SetFilterEx(condition, !book_->cbFilter->isChecked());
}

int TfrmShetOrg::Execute(TSchet* account, const QString&) {
    apply();
    QString result;
    book_->Execute(QString(), u"Счета организации"_s, sharedBook(u"SHET_ORG"_s), QString(), 0, result);
    if (book_->result() != rtl::mrOk)
        return book_->result();
    TSouz& t = *book_->szBase;
    if (account) {
        account->Schet()->SetText(t.FieldAsTrimString(u"SHET"_s));
        account->INN()->SetText(t.FieldAsTrimString(u"INN"_s));
        account->OKPOB()->SetText(t.FieldAsTrimString(u"OKPOB"_s));
        account->AdrB()->SetText(t.FieldAsTrimString(u"ADRB"_s));
        account->Bank()->SetText(t.FieldAsTrimString(u"BANK"_s));
        account->Prizr()->SetText(t.FieldAsTrimString(u"PRIZR"_s));
    }
    return rtl::mrOk;
}

int SelectOrgAccount(int kind, const QString& inn, TSchet* account, const QString& caption) {
    TfrmShetOrg picker;
    picker.SetKind(kind);
    picker.SetInn(inn);
    return picker.Execute(account, caption);
}

// --- warehouses ------------------------------------------------------------------------------------------

TGr30Form::TGr30Form(QWidget* owner) : book_(new TfrmSprav(owner)) {
    book_->Columns = {u"SK_NAME=Наименование"_s, u"SK_ADR=Адрес"_s, u"SK_DOCNO=№ постановления ГТК"_s,
                      u"SK_DOCDATE=Дата"_s};
    book_->ResultFields = {u"SK_NAME"_s, u"SK_LCN"_s,     u"SK_ADR"_s,   u"SK_DATE"_s,   u"SK_TYPE"_s,
                           u"SK_TYPENUM"_s, u"SK_CUST"_s, u"SK_DOCNO"_s, u"SK_DOCDATE"_s};
    book_->SetEditAllowed(true);
    UseRecordCard(*book_, TBookCard::Sklad, [this](TSouz& t) {
        if (!ResidentInn.trimmed().isEmpty() && t.findField(u"INN_SUBJ"_s))
            t.fieldByName(u"INN_SUBJ"_s).setAsString(ResidentInn);
    });
}

TGr30Form::~TGr30Form() = default;

int TGr30Form::Execute() {
    if (!ResidentInn.trimmed().isEmpty()) {
        book_->SetFilterCaption(u"Фильтр по резиденту"_s);
        book_->SetFilter(u"INN_SUBJ=="_s + XbaseLiteralText(padInn(ResidentInn)));
        book_->cbFilter->setChecked(true);
    }
    QString result;
    book_->Execute(QString(), Caption, u"SKL_LCN"_s, QString(), 11, result);
    if (book_->result() != rtl::mrOk)
        return book_->result();
    const auto& v = book_->ResultValues;
    auto text = [&v](size_t i) { return i < v.size() ? v[i].toString() : QString(); };
    auto day = [&v](size_t i) -> int64_t { return i < v.size() ? int64_t(v[i].toDouble()) : 0; };
    Name = text(0);
    Licence = text(1);
    Address = text(2);
    Date = day(3) ? rtl::dateToStr(rtl::DateTime(day(3))) : QString();
    Type = text(4);
    TypeNumber = text(5).left(1);
    Custom = text(6);
    DocNo = text(7);
    // A resolution date that gives no date (blank, or no such field) leaves the one before.
    if (v.size() > 8 && v[8].typeId() == QMetaType::Double && day(8) > 0)
        DocDate = day(8);
    return rtl::mrOk;
}

// --- units of measure ------------------------------------------------------------------------------------

namespace {

class TfrmGetEdIzm : public QDialog {
  public:
    explicit TfrmGetEdIzm(TSouz& table) : table_(table) {
        setObjectName(u"frmGetEdIzm"_s);
        setWindowTitle(u"Выбор единиц измерения"_s);
        if (!AppFont.isEmpty()) {
            QFont f = font();
            f.setFamily(AppFont.section(u',', 0, 0));
            setFont(f);
        }
        auto* l = new QVBoxLayout(this);
        grid = new TApolloGrid(this);
        grid->setObjectName(u"DBGrid1"_s);
        for (int i = 0; i < table.fieldCount(); ++i)
            if (table.field(i)->fieldName().compare(u"SOKR_NAME"_s, Qt::CaseInsensitive) != 0)
                grid->Columns().AddColumn(table.field(i)->fieldName(), table.field(i)->displayLabel());
        grid->SetTable(&table);
        l->addWidget(grid, 1);
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
        box->button(QDialogButtonBox::Ok)->setText(u"OK"_s);
        box->button(QDialogButtonBox::Cancel)->setText(u"Отмена"_s);
        box->button(QDialogButtonBox::Help)->setText(u"Помощь"_s);
        connect(box, &QDialogButtonBox::accepted, this, [this] {
            if (const uint32_t rec = grid->GetCurrentRecNo())
                table_.go(rec);
            done(rtl::mrOk);
        });
        connect(box, &QDialogButtonBox::rejected, this, [this] { done(rtl::mrCancel); });
        l->addWidget(box);
    }
    TApolloGrid* grid = nullptr;

  private:
    TSouz& table_;
};

}  // namespace

int SelectUnitOfMeasure(const QString& key, QString& code) {
    TSouz* table = OpenNsiTable(3, false);
    TSouz own;
    if (!table) {
        own.SetNormalName(DbfDir + NsiFileName(3));
        own.setReadOnly(true);
        if (own.OpenWithRetry() != 1)
            return 0;
        table = &own;
    }
    if (table->tagOrder(u"KOD"_s) > 0)
        table->setIndexName(u"KOD"_s);
    if (key.trimmed().isEmpty() || !table->seek(key.trimmed()))
        table->first();
    TfrmGetEdIzm dialog(*table);
    const int answer = vcl::execDialog(dialog, {dialog.objectName(), dialog.windowTitle(), key, {}, QString(), {}});
    if (answer == rtl::mrOk)
        code = table->FieldAsString(u"KOD"_s);
    return answer == rtl::mrOk ? 1 : 0;
}

// --- domestic organisations --------------------------------------------------------------------------------

namespace {

void readRegTi(TSouz& t, TRegTiRecord& r) {
    r.FullAdr = t.FieldAsTrimString(u"FULL_ADR"_s);
    r.Telefon = BookFieldText(t, u"TELEFON"_s);
    r.Telefax = BookFieldText(t, u"TELEFAX"_s);
    r.Zayv = BookFieldText(t, u"ZAYV"_s);
    r.Nomr1 = BookFieldText(t, u"NOMR1"_s);
    r.Nomr2 = BookFieldText(t, u"NOMR2"_s);
    r.Nomr3 = BookFieldText(t, u"NOMR3"_s);
    r.Ogrn = BookFieldText(t, u"OGRN"_s);
    r.Inn = BookFieldText(t, u"INN"_s);
    r.Nkuch = BookFieldText(t, u"NKUCH"_s);
    r.Dkuch = BookFieldDate(t, u"DKUCH"_s);
    r.Kpp = BookFieldText(t, u"KPP"_s);
    r.Gr14k = BookFieldText(t, u"GR_14K"_s);
    r.Datr = BookFieldText(t, u"DATR"_s);
    r.Gr14c = t.findField(u"GR_14C"_s) ? int(t.FieldAsFloat(u"GR_14C"_s)) : 0;
    r.IsHeadFirm = t.FieldAsBool(u"ISHEADFIRM"_s);
    r.Index = BookFieldText(t, u"INDEX"_s);
    r.Siti = BookFieldText(t, u"SITI"_s);
    r.Adress = BookFieldText(t, u"ADRESS"_s);
    r.Through = BookFieldText(t, u"THROUGH"_s);
    r.Zayv_ = BookFieldText(t, u"ZAYV_"_s);
    r.CountryKod = BookFieldText(t, u"COUNTRYKOD"_s);
    r.Country = BookFieldText(t, u"COUNTRY"_s);
    r.Index_ = BookFieldText(t, u"INDEX_"_s);
    r.Siti_ = BookFieldText(t, u"SITI_"_s);
    r.Adress_ = BookFieldText(t, u"ADRESS_"_s);
    r.FullAdr_ = t.FieldAsTrimString(u"FULL_ADR_"_s);
    r.Telefon_ = BookFieldText(t, u"TELEFON_"_s);
    r.RtnKt = BookFieldText(t, u"RTN_KT"_s);
    r.RtnNk = BookFieldText(t, u"RTN_NK"_s);
    r.PDocCode = BookFieldText(t, u"P_DOCCODE"_s);
    r.PDocum = BookFieldText(t, u"P_DOCUM"_s);
    r.PSeria = BookFieldText(t, u"P_SERIA"_s);
    r.PNDocum = BookFieldText(t, u"P_NDOCUM"_s);
    r.PDFrom = BookFieldDate(t, u"P_DFROM"_s);
    r.PAbbrev = BookFieldText(t, u"P_ABBREV"_s);
    r.POrg = BookFieldText(t, u"P_ORG"_s);
}

}  // namespace

TGr14Form::TGr14Form(QWidget* owner) : book_(new TfrmSpravREG_TI(owner)) {
    book_->KeyField = u"INN"_s;
    book_->SetEditAllowed(true);
}

TGr14Form::~TGr14Form() = default;

TfrmSpravREG_TI* TGr14Form::Book() const {
    return book_.get();
}

void TGr14Form::SetKind(int kind) {
    kind_ = kind;
    struct KindBook {
        int kind;
        const char16_t* caption;
        const char* condition;
        const char16_t* filterCaption;
    };
    static const KindBook kinds[] = {{3, u"Перевозчик", "ISMOVER", u"Только перевозчики"},
                                     {4, u"Декларант/посредник", "!EMPTY(GR_14K)", u"Только декларанты"},
                                     {6, u"Доверитель", "ISDOVERIT", u"Только доверители"}};
    for (const KindBook& k : kinds) {
        if (k.kind != kind)
            continue;
        book_->setWindowTitle(QString::fromUtf16(k.caption));
        book_->SetFilterCaption(QString::fromUtf16(k.filterCaption));
        book_->SetFilter(QString::fromLatin1(k.condition));
        book_->cbFilter->setChecked(true);
    }
}

void TGr14Form::SetResidentInn(const QString& inn) {
    book_->SetResidentInn(rightTrimmed(inn));
}

int TGr14Form::Execute(const QString& inn) {
    QString result;
    book_->Execute(inn, book_->windowTitle(), sharedBook(u"REG_TI"_s), u"INN"_s, 0, result);
    if (book_->result() == rtl::mrOk)
        readRegTi(*book_->szBase, Result);
    return book_->result();
}

TGr02Form::TGr02Form(QWidget* owner) : book_(new TfrmSpravREG_TI(owner)) {
    book_->SetEditAllowed(true);
}

TGr02Form::~TGr02Form() = default;

TfrmSpravREG_TI* TGr02Form::Book() const {
    return book_.get();
}

void TGr02Form::SetResidentInn(const QString& inn) {
    book_->SetResidentInn(rightTrimmed(inn));
}

int TGr02Form::Execute(const QString& key) {
    QString result;
    book_->Execute(key, u"Отечественные организации"_s, sharedBook(u"REG_TI"_s), QString(), 0, result);
    if (book_->result() == rtl::mrOk)
        readRegTi(*book_->szBase, Result);
    return book_->result();
}

// --- warehouse book and contracts -----------------------------------------------------------------------

TSkladForm::TSkladForm(QWidget* owner) {
    TfrmSprav book(owner);
    book.Columns = {u"SK_NAME=Наименование"_s, u"SK_ADR=Адрес"_s, u"SK_DOCNO=№ постановления ГТК"_s,
                    u"SK_DOCDATE=Дата постановления"_s};
    book.SetEditAllowed(true);
    book.SetChoiceAllowed(false);
    UseRecordCard(book, TBookCard::Sklad);
    QString result;
    book.Execute(QString(), u"Редактирование справочника складов"_s, sharedBook(u"SKL_LCN"_s), QString(), 0, result);
}

TfrmRegDog::TfrmRegDog(QWidget* owner) : book_(new TfrmSpravDOG(owner)) {
    book_->Columns = {u"NDOG=Номер договора"_s, u"NAIM=Наименование организации"_s, u"INN=ИНН"_s,
                      u"DATAZ=Дата заключения"_s, u"DATAB=Дата начала"_s, u"DATAE=Дата конца"_s};
    book_->ResultFields = {u"NDOG"_s};
    book_->SetEditAllowed(true);
}

TfrmRegDog::~TfrmRegDog() = default;

void TfrmRegDog::SetInn(const QString& inn) {
    book_->SetFilterInn(inn);
}

bool TfrmRegDog::Execute(const QString& inn) {
    SetInn(inn);
    QString result;
    book_->Execute(QString(), u"Договора брокера"_s, u"ARCH_DOG"_s, QString(), 0, result);
    if (book_->result() != rtl::mrOk)
        return false;
    ContractNo = book_->ResultValues[0].toString();
    return true;
}

// --- constants ----------------------------------------------------------------------------------------------

TfrmConst* ConstsForm() {
    static TfrmConst form;
    return &form;
}

bool SelectConstant(QWidget* control) {
    ConstsForm()->Control = control;
    try {
        TfrmSprav book;
        book.Columns = {u"VALUES=Константы"_s};
        book.KeyField = u"VALUES"_s;
        book.SetEditAllowed(true);
        if (!book.OpenBook(u"Константы"_s, u"CONSTS.DBF"_s, QString(), 0, false, false))
            return true;
        if (book.szBase->recordCount() == 0) {
            // The constants the program kept in its settings file before it had the book.
            win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
            const QString section = u"TfrmConst.lbConsts_Items"_s;
            const int count = ini.keys(section).size();
            for (int i = 0; i < count; ++i) {
                const QString value = ini.readString(section, u"Item"_s + QString::number(i), QString());
                if (value.trimmed().isEmpty())
                    continue;
                try {
                    book.szBase->append();
                    book.szBase->fieldByName(u"VALUES"_s).setAsString(value);
                    book.szBase->post();
                } catch (const std::exception&) {
                    book.szBase->cancel();
                }
            }
            book.szBase->first();
            book.grdBase->SetScope(QString());
        }
        QString result;
        book.Execute(QString(), u"Константы"_s, u"CONSTS.DBF"_s, QString(), 0, result);
        if (book.result() != rtl::mrOk)
            return true;
        QString value = book.ChosenKey;
        while (value.endsWith(u' '))
            value.chop(1);
        if (auto* picture = qobject_cast<vcl::PictureEdit*>(control)) {
            if (picture->hasSelectedText()) {
                const int at = picture->selectionStart();
                QString text = picture->text();
                text.remove(at, picture->selectedText().size());
                text.insert(at, value);
                picture->setText(text);
            } else {
                picture->setText(rightTrimmed(picture->text()) + value);
            }
            picture->setModified(true);
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            if (edit->hasSelectedText()) {
                edit->insert(value);
            } else {
                QString text = edit->text();
                while (!text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == QChar(20)))
                    text.chop(1);
                edit->setText(text + value);
            }
            edit->setModified(true);
        }
    } catch (const std::exception& e) {
        MessageDlgText(u"Константы"_s, QString::fromUtf8(e.what()), mtError, ButtonMask(bkOk));
    }
    return true;
}
