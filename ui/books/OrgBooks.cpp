#include "ui/books/OrgBooks.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "model/tree/SpravValue.h"
#include "platform/widgets/ApolloGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace {

bool brokerBooksOn() {
    TSettings* s = Settings();
    return s && s->SetBrocker && s->SetBrocker->BROCKER_USE && s->SetBrocker->BROCKER_USE->Value;
}

}  // namespace

TfrmSpravREG_TI::TfrmSpravREG_TI(QWidget* owner) : TfrmSprav(owner) {
    setObjectName(u"frmSpravREG_TI"_s);
    Columns = {u"ZAYV=Организация"_s,
               u"INN=ФКН"_s,
               u"FULL_ADR=Адрес"_s,
               u"NOMR3=Код ОКПО"_s,
               u"OGRN=ОГРН"_s,
               u"NOMR1=Категория предприятия"_s,
               u"NOMR2=Код региона"_s,
               u"TELEFON=Телефон"_s,
               u"TELEFAX=Телефакс"_s,
               u"RTN_KT=РТН - код таможни"_s,
               u"RTN_NK=РТН - № св-ва об аккред."_s,
               u"DKUCH=Дата св-ва об аккред."_s,
               u"ZAYV_=Головная организация"_s,
               u"COUNTRY=Страна головн.орг."_s,
               u"COUNTRYKOD=Код"_s,
               u"FULL_ADR_=Адрес головн.орг."_s,
               u"TELEFON_=Тел.головн.орг."_s,
               u"P_DOCCODE=Код документа уд.личность"_s,
               u"P_DOCUM=Документ уд.личность"_s,
               u"P_SERIA=Серия док-та уд.личность"_s,
               u"P_NDOCUM=Номер док-та уд.личность"_s,
               u"P_DFROM=Дата выдачи док-та уд.личность"_s,
               u"P_ABBREV=Сокр. название док-та уд.личность"_s,
               u"P_ORG=Организация, выдавшая док-т уд.личность"_s};
    OrgOnlySlot = AddFilterSlot(u"Empty(P_DOCCODE)"_s, false);
    PersonOnlySlot = AddFilterSlot(u"!Empty(P_DOCCODE)"_s, false);

    auto action = [this](const char* name, const QString& caption, const QString& hint) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        a->setCheckable(true);
        tbChoice->addAction(a);
        return a;
    };
    tbChoice->addSeparator();
    acPartnersList = action("acPartnersList", u"Партнеры"_s, u"Просмотр список партнеров для текущей организации"_s);
    acAccountsList = action("acAccountsList", u"Счета"_s, u"Просмотр списка счетов для текущей организации"_s);
    acContractsList =
        action("acContractsList", u"Договора"_s, u"Просмотр списка договоров брокера для текущей организации"_s);
    tbChoice->addSeparator();
    acOrgOnly = action("acOrgOnly", u"Только организации"_s, u"Только организации"_s);
    acPersonOnly = action("acPersonOnly", u"Только физические лица"_s, u"Только физические лица"_s);
    QMenu* lists = mainMenu->addMenu(u"Списки"_s);
    lists->addAction(acPartnersList);
    lists->addAction(acAccountsList);
    lists->addAction(acContractsList);
    connect(acPartnersList, &QAction::triggered, this, [this] { acPartnersListExecute(); });
    connect(acAccountsList, &QAction::triggered, this, [this] { acAccountsListExecute(); });
    connect(acContractsList, &QAction::triggered, this, [this] { acContractsListExecute(); });
    connect(acOrgOnly, &QAction::triggered, this, [this] { acOrgOnlyExecute(acOrgOnly); });
    connect(acPersonOnly, &QAction::triggered, this, [this] { acOrgOnlyExecute(acPersonOnly); });

    cbInn_Subj = new QCheckBox(u"Только связанные с резидентом"_s, pnlFilter);
    cbInn_Subj->setObjectName(u"cbInn_Subj"_s);
    cbInn_Subj->setVisible(false);
    pnlFilter->layout()->addWidget(cbInn_Subj);
    connect(cbInn_Subj, &QCheckBox::clicked, this, [this] { cbFilterClick(cbInn_Subj); });

    acImport->setProperty("hasHandler", true);
    connect(acImport, &QAction::triggered, this, [this] { acImportExecute(); });
    grdBase->OnChangeCurRec = [this](TApolloGrid*, uint32_t) { grdBaseChangeCurRec(); };
    UseRecordCard(*this, TBookCard::RegTi);
}

TfrmSpravREG_TI::~TfrmSpravREG_TI() {
    closeLists();
}

// The resident's organisations: INN_SUBJ compared whole, so a 10-digit INN does not admit the 12-digit
// ones that begin with it.
QString TfrmSpravREG_TI::residentCondition() const {
    return u"TRIM(INN_SUBJ)=="_s + XbaseLiteralText(ResidentInn.trimmed());
}

void TfrmSpravREG_TI::rebuildResidentSlot() {
    const int slot = CheckTag(cbInn_Subj) - 1;
    if (slot < 0 || slot >= int(Filters.size()))
        return;
    QString condition = residentCondition();
    // One clause for the organisation being looked up, replaced by each look-up.
    if (!lookedUpInn_.trimmed().isEmpty())
        condition = u"("_s + condition + u") .or. ( INN="_s + XbaseLiteralText(lookedUpInn_) + u")"_s;
    Filters[slot].Condition = condition;
}

void TfrmSpravREG_TI::SetResidentInn(const QString& inn) {
    ResidentInn = inn;
    const int slot = CheckTag(cbInn_Subj) - 1;
    const bool hasSlot = slot >= 0 && slot < int(Filters.size());
    if (inn.trimmed().isEmpty()) {
        if (hasSlot)
            Filters[slot] = {QString(), false};
        cbInn_Subj->setVisible(false);
    } else {
        if (hasSlot) {
            rebuildResidentSlot();
        } else {
            cbInn_Subj->setChecked(true);
            cbInn_Subj->setEnabled(true);
            Filters.push_back({residentCondition(), true});
            SetCheckTag(cbInn_Subj, int(Filters.size()));
        }
        cbInn_Subj->setVisible(true);
    }
    if (szBase->active())
        ApplyFilters();
}

void TfrmSpravREG_TI::Execute(const QString& keyValue, const QString& caption, const QString& tableName,
                              const QString& indexName, int reserved, QString& result) {
    if (!keyValue.trimmed().isEmpty() && CheckTag(cbInn_Subj) > 0) {
        lookedUpInn_ = keyValue;
        rebuildResidentSlot();
        if (szBase->active())
            ApplyFilters();
    }
    TfrmSprav::Execute(keyValue, caption, tableName, indexName, reserved, result);
}

void TfrmSpravREG_TI::FormShow() {
    TfrmSprav::FormShow();
    cbInn_Subj->setVisible(!ResidentInn.isEmpty() && !cbInn_Subj->text().trimmed().isEmpty());
    if (ResidentInn.isEmpty()) {
        cbInn_Subj->setChecked(false);
        cbInn_Subj->setVisible(false);
    } else {
        const int slot = CheckTag(cbInn_Subj) - 1;
        if (szBase->active() && szBase->visibleCount() == 0 && slot >= 0 && slot < int(Filters.size()) &&
            Filters[slot].Active) {
            // A resident with no organisation of its own: the book shows them all, the box unticked
            // and greyed; with none at all the resident's filter stays.
            Filters[slot].Active = false;
            ApplyFilters();
            if (szBase->visibleCount() > 0) {
                cbInn_Subj->setChecked(false);
                cbInn_Subj->setEnabled(false);
            } else {
                Filters[slot].Active = true;
                ApplyFilters();
            }
            grdBase->SetScope(QString());
        }
    }
    pnlFilter->setVisible(cbFilter->isVisible() || cbInn_Subj->isVisible());
    openLists();
    acContractsList->setEnabled(brokerBooksOn());
}

void TfrmSpravREG_TI::openLists() {
    if (PartnersList)
        return;
    auto hook = [this](TfrmSprav* list, QAction* action, const QString& caption, const QString& table,
                       const QString& filterCaption) {
        list->SetChoiceAllowed(false);
        list->LayoutKey = caption;
        list->SetFilterCaption(filterCaption);
        try {
            list->OpenBook(caption, table, QString(), 0, false, IsReadOnlyBook());
        } catch (const std::exception&) {
        }
        connect(list, &QDialog::finished, action, [action] { action->setChecked(false); });
    };
    QWidget* owner = parentWidget();
    PartnersList = std::make_unique<TGr08Form>(owner);
    hook(PartnersList->Book(), acPartnersList, u"Иностранные партнеры"_s, SharedFolderPath + u"REG_IN"_s,
         u"Показать все организации"_s);
    AccountsList = std::make_unique<TfrmShetOrg>(owner);
    hook(AccountsList->Book(), acAccountsList, u"Счета"_s, SharedFolderPath + u"SHET_ORG"_s, u"Показать все счета"_s);
    ContractsList = std::make_unique<TfrmRegDog>(owner);
    hook(ContractsList->Book(), acContractsList, u"Договора"_s, u"ARCH_DOG"_s, u"Показать все договора"_s);
}

void TfrmSpravREG_TI::closeLists() {
    ContractsList.reset();
    AccountsList.reset();
    PartnersList.reset();
}

void TfrmSpravREG_TI::FormClose() {
    TfrmSprav::FormClose();
    for (QAction* a : {acPartnersList, acAccountsList, acContractsList})
        a->setChecked(false);
    closeLists();
}

namespace {

void showList(TfrmSprav* list, QAction* action) {
    if (!list)
        return;
    if (action->isChecked()) {
        list->cbFilter->setChecked(false);
        list->show();
    } else {
        list->hide();
    }
}

}  // namespace

void TfrmSpravREG_TI::acPartnersListExecute() {
    showList(PartnersList ? PartnersList->Book() : nullptr, acPartnersList);
    grdBaseChangeCurRec();
}

void TfrmSpravREG_TI::acAccountsListExecute() {
    showList(AccountsList ? AccountsList->Book() : nullptr, acAccountsList);
    grdBaseChangeCurRec();
}

void TfrmSpravREG_TI::acContractsListExecute() {
    showList(ContractsList ? ContractsList->Book() : nullptr, acContractsList);
    grdBaseChangeCurRec();
}

void TfrmSpravREG_TI::grdBaseChangeCurRec() {
    if (!szBase->active() || szBase->eof())
        return;
    if (const uint32_t rec = grdBase->GetCurrentRecNo())
        szBase->go(rec);
    const QString inn = BookFieldText(*szBase, u"INN"_s);
    if (PartnersList && PartnersList->Book()->isVisible())
        PartnersList->SetInnFilter(inn);
    if (AccountsList && AccountsList->Book()->isVisible())
        AccountsList->SetInn(inn);
    if (ContractsList && ContractsList->Book()->isVisible())
        ContractsList->SetInn(inn);
}

void TfrmSpravREG_TI::acOrgOnlyExecute(QAction* sender) {
    QAction* other = sender == acOrgOnly ? acPersonOnly : acOrgOnly;
    const int mine = sender == acOrgOnly ? OrgOnlySlot : PersonOnlySlot;
    const int theirs = sender == acOrgOnly ? PersonOnlySlot : OrgOnlySlot;
    // The action's own click has already flipped its ticked state.
    if (sender->isChecked()) {
        other->setChecked(false);
        if (theirs >= 0 && theirs < int(Filters.size()))
            Filters[theirs].Active = false;
    }
    if (mine >= 0 && mine < int(Filters.size()))
        Filters[mine].Active = sender->isChecked();
    ApplyFilters();
    grdBase->SetScope(QString());
}

void TfrmSpravREG_TI::CopyRegTiRecord(TSouz& source, TSouz& book) {
    const QString inn = source.FieldAsString(u"INN"_s);
    if (book.seek(inn)) {
        book.edit();
    } else {
        book.append();
        book.fieldByName(u"INN"_s).setAsString(inn);
        for (const char* flag : {"ISDECLRNT", "ISMOVER", "ISDOVERIT"})
            if (vcl::Field* f = book.findField(QString::fromLatin1(flag)))
                f->setAsBoolean(false);
        if (vcl::Field* f = book.findField(u"GR_14K"_s))
            f->setAsString(QString());
    }
    auto copy = [&](const char* to, const char* from) {
        vcl::Field* target = book.findField(QString::fromLatin1(to));
        if (target && source.findField(QString::fromLatin1(from)))
            target->setAsString(source.FieldAsString(QString::fromLatin1(from)));
    };
    copy("ZAYV", "ZAYV");
    copy("FULL_ADR", "ADRESS");
    for (const char* f : {"NOMR3", "OGRN", "NOMR1", "NOMR2", "TELEFON", "TELEFAX", "KPP"})
        copy(f, f);
    book.post();
}

void TfrmSpravREG_TI::acImportExecute() {
    ImportFromFile(u"Выбор справочника организаций VEZ AR для пополнения пользовательского"_s,
                   u"Справочник орг-ций|REG_TI.DBF"_s, u"INN"_s, &TfrmSpravREG_TI::CopyRegTiRecord);
}

// --- countries ------------------------------------------------------------------------------------------

QString OksmtPreferenceText(const QString& prefer, const QString& develop, const QString& code) {
    const QString union_ = u"Страна входит в СНГ и Таможенный союз России- Белоруссии- Казахстана- Киргизии"_s;
    QString text;
    if (prefer == u"s"_s)
        text = u"Страна входит в СНГ"_s;
    else if (prefer == u"S"_s)
        text = union_;
    else if (code == u"643"_s)
        text = union_;
    else if (prefer == u"b"_s)
        text = u"Режим наибольш. благопр. в торг. с РФ"_s;
    else
        text = u"Без режима наиб. благопр. в торг. с РФ"_s;
    if (develop == u"R"_s)
        text += u" Страна входит в группу развивающихся"_s;
    else if (develop == u"r"_s)
        text += u" Страна входит в группу наимение разв."_s;
    return text;
}

TfrmSpravOKSMT::TfrmSpravOKSMT(QWidget* owner) : TfrmSprav(owner) {
    setObjectName(u"frmSpravOKSMT"_s);
    auto* splitter = new QSplitter(this);
    splitter->setObjectName(u"Splitter1"_s);
    delete layout()->replaceWidget(grdBase, splitter);
    splitter->addWidget(grdBase);
    Panel1 = new QWidget(splitter);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setMinimumWidth(16);
    auto* l = new QHBoxLayout(Panel1);
    lblPreferenses = new QLabel(Panel1);
    lblPreferenses->setObjectName(u"lblPreferenses"_s);
    lblPreferenses->setWordWrap(true);
    lblPreferenses->setAlignment(Qt::AlignCenter);
    QFont bold = lblPreferenses->font();
    bold.setBold(true);
    lblPreferenses->setFont(bold);
    l->addWidget(lblPreferenses);
    splitter->addWidget(Panel1);
    grdBase->OnChangeCurRec = [this](TApolloGrid*, uint32_t) { grdBaseChangeCurRec(); };
}

void TfrmSpravOKSMT::grdBaseChangeCurRec() {
    lblPreferenses->clear();
    if (!szBase->active() || szBase->eof())
        return;
    if (const uint32_t rec = grdBase->GetCurrentRecNo())
        szBase->go(rec);
    lblPreferenses->setText(OksmtPreferenceText(BookFieldText(*szBase, u"Prefer"_s), BookFieldText(*szBase, u"Develop"_s),
                                                BookFieldText(*szBase, u"Kod"_s).trimmed()));
}
