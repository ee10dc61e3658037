/*
 * Shows an xBase table of codes as a tree and hands back the fields of the leaf the user picks.
 * The table is open, and the tree filled, only while the window is active: FormActivate opens it
 * and loads the first level, each expansion loads one level further down through addChildren, and
 * FormDeactivate frees the lot. The work area number in area_ ties these steps together, zero
 * meaning closed. The picked fields are copied into the form's own strings, which
 * ChooseRegimeFromBook reads after the dialog has closed.
 */
#include "ui/declaration/DocType.h"

#include "core/base/ProgramPaths.h"
#include "core/data/AreaAccess.h"
#include "core/data/EngineText.h"
#include "core/text/PathText.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Role under which a node keeps its TRegimeNodeData as a bare void pointer. The tree does not own
// that object, so whoever clears the tree must delete it first.
constexpr int kRegimeDataRole = Qt::UserRole + 1;

// A scope end of the tag "CODE": the text + chr(7), right-aligned in 30.
std::string regimeScopeKey(const std::string& text) {
    std::string key = text + '\x07';
    // The padding makes keys sort by length first: "10!!" + chr(7) is 5 bytes and gets 25 blanks,
    // while the key of a two-character code gets 27. Text that already fills 30 bytes is left as
    // it is.
    if (key.size() < 30)
        key.insert(0, 30 - key.size(), ' ');
    return key;
}

// A text field of the current record, raw, converted from OEM; a missing column reads empty.
QString regimeField(const char* field) {
    if (sx_FieldNum(field) == 0)
        return {};
    return FromEngineText(OemToAnsiBytes(sx_GetTrimString(field)));
}

// The node text: leading blanks and characters 254 dropped, then converted.
QString regimeName() {
    std::string name = sx_FieldNum("NAME") ? sx_GetTrimString("NAME") : std::string();
    // A name made up of nothing but these characters gives npos, and the whole text is erased.
    const size_t start = name.find_first_not_of(std::string(" \xFE", 2));
    name.erase(0, start == std::string::npos ? name.size() : start);
    return FromEngineText(OemToAnsiBytes(name));
}

}  // namespace

TfrmDocType::TfrmDocType(QWidget* parent) : THelpBtnForm(parent) {
    setObjectName(u"frmDocType"_s);
    setWindowTitle(u"Выбор таможенного режима"_s);
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    Outtema = new QTreeWidget(this);
    Outtema->setObjectName(u"Outtema"_s);
    Outtema->setHeaderHidden(true);
    Outtema->installEventFilter(this);
    layout->addWidget(Outtema, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBitBtn = new QPushButton(u"&ОK"_s, this);
    OKBitBtn->setObjectName(u"OKBitBtn"_s);
    OKBitBtn->setDefault(true);
    CancelBtn = new QPushButton(u"Отменa"_s, this);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    BitBtn1 = new QPushButton(u"Помощь"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    buttons->addWidget(OKBitBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    connect(OKBitBtn, &QPushButton::clicked, this, &TfrmDocType::OKBitBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        bool cancel = false;
        HelpSelect(BitBtn1, this, HelpContext(), cancel);
    });
    // Connected before any loading, because FormActivate relies on this signal when it expands the
    // root.
    connect(Outtema, &QTreeWidget::itemExpanded, this, &TfrmDocType::OuttemaExpand);
    connect(Outtema, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        if (node && node->childCount() == 0)
            choose(node);
    });
}

TfrmDocType::~TfrmDocType() {
    // The child widgets are still alive here, so the node data can be reached through the tree and
    // freed.
    FormDeactivate();
}

const TRegimeNodeData* TfrmDocType::NodeData(const QTreeWidgetItem* node) {
    if (!node)
        return nullptr;
    // A node without data holds an invalid variant, which reads as a null pointer, so callers test
    // the result.
    return static_cast<const TRegimeNodeData*>(node->data(0, kRegimeDataRole).value<void*>());
}

bool TfrmDocType::FormActivate() {
    // Starting from the closed state keeps a repeated activation from leaving a second open area
    // or a second root.
    FormDeactivate();
    try {
        if (OpenTableArea(DbfDir + TableName, 1, xbase::kDriverCdx, area_) != 1 || area_ == 0) {
            area_ = 0;
            return false;
        }
        // Text is read raw, since regimeField and regimeName do the OEM conversion themselves.
        sx_SetTranslate(false);
        // The scopes set in addChildren are keys of this tag, so it must be the current order
        // before any loading.
        sx_SetOrder(sx_TagArea("CODE"));
        // The edition filter: 2005 records when the switch is on; else 2003 records, only where the
        // book has that column; else all.
        if (sx_FieldNum("TK2005") && TariffEdition2005)
            sx_SetFilter("TK2005");
        else if (sx_FieldNum("TK2004") && sx_FieldNum("TK2003"))
            sx_SetFilter("TK2003");
    } catch (const std::exception&) {
        FormDeactivate();
        return false;
    }
    auto* root = new QTreeWidgetItem(QStringList{u"!Режимы заполнения документа "_s});
    auto* data = new TRegimeNodeData;
    data->Code = u"XX"_s;
    root->setData(0, kRegimeDataRole, QVariant::fromValue<void*>(data));
    Outtema->addTopLevelItem(root);
    // The empty code selects the two-character codes, the top level of the book. The root's own
    // "XX" never serves as a scope.
    addChildren(root, {});
    Outtema->setCurrentItem(root);
    // Expanding fires itemExpanded, so OuttemaExpand loads the second level at once and
    // first-level nodes with children can be opened.
    root->setExpanded(true);
    Outtema->setFocus();
    return true;
}

void TfrmDocType::FormDeactivate() {
    // The data goes before the items, because the items hold the only pointers to it.
    QTreeWidgetItemIterator it(Outtema);
    for (; *it; ++it)
        delete NodeData(*it);
    Outtema->clear();
    if (area_) {
        // The area must be current to be closed. The area selected before is put back unless it
        // was this very one.
        const int previous = sx_Select(area_);
        sx_Close();
        if (previous != area_)
            sx_Select(previous);
        area_ = 0;
    }
}

void TfrmDocType::addChildren(QTreeWidgetItem* parent, const QString& code) {
    const std::string c = ToEngineText(code);
    // The bounds take in codes exactly two characters longer than the parent's: for "10" they run
    // from "10!!" to "10" and two 0xFF bytes, so "1001" is inside and "100101", being longer,
    // sorts after them. The caller must have area_ selected.
    sx_SetScope(regimeScopeKey(c + "!!"), regimeScopeKey(c + "\xFF\xFF"));
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        auto* data = new TRegimeNodeData;
        data->Code = regimeField("CODE");
        data->Info = regimeField("INFO");
        data->Imex = regimeField("IMEX");
        data->Rej1 = regimeField("REJ1");
        data->Rej2 = regimeField("REJ2");
        data->G13 = regimeField("G1_3");
        data->Rej3 = regimeField("REJ3");
        auto* node = new QTreeWidgetItem(QStringList{regimeName()});
        node->setData(0, kRegimeDataRole, QVariant::fromValue<void*>(data));
        parent->addChild(node);
    }
    // The scope is dropped so that it does not limit later reads of the area.
    sx_SetScope({}, {});
}

void TfrmDocType::OuttemaExpand(QTreeWidgetItem* node) {
    auto* data = const_cast<TRegimeNodeData*>(NodeData(node));
    // The flag keeps a node that is closed and opened again from getting its grandchildren twice.
    if (!data || data->GrandchildrenLoaded || area_ == 0)
        return;
    // Another area may be current when the user opens a node, so the book's area is selected for
    // the loading and the other one put back afterwards.
    const int previous = sx_Select(area_);
    Outtema->setUpdatesEnabled(false);
    try {
        for (int i = 0; i < node->childCount(); ++i)
            if (const TRegimeNodeData* child = NodeData(node->child(i)))
                addChildren(node->child(i), child->Code);
        data->GrandchildrenLoaded = true;
    } catch (const std::exception&) {
    }
    Outtema->setUpdatesEnabled(true);
    sx_Select(previous);
}

void TfrmDocType::OKBitBtnClick() {
    QTreeWidgetItem* node = Outtema->currentItem();
    if (!node)
        return;
    if (node->childCount() > 0) {
        node->setExpanded(!node->isExpanded());
        return;
    }
    choose(node);
}

void TfrmDocType::choose(QTreeWidgetItem* node) {
    const TRegimeNodeData* data = NodeData(node);
    // The root has no parent and is refused, even when an empty book leaves it without children.
    if (!data || node->parent() == nullptr)
        return;
    // The fields are copied before accept(), because closing hides the dialog and hideEvent
    // deletes the node data.
    ChosenName = node->text(0);
    ChosenInfo = data->Info;
    ChosenImex = data->Imex;
    ChosenRej1 = data->Rej1;
    ChosenRej2 = data->Rej2;
    ChosenG13 = data->G13;
    ChosenRej3 = data->Rej3;
    accept();
}

void TfrmDocType::changeEvent(QEvent* event) {
    THelpBtnForm::changeEvent(event);
    // Losing activation closes the book and empties the tree; coming back rebuilds it with the
    // root as the current node.
    if (event->type() == QEvent::ActivationChange && isVisible()) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
}

void TfrmDocType::showEvent(QShowEvent* event) {
    THelpBtnForm::showEvent(event);
    // Loads the tree only if an activation change has not already done so.
    if (Outtema->topLevelItemCount() == 0)
        FormActivate();
}

void TfrmDocType::hideEvent(QHideEvent* event) {
    THelpBtnForm::hideEvent(event);
    FormDeactivate();
}

bool TfrmDocType::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Outtema && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OKBitBtnClick();
            // Consuming the key keeps it from also reaching the default button, which would run
            // OKBitBtnClick a second time.
            return true;
        }
    }
    return THelpBtnForm::eventFilter(watched, event);
}

bool ChooseRegimeFromBook(const QString& modesFile, int helpContext, QString& modeNumber, QString& caption) {
    TfrmDocType dialog;
    // Cuts at both kinds of separator: "a\b/c.dbf" becomes "b/c.dbf" and then "c.dbf".
    dialog.TableName = modesFile.section(u'\\', -1).section(u'/', -1);
    dialog.SetHelpContext(helpContext);
    // On any other outcome both output strings keep the caller's values.
    if (vcl::execDialog(dialog, {u"TfrmDocType"_s, dialog.windowTitle(), {}, {}, {}, {}}) != QDialog::Accepted)
        return false;
    modeNumber = dialog.ChosenInfo.left(2);
    caption = dialog.ChosenName;
    return true;
}
