// The party panels of the declaration window: the panels of boxes 2, 8, 9, 14, 28 and 50 are shorter
// than their contents and roll out while one of their boxes is edited, rolling in again when the user
// leaves for another panel of the same page. With the visual effects on they move in 5-pixel steps and
// let the window work between steps, so a close asked mid-roll waits for the outermost roll to end.
#include "ui/declaration/DclParties.h"
#include "ui/declaration/FormDclView.h"

#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ExtLabelVar.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/StrHolder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFrame>
#include <QMouseEvent>
#include <QStackedWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPartyPanelNames = u"|G02|G08|G09|G14|G28_|G50|"_s;
const QString kHeadPanelNames = u"|FV2HD_1|FV8HD_1|FV9HD_1|FV14HD_1|FV50HD_1|"_s;
constexpr int kRolledBevel = 3;
constexpr int kRollStep = 5;

bool panelNamed(const QWidget* w) {
    return w && w->objectName().startsWith(u"PNL"_s, Qt::CaseInsensitive);
}

bool panelInList(const QWidget* w, const QString& list) {
    return panelNamed(w) && list.contains(u'|' + w->objectName().mid(3).toUpper() + u'|');
}

bool panelScrolling(const QWidget* w) {
    if (!w)
        return true;
    if (qobject_cast<const QAbstractScrollArea*>(w))
        return true;
    // The body of a scroll box lives in its viewport.
    const QWidget* viewport = w->parentWidget();
    return viewport && qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget());
}

int panelClientHeight(const QWidget* w) {
    if (const auto* frame = qobject_cast<const QFrame*>(w))
        return frame->contentsRect().height();
    return w->height();
}

// The lowest bottom edge of the visible controls inside.
int panelLowestChild(const QWidget* w) {
    int lowest = 0;
    for (const QObject* o : w->children())
        if (const auto* child = qobject_cast<const QWidget*>(o); child && !child->isWindow() && vcl::ownVisible(child))
            lowest = std::max(lowest, child->geometry().bottom() + 1);
    return lowest;
}

// Heights are fixed so that the layouts the panels sit in keep them.
void panelSetHeight(QWidget* w, int top, int height) {
    w->setFixedHeight(std::max(0, height));
    w->move(w->x(), top);
}

void panelSetBevel(QWidget* w, int width) {
    if (auto* frame = qobject_cast<QFrame*>(w))
        frame->setLineWidth(width);
}

bool panelVisualEffects() {
    const TSettings* settings = Settings();
    return settings && settings->SetGlobal && settings->SetGlobal->VisualEffects &&
           settings->SetGlobal->VisualEffects->Value;
}

// Clicks on a party panel run the window's panel handler. A click on one of its boxes is the box's: the
// release that the box passes on to its panel must not roll in the panel that the press rolled out.
class TDclPanelClicks : public QObject {
  public:
    TDclPanelClicks(TFormDclView* form) : QObject(form), form_(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* panel = static_cast<QWidget*>(watched);
            if (panel->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
                return false;
            form_->RunHandler(u"pnlFirmaClick"_s, watched);
            return true;
        }
        return false;
    }

  private:
    TFormDclView* form_;
};

TStrHolder* panelHeights(const TFormDclView& form) {
    return form.findChild<TStrHolder*>(u"slPnlHeights"_s);
}

}  // namespace

void StorePanelHeight(TFormDclView& form, const QWidget* w, int height) {
    TStrHolder* heights = panelHeights(form);
    if (!heights || !w)
        return;
    QStringList lines = heights->Strings();
    const QString key = w->objectName() + u'=';
    for (const QString& line : lines)
        if (line.startsWith(key))
            return;
    lines << key + QString::number(height);
    heights->SetStrings(lines);
}

std::optional<int> StoredPanelHeight(const TFormDclView& form, const QWidget* w) {
    TStrHolder* heights = panelHeights(form);
    if (!heights || !w)
        return std::nullopt;
    const QString key = w->objectName() + u'=';
    for (const QString& line : heights->Strings())
        if (line.startsWith(key))
            return line.mid(key.size()).toInt();
    return std::nullopt;
}

namespace {

// The end of every roll: the window catches up, and a close asked meanwhile happens after the outermost.
void panelEndRoll(TFormDclView& form) {
    vcl::processAllMessages();
    --form.RollDepth;
    if (form.CloseRequested && form.RollDepth == 0) {
        form.CloseRequested = false;
        form.close();
    }
}

}  // namespace

void ExpandPartyPanel(TFormDclView& form, QWidget* panel) {
    if (!panel)
        return;
    ++form.RollDepth;
    const auto finish = [&form, panel] {
        panel->raise();
        panelEndRoll(form);
    };
    QWidget* container = panel->parentWidget();
    const QString name = panel->objectName();
    if (form.CloseRequested || !container) {
        finish();
        return;
    }
    if (form.RolledPanels.contains(name) && form.RolledPanels.value(name) == panel) {
        if (!panelScrolling(container) && panelClientHeight(container) < panel->y())
            panelSetHeight(container, container->y(),
                           panelLowestChild(container) + container->height() - panelClientHeight(container));
        finish();
        return;
    }
    const int page = form.PageOfControl(panel);
    const auto rolled = form.RolledPanels;
    for (auto it = rolled.cbegin(); it != rolled.cend() && !form.CloseRequested; ++it)
        if (QWidget* other = it.value(); other && other != panel && form.PageOfControl(other) != page)
            CollapsePartyPanel(form, other, panel);
    form.RolledPanels.insert(name, panel);
    const int client = panelClientHeight(panel);
    const int needed = panel->height() + std::max(client, panelLowestChild(panel)) - client + kRollStep;
    bool upward = false;
    if (!panelScrolling(container) && panelClientHeight(container) < panel->y() + needed) {
        if (name.endsWith(u'_')) {
            upward = true;
        } else {
            StorePanelHeight(form, container, container->height());
            panelSetHeight(container, container->y(),
                           panel->y() + needed + container->height() - panelClientHeight(container));
            container->raise();
        }
    }
    StorePanelHeight(form, panel, upward ? -panel->height() : panel->height());
    panel->raise();
    const bool animate = panelVisualEffects();
    while (panel->height() < needed && !form.CloseRequested) {
        int step = needed - panel->height();
        if (animate && form.FOpened && form.FNotebook && form.FNotebook->currentIndex() == page)
            step = std::min(kRollStep, step);
        panelSetHeight(panel, upward ? panel->y() - step : panel->y(), panel->height() + step);
        panel->repaint();
        vcl::processAllMessages();
    }
    if (!form.CloseRequested) {
        panelSetBevel(panel, kRolledBevel);
        panel->raise();
        vcl::processAllMessages();
        vcl::setTag(panel, 1);
    }
    finish();
}

void CollapsePartyPanel(TFormDclView& form, QWidget* panel, QWidget* keep) {
    if (!panel)
        return;
    ++form.RollDepth;
    QWidget* container = panel->parentWidget();
    if (form.CloseRequested || !container) {
        panelEndRoll(form);
        return;
    }
    const bool animate = panelVisualEffects();
    bool atOnce = !animate;
    const std::optional<int> containerHeight = StoredPanelHeight(form, container);
    if (!panelScrolling(container) && containerHeight && (!keep || keep->parentWidget() != container)) {
        const int target = *containerHeight;
        if (animate) {
            while (container->height() > target && !form.CloseRequested) {
                panelSetHeight(container, container->y(),
                               container->height() - std::min(kRollStep, container->height() - target));
                vcl::processAllMessages();
            }
            atOnce = true;
        }
        panelSetHeight(container, container->y(), target);
    }
    const int stored = StoredPanelHeight(form, panel).value_or(panel->height());
    const bool upward = stored < 0;
    const int target = std::abs(stored);
    panelSetBevel(panel, 1);
    const int page = form.PageOfControl(panel);
    if (atOnce) {
        if (panel->height() > target)
            panelSetHeight(panel, upward ? panel->y() + panel->height() - target : panel->y(), target);
    } else {
        while (panel->height() > target && !form.CloseRequested) {
            int step = panel->height() - target;
            if (form.FOpened && form.FNotebook && form.FNotebook->currentIndex() == page)
                step = std::min(kRollStep, step);
            panelSetHeight(panel, upward ? panel->y() + step : panel->y(), panel->height() - step);
            panel->repaint();
            vcl::processAllMessages();
        }
    }
    if (!form.CloseRequested) {
        vcl::setTag(panel, 0);
        form.RolledPanels.remove(panel->objectName());
    }
    panelEndRoll(form);
}

void PartyBoxChange(TFormDclView& form, QWidget* oldBox, QWidget* newBox) {
    if (!oldBox && !newBox)
        return;
    if (oldBox && newBox && oldBox->parentWidget() == newBox->parentWidget())
        return;
    if (QWidget* left = oldBox ? oldBox->parentWidget() : nullptr; panelNamed(left)) {
        if (panelInList(left, kHeadPanelNames)) {
            auto* button = form.findChild<QAbstractButton*>(u"sbtn"_s + left->objectName().mid(3));
            if (!button)
                for (auto* b : form.findChildren<QAbstractButton*>())
                    if (b->objectName().startsWith(u"sbtn"_s + left->objectName().mid(3), Qt::CaseInsensitive))
                        button = b;
            if (button && button->isChecked()) {
                button->setChecked(false);
                form.RunHandler(u"sbtnFV2HD_1Click"_s, button);
            }
            if (panelNamed(left->parentWidget()))
                left = left->parentWidget();
        }
        if (newBox && form.PageOfControl(left) == form.PageOfControl(newBox) && panelInList(left, kPartyPanelNames))
            CollapsePartyPanel(form, left, nullptr);
    }
    if (!form.CloseRequested && newBox)
        if (QWidget* entered = newBox->parentWidget(); panelInList(entered, kPartyPanelNames))
            ExpandPartyPanel(form, entered);
}

void InstallPartyPanels(TFormDclView& form) {
    TFormDclView* self = &form;
    form.Handlers[u"PartyPanelBeforeEdit"_s] = [self](const TDclEvent& event) {
        PartyBoxChange(*self, self->FLastEditedBox.data(), qobject_cast<QWidget*>(event.Sender));
    };
    auto* clicks = new TDclPanelClicks(self);
    for (QWidget* w : form.findChildren<QWidget*>())
        if (panelInList(w, kPartyPanelNames)) {
            w->installEventFilter(clicks);
            vcl::setTag(w, 0);
            panelSetBevel(w, 1);
        }
    form.Handlers[u"pnlFirmaClick"_s] = [self](const TDclEvent& event) {
        auto* panel = qobject_cast<QWidget*>(event.Sender);
        if (!panel)
            return;
        if (vcl::tag(panel) == 0)
            ExpandPartyPanel(*self, panel);
        else if (vcl::tag(panel) == 1)
            CollapsePartyPanel(*self, panel, nullptr);
    };
    // The head organisation buttons behave as speed buttons that stay down while their panel is out.
    for (const QString& name : {u"sbtnFV2HD_1"_s, u"sbtnFV8HD_1"_s, u"sbtnFV9HD_1"_s, u"sbtnFV14HD_1__"_s})
        if (auto* button = form.findChild<QAbstractButton*>(name))
            button->setCheckable(true);
    // The seller's and buyer's buttons are bold while their head organisation has a name.
    const auto headStyle = [self](const QString& button, const QString& nameBox) {
        auto* b = self->findChild<QAbstractButton*>(button);
        auto* label = self->findChild<TExtLabelVar*>(nameBox);
        if (!b || !label)
            return;
        const bool named = !label->TextValue().trimmed().isEmpty();
        QFont font = b->font();
        font.setBold(named);
        b->setFont(font);
        QPalette palette = b->palette();
        palette.setColor(QPalette::ButtonText, named ? palette.color(QPalette::WindowText) : QColor(Qt::gray));
        b->setPalette(palette);
    };
    const struct {
        QString Handler, Button, NameBox;
        QStringList Boxes;
    } heads[] = {{u"dbeFV2HD_1HaveChanged"_s, u"sbtnFV2HD_1"_s, u"dbeFV2HD_1"_s, {u"dbeFV2HD_1"_s}},
                 {u"dbeFV8HD_1HaveChanged"_s, u"sbtnFV8HD_1"_s, u"dbeFV8HD_1"_s, {u"dbeFV8HD_1"_s, u"dbeFV8HD_8"_s}}};
    for (const auto& head : heads) {
        form.Handlers[head.Handler] = [headStyle, button = head.Button, box = head.NameBox](const TDclEvent&) {
            headStyle(button, box);
        };
        for (const QString& box : head.Boxes)
            if (auto* label = form.findChild<TExtLabelVar*>(box))
                label->OnHaveChanged = [self, h = head.Handler](TExtLabelVar* s) { self->RunHandler(h, s); };
    }
}
