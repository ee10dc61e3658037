#include "ui/dialogs/frmPltLink.h"

#include "core/data/Souz.h"
#include "core/ui/ChoiceDialog.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/dialogs/GetSumm.h"
#include "ui/kit/FormStorage.h"
#include "ui/shell/DocumentOpening.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

int pltAskSum(TLinkSumRequest& r) {
    TWriteOffRequest w;
    w.Summa = r.Summa;
    w.PayerCode = r.Payer;
    w.UpperLimit = r.UpperLimit;
    w.LowerLimit = r.LowerLimit;
    w.AllowedCodes = r.AllowedLetters;
    w.OrderText = r.OrderText;
    const int result = EditPaymentSum(w);
    if (result == 1) {
        r.Summa = w.Summa;
        r.Payer = w.PayerCode;
    }
    return result;
}

QString pltMoney(double x) {
    return QString::number(x, 'f', 2);
}

QTableWidgetItem* pltCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

std::function<void(int, const QStringList&, int)>& OpenNewDocumentHook() {
    static std::function<void(int, const QStringList&, int)> hook = [](int kind, const QStringList& values,
                                                                       int parentKind) {
        TNewDocumentRequest request;
        request.DocType = kind;
        request.ExtraFields = values;
        CreateNewDocument(request, parentKind);
    };
    return hook;
}

const QList<QPair<QString, QString>>& PltLinkColumns() {
    static const QList<QPair<QString, QString>> columns{
        {u"K92"_s, u"Документ"_s},        {u"FVB"_s, u"Вид плат."_s},
        {u"K_VAL"_s, u"Код вал."_s},      {u"K94"_s, u"Списано по документу"_s},
        {u"INN"_s, u"Код ИНН"_s},         {u"OKPO"_s, u"Код ОКПО"_s},
        {u"K95"_s, u"Сумма на п/п"_s},    {u"SP"_s, u"СП"_s},
        {u"K96"_s, u"Срок пост. ср-в"_s}, {u"WHOIT"_s, u"Плательщик"_s}};
    return columns;
}

TfrmPltLink::TfrmPltLink(const TSourceData& source, QWidget* parent)
    : THelpBtnForm(parent), links_(std::make_unique<TPltLinks>(source)) {
    setObjectName(u"frmPltLink"_s);
    setWindowTitle(u"Список платежек, привязанных к документу."_s);
    SetHelpContext(79);
    links_->AskSum = pltAskSum;

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"&Суммы платежей, подлежащих уплате"_s, this);
    layout->addWidget(title);
    grdToPay = new QTableWidget(this);
    grdToPay->setObjectName(u"grdToPay"_s);
    grdToPay->setProperty("tag", -2);
    grdToPay->setColumnCount(4);
    grdToPay->horizontalHeader()->hide();
    grdToPay->verticalHeader()->hide();
    grdToPay->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdToPay->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdToPay->setContextMenuPolicy(Qt::CustomContextMenu);
    title->setBuddy(grdToPay);
    layout->addWidget(grdToPay);

    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const QString& caption, const QString& hint) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(BitBtnNewPlat, "BitBtnNewPlat", u"&Новая платежка"_s, u"Добавляет новую платежку"_s);
    button(btnEditPlat, "btnEditPlat", u"&Изменить"_s, u"Позволяет исправить  сумму списания по платежке"_s);
    button(btnAddPlat, "btnAddPlat", u"Из &архива"_s, u"Выбор платежки из архива платежек"_s);
    button(btnDelPlat, "btnDelPlat", u"&Отвязать платежку"_s, u"Отвязать платежку от документа"_s);
    button(btnClose, "btnClose", u"&Закрыть"_s, u"Закрыть окно"_s);
    layout->addLayout(buttons);

    grdPlat = new QTableWidget(this);
    grdPlat->setObjectName(u"grdPlat"_s);
    grdPlat->setColumnCount(int(PltLinkColumns().size()));
    QStringList titles;
    for (const auto& c : PltLinkColumns())
        titles << c.second;
    grdPlat->setHorizontalHeaderLabels(titles);
    grdPlat->verticalHeader()->hide();
    grdPlat->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPlat->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPlat->installEventFilter(this);
    layout->addWidget(grdPlat, 1);

    mnuArchiv = new QMenu(this);
    mnuArchiv->setObjectName(u"mnuArchiv"_s);
    QAction* all = mnuArchiv->addAction(u"...все платежки"_s);
    all->setObjectName(u"mnuAllPlat"_s);
    connect(all, &QAction::triggered, this, [this] { mnuAddPlatClick(-1); });

    connect(grdToPay, &QTableWidget::cellDoubleClicked, this, [this] { mnuAddPlatClick(-2); });
    connect(grdToPay, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        mnuArchivPopup();
        mnuArchiv->popup(grdToPay->viewport()->mapToGlobal(at));
    });
    connect(grdPlat, &QTableWidget::cellDoubleClicked, this, [this] { btnEditPlatClick(); });
    connect(BitBtnNewPlat, &QPushButton::clicked, this, [this] { BitBtnNewPlatClick(); });
    connect(btnEditPlat, &QPushButton::clicked, this, [this] { btnEditPlatClick(); });
    connect(btnDelPlat, &QPushButton::clicked, this, [this] { btnDelPlatClick(); });
    connect(btnAddPlat, &QPushButton::clicked, this, [this] {
        mnuArchivPopup();
        mnuArchiv->popup(btnAddPlat->mapToGlobal(QPoint(0, btnAddPlat->height())));
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(rtl::mrYes); });
    resize(760, 420);
}

TfrmPltLink::~TfrmPltLink() = default;

void TfrmPltLink::Prepare() {
    if (links_->OpenTables())
        links_->LoadLinks();
    else
        links_->CloseTables();
    fillToPay();
    fillLinks();
}

int TfrmPltLink::Execute() {
    Prepare();
    const TFormStorage storage(u"TfrmPltLink"_s);
    storage.RestorePlacement(this);
    const int result = vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}});
    storage.SavePlacement(this);
    return result;
}

void TfrmPltLink::LoadLinks() {
    links_->LoadLinks();
    fillToPay();
    fillLinks();
}

void TfrmPltLink::fillToPay() {
    const auto& lines = links_->CurrencyLines;
    grdToPay->clear();
    grdToPay->setRowCount(std::max<int>(2, int(lines.size()) + 1));
    QStringList titles{u"Код вал."_s, u"Сумма к уплате"_s, u"Сумма уплаты"_s, u"Остаток"_s};
    for (int c = 0; c < 4; ++c)
        grdToPay->setItem(0, c, pltCell(titles[c]));
    for (int i = 0; i < int(lines.size()); ++i) {
        const TPayCurrency& l = lines[size_t(i)];
        grdToPay->setItem(i + 1, 0, pltCell(l.Code));
        grdToPay->setItem(i + 1, 1, pltCell(pltMoney(l.ToPay)));
        grdToPay->setItem(i + 1, 2, pltCell(pltMoney(l.Paid)));
        grdToPay->setItem(i + 1, 3, pltCell(pltMoney(l.Remainder())));
    }
}

void TfrmPltLink::fillLinks() {
    const int keepRow = grdPlat->currentRow();
    grdPlat->setRowCount(0);
    if (links_->LinksOpen()) {
        TSouz& t = links_->Links();
        const uint32_t keep = t.isEmpty() ? 0 : t.recNo();
        int row = 0;
        for (t.first(); !t.eof(); t.next(), ++row) {
            grdPlat->insertRow(row);
            for (int c = 0; c < int(PltLinkColumns().size()); ++c) {
                const QString& name = PltLinkColumns()[c].first;
                const QString text = name == u"FVB"_s   ? t.FieldAsTrimString(name)
                                     : name == u"K94"_s ? pltMoney(t.FieldAsFloat(name))
                                                        : links_->LinkColumnText(name);
                QTableWidgetItem* item = pltCell(text);
                item->setData(Qt::UserRole, uint(t.recNo()));
                grdPlat->setItem(row, c, item);
            }
        }
        if (keep)
            t.go(keep);
    }
    if (grdPlat->rowCount() > 0)
        grdPlat->setCurrentCell(std::clamp(keepRow, 0, grdPlat->rowCount() - 1), 0);
    updateButtons();
}

void TfrmPltLink::updateButtons() {
    const bool any = links_->LinksOpen() && !links_->Links().isEmpty();
    btnEditPlat->setEnabled(any);
    btnDelPlat->setEnabled(any);
}

void TfrmPltLink::mnuArchivPopup() {
    const QList<QAction*> actions = mnuArchiv->actions();
    for (qsizetype i = 1; i < actions.size(); ++i) {
        mnuArchiv->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    bool any = false;
    const auto& lines = links_->CurrencyLines;
    for (int i = 0; i < int(lines.size()); ++i) {
        QAction* a = mnuArchiv->addAction(u"Платежки для валюты \"%1\""_s.arg(lines[size_t(i)].Code));
        a->setData(i);
        a->setEnabled(lines[size_t(i)].Remainder() > 0);
        any = any || a->isEnabled();
        connect(a, &QAction::triggered, this, [this, i] { mnuAddPlatClick(i); });
    }
    actions.first()->setEnabled(any || links_->Source.DocKind == 182);
}

bool TfrmPltLink::choosePayer(int& choice) {
    choice =
        ChoiceDialog(false, u"Выберите ответственного плательщика."_s, QString(), links_->PayerChoiceItems());
    if (choice < 1 || choice > 4)
        return false;
    links_->PayerLetter = links_->PayerLetters()[choice - 1];
    return true;
}

void TfrmPltLink::mnuAddPlatClick(int tag) {
    const int row = grdToPay->currentRow();
    const int line = tag == -2 ? row - 1 : tag;
    if (tag == -2 && (line < 0 || line >= int(links_->CurrencyLines.size())))
        return;
    QString inn;
    const bool payLinesEmpty = std::none_of(links_->Source.PayLines.begin(), links_->Source.PayLines.end(),
                                            [](const TGraphBItem* l) { return l != nullptr; });
    if (payLinesEmpty) {
        int choice = 0;
        if (!choosePayer(choice))
            return;
        if (const int party = links_->PartyOfChoice(choice); party >= 0)
            inn = links_->Source.PartyInn[size_t(party)];
    }
    QString filter;
    if (tag == -2) {
        if (links_->CurrencyLines[size_t(line)].Remainder() <= 0) {
            ShowMessageForm(u"Сумма уже распределена."_s, mtInformation,
                            {u"Сумма для уплаты по текущему коду валюты уже распределена. Дополнительные "
                             u"привязки невозможны. "_s,
                             u"Если Вы желаете привязать платежку, то Вам необходимо отвязать какую-либо из "
                             u"существующих либо уменьшить сумму списания на уже привязанных."_s},
                            ButtonMask(bkOk));
            return;
        }
        filter = links_->LineFilter(line);
    } else if (tag == -1) {
        filter = links_->AllLinesFilter();
    } else {
        filter = links_->LineFilter(tag);
    }
    TArchivSelect select;
    select.DocType = 98;
    select.OrderTag = u"KODVAL"_s;
    select.UseQuery = true;
    select.Query = TPltLinks::ArchiveFilter(inn, filter);
    select.Interactive = true;
    TIdentList orders;
    bool fromSource = false;
    if (!SelectArchiveDocumentsHook() ||
        SelectArchiveDocumentsHook()(select, orders, fromSource, false) != asTaken)
        return;
    for (int i = 0; i < orders.Count(); ++i)
        if (const int number = orders.GetIdent(i)->ArchNumber.toInt(); number > 0)
            links_->AddPayment(number);
    LoadLinks();
}

void TfrmPltLink::BitBtnNewPlatClick() {
    int choice = 0;
    if (!choosePayer(choice))
        return;
    const QStringList values = links_->NewOrderValues(choice, grdToPay->currentRow() - 1);
    // The order saved goes into the links of the document this window serves.
    if (OpenNewDocumentHook())
        OpenNewDocumentHook()(98, values, links_->Source.DocKind);
}

void TfrmPltLink::btnEditPlatClick() {
    if (!links_->LinksOpen() || links_->Links().isEmpty())
        return;
    if (QTableWidgetItem* item = grdPlat->item(grdPlat->currentRow(), 0))
        links_->Links().go(item->data(Qt::UserRole).toUInt());
    links_->EditCurrentLink();
    fillToPay();
    fillLinks();
}

void TfrmPltLink::btnDelPlatClick() {
    if (!links_->LinksOpen() || links_->Links().isEmpty())
        return;
    const QStringList lines{
        u"Вы действительно хотите отвязать текущую платежку от документа?"_s,
        u"Указанная платежка останется в архиве. Сотрется только информация для связи документов."_s};
    if (ShowMessageForm(u"Отвязать платежку от ДК?"_s, mtConfirmation, lines, mbmYesNo) != rtl::mrYes)
        return;
    if (QTableWidgetItem* item = grdPlat->item(grdPlat->currentRow(), 0))
        links_->Links().go(item->data(Qt::UserRole).toUInt());
    links_->DeleteCurrentLink();
    fillToPay();
    fillLinks();
}

bool TfrmPltLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdPlat && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QPushButton* target = key == Qt::Key_Return || key == Qt::Key_Enter ? btnEditPlat
                              : key == Qt::Key_Insert                       ? btnAddPlat
                              : key == Qt::Key_Delete                       ? btnDelPlat
                                                                            : nullptr;
        if (target) {
            if (target->isEnabled())
                target->click();
            return true;
        }
    }
    return THelpBtnForm::eventFilter(watched, event);
}

void TfrmPltLink::done(int result) {
    switch (links_->Source.DocKind) {
        case 0: {
            // Each currency on its own, to the cent: one's surplus must not hide another's shortfall.
            if (!links_->AllCovered()) {
                result = rtl::mrNo;
                break;
            }
            const int answer = ShowMessageForm(
                u"Перенести номера платежек?"_s, mtConfirmation,
                {u"Желаете ли Вы перенести номера привязанных платежек в графу В с учетом платежей?"_s,
                 u"Клавиша \"Да\" - переносит информацию о привязанных платежках. Клавиша \"Нет\" отменяет "
                 u"перенос номеров."_s},
                ButtonMask(bkYes) | ButtonMask(bkNo) | ButtonMask(bkCancel));
            if (answer != rtl::mrYes && answer != rtl::mrNo)
                return;
            result = answer;
            break;
        }
        case 182:
            break;
        default:
            result = rtl::mrOk;
    }
    THelpBtnForm::done(result);
}
