#include "ui/books/Gr28Form.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/data/Souz.h"
#include "core/text/TextTokens.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "platform/rtl/StringList.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QString gr28SharedTable(const QString& name) {
    return (SharedFolderPath.isEmpty() ? WorkDir : SharedFolderPath) + name;
}

bool openShared(TSouz& table) {
    if (!QFileInfo(RealPath(table.GetNormalName())).isFile())
        return false;
    try {
        return table.OpenWithRetry() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

TGr28Form::TGr28Form(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"Gr28Form"_s);
    setWindowTitle(u"Графа 28 - Реквизиты банка"_s);
    setWindowFlag(Qt::Tool, true);
    auto* main = new QVBoxLayout(this);
    dbgBank = new TApolloGrid(this);
    dbgBank->setObjectName(u"dbgBank"_s);
    main->addWidget(dbgBank, 1);
    auto* bankKind = new QGroupBox(u"&Какую табл. банков использовать..."_s, this);
    auto* bk = new QVBoxLayout(bankKind);
    rbOwnBanks = new QRadioButton(u"Банки где у орг. есть счета."_s, bankKind);
    rbAllBanks = new QRadioButton(u"Все известные банки страны."_s, bankKind);
    rbAllBanks->setChecked(true);
    bk->addWidget(rbOwnBanks);
    bk->addWidget(rbAllBanks);
    bankKind->setEnabled(false);
    main->addWidget(bankKind);
    auto* fields = new QFormLayout;
    main->addLayout(fields);
    auto field = [this, fields](QLineEdit*& edit, QCheckBox*& box, const char* name, const char* boxName,
                                const QString& label, int length) {
        auto* row = new QWidget(this);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(row);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(length);
        box = new QCheckBox(row);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setChecked(true);
        box->setToolTip(u"Переносить ли данные из таблицы."_s);
        l->addWidget(edit, 1);
        l->addWidget(box);
        fields->addRow(label, row);
        connect(box, &QCheckBox::clicked, this, [this, box] {
            if (box->isChecked())
                szBankDataChange();
        });
    };
    field(MaskEdit1, CheckBox1, "MaskEdit1", "CheckBox1", u"КУБ банка/филиала"_s, 10);
    field(MaskEdit2, CheckBox2, "MaskEdit2", "CheckBox2", u"Н&аименование банка обслуж. сделку"_s, 134);
    field(MaskEdit3, CheckBox3, "MaskEdit3", "CheckBox3", u"А&дрес банка обслуживающего сделку"_s, 70);
    field(MaskEdit5, CheckBox5, "MaskEdit5", "CheckBox5", u"&ФКН банка"_s, 10);
    field(MaskEdit4, CheckBox4, "MaskEdit4", "CheckBox4", u"&Расчетный счет организации в банке"_s, 45);
    cbNumber = new TDropDownBox(this);
    cbNumber->setObjectName(u"cbNumber"_s);
    fields->addRow(u"&Номер счета"_s, cbNumber);
    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(u"Да"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnCancel = new QPushButton(u"Отмена"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    SetCancelButton(btnCancel);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    main->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(rtl::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(rtl::mrCancel); });
    cbNumber->OnDropDown = [this] { cbNumberDropDown(); };
    connect(cbNumber, &QComboBox::activated, this, [this] { cbNumberChange(); });

    szBank = new TSouz(this);
    szBank->SetNormalName(gr28SharedTable(u"SHET_ORG.DBF"_s));
    // Opened writable though nothing is written: the engine builds the temporary tags only on a table it
    // may write.
    szBank->setReadOnly(false);
    szAllBank = new TSouz(this);
    szAllBank->SetNormalName(gr28SharedTable(u"USERBANK.DBF"_s));
    szAllBank->setReadOnly(true);
    dbgBank->Columns().AddColumn(u"OKPO"_s, u"ОКПО орг"_s)->DisplayWidth = 10;
    dbgBank->Columns().AddColumn(u"OKPOB"_s, u"КУБ банка/филиала"_s)->DisplayWidth = 10;
    dbgBank->Columns().AddColumn(u"BANK"_s, u"Наименование банка"_s)->DisplayWidth = 70;
    dbgBank->Columns().AddColumn(u"ADRB"_s, u"Адрес банка"_s)->DisplayWidth = 70;
    dbgBank->OnChangeCurRec = [this](TApolloGrid*, uint32_t) {
        if (!buildingList_)
            szBankDataChange();
    };
    dbgBank->installEventFilter(this);
}

TGr28Form::~TGr28Form() {
    closeTables();
}

QString TGr28Form::TempIndexPath() {
    return WorkDir + u"_okpob1.cdx"_s;
}

void TGr28Form::showEvent(QShowEvent* event) {
    TGetForm::showEvent(event);
    FormShow();
}

void TGr28Form::FormShow() {
    closeTables();
    btnOk->setEnabled(true);
    // Without both tables there is nothing to take: "Да" would overwrite box 28 with empty fields.
    if (!openShared(*szBank) || !openShared(*szAllBank)) {
        closeTables();
        btnOk->setEnabled(false);
        return;
    }
    szBank->first();
    cbNumber->clear();
    if (!ResultAccount.isEmpty()) {
        cbNumber->addItem(ResultAccount);
        cbNumber->setCurrentIndex(0);
    }
    MaskEdit1->clear();

    // The organisation's accounts: its INN compared whole, the kinds given, both as literals.
    rtl::StringList parts;
    if (!OrgInn.trimmed().isEmpty())
        parts.add(u"TRIM(INN)=="_s + XbaseLiteralText(OrgInn.trimmed()));
    if (!AccountKinds.isEmpty())
        parts.add(u"PRIZR $ "_s + XbaseLiteralText(AccountKinds));
    AccountCondition = JoinConditions(parts);

    const QString indexFile = RealPath(TempIndexPath());
    QFile::remove(indexFile);
    const std::string file = QFile::encodeName(indexFile).toStdString();
    const std::string condition = ToEngineText(AccountCondition);
    {
        const int previous = sx_Select(szBank->workArea());
        try {
            sx_IndexTag(file, "ForGrid", "OKPOB", xbase::kIndexUnique, false, condition);
            sx_IndexTag(file, "ForSchet", "OKPOB", 0, false, condition);
            sx_IndexTag(file, "ForSeek", "BANK", xbase::kIndexUnique, false, condition);
        } catch (...) {
            sx_Select(previous);
            throw;
        }
        sx_Select(previous);
    }
    szBank->setIndexName(u"ForGrid"_s);
    szBank->first();
    if (!dbgBank->Table())
        dbgBank->SetTable(szBank);
    dbgBank->SetScope(QString());
    szBankDataChange();

    rtl::StringList start;
    if (!StartBankFkn.trimmed().isEmpty() && szBank->findField(u"INNB"_s))
        start.add(u"INNB = "_s + XbaseLiteralText(StartBankFkn.trimmed()));
    if (!StartAccount.trimmed().isEmpty())
        start.add(u"SHET = "_s + XbaseLiteralText(StartAccount.trimmed()));
    const QString startCondition = JoinConditions(start);
    if (startCondition.isEmpty() || !szBank->locate(startCondition))
        szBank->first();
    GoToRow(szBank->recNo());
    dbgBank->setFocus();
}

void TGr28Form::GoToRow(uint32_t rec) {
    if (!szBank->active() || rec == 0)
        return;
    szBank->go(rec);
    dbgBank->RefreshView();
    dbgBank->ScrollToRecord(rec);
    dbgBank->GotoRecord(rec);
    szBank->go(rec);
    szBankDataChange();
}

void TGr28Form::szBankDataChange() {
    if (buildingList_ || !szBank->active() || szBank->eof())
        return;
    const QString account = szBank->FieldAsTrimString(u"SHET"_s);
    cbNumber->clear();
    cbNumber->addItem(account);
    if (!ResultAccount.trimmed().isEmpty() && cbNumber->findText(ResultAccount) < 0)
        cbNumber->insertItem(0, ResultAccount);
    const QString kub = szBank->FieldAsString(u"OKPOB"_s);
    if (CheckBox1->isChecked())
        MaskEdit1->setText(kub.leftJustified(28, u' ').left(10));
    if (CheckBox2->isChecked())
        MaskEdit2->setText(szBank->FieldAsString(u"BANK"_s));
    if (CheckBox3->isChecked()) {
        QString address = szBank->FieldAsString(u"ADRB"_s);
        if (address.trimmed().isEmpty() && !kub.trimmed().isEmpty() && szAllBank->active() &&
            szAllBank->tagOrder(u"OKPO"_s) > 0) {
            szAllBank->setIndexName(u"OKPO"_s);
            if (szAllBank->seek(kub.trimmed()))
                address = szAllBank->FieldAsString(u"ADDRESS"_s);
        }
        MaskEdit3->setText(address);
    }
    if (CheckBox5->isChecked() && szBank->findField(u"INNB"_s))
        MaskEdit5->setText(szBank->FieldAsString(u"INNB"_s));
    int at = cbNumber->findText(MaskEdit4->text());
    if (at < 0 && !ResultAccount.trimmed().isEmpty())
        at = cbNumber->findText(ResultAccount);
    cbNumber->setCurrentIndex(at < 0 ? 0 : at);
    listBuilt_ = false;
    if (CheckBox4->isChecked())
        MaskEdit4->setText(cbNumber->currentText());
}

void TGr28Form::cbNumberDropDown() {
    if (listBuilt_ || !szBank->active() || szBank->eof())
        return;
    const QString shown = cbNumber->currentText();
    buildingList_ = true;
    const uint32_t rec = szBank->recNo();
    const QString kub = szBank->FieldAsString(u"OKPOB"_s);
    cbNumber->clear();
    szBank->disableControls();
    szBank->setIndexName(u"ForSchet"_s);
    szBank->setScope(kub, kub);
    for (szBank->first(); !szBank->eof(); szBank->next()) {
        const QString account = szBank->FieldAsTrimString(u"SHET"_s);
        if (cbNumber->findText(account) < 0)
            cbNumber->addItem(account);
    }
    szBank->setIndexName(u"ForGrid"_s);
    szBank->clearScope();
    szBank->go(rec);
    szBank->enableControls();
    if (!ResultAccount.trimmed().isEmpty() && cbNumber->findText(ResultAccount) < 0)
        cbNumber->insertItem(0, ResultAccount);
    int at = !shown.trimmed().isEmpty() && cbNumber->count() > 0 ? cbNumber->findText(shown) : -1;
    if (at < 0 && !ResultAccount.trimmed().isEmpty())
        at = cbNumber->findText(ResultAccount);
    cbNumber->setCurrentIndex(at < 0 ? 0 : at);
    listBuilt_ = true;
    buildingList_ = false;
}

void TGr28Form::cbNumberChange() {
    if (CheckBox4->isChecked())
        MaskEdit4->setText(cbNumber->currentText());
}

void TGr28Form::closeTables() {
    if (szBank && szBank->active())
        szBank->close();
    if (szAllBank && szAllBank->active())
        szAllBank->close();
    QFile::remove(RealPath(TempIndexPath()));
}

bool TGr28Form::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbgBank && event->type() == QEvent::MouseButtonDblClick && btnOk->isEnabled()) {
        btnOk->click();
        return true;
    }
    return TGetForm::eventFilter(watched, event);
}

void TGr28Form::done(int result) {
    ResultKub = MaskEdit1->text().trimmed();
    ResultBankName = MaskEdit2->text().trimmed();
    ResultBankFkn = MaskEdit5->text().trimmed();
    ResultBankAddress = MaskEdit3->text();
    ResultAccount = MaskEdit4->text();
    closeTables();
    TGetForm::done(result);
}

TGr28Form* GetGr28Form() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TGr28Form*>(w))
            return form;
    return new TGr28Form;
}
