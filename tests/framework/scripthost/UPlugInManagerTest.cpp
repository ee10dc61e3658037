/*
 * Checks what scripts add to the host's window: tool bar buttons, menus built from description
 * files, menu bar items, and the dialogs that a button's action opens. Helpers create a button
 * through a script event and find it again by its caption. A click or trigger then runs the stored
 * action text, and its effect is read from a global variable that the start script declared.
 * Description files must be on disk before the event that builds a menu from them. Resetting the
 * host takes its additions off the window, which itself lives on in the fixture.
 */
#include "ScriptHost.h"

#include "framework/scripthost/UPlugInManager.h"

#include "framework/common/UqOrAlias.h"

#include "platform/win/TextCodec.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolButton>

namespace {

class PlugIns : public ScriptHost {
  protected:
    // A script text as a quoted literal of the language.
    static QString quoted(const QString& text) { return "'" + QString(text).replace("'", "''") + "'"; }
    // Captions need not be unique, so all matches are returned.
    QList<QToolButton*> buttons(const QString& caption) const {
        QList<QToolButton*> found;
        for (QToolButton* b : window.findChildren<QToolButton*>())
            if (b->text() == caption)
                found << b;
        return found;
    }
    // Gives a null pointer when no button matches, which lets tests check for absence.
    QToolButton* button(const QString& caption) const { return buttons(caption).value(0); }
    // A button on the tool bar "Основная" whose click runs the action.
    void addButton(const QString& caption, const QString& action) {
        // The action may hold literals of its own, so quoted() doubles their quotes: Dialog('x')
        // travels as Dialog(''x''). The caption goes in as it is and must not contain a quote.
        host->RunEvnt("Lord.CreateBtn('Основная', '" + caption + "', '', " + quoted(action) + ")");
        ASSERT_TRUE(button(caption)) << caption.toStdString();
    }
    // A path relative to the program's folder, as description files name pictures and sub-menus.
    QString fromProgram(const QString& name) const {
        return QDir(qOrGetModulePath()).relativeFilePath(path(name));
    }
    // A description file as the system writes them, in Windows-1251.
    void ini(const QString& name, const QString& text) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        // The file is opened without text translation, so the \r\n in the text reaches the disk
        // unchanged.
        f.write(QByteArray::fromStdString(win::fromQString(text, win::CodePage::Cp1251)));
    }
    static QStringList captions(const QMenu* menu) {
        QStringList texts;
        // Marks separators as "-" and sub-menus with a trailing ">", so one list comparison checks
        // both order and structure.
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? "-" : a->menu() ? a->text() + ">" : a->text());
        return texts;
    }
};

}  // namespace

TEST_F(PlugIns, ButtonsRunTheirActionsWhenClicked) {
    start("Block(Var('N', 1, 'Global'), Var('E', 1, 'Global'))");
    addButton("Счет", "Let(#N, N + 1)");
    // There is no tool bar of this name: no button appears, and no message either.
    host->RunEvnt("Lord.CreateBtn('Нет такой', 'Другая', '', 'Let(#N, 100)')");
    EXPECT_FALSE(button("Другая"));
    addButton("Пустая", "");

    button("Счет")->click();
    button("Счет")->click();
    // A button with an empty action can be clicked without an error.
    button("Пустая")->click();
    EXPECT_EQ(global("N"), "2");
    EXPECT_EQ(messages(), QStringList());

    const int actions = int(bar->actions().size());
    host.reset();
    EXPECT_FALSE(button("Счет"));
    EXPECT_FALSE(button("Пустая"));
    // Only the two script buttons go; the progress item that the fixture put on the bar stays.
    EXPECT_EQ(bar->actions().size(), actions - 2);
}

TEST_F(PlugIns, MenusFromDescriptionFiles) {
    QPixmap pixel(4, 4);
    pixel.fill(Qt::red);
    pixel.save(path("pic.png"));
    // [Items] lists the entries, and each entry has a section of its own that holds its action.
    ini("sub.ini", "[Items]\r\nВнутри=\r\n[Внутри]\r\nAction=Let(#N, 7)\r\n");
    // With SubMenu=1 the Action names another description file, here this same one.
    ini("self.ini",
        "[Items]\r\nСнова=\r\n[Снова]\r\nSubMenu=1\r\nAction=" + fromProgram("self.ini") + "\r\n");
    // Lies in the folder where bare INI names are looked up, since the script passes just
    // 'menu.ini'; the sub-menus are named relative to the program's folder instead.
    ini("config/talv_zrn/menu.ini",
        "[Items]\r\nПервый=\r\nВетка=\r\nПусто=\r\nКруг=\r\n"
        "[Первый]\r\nPictureFile=" +
            fromProgram("pic.png") +
            "\r\nAction=Let(#N, 1)\r\n"
            "[Ветка]\r\nSubMenu=1\r\nBegGroup=1\r\nAction=" +
            fromProgram("sub.ini") +
            "\r\n"
            "[Пусто]\r\nSubMenu=1\r\nAction=" +
            fromProgram("missing.ini") +
            "\r\n"
            "[Круг]\r\nSubMenu=1\r\nAction=" +
            fromProgram("self.ini") + "\r\n");
    ini("config/talv_zrn/empty.ini", "[Items]\r\n");
    start("Var('N', 1, 'Global')");
    addButton("Меню", "");
    addButton("Меню", "");
    // The empty file adds no entries to the menu, and the unknown button "Нет" is passed over
    // without a message.
    host->RunEvnt(
        "Block(Lord.CreateBtnMenu('Меню', 'menu.ini'), Lord.AddBtnMenu('Меню', 'empty.ini'), "
        "Lord.AddBtnMenu('Нет', 'menu.ini'))");
    const QList<QToolButton*> both = buttons("Меню");
    ASSERT_EQ(both.size(), 2);
    // Of two buttons with the same caption, the second gets the menu and the first stays without
    // one.
    EXPECT_FALSE(both[0]->menu());
    QMenu* menu = both[1]->menu();
    ASSERT_TRUE(menu);
    // The "-" comes from BegGroup=1 and counts as an action, so "Ветка" is at index 2 and not 1.
    // The missing file still gives a sub-menu, an empty one.
    EXPECT_EQ(captions(menu), (QStringList{"Первый", "-", "Ветка>", "Пусто>", "Круг>"}));
    EXPECT_FALSE(menu->actions()[0]->icon().isNull());
    EXPECT_EQ(captions(menu->actions()[2]->menu()), QStringList{"Внутри"});
    EXPECT_EQ(captions(menu->actions()[3]->menu()), QStringList());
    // A file that names itself stops at its first repetition.
    QMenu* circle = menu->actions()[4]->menu();
    ASSERT_EQ(captions(circle), QStringList{"Снова>"});
    EXPECT_EQ(captions(circle->actions()[0]->menu()), QStringList());

    // A nested entry runs its action just as a top one does; the first entry then overwrites 7
    // with 1.
    menu->actions()[2]->menu()->actions()[0]->trigger();
    EXPECT_EQ(global("N"), "7");
    menu->actions()[0]->trigger();
    EXPECT_EQ(global("N"), "1");

    // Sub-items of the menu bar: first with two arguments, last with a third argument 1.
    window.menuBar()->addMenu("Файл");
    host->RunEvnt(
        "Block(Lord.CreateMMSubItem('Начало', 'empty.ini'), Lord.CreateMMSubItem('Конец', 'menu.ini', 1), "
        "Lord.CreateMMSubItem('Тоже начало', 'empty.ini', 0))");
    QStringList top;
    for (QAction* a : window.menuBar()->actions())
        top << a->text();
    // Each item placed first goes before everything already there, so the later "Тоже начало"
    // precedes "Начало". A third argument of 0 acts like a missing one.
    EXPECT_EQ(top, (QStringList{"Тоже начало", "Начало", "Файл", "Конец"}));
    EXPECT_EQ(messages(), QStringList());

    host.reset();
    // What remains is "Файл", which the test added to the window itself.
    EXPECT_EQ(window.menuBar()->actions().size(), 1);
    EXPECT_FALSE(button("Меню"));
}

TEST_F(PlugIns, AFormWithoutBarsGetsNothing) {
    // A bare widget has neither tool bar nor menu bar, so both calls must leave the plug-in list
    // empty.
    QWidget plain;
    TPlugInManager manager(&plain);
    manager.CreateBtn("Основная", "Кнопка", "", "1");
    manager.CreateMMSubItem("Пункт", "menu.ini", true);
    EXPECT_EQ(manager.PlugIns().Count(), 0);
}

TEST_F(PlugIns, DialogsReachedFromAButton) {
    start("Block(Var('R', 0, 'Global'), Var('D', 1, 'Global'))");
    addButton("Да?", "Let(#D, Lord.Dialog('Продолжить?'))");
    // One answer for each of the two clicks, used in this order.
    dialogs.press("Да").press("Нет");
    button("Да?")->click();
    EXPECT_EQ(global("D"), "1");
    button("Да?")->click();
    EXPECT_EQ(global("D"), "0");
    EXPECT_EQ(dialogs.asked().back().text, "Продолжить?");

    addButton("Флажок", "Let(#R, Lord.CheckDialog('Удалить?', 'Больше не спрашивать'))");
    // The first digit of the result is the answer and the second the check box: "01" means
    // declined but ticked. The tick is thus reported for either button. The caption "Да " has a
    // trailing space in this dialog, unlike the plain one.
    struct Case {
        const char* button;
        bool check;
        const char* result;
    } cases[] = {{"Нет", false, "00"}, {"Да ", false, "10"}, {"Нет", true, "01"}, {"Да ", true, "11"}};
    for (const Case& c : cases) {
        dialogs.pressChecked(c.button, c.check);
        button("Флажок")->click();
        EXPECT_EQ(global("R"), c.result) << c.button << c.check;
    }
    const vcl::DialogRecord& check = dialogs.asked().back();
    EXPECT_EQ(check.title, "Подтверждение");
    EXPECT_EQ(check.text, "Удалить?");
    EXPECT_EQ(check.checkBoxText, "Больше не спрашивать");

    addButton("Сохранить", "Let(#R, Lord.SaveDialog())");
    // The first click accepts the typed path and the second cancels.
    dialogs.type(path("out.txt")).press("Cancel");
    button("Сохранить")->click();
    EXPECT_EQ(global("R"), path("out.txt"));
    button("Сохранить")->click();
    // Cancelling gives an empty text, which replaces the path from the first click.
    EXPECT_EQ(global("R"), "");

    // The second call replaces both the value and the type of the first, so the number 42 leaves
    // no trace.
    addButton("Итог", "Block(Lord.SetLordResult(42), Lord.SetLordResult('текст'))");
    button("Итог")->click();
    ASSERT_TRUE(host->GetScriptRes());
    EXPECT_EQ(host->GetScriptRes()->VarType(), typString);
    EXPECT_EQ(host->GetScriptRes()->RAsString(), "текст");
    // No queued answer is left over, so every expected dialog did open.
    EXPECT_EQ(dialogs.pending(), 0u);
}
