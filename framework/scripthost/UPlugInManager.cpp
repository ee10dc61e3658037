/*
 * Lets scripts add buttons and menus to the main window and ask the user simple questions. Each
 * object made is registered in plugIns_, with an action text if it has one; a click goes to
 * DoPlugIn, which looks the sender up there and passes the text to OnPlugIn. Captions serve as
 * handles: CreateBtnMenu and AddBtnMenu find their button by its text, so CreateBtn has to come
 * first. Menu contents come from ini files, which may name further files for sub-menus.
 */
#include "framework/scripthost/UPlugInManager.h"
#include "framework/scripthost/RealPath.h"

#include "framework/scripthost/FCheckDialog.h"

#include "framework/common/UqOrAlias.h"

#include "framework/values/CompareNames.h"
#include "framework/values/Uvarstck.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// A picture relative to the program's folder, when that file exists.
QIcon picture(const QString& file) {
    // An empty name must stop here, as the path would otherwise be the program's folder itself.
    if (file.isEmpty())
        return QIcon();
    const QString path = scripthost::realPath(qOrGetModulePath() + file);
    return QFileInfo(path).isFile() ? QIcon(path) : QIcon();
}

}  // namespace

// ---- TPlugIn, TPlugIns

TPlugIn::TPlugIn(QObject* object, const QString& action) : Object(object), Action(action) {}

// The item owns its object, so dropping an item from the list takes the button, menu or action off
// the screen.
TPlugIn::~TPlugIn() {
    delete Object.data();
}

void TPlugIns::Add(QObject* object, const QString& action) {
    items_.push_back(std::make_unique<TPlugIn>(object, action));
}

QString TPlugIns::GetActionByObj(const QObject* object) const {
    // An object that is not registered and one registered without an action both give an empty
    // string.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->Object == object)
            return (*it)->Action;
    return QString();
}

// Menus first: their items' actions are freed with them, before the buttons that drop them down.
void TPlugIns::Clear() {
    // Taking items off the end frees them in reverse order of creation, an order that a
    // container's own clear does not promise.
    while (!items_.empty())
        items_.pop_back();
}

// ---- TPlugInManager

TPlugInManager::TPlugInManager(QWidget* form) : barManager_(qobject_cast<QMainWindow*>(form)), form_(form) {}

TPlugInManager::~TPlugInManager() {
    plugIns_.Clear();
}

void TPlugInManager::SetScriptRes(std::unique_ptr<TVarValue> value) {
    scriptRes_ = std::move(value);
}

QToolButton* TPlugInManager::InternalCreateBtn(const QString& caption, const QString& pictureFile,
                                               const QString& action) {
    auto* button = new QToolButton(form_);
    // The text matters even when just the icon is drawn, since InternalSeekBtn finds the button by
    // it.
    button->setText(caption);
    button->setToolTip(caption);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(picture(pictureFile));
    plugIns_.Add(button, action);
    // With the button as context, the connection ends when the button is destroyed.
    QObject::connect(button, &QToolButton::clicked, button, [this, button] { DoPlugIn(button); });
    return button;
}

void TPlugInManager::CreateBtn(const QString& barCaption, const QString& caption, const QString& pictureFile,
                               const QString& action) {
    if (!barManager_)
        return;
    QToolBar* bar = nullptr;
    // The search does not stop at a match, so of several bars with the same title the last one
    // found is used.
    for (QToolBar* b : barManager_->findChildren<QToolBar*>())
        if (CompareNames(b->windowTitle(), barCaption))
            bar = b;
    if (!bar)
        return;
    // The bar's action for the button owns it from now on: freeing the action takes the button along
    // and off the bar.
    plugIns_.Add(bar->addWidget(InternalCreateBtn(caption, pictureFile, action)), QString());
    bar->update();
    // Lets the new button appear while the script is still running. Other pending events are
    // handled here too, so their handlers can run inside this call.
    QCoreApplication::processEvents();
}

QToolButton* TPlugInManager::InternalSeekBtn(const QString& caption) const {
    // Goes from the newest item back: of two buttons with the same caption, the one made last is
    // found. Registered menus and actions drop out at the cast.
    for (int i = plugIns_.Count() - 1; i >= 0; --i)
        if (auto* b = qobject_cast<QToolButton*>(plugIns_.At(i).Object.data());
            b && CompareNames(b->text(), caption))
            return b;
    return nullptr;
}

QMenu* TPlugInManager::InternalCreateMenu(const QString& caption) {
    QToolButton* button = InternalSeekBtn(caption);
    if (!button)
        return nullptr;
    auto* menu = new QMenu(form_);
    // setMenu does not make the button the menu's owner, so the menu is registered here to be
    // freed by Clear.
    plugIns_.Add(menu, QString());
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setMenu(menu);
    return menu;
}

void TPlugInManager::InternalAddMenu(QMenu* links, const QString& fileName) {
    const win::IniFile ini(fileName);
    // A file already being filled further up would fill itself without end: its sub-menu stays empty.
    if (filling_.contains(ini.path()))
        return;
    // Holds the files on the path from the top menu down to this one, not every file seen, and
    // each call takes its own off at the end. The same file can therefore fill two sub-menus side
    // by side, but not one inside itself.
    filling_ << ini.path();
    const QString exe = qOrGetModulePath();
    // Each key under Items is both the caption of an entry and the name of the section describing
    // it. A key "Reports" whose section has SubMenu=1 and Action=rep.ini becomes a sub-menu filled
    // from rep.ini.
    for (const QString& name : ini.keys(QStringLiteral("Items"))) {
        const QString pictureFile = ini.readString(name, QStringLiteral("PictureFile"), QString());
        const QString action = ini.readString(name, QStringLiteral("Action"), QString());
        const bool subMenu =
            ini.readString(name, QStringLiteral("SubMenu"), QStringLiteral("0")).toInt() != 0;
        if (ini.readString(name, QStringLiteral("BegGroup"), QStringLiteral("0")).toInt() != 0)
            links->addSeparator();
        if (subMenu) {
            auto* sub = new QMenu(name, form_);
            sub->setIcon(picture(pictureFile));
            links->addMenu(sub);
            plugIns_.Add(sub, QString());
            // For a sub-menu the action is a file name relative to the program's folder, while the
            // top file's name is used as the caller gave it.
            InternalAddMenu(sub, scripthost::realPath(exe + action));
        } else {
            auto* item = new QAction(picture(pictureFile), name, form_);
            links->addAction(item);
            // addAction leaves the ownership with the caller, so the item is registered for
            // freeing as well as for its action.
            plugIns_.Add(item, action);
            QObject::connect(item, &QAction::triggered, item, [this, item] { DoPlugIn(item); });
        }
    }
    filling_.removeLast();
}

void TPlugInManager::CreateBtnMenu(const QString& caption, const QString& fileName) {
    if (QMenu* menu = InternalCreateMenu(caption))
        InternalAddMenu(menu, fileName);
}

void TPlugInManager::AddBtnMenu(const QString& caption, const QString& fileName) {
    QToolButton* button = InternalSeekBtn(caption);
    // New entries go after those already in the menu; a button without a menu is left as it is.
    if (button && button->menu())
        InternalAddMenu(button->menu(), fileName);
}

void TPlugInManager::CreateMMSubItem(const QString& caption, const QString& fileName, bool last) {
    // menuWidget returns null when the window has no menu bar, whereas menuBar would create one;
    // without a bar nothing is added.
    auto* bar = barManager_ ? qobject_cast<QMenuBar*>(barManager_->menuWidget()) : nullptr;
    if (!bar)
        return;
    auto* sub = new QMenu(caption, form_);
    plugIns_.Add(sub, QString());
    const QList<QAction*> items = bar->actions();
    // An empty bar has no first item to insert before, so the menu is appended whatever last says.
    if (last || items.isEmpty())
        bar->addMenu(sub);
    else
        bar->insertMenu(items.first(), sub);
    InternalAddMenu(sub, fileName);
    bar->update();
    QCoreApplication::processEvents();
}

void TPlugInManager::DoPlugIn(QObject* sender) {
    const QString action = plugIns_.GetActionByObj(sender);
    // Objects registered without an action, such as menus, end here.
    if (!action.isEmpty() && OnPlugIn)
        OnPlugIn(action);
}

void TPlugInManager::LordFunc(TQorEngine&, const QString&, const QString& funcName, TVarStack& stack,
                              std::unique_ptr<TVarValue>& result, bool& handled) {
    handled = true;
    const auto arg = [&](int n) { return stack.cmdParam(n)->RAsString(); };
    const auto is = [&](const char* name) { return CompareNames(funcName, QString::fromLatin1(name)); };
    if (is("CreateBtn")) {
        CreateBtn(arg(0), arg(1), arg(2), arg(3));
    } else if (is("CreateBtnMenu")) {
        CreateBtnMenu(arg(0), arg(1));
    } else if (is("AddBtnMenu")) {
        AddBtnMenu(arg(0), arg(1));
    } else if (is("CreateMMSubItem")) {
        // The third parameter is optional: only the value 1 puts the menu at the end, anything
        // else or nothing puts it first.
        CreateMMSubItem(arg(0), arg(1), stack.cmdParamCount() > 2 && stack.cmdParam(2)->RAsInteger() == 1);
    } else if (is("Dialog")) {
        const int answer = rtl::ask(rtl::DlgKind::Confirmation, QString(), arg(0), rtl::mbYes | rtl::mbNo);
        result = std::make_unique<TVarValue>(typInteger);
        // Any answer other than yes counts as 0.
        result->WAsInteger(answer == rtl::mrYes ? 1 : 0);
    } else if (is("CheckDialog")) {
        bool checked = false;
        const bool ok = CheckDialog(arg(0), arg(1), checked);
        result = std::make_unique<TVarValue>(typString);
        // Two characters, the answer and then the box: "10" is yes with the box clear, "01" is no
        // with the box ticked.
        result->WAsString(QString(ok ? u'1' : u'0') + (checked ? u'1' : u'0'));
    } else if (is("SaveDialog")) {
        QFileDialog dialog(form_);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        vcl::DialogRecord record;
        record.sort = QStringLiteral("save");
        const bool chosen = vcl::execDialog(dialog, record) == QDialog::Accepted;
        result = std::make_unique<TVarValue>(typString);
        // A cancelled dialog gives the script an empty string.
        result->WAsString(chosen ? dialog.selectedFiles().value(0) : QString());
    } else if (is("SetLordResult")) {
        // The parameter is copied because SetScriptRes takes ownership of what it gets, while the
        // original stays with the stack.
        SetScriptRes(std::make_unique<TVarValue>(*stack.cmdParam(0)));
    } else {
        handled = false;
    }
}
