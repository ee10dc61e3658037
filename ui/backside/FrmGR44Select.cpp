// The box 44 document kind chooser and the goods items chooser, and the FILL text of the document book
// with the field types of the box 44 line.
#include "ui/backside/FrmGR44.h"

#include "core/base/ProgramPaths.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/ui/frmErrorMessage.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/ModalDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Field;type;width;decimals, in the order that numbers the note columns.
const QStringList& usualBox44Types() {
    static const QStringList lines = {
        u"G4401;N;2;0"_s,   u"G4402;N;2;0"_s,   u"G441;C;4;0"_s,   u"G444;C;128;0"_s, u"G442;C;50;0"_s,
        u"G443;D;8;0"_s,    u"G440;C;2;0"_s,    u"G441A;C;2;0"_s,  u"G445;C;128;0"_s, u"G446;D;8;0"_s,
        u"G447;D;8;0"_s,    u"G4480ET;C;10;0"_s, u"G4481ET;D;8;0"_s, u"G442R;C;21;0"_s, u"G44S;N;16;2"_s,
        u"G44KV;C;3;0"_s,   u"G44NV;C;17;0"_s,  u"G44CODE;C;5;0"_s, u"G442A;N;2;0"_s,
    };
    return lines;
}

const QStringList& box0900101Types() {
    static const QStringList lines = {
        u"G4401;N;2;0"_s, u"G4402;N;2;0"_s, u"G441;C;2;0"_s,     u"G444;C;128;0"_s, u"G442;C;3;0"_s,
        u"G440;C;2;0"_s,  u"G441A;N;2;0"_s, u"G4480ET;C;10;0"_s, u"G4481ET;D;8;0"_s, u"G44S;N;8;2"_s,
    };
    return lines;
}

int gr44LineOf(const QStringList& lines, const QString& field) {
    const QString wanted = field + u';';
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(wanted))
            return i;
    return -1;
}

const QStringList& gr44GroupCaptions() {
    static const QStringList captions = {
        u"1. Лицензии"_s,
        u"2. Номера транспортных документов"_s,
        u"3. Сведения о безвозмездном договоре и действующих приложениях к нему"_s,
        u"4. Сведения о возмездном договоре и действующих приложениях к нему"_s,
        u"5. Разрешения на переработку товаров"_s,
        u"6. Разрешения государственных органов"_s,
        u"7. Документы, подтверждающие особенности таможенного оформления товаров"_s,
        u"8. Исходящие номера гарантийных обязательств декларанта"_s,
        u"9. Иные документы, необходимые для таможенных целей"_s,
    };
    return captions;
}

}  // namespace

bool OpenBox44Book(TSouz& table, const QString& name) {
    table.setReadOnly(true);
    table.setExclusive(false);
    table.setTableType(vcl::TableType::Cdx);
    table.SetNormalName(DbfDir + name);
    QString message;
    return table.TryOpen(message) == orDone;
}

QList<TBox44FillEntry> ParseBox44Fill(const QString& fill, const QString& kindName) {
    QList<TBox44FillEntry> entries;
    // Every entry ends with "|"; what follows the last one is taken as one more entry.
    for (const QString& raw : fill.split(u'|')) {
        const QString text = raw.trimmed();
        if (text.isEmpty())
            continue;
        TBox44FillEntry e;
        qsizetype afterDefault = 0;
        const qsizetype equals = text.indexOf(u'=');
        const qsizetype comma = text.indexOf(u',');
        if (equals >= 0 && (comma < 0 || equals < comma)) {
            e.Field = text.left(equals).trimmed();
            const qsizetype open = text.indexOf(u'"', equals);
            const qsizetype close = open >= 0 ? text.indexOf(u'"', open + 1) : -1;
            if (open >= 0 && close > open) {
                e.Default = text.mid(open + 1, close - open - 1);
                afterDefault = close + 1;
            } else {
                afterDefault = equals + 1;
            }
        } else {
            e.Field = (comma >= 0 ? text.left(comma) : text).trimmed();
        }
        const qsizetype letterComma = text.indexOf(u',', afterDefault);
        if (letterComma >= 0) {
            const QString rest = text.mid(letterComma + 1).trimmed();
            if (!rest.isEmpty() && rest[0].isLetter())
                e.Picker = rest[0].toUpper();
            const qsizetype open = rest.indexOf(u'(');
            const qsizetype close = open >= 0 ? rest.indexOf(u')', open + 1) : -1;
            if (open >= 0 && close > open)
                e.Second = rest.mid(open + 1, close - open - 1).trimmed();
        }
        e.Field = e.Field.toUpper();
        if (e.Field.isEmpty())
            continue;
        if (e.Field == u"G444"_s)
            e.Default = kindName.trimmed().toUpper();
        entries << e;
    }
    return entries;
}

TBox44FieldType Box44FieldType(const QString& field, const QString& code) {
    const QStringList& lines = code.trimmed() == u"0900101"_s ? box0900101Types() : usualBox44Types();
    const int at = gr44LineOf(lines, field);
    if (at < 0)
        return {};
    const QStringList parts = lines[at].split(u';');
    return {parts[1].at(0), parts[2].toInt(), parts[3].toInt()};
}

int Box44FieldPosition(const QString& field) {
    return gr44LineOf(usualBox44Types(), field);
}

QString Box44Picture(const TBox44FieldType& type) {
    switch (type.Type.unicode()) {
        case u'C':
            return QString(type.Width, u'X');
        case u'N': {
            if (type.Decimals <= 0)
                return QString(type.Width, u'#');
            const int whole = std::max(1, type.Width - type.Decimals - 1);
            return QString(whole, u'#') + u'.' + QString(type.Decimals, u'#');
        }
        case u'D':
            // "/" shows the date separator, "." would show the decimal one.
            return u"dd/mm/yyyy"_s;
        default:
            return QString();
    }
}

// --- the document kind chooser ---

TfrmGR44Select::TfrmGR44Select(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmGR44Select"_s);
    setWindowTitle(u"ГРАФА 44                    Выбор заполняемого документа..."_s);
    book_ = new TSouz(this);
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    for (int i = 0; i < gr44GroupCaptions().size(); ++i) {
        auto* link = new QLabel(u"<a href=\"%1\">%2</a>"_s.arg(i + 1).arg(gr44GroupCaptions()[i].toHtmlEscaped()), this);
        link->setObjectName(u"lblGroup%1"_s.arg(i + 1));
        link->setFixedHeight(35);
        link->setWordWrap(true);
        link->setFixedWidth(260);
        connect(link, &QLabel::linkActivated, this, [this](const QString& n) { ShowGroup(n.toInt()); });
        left->addWidget(link);
        Groups << link;
    }
    left->addStretch();
    root->addLayout(left);
    auto* right = new QVBoxLayout;
    lblGroup = new QLabel(this);
    lblGroup->setObjectName(u"lblGroup"_s);
    lblGroup->setWordWrap(true);
    right->addWidget(lblGroup);
    ListDocs = new QListWidget(this);
    ListDocs->setObjectName(u"ListDocs"_s);
    ListDocs->setMinimumSize(520, 300);
    ListDocs->installEventFilter(this);
    right->addWidget(ListDocs, 1);
    lblFullName = new QLabel(this);
    lblFullName->setObjectName(u"lblFullName"_s);
    lblFullName->setWordWrap(true);
    right->addWidget(lblFullName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(u"OK"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnCancel = new QPushButton(u"Отмена"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    right->addLayout(buttons);
    root->addLayout(right, 1);
    connect(ListDocs, &QListWidget::currentRowChanged, this, [this] { ListDocsClick(); });
    connect(ListDocs, &QListWidget::itemDoubleClicked, this, [this] { ListDocsDblClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TfrmGR44Select::~TfrmGR44Select() {
    book_->close();
}

bool TfrmGR44Select::FormShow() {
    if (!OpenBox44Book(*book_, u"DOCS_44.DBF"_s)) {
        ShowMessageForm(QString(), mtError, {u"Не могу открыть таблицу DOCS_44.DBF"_s}, ButtonMask(bkOk));
        return false;
    }
    ShowGroup(StartGroup >= 1 && StartGroup <= 9 ? StartGroup : 1);
    return true;
}

void TfrmGR44Select::ShowGroup(int n) {
    if (n < 1 || n > 9 || !book_->active())
        return;
    group_ = n;
    lblGroup->setText(gr44GroupCaptions()[n - 1]);
    ListDocs->clear();
    codes_.clear();
    fullNames_.clear();
    book_->setFilter(u"N_STR="_s + QString::number(n));
    for (book_->first(); !book_->eof(); book_->next()) {
        const QString sub = QString::number(int(book_->FieldAsFloat(u"N_SUBSTR"_s)));
        const QString full = book_->FieldAsTrimString(u"DESC_FULL"_s);
        ListDocs->addItem(sub + u"     "_s + book_->FieldAsTrimString(u"DESC"_s) + u"   ( "_s + full + u" )"_s);
        codes_ << book_->FieldAsTrimString(u"CODE"_s);
        fullNames_ << full;
    }
    if (ListDocs->count() > 0)
        ListDocs->setCurrentRow(0);
    ListDocsClick();
}

void TfrmGR44Select::ListDocsClick() {
    const int row = ListDocs->currentRow();
    lblFullName->setText(row >= 0 && row < fullNames_.size() ? fullNames_[row] : QString());
}

void TfrmGR44Select::choose(int result) {
    const int row = ListDocs->currentRow();
    if (row < 0 || row >= codes_.size())
        return;
    DocumentCode = codes_[row];
    LineNumber = group_;
    book_->setFilter(u"CODE=="_s + XbaseLiteralText(DocumentCode));
    book_->first();
    if (book_->eof()) {
        SubLineNumber = -1;
    } else {
        SubLineNumber = int(book_->FieldAsFloat(u"N_SUBSTR"_s));
        LineNumber = int(book_->FieldAsFloat(u"N_STR"_s));
    }
    ChoiceResult = result;
    done(result);
}

void TfrmGR44Select::ListDocsDblClick() {
    choose(3);
}

void TfrmGR44Select::btnOKClick() {
    choose(1);
}

void TfrmGR44Select::btnCancelClick() {
    LineNumber = 0;
    ChoiceResult = 2;
    done(2);
}

bool TfrmGR44Select::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListDocs && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            btnCancelClick();
            return true;
        }
        if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_9) {
            ShowGroup(key->key() - Qt::Key_0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TfrmGR44Select::Execute() {
    ChoiceResult = 0;
    if (!FormShow())
        return 0;
    vcl::execDialog(*this, {objectName(), windowTitle(), lblGroup->text(), {u"OK"_s, u"Отмена"_s}, QString(), {}});
    return ChoiceResult;
}

// --- the goods items chooser ---

TfrmCopyTo::TfrmCopyTo(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmCopyTo"_s);
    setWindowTitle(u"ТОВАРЫ..."_s);
    auto* root = new QVBoxLayout(this);
    lstGoods = new QListWidget(this);
    lstGoods->setObjectName(u"lstGoods"_s);
    root->addWidget(lstGoods, 1);
    auto* buttons = new QHBoxLayout;
    btnSelectAll = new QPushButton(u"Выбрать ВСЕ"_s, this);
    btnOK = new QPushButton(u"OK"_s, this);
    btnCancel = new QPushButton(u"Отмена"_s, this);
    buttons->addWidget(btnSelectAll);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TfrmCopyTo::FormShow() {
    lstGoods->clear();
    QStringList chosen;
    if (Selection)
        for (const QString& s : *Selection)
            chosen << s.trimmed();
    for (int n = 1; n <= GoodsCount; ++n) {
        if (n == CurrentGoods)
            continue;
        auto* item = new QListWidgetItem(u"  "_s + QString::number(n), lstGoods);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(chosen.contains(QString::number(n)) ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmCopyTo::btnSelectAllClick() {
    for (int i = 0; i < lstGoods->count(); ++i)
        lstGoods->item(i)->setCheckState(Qt::Checked);
}

void TfrmCopyTo::btnOKClick() {
    if (Selection) {
        Selection->clear();
        for (int i = 0; i < lstGoods->count(); ++i)
            if (lstGoods->item(i)->checkState() == Qt::Checked)
                *Selection << lstGoods->item(i)->text().trimmed();
    }
    Confirmed = true;
    accept();
}

void TfrmCopyTo::btnCancelClick() {
    reject();
}

bool TfrmCopyTo::Execute() {
    Confirmed = false;
    FormShow();
    QStringList items;
    for (int i = 0; i < lstGoods->count(); ++i)
        items << lstGoods->item(i)->text();
    vcl::execDialog(*this, {objectName(), windowTitle(), QString(), {u"Выбрать ВСЕ"_s, u"OK"_s, u"Отмена"_s}, QString(), items});
    return Confirmed;
}
