/*
 * Gives Qt widgets and menu actions the property names a skin file writes. A caller passes a
 * component to skinAdapter, which finds or makes its adapter, and values set on the adapter go
 * straight to the widget's palette, font, text or geometry, so the adapter keeps no copy of them.
 * The adapter is a direct child of its component, and both skinAdapter and vclClassName rely on
 * that link to get from one to the other.
 */
#include "framework/appframe/SkinAdapters.h"

#include "platform/vcl/Colors.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

namespace {

// An adapter answers with its parent, the component it was made for; another object answers with
// itself if it is a widget. A font or menu item adapter is neither, so it gives nullptr, as a null
// object does.
QWidget* widgetOf(const QObject* object) {
    if (const auto* control = qobject_cast<const TSkinControl*>(object))
        return qobject_cast<QWidget*>(control->parent());
    return qobject_cast<QWidget*>(const_cast<QObject*>(object));
}

}  // namespace

int TSkinFont::GetColor() const {
    return vcl::fromQColor(widget_->palette().color(QPalette::WindowText));
}

// Qt widgets draw their text with different palette roles: labels with WindowText, buttons with
// ButtonText, edit fields with Text. Setting all three lets one Color work for each of them, and
// GetColor can read back WindowText alone.
void TSkinFont::SetColor(int color) {
    QPalette p = widget_->palette();
    p.setColor(QPalette::WindowText, vcl::toQColor(color));
    p.setColor(QPalette::ButtonText, vcl::toQColor(color));
    p.setColor(QPalette::Text, vcl::toQColor(color));
    widget_->setPalette(p);
}

int TSkinFont::GetSize() const {
    return widget_->font().pointSize();
}

void TSkinFont::SetSize(int size) {
    QFont f = widget_->font();
    // Qt accepts only point sizes above zero, so 0 or a negative size leaves the current size as
    // it is.
    if (size > 0)
        f.setPointSize(size);
    widget_->setFont(f);
}

QString TSkinFont::GetName() const {
    return widget_->font().family();
}

void TSkinFont::SetName(const QString& name) {
    QFont f = widget_->font();
    f.setFamily(name);
    widget_->setFont(f);
}

TSkinFont::TFontStyles TSkinFont::GetStyle() const {
    const QFont f = widget_->font();
    TFontStyles s;
    s.setFlag(fsBold, f.bold());
    s.setFlag(fsItalic, f.italic());
    s.setFlag(fsUnderline, f.underline());
    s.setFlag(fsStrikeOut, f.strikeOut());
    return s;
}

// The set replaces the whole style: a flag that is absent is switched off. A style of 5 (fsBold +
// fsUnderline) therefore also clears italic and strike-out.
void TSkinFont::SetStyle(TFontStyles style) {
    QFont f = widget_->font();
    f.setBold(style.testFlag(fsBold));
    f.setItalic(style.testFlag(fsItalic));
    f.setUnderline(style.testFlag(fsUnderline));
    f.setStrikeOut(style.testFlag(fsStrikeOut));
    widget_->setFont(f);
}

TSkinControl::TSkinControl(QWidget* widget) : widget_(widget), font_(widget) {
    // The adapter lives as long as its component and names it in messages.
    setParent(widget);
}

// The caption is whichever text the widget's Qt class has, with the window title for the rest.
// SetCaption must test the same classes, or a caption written would not be the one read back.
QString TSkinControl::GetCaption() const {
    if (auto* l = qobject_cast<QLabel*>(widget_.data()))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(widget_.data()))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(widget_.data()))
        return g->title();
    if (auto* e = qobject_cast<QLineEdit*>(widget_.data()))
        return e->text();
    return widget_->windowTitle();
}

void TSkinControl::SetCaption(const QString& caption) {
    if (auto* l = qobject_cast<QLabel*>(widget_.data()))
        l->setText(caption);
    else if (auto* b = qobject_cast<QAbstractButton*>(widget_.data()))
        b->setText(caption);
    else if (auto* g = qobject_cast<QGroupBox*>(widget_.data()))
        g->setTitle(caption);
    else if (auto* e = qobject_cast<QLineEdit*>(widget_.data()))
        e->setText(caption);
    else
        widget_->setWindowTitle(caption);
}

int TSkinControl::GetColor() const {
    return vcl::fromQColor(widget_->palette().color(QPalette::Window));
}

void TSkinControl::SetColor(int color) {
    QPalette p = widget_->palette();
    p.setColor(QPalette::Window, vcl::toQColor(color));
    widget_->setPalette(p);
    // A child widget normally lets its parent's background show through; without this the Window
    // colour just set would not be painted.
    widget_->setAutoFillBackground(true);
}

QString TSkinMenuItem::GetCaption() const {
    return action_->text();
}
void TSkinMenuItem::SetCaption(const QString& caption) {
    action_->setText(caption);
}
bool TSkinMenuItem::GetVisible() const {
    return action_->isVisible();
}
void TSkinMenuItem::SetVisible(bool v) {
    action_->setVisible(v);
}
bool TSkinMenuItem::GetEnabled() const {
    return action_->isEnabled();
}
void TSkinMenuItem::SetEnabled(bool v) {
    action_->setEnabled(v);
}

// Wraps the actions the menu has at this moment, in their order and with separators counted, so
// Items[0] is the first action. The wrappers have no QObject parent and belong to items_ alone.
TSkinMenu::TSkinMenu(QWidget* menu) : TSkinControl(menu) {
    for (QAction* a : menu->actions()) {
        items_.push_back(std::make_unique<TSkinMenuItem>(a));
        // A menu item is no widget, so this property is what makes vclClassName report it as
        // TMenuItem instead of the adapter's own class name.
        items_.back()->setProperty("vclClass", QStringLiteral("TMenuItem"));
    }
}

QObjectList TSkinMenu::GetItems() const {
    QObjectList list;
    for (const auto& item : items_)
        list << item.get();
    return list;
}

TSkinControl* skinAdapter(QWidget* widget) {
    // The search stops at direct children because a deeper one would find the adapter of a nested
    // component, such as a label inside this panel, and the settings would land on the label.
    if (auto* made = widget->findChild<TSkinControl*>(QString(), Qt::FindDirectChildrenOnly))
        return made;
    if (qobject_cast<QMenuBar*>(widget) || qobject_cast<QMenu*>(widget))
        return new TSkinMenu(widget);
    return new TSkinControl(widget);
}

// The more specific answers come first: the object's own "vclClass", then its component's, then
// the Qt class. TqOrSkinImage, for example, derives from QLabel and would be called TLabel if its
// property were not read before the class tests. A widget matching none of them is a TPanel, and a
// null object gives an empty name.
QString vclClassName(const QObject* object) {
    if (qobject_cast<const TSkinFont*>(object))
        return QStringLiteral("TFont");
    const QVariant own = object ? object->property("vclClass") : QVariant();
    if (own.isValid())
        return own.toString();
    const QWidget* w = widgetOf(object);
    if (!w)
        return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
    const QVariant named = w->property("vclClass");
    if (named.isValid())
        return named.toString();
    if (qobject_cast<const QMenuBar*>(w))
        return QStringLiteral("TMainMenu");
    if (qobject_cast<const QMenu*>(w))
        return QStringLiteral("TPopupMenu");
    if (qobject_cast<const QLabel*>(w))
        return QStringLiteral("TLabel");
    if (qobject_cast<const QProgressBar*>(w))
        return QStringLiteral("TGauge");
    if (qobject_cast<const QAbstractButton*>(w))
        return QStringLiteral("TButton");
    return QStringLiteral("TPanel");
}
