// The back-side popup of the document window ("Заполнение граф", Alt+O): opened under the focused box or
// at the window's corner, headed by an item drawn in the caption colours, and its commands found by the
// back-side kind they open.
#include "ui/docwindow/DocShowForm.h"

#include "core/base/DocKinds.h"
#include "platform/vcl/Component.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QWidgetAction>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kBackHeadingText = u"Заполнение граф   Alt+O"_s;

// Whether anything runs when the item is clicked: the menus that show an item listen to it themselves.
struct TBackActionPeek : QAction {
    // QObject::receivers is protected, so its address is taken through this derived struct; the
    // pointer it yields belongs to QObject and can be applied to an ordinary QAction.
    static bool hasClickHandler(const QAction* item) {
        const auto receivers = &TBackActionPeek::receivers;
        int own = 0;
        for (const QObject* shown : item->associatedObjects())
            if (qobject_cast<const QMenu*>(shown) || qobject_cast<const QMenuBar*>(shown))
                ++own;
        // Each menu or menu bar showing the item accounts for one receiver, so only a count above
        // that means a real handler. An item in one menu without a handler gives 1 > 1, false;
        // with one handler it gives 2 > 1, true.
        return (item->*receivers)(SIGNAL(triggered(bool))) > own;
    }
};

// The heading item's face: the window measures, colours and draws it.
class TBackHeading : public QWidget {
  public:
    TBackHeading(TDocShowForm* form, QAction* item, QWidget* parent) : QWidget(parent), form_(form), item_(item) {
        setObjectName(u"_BackHeading"_s);
    }
    QSize sizeHint() const override {
        int height = 0;
        int width = 0;
        // The height comes before the width here, the reverse of QSize. Both stay 0 if the form
        // doesn't take the item for the heading.
        form_->BackMenuMeasureItem(item_, height, width);
        return {width, height};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        form_->BackMenuDrawItem(&painter, item_, rect());
    }

  private:
    TDocShowForm* form_;
    QAction* item_;
};

}  // namespace

void TDocShowForm::prepareBackMenu() {
    // Either pointer being set means the menus were already wired; going on would connect
    // BackMenuClick a second time.
    if (FBackMenuItem || FBackPopup || !CanPrintDocKind(uint8_t(FDocKind)))
        return;
    QMenu* backMenu = nullptr;
    FBackMenuItem = findChild<QAction*>(u"mnuBack"_s);
    // The name may belong to a plain action or to a whole menu; a menu is represented by its
    // menuAction, so the rest works with one pointer.
    if (!FBackMenuItem)
        if ((backMenu = findChild<QMenu*>(u"mnuBack"_s)))
            FBackMenuItem = backMenu->menuAction();
    if (FBackMenuItem) {
        connect(FBackMenuItem, &QAction::triggered, this, [this] { BackMenuClick(); });
        // A menu-bar entry opens its (empty) menu instead of clicking: the popup takes its place.
        if (backMenu)
            connect(backMenu, &QMenu::aboutToShow, this, [this, backMenu] {
                // aboutToShow comes before the menu is on screen, when hiding it would do nothing.
                // The queued call runs once it has been shown.
                QMetaObject::invokeMethod(this, [this, backMenu] {
                    backMenu->hide();
                    BackMenuClick();
                }, Qt::QueuedConnection);
            });
    }
    FBackPopup = findChild<QMenu*>(u"mnuBackList"_s);
    if (!FBackPopup)
        return;
    QAction* heading = nullptr;
    for (QAction* item : FBackPopup->actions())
        if (item->objectName() == u"mnuBackCaption")
            heading = item;
    // The drawn heading takes the old heading's place, or the top without one. In an empty popup
    // the null makes insertAction append.
    QAction* before = heading ? heading : (FBackPopup->actions().isEmpty() ? nullptr : FBackPopup->actions().first());
    auto* drawn = new QWidgetAction(FBackPopup);
    // The name must be set, since measuring, colouring and drawing all recognise the heading by
    // it.
    drawn->setObjectName(u"mnuBackCaption"_s);
    drawn->setText(kBackHeadingText);
    drawn->setDefaultWidget(new TBackHeading(this, drawn, FBackPopup));
    FBackPopup->insertAction(before, drawn);
    if (heading) {
        FBackPopup->removeAction(heading);
        // The old heading goes only after it has served as the insertion point, leaving one item
        // with this name.
        delete heading;
    }
}

void TDocShowForm::BackMenuClick() {
    if (!FBackPopup)
        return;
    // PopupComponent holds the box to open under. It counts only while it is a widget inside this
    // window; otherwise the popup opens at the window's top left corner.
    auto* component = qobject_cast<QWidget*>(FBackPopup->property("PopupComponent").value<QObject*>());
    const QPoint at = component && isAncestorOf(component) ? component->mapToGlobal(QPoint(0, component->height()))
                                                           : mapToGlobal(QPoint(0, 0));
    FBackPopup->popup(at);
    // The box serves for one opening, so a later one that sets none doesn't land under it.
    FBackPopup->setProperty("PopupComponent", QVariant::fromValue<QObject*>(nullptr));
}

// Only the weight of the font is changed, so the caller passes in the base font. For any item but
// the heading it returns false and leaves the arguments as they were.
bool TDocShowForm::BackMenuItemParams(QAction* item, QColor& background, QFont& font, QColor& fontColor) const {
    if (!item || item->objectName() != u"mnuBackCaption")
        return false;
    background = palette().color(QPalette::Active, QPalette::Highlight);
    fontColor = palette().color(QPalette::Active, QPalette::HighlightedText);
    font.setBold(true);
    return true;
}

bool TDocShowForm::BackMenuMeasureItem(QAction* item, int& height, int& width) const {
    if (!item || item->objectName() != u"mnuBackCaption")
        return false;
    QColor background;
    QColor color;
    // Measured in the same bold font that BackMenuDrawItem uses, as a width taken from the regular
    // weight could cut the text off.
    QFont bold = FBackPopup ? FBackPopup->font() : font();
    BackMenuItemParams(item, background, bold, color);
    // The height of a menu bar.
    height = FMainMenu ? FMainMenu->sizeHint().height() : QMenuBar().sizeHint().height();
    width = QFontMetrics(bold).horizontalAdvance(kBackHeadingText);
    return true;
}

bool TDocShowForm::BackMenuDrawItem(QPainter* painter, QAction* item, const QRect& rect) const {
    if (!painter || !item || item->objectName() != u"mnuBackCaption")
        return false;
    QColor background;
    QColor color;
    QFont bold = FBackPopup ? FBackPopup->font() : font();
    BackMenuItemParams(item, background, bold, color);
    painter->fillRect(rect, background);
    painter->setFont(bold);
    painter->setPen(color);
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextExpandTabs, kBackHeadingText);
    // One past the last row: with y 0 and height 22 the dark line falls on row 20 and the light
    // one on row 21, the last, giving an etched edge under the heading.
    const int bottom = rect.y() + rect.height();
    painter->setPen(palette().color(QPalette::Dark));
    painter->drawLine(rect.left(), bottom - 2, rect.right(), bottom - 2);
    painter->setPen(palette().color(QPalette::Light));
    painter->drawLine(rect.left(), bottom - 1, rect.right(), bottom - 1);
    return true;
}

// Returns the first item in popup order whose tag equals the kind and which the user could really
// click: hidden, disabled and handlerless items are passed over, so a later one with the same tag
// can still be found. Null means there is no such command.
QAction* TDocShowForm::BackCommandOfKind(int kind) const {
    if (!FBackPopup)
        return nullptr;
    for (QAction* item : FBackPopup->actions())
        if (!item->isSeparator() && item->objectName() != u"mnuBackCaption" && vcl::tag(item) == kind && item->isVisible() && item->isEnabled() &&
            TBackActionPeek::hasClickHandler(item))
            return item;
    return nullptr;
}
