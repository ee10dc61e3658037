/*
 * Keeps the user's choice of visible toolbar buttons. CustomizableToolbarButtons decides which
 * buttons take part, and restoring, storing and the check-mark window all start from it. Buttons
 * are identified by object name, in the settings file as well as in the window. The window reads
 * the toolbar when it is constructed and changes it in Apply.
 */
#include "ui/shell/ToolbarSetup.h"

#include "platform/vcl/Component.h"
#include "platform/win/IniFile.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kLayoutSection = QStringLiteral("FormSettings\\TMainFormTalvirToolbar");
constexpr int kToolbarSetupHelpContext = 53;

// A hidden document button is disabled too, so that no shortcut reaches it.
void showButton(QToolButton* button, bool on) {
    // Only a button with tag 0 and no menu stays enabled while hidden. One with tag 5, or with a
    // menu, is disabled along with its hiding.
    button->setVisible(on);
    button->setEnabled(on || (vcl::tag(button) == 0 && !button->menu()));
}

}  // namespace

// A null toolbar gives an empty list. Buttons nested in another widget of the toolbar are left
// out, and so are unnamed ones, which would have no key in the settings file.
QList<QToolButton*> CustomizableToolbarButtons(QWidget* toolbar) {
    static const QStringList ruled{QStringLiteral("btnRemoteControl"), QStringLiteral("btnBrief"),
                                   QStringLiteral("btnDK")};
    QList<QToolButton*> buttons;
    if (!toolbar)
        return buttons;
    for (QToolButton* b : toolbar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (!b->objectName().isEmpty() && !ruled.contains(b->objectName()))
            buttons << b;
    return buttons;
}

void RestoreToolbarLayout(QWidget* toolbar, const QString& settingsFile) {
    const win::IniFile ini(settingsFile);
    // A missing key leaves the button alone, but any value other than 1 hides it, an empty one
    // included; blanks around the 1 are ignored.
    for (QToolButton* b : CustomizableToolbarButtons(toolbar))
        if (const std::optional<QString> value = ini.value(kLayoutSection, b->objectName()))
            showButton(b, value->trimmed() == QLatin1String("1"));
}

void StoreToolbarLayout(QWidget* toolbar, const QString& settingsFile) {
    win::IniFile ini(settingsFile);
    for (QToolButton* b : CustomizableToolbarButtons(toolbar))
        ini.writeString(kLayoutSection, b->objectName(), vcl::ownVisible(b) ? QStringLiteral("1") : QStringLiteral("0"));
}

TfrmToolbarSetup::TfrmToolbarSetup(QWidget* toolbar, QWidget* parent) : THelpBtnForm(parent), toolbar_(toolbar) {
    setObjectName(QStringLiteral("frmToolbarSetup"));
    setWindowTitle(QStringLiteral("Настройка панели инструментов"));
    SetHelpContext(kToolbarSetupHelpContext);
    auto* layout = new QVBoxLayout(this);
    tvButtons = new QTreeWidget(this);
    tvButtons->setObjectName(QStringLiteral("tvButtons"));
    tvButtons->setHeaderHidden(true);
    layout->addWidget(tvButtons);
    QHash<QString, QTreeWidgetItem*> sections;
    for (QToolButton* b : CustomizableToolbarButtons(toolbar)) {
        const QString section = b->property("Section").toString();
        // A section seen for the first time gets a null entry here, which the next lines fill
        // through the reference. The groups therefore stand in the order in which their first
        // buttons were found.
        QTreeWidgetItem*& group = sections[section];
        if (!group) {
            group = new QTreeWidgetItem(tvButtons, {section});
            group->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(group, {b->text()});
        // The object name travels with the item because Apply finds the button by it; captions
        // need not be unique.
        item->setData(0, Qt::UserRole, b->objectName());
        item->setCheckState(0, vcl::ownVisible(b) ? Qt::Checked : Qt::Unchecked);
        // Only the part before the bar is shown: "Open|Opens a document" gives "Open".
        item->setToolTip(0, b->property("Hint").toString().section(u'|', 0, 0));
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    // Accepting just closes the window with its result. The marks reach the toolbar when Apply is
    // called.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 420);
}

void TfrmToolbarSetup::Apply() {
    for (int s = 0; s < tvButtons->topLevelItemCount(); ++s) {
        QTreeWidgetItem* group = tvButtons->topLevelItem(s);
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* item = group->child(i);
            if (auto* b = toolbar_->findChild<QToolButton*>(item->data(0, Qt::UserRole).toString()))
                showButton(b, item->checkState(0) == Qt::Checked);
        }
    }
}
