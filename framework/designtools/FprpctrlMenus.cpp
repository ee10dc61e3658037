// The inspector's context menus: one by field kind, with the common and the group-layout menus put in
// at the top while it is shown.
#include "framework/designtools/Fprpctrl.h"

#include "framework/designtools/FldAccess.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

// The title matters only for a menu shown as an item of another one, which is why just the common
// and group menus are given one. The owner deletes the menu.
QMenu* Menu(QWidget* owner, const char* name, const QString& title = QString()) {
    auto* menu = new QMenu(title, owner);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* Checked(QMenu* menu, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setCheckable(true);
    return a;
}

}  // namespace

// Builds the menus once for the life of the form. The items call the same methods whichever field
// is shown, so nothing here depends on the current field. Passing this as the context ends the
// connections together with the form.
void TPropertyControlForm::CreateMenus() {
    CommonMenu = Menu(this, "CommonMenu", QStringLiteral("Общие"));
    GroupMenu = Menu(this, "GroupMenu", QStringLiteral("Выровнять группу"));
    CaptionMenu = Menu(this, "CaptionMenu");
    TextMenu = Menu(this, "TextMenu");
    ShapeMenu = Menu(this, "ShapeMenu");
    ExternalMenu = Menu(this, "ExternalMenu");
    PictureMenu = Menu(this, "PictureMenu");
    CreatePictureMenu();

    miEnable = Checked(CommonMenu, QStringLiteral("Поле активно"));
    CommonMenu->addAction(QStringLiteral("Ссылка с поля..."), this, [this] { Link(); });
    CommonMenu->addAction(QStringLiteral("Применить к полю стиль..."), this, [this] { ApplyStyle(); });
    CommonMenu->addAction(QStringLiteral("Создать по полю новый стиль..."), this, [this] { SaveStyle(); });
    CommonMenu->addSeparator();
    miFrame = Checked(CommonMenu, QStringLiteral("Рисовать рамку вокруг поля"));
    CommonMenu->addAction(QStringLiteral("Контур рамки..."), this, [this] { FramePen(); });
    CommonMenu->addAction(QStringLiteral("Фон рамки..."), this, [this] { FrameBrush(); });
    CommonMenu->addSeparator();
    CommonMenu->addAction(QStringLiteral("Настроить контейнер..."), this, [this] { Container(); });
    // Qt has already flipped the item's mark when triggered arrives. The button is toggled to
    // match, and since toggle() emits no clicked signal, the action has to be called explicitly,
    // after the button holds the new state.
    connect(miEnable, &QAction::triggered, this, [this] {
        BEnable->toggle();
        FlagAction(BEnable, QStringLiteral("Enable"));
    });
    connect(miFrame, &QAction::triggered, this, [this] {
        BFrame->toggle();
        FlagAction(BFrame, QStringLiteral("Frame"));
    });

    // Left, Top, Width and Height go through Position with the matching number edit and property
    // name. The other items have no edit behind them and pass a layout code to GroupLayout.
    GroupMenu->addAction(QStringLiteral("по левому краю"), this,
                         [this] { Position(HLeft, QStringLiteral("Left")); });
    GroupMenu->addAction(QStringLiteral("по правому краю"), this, [this] { GroupLayout(OnAllRight); });
    GroupMenu->addAction(QStringLiteral("по центру X"), this, [this] { GroupLayout(OnAllHC); });
    GroupMenu->addAction(QStringLiteral(" на равных расстояниях по X"), this,
                         [this] { GroupLayout(OnAllHEq); });
    GroupMenu->addSeparator();
    GroupMenu->addAction(QStringLiteral("по верхнему краю"), this,
                         [this] { Position(HTop, QStringLiteral("Top")); });
    GroupMenu->addAction(QStringLiteral("по нижнему краю"), this, [this] { GroupLayout(OnAllDown); });
    GroupMenu->addAction(QStringLiteral("по середине Y"), this, [this] { GroupLayout(OnAllVC); });
    GroupMenu->addAction(QStringLiteral("на равных расстояниях по Y"), this,
                         [this] { GroupLayout(OnAllVEq); });
    GroupMenu->addSeparator();
    GroupMenu->addAction(QStringLiteral("по ширине"), this,
                         [this] { Position(HWidth, QStringLiteral("Width")); });
    GroupMenu->addAction(QStringLiteral("по высоте"), this,
                         [this] { Position(HHeight, QStringLiteral("Height")); });

    // The caption and text menus share their first items.
    const auto textItems = [this](QMenu* menu, QAction*& focus, QAction*& back) {
        menu->addAction(QStringLiteral("Шрифт..."), this, [this] { Font(); });
        menu->addSeparator();
        // The numbers 0, 1, 2 follow the order in which DisplayCaptionTextPanel presses BHLeft,
        // BHCenter and BHRight.
        menu->addAction(QStringLiteral("по левому краю"), this, [this] { HAlign(0); });
        menu->addAction(QStringLiteral("по центру"), this, [this] { HAlign(1); });
        menu->addAction(QStringLiteral("по правому краю"), this, [this] { HAlign(2); });
        menu->addSeparator();
        // focus and back are references to the caller's members, so the caption and the text menu
        // each keep their own pair of items. Both pairs drive the same two buttons, and
        // MirrorMenus keeps them in step.
        focus = Checked(menu, QStringLiteral("Фокус в режиме просмотра"));
        back = Checked(menu, QStringLiteral("Рисовать фон"));
        menu->addAction(QStringLiteral("Цвет фона..."), this, [this] { BackColor(); });
        connect(focus, &QAction::triggered, this, [this] {
            BFocus->toggle();
            Focus();
        });
        connect(back, &QAction::triggered, this, [this] {
            BBack->toggle();
            Back();
        });
    };
    textItems(CaptionMenu, miCaptionFocus, miCaptionBack);
    CaptionMenu->addSeparator();
    CaptionMenu->addAction(QStringLiteral("по верхнему краю"), this, [this] { VAlign(0); });
    CaptionMenu->addAction(QStringLiteral("по середине"), this, [this] { VAlign(1); });
    CaptionMenu->addAction(QStringLiteral("по нижнему краю"), this, [this] { VAlign(2); });
    textItems(TextMenu, miTextFocus, miTextBack);

    // The numbers are the values of the Shape property as DisplayShapePanel reads them: 0 line, 1
    // rectangle, 2 ellipse.
    ShapeMenu->addAction(QStringLiteral("линия"), this, [this] { SetShape(0); });
    ShapeMenu->addAction(QStringLiteral("прямоугольник"), this, [this] { SetShape(1); });
    ShapeMenu->addAction(QStringLiteral("круг"), this, [this] { SetShape(2); });
    ShapeMenu->addSeparator();
    ShapeMenu->addAction(QStringLiteral("Цвет контура..."), this, [this] { ShapePen(); });
    ShapeMenu->addAction(QStringLiteral("Цвет закраски..."), this, [this] { ShapeBrush(); });
    ShapeMenu->addSeparator();
    ShapeMenu->addAction(QStringLiteral("Стрелка в начале"), this, [this] {
        // The item carries no mark, so it presses the button instead of toggling it: choosing it
        // twice leaves the arrow on.
        BFromArrow->setChecked(true);
        Arrow(BFromArrow, QStringLiteral("FromArrow"));
    });
    ShapeMenu->addAction(QStringLiteral("Стрелка в конце"), this, [this] {
        BToArrow->setChecked(true);
        Arrow(BToArrow, QStringLiteral("ToArrow"));
    });
    ShapeMenu->addAction(QStringLiteral("Свойства стрелок..."), this, [this] { Arrows(); });
    ShapeMenu->addSeparator();
    // The property named is the dimension across the line: Height for a horizontal one, Width for
    // a vertical one.
    ShapeMenu->addAction(QStringLiteral("Линия горизонтально"), this,
                         [this] { LineSize(QStringLiteral("Height")); });
    ShapeMenu->addAction(QStringLiteral("Линия вертикально"), this,
                         [this] { LineSize(QStringLiteral("Width")); });
}

// The buttons hold the state and the menu items copy it. setChecked on an action does not emit
// triggered, so the handlers above do not run and the field is not written. CreateMenus must have
// run before the first call.
void TPropertyControlForm::MirrorMenus() {
    miEnable->setChecked(BEnable->isChecked());
    miFrame->setChecked(BFrame->isChecked());
    miCaptionFocus->setChecked(BFocus->isChecked());
    miTextFocus->setChecked(BFocus->isChecked());
    miCaptionBack->setChecked(BBack->isChecked());
    miTextBack->setChecked(BBack->isChecked());
    miStore->setChecked(BStore->isChecked());
}

QMenu* TPropertyControlForm::KindMenu() const {
    // The kinds are numbered as in DisplayTypePanel. Without a field the value is -1, which ends
    // in the default branch like kind 4 and gives no menu.
    switch (fld_ ? qor::FldKind(*fld_) : -1) {
        case 0:
            return CaptionMenu;
        case 1:
            return TextMenu;
        case 2:
            return ShapeMenu;
        case 3:
            return PictureMenu;
        case 5:
            return ExternalMenu;
        default:
            return nullptr;
    }
}

// Lends the kind's menu with the two shared submenus on top. Each call that returns a menu must be
// matched by FreeMenu once the menu has been shown, so that the submenus do not stay in it. Null
// means there is nothing to show.
QMenu* TPropertyControlForm::GetMenu() {
    QMenu* menu = KindMenu();
    if (!menu)
        return nullptr;
    const QList<QAction*> items = menu->actions();
    // The item that was first before anything is added. Both submenus go in front of it, which
    // gives Common, Group, then the menu's own items. For an empty menu value(0) is null, and
    // insertAction then appends, so the order still holds.
    QAction* before = items.value(0);
    menu->insertAction(before, CommonMenu->menuAction());
    menu->insertAction(before, GroupMenu->menuAction());
    return menu;
}

// Takes the result of GetMenu as it is, null included. removeAction only detaches the entries:
// they belong to CommonMenu and GroupMenu, which stay alive to be inserted into the next menu.
void TPropertyControlForm::FreeMenu(QMenu* Menu) {
    if (!Menu)
        return;
    Menu->removeAction(GroupMenu->menuAction());
    Menu->removeAction(CommonMenu->menuAction());
}
