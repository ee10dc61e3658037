#include "ui/shell/MainFormTalvir.h"

#include "ShellTestSupport.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "core/settings/SetGroupsHooks.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "ui/shell/DocumentDispatch.h"
#include "ui/kit/VerInf.h"
#include "ui/shell/MainMenuTable.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QImage>
#include <QMenuBar>
#include <QToolButton>

namespace {

// A document editor window as the broadcast sees it: a form of that class with a Notify operation.
class TDocShowForm : public QWidget {
    Q_OBJECT
  public:
    // Each notification as "event:text", in order of arrival; event 2 with an empty text becomes
    // "2:".
    QStringList heard;
    // Q_INVOKABLE lets the operation be called by name through the meta-object, without the caller
    // knowing this type.
    Q_INVOKABLE void Notify(int event, const QString& text) {
        heard << QStringLiteral("%1:%2").arg(event).arg(text);
    }
};

// A lock window that is busy for a number of looks, or until the user gives up after a number of looks.
class CountingLock : public TArchiveLockWindow {
  public:
    CountingLock(QStringList& log, int busyLooks, bool cancels)
        : log_(log), busy_(busyLooks), cancels_(cancels) {}
    // The cancel flag is tested first, so busy_ is counted down by just one of the two questions.
    // With busy_ at 3 the looks see 3, 2 and 1 and fail, and the fourth sees 0 and succeeds.
    bool CanWrite() override { return !cancels_ && busy_-- <= 0; }
    // The same count for a user who gives up: with busy_ at 2 it answers false twice and true on
    // the third look. CanWrite stays false throughout, so such a lock is never obtained.
    bool Cancelled() override { return cancels_ && busy_-- <= 0; }
    void ShowWaiting() override { log_ << "show"; }
    void HideWaiting() override { log_ << "hide"; }
    void BeginWrite() override { log_ << "begin"; }
    void EndWrite() override { log_ << "end"; }

  private:
    // A reference to the test's list, so the entries can still be read after the form has
    // destroyed the lock.
    QStringList& log_;
    int busy_;
    bool cancels_;
};

class MainForm : public shelltest::ShellTest {};

TEST_F(MainForm, MenuItemsCarryTheirCaptionTagHandlerAndVisibility) {
    TMainFormTalvir form;
    const struct {
        const char* name;
        const char* caption;
        int tag;
        const char* handler;
        bool visible;
    } cases[] = {
        {"mnuDocument", "Документ", 0, "", true},
        {"mnuDeclNew", "Новая", 100, "OnGTDClick", true},
        {"mnuOpisBase", "Из ГТД....", 1902, "OnGTDClick", true},
        {"mnuKAL_TR", "Калининградский транзит", 0, "", false},
        {"mnuVGtdBase", "На базе...", 602, "OnGTDClick", false},
        {"mnuPass117New", "Новый", 1500, "OnGTDClick", true},
        {"mnuZUVArch", "Из архива...", 2701, "OnGTDClick", true},
        {"mnuZAYPCGtd", "На базе ГТД", 2902, "mnuZAYPCGtdClick", true},
        {"mnuDUFromGtd", "На базе ГТД", 1, "mnuCreateDOClick", true},
        {"mnuFillPass", "Паспорта сделок", 1501, "OnGTDClick", true},
        {"mnuReg_Ni", "Налоговые органы", 1, "CommonNsiEdit", true},
        {"mnuArcCon", "Коносаменты", 203, "ItemArchiveClick", true},
        {"mnuArchTir", "TIR ЭК, ИМ, ТР, ПР", 56, "ItemArchiveClick", true},
        {"mnuRqQueue", "Отложенные запросы", 0, "mnuRqQueueClick", false},
        {"mnuRF", "Регистрация участников ВЭД", 2401, "OnGTDClick", true},
        {"mnuReclaim", "Архив запросов разработчикам", 0, "mnuReclaimClick", false},
        {"mnuSetComm", "Настройка коммуникаций", 0, "mnuSetCommClick", false},
        {"mnuRenewVal", "Обновление курсов валют", 0, "mnuRenewValClick", true},
        {"ZUV", "... Заявление на усл. выпуск (ЗУВ)", 2700, "OnGTDClick", false},
    };
    // The handler is kept as the text of a dynamic property, so the table compares names and no
    // command is run.
    for (const auto& c : cases) {
        QAction* a = form.Item(QString::fromLatin1(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(vcl::tag(a), c.tag) << c.name;
        EXPECT_EQ(a->property("Handler").toString(), QString::fromLatin1(c.handler)) << c.name;
        EXPECT_EQ(a->isVisible(), c.visible) << c.name;
    }
    EXPECT_EQ(form.Item("mnuZUVNew")->shortcut(), QKeySequence("Ctrl+Shift+Z"));
    // Every document item names a kind that has a document, except the hidden short declarations and
    // bills of lading.
    for (auto items : {MainMenuItems(), PopupMenuItems()}) {
        // Goes through the definition tables rather than the cases above, so an item added later
        // is covered as well.
        for (const TMenuItemDef& d : items) {
            // The kind is the tag without its last two digits: 1902 gives 19 and 2701 gives 27.
            const int kind = d.Tag / 100;
            if (QLatin1String(d.Handler) == QLatin1String(kDocumentHandler) && kind != 14 && kind != 30) {
                EXPECT_GE(DocTypeOfKind(kind), 0) << d.Name;
            }
        }
    }
}

TEST_F(MainForm, ToolbarButtonsAndThePrintAndConvertButtonsFollowTheirItems) {
    TMainFormTalvir form;
    const struct {
        const char* name;
        const char* hint;
        const char* section;
        int tag;
        bool visible, enabled;
        const char* dropDown;
    } cases[] = {
        {"ExitBtn", "Завершить работу с программой|0", "Файл", 0, true, true, ""},
        {"EditBtn", "Новый документ|1", "Документ", 0, true, true, "mnuNewDocument"},
        {"btnGTD", "Работа с ГТД|2", "Документ", 101, true, true, ""},
        {"btnTIR", "Работа с МДП|6", "Документ", 0, false, false, "mnuTIRs"},
        {"btnZUV", "Заявление на условный выпуск (ЗУВ)|27", "Документ", 2701, false, false, ""},
        {"btnOpis", "Работа с Описью|27", "Документ", 1901, true, true, ""},
        {"CustomizeBtn", "Вызвать настройки панели|20", "Настройки", 0, false, true, ""},
        {"FillBasesBtn", "Выбрать заполнение баз данных|23", "Настройки", 0, true, true, "mnuFillDocs"},
        {"btnHelp", "Помощь|25", "Помощь", 0, false, true, ""},
    };
    for (const auto& c : cases) {
        QToolButton* b = form.Button(QString::fromLatin1(c.name));
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->property("Hint").toString(), QString::fromUtf8(c.hint)) << c.name;
        EXPECT_EQ(b->property("Section").toString(), QString::fromUtf8(c.section)) << c.name;
        EXPECT_EQ(vcl::tag(b), c.tag) << c.name;
        // The button's own flag is read, because QWidget::isVisible is false for a child as long
        // as its window is not shown. Visible and enabled are separate: CustomizeBtn is hidden yet
        // enabled.
        EXPECT_EQ(vcl::ownVisible(b), c.visible) << c.name;
        EXPECT_EQ(b->isEnabled(), c.enabled) << c.name;
        // A button without a drop-down has a null menu, which stands as an empty name in the
        // table.
        EXPECT_EQ(b->menu() ? b->menu()->objectName() : QString(), QString::fromLatin1(c.dropDown)) << c.name;
    }
    EXPECT_EQ(ToolbarSections().size(), 6u);
    form.Item("mnuPrintDoc")->setEnabled(false);
    EXPECT_FALSE(form.Button("PrintBtn")->isEnabled());
    // Switched off first so that switching on is a real change: the button has to follow in both
    // directions.
    form.Item("mnuConvertDoc")->setEnabled(false);
    form.Item("mnuConvertDoc")->setEnabled(true);
    EXPECT_TRUE(form.Button("ConvertBtn")->isEnabled());
}

TEST_F(MainForm, CreationHidesItemsAndHandsOverTheSharedObjects) {
    // The folder is given with blanks around it and no closing backslash. Creation trims it and
    // adds the backslash, and the same "\arch\" has to reach both the global path and MyGlobal.
    Settings()->SetGlobal->ArchDir->Value = "  \\arch ";
    Settings()->SetGlobal->UseNetWork->Value = true;
    TMainFormTalvir form;
    EXPECT_EQ(qApp->property("Title").toString(), "АРМ Талвир");
    EXPECT_EQ(ArchiveFolderPath, "\\arch\\");
    EXPECT_EQ(MyGlobal().ArchiveFolder, "\\arch\\");
    EXPECT_EQ(MyGlobal().WorkDbfFolder, WorkDir + "DBF\\");
    EXPECT_TRUE(form.NetworkMode);
    EXPECT_NE(NsiBases[0], nullptr);
    EXPECT_TRUE(bool(ReopenSharedNsiTables));
    for (const char* name : {"mnuSetComm", "mnuSelOtherPPLink", "mnuDelim21", "mnuSetINET", "mnuReclaim",
                             "mnuDU", "mnuCreateDO", "mnuBrief", "mnuDK", "mnuRegDog", "mnuAdmin"})
        EXPECT_FALSE(form.Item(name)->isVisible()) << name;
    EXPECT_FALSE(form.Button("btnDK")->isEnabled());
}

TEST_F(MainForm, TheWindowIsResizedInWidthOnly) {
    TMainFormTalvir form;
    form.resize(900, 400);
    EXPECT_EQ(form.width(), 900);
    // The requested height of 400 gives way to the fixed one, while the width of 900 is taken.
    // Equal minimum and maximum heights are what hold it.
    EXPECT_EQ(form.height(), form.FixedHeight());
    EXPECT_EQ(form.minimumHeight(), form.maximumHeight());
    EXPECT_GE(form.FixedHeight(), form.ButtonsPanel()->height() + form.MainMenu()->sizeHint().height());
}

TEST_F(MainForm, TheAdministrationItemShowsOnlyBesideAdminDeb) {
    {
        TMainFormTalvir form;
        EXPECT_EQ(form.Item("mnuAdmin")->text(), "Администрирование");
        EXPECT_FALSE(form.Item("mnuAdmin")->isVisible());
    }
    // The form looks for the file while it is being made, so a second form is needed to see the
    // change.
    writeFile("ADMIN.DEB");
    TMainFormTalvir form;
    EXPECT_TRUE(form.Item("mnuAdmin")->isVisible());
    EXPECT_EQ(vcl::tag(form.Item("mnuAdmin")), 0);
    EXPECT_FALSE(form.Item("mnuAdmin")->isChecked());
}

TEST_F(MainForm, VisibilityGoesToTheUserMenuByCaption) {
    QMenuBar* user = nullptr;
    // Stands in for the loader of a user's own menu. Its entries have a caption and no object
    // name, so the caption is all the form can match them by. One starts hidden and one shown, the
    // reverse of what the settings ask for.
    ShellHooks().ApplyUserMenu = [&user](QWidget* form, int layout, QStringList& programs) {
        EXPECT_EQ(layout, 0);
        programs << "prog.exe!C:\\";
        user = new QMenuBar(form);
        QMenu* m = user->addMenu("Мое");
        m->addAction("Опись документов")->setVisible(false);
        m->addAction("Проверка на достоверность");
        return user;
    };
    // Both settings must be in place before the form is made: this one leads to the hook being
    // called with layout 0, the next one hides the entry for the reliability check.
    Settings()->MenuSetup->MenuSetup->Value = "2";
    Settings()->SetGlobal->UseUK->Value = false;
    TMainFormTalvir form;
    ASSERT_EQ(form.CurrentMenu(), user);
    EXPECT_EQ(form.ExtraPrograms, QStringList{"prog.exe!C:\\"});
    const QList<QAction*> items = user->actions()[0]->menu()->actions();
    EXPECT_TRUE(items[0]->isVisible());
    EXPECT_FALSE(items[1]->isVisible());
    // The standard menu's items are left alone; the toolbar button follows the entry.
    EXPECT_TRUE(form.Item("mnuRemoteControl2")->isVisible());
    EXPECT_FALSE(vcl::ownVisible(form.Button("btnRemoteControl")));
}

TEST_F(MainForm, ShowingSetsTheCaptionAndNotifiesTheEditorsAfterActivationAndSettings) {
    TDocShowForm editor;
    vcl::own(qApp, &editor);
    bool checked = false;
    // The assignment is also the returned value, so the check is noted as run and passes.
    ShellHooks().StartupDataCheck = [&checked] { return checked = true; };
    TMainFormTalvir form;
    // Drops whatever the editor heard while the form was being made; what counts is the broadcast
    // of FormShow.
    editor.heard.clear();
    vcl::ScriptedDialogs user;
    form.FormShow();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(form.Shown);
    EXPECT_FALSE(form.FirstActivation);
    EXPECT_EQ(form.windowTitle(), "АРМ ТАЛВИР   версия 2.00.17.00            ");
    EXPECT_EQ(form.ToolbarPanel()->property("HelpContext").toInt(), 85);
    // The order matters here: event 2 comes before event 1, both with an empty text.
    EXPECT_EQ(editor.heard, (QStringList{"2:", "1:"}));
    editor.setParent(nullptr);
}

TEST_F(MainForm, AFailedStartupCheckClosesTheWindowWithoutAsking) {
    ShellHooks().StartupDataCheck = [] { return false; };
    TMainFormTalvir form;
    // Shown first, since isVisible would otherwise be false whatever FormShow did.
    form.show();
    form.FormShow();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Shown);
    // Cleared by the failed check, so that closing does not bring up the exit question.
    EXPECT_FALSE(AskBeforeExit);
}

TEST_F(MainForm, WaitingRequestsAreOfferedAndClearedAfterConfirmation) {
    int cleared = 0;
    ShellHooks().LoadRequestQueue = [] { return 2; };
    ShellHooks().ClearRequestQueue = [&cleared] { ++cleared; };
    TMainFormTalvir form;
    vcl::ScriptedDialogs user;
    // Two rounds: the offer to clear is refused at the confirmation, comes back, and is then
    // confirmed. That makes four boxes and a single clearing.
    user.press("Очистить").press("Нет").press("Очистить").press("Да");
    form.FormShow();
    ASSERT_EQ(user.asked().size(), 4u);
    EXPECT_EQ(user.asked()[0].title, "Отложенные запросы");
    EXPECT_EQ(user.asked()[1].text,
              "Вы уверены, что хотите удалить ВСЕ запросы из очереди?\r(При этом будут "
              "потеряны результаты предыдущих проверок)");
    EXPECT_EQ(cleared, 1);
    // The item starts out hidden; the waiting requests made it visible, and it stays so even after
    // the queue was cleared.
    EXPECT_TRUE(form.Item("mnuRqQueue")->isVisible());
}

TEST_F(MainForm, TheCloseQuestionRemembersOnlyYes) {
    {
        TMainFormTalvir form;
        form.show();
        vcl::ScriptedDialogs user;
        // The box to remember the answer is ticked here too, yet nothing may be stored: a
        // remembered No would leave the window impossible to close.
        user.pressChecked("Нет", true);
        EXPECT_FALSE(form.close());
        EXPECT_EQ(ini_->readString("Confirmations", "AppTerminate", "<none>"), "<none>");
        user.pressChecked("Да", true);
        EXPECT_TRUE(form.close());
        EXPECT_TRUE(form.Closing);
    }
    TMainFormTalvir form;
    form.show();
    vcl::ScriptedDialogs user;
    // A new form finds the remembered Yes and closes without a question.
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(user.asked().empty());
}

TEST_F(MainForm, ClosingStopsWhileAnEditorRefusesToClose) {
    AskBeforeExit = false;
    QList<int> closedTypes;
    TMainFormTalvir form;
    bool refuse = true;
    // A real editor window leaves ShownDocuments when it closes. The hook imitates that by
    // removing the last entry, and by leaving the list alone when it refuses.
    ShellHooks().CloseDocumentWindow = [&](int docType) {
        closedTypes << docType;
        if (!refuse)
            form.ShownDocuments.removeLast();
    };
    form.ShownDocuments = {{QStringLiteral("ГТД 1"), 0}, {QStringLiteral("ДТС-1"), 21}};
    form.show();
    EXPECT_FALSE(form.close());
    refuse = false;
    EXPECT_TRUE(form.close());
    // Editors are closed from the last to the first. The first attempt stops at type 21, which
    // stays open; the second closes 21 and then 0.
    EXPECT_EQ(closedTypes, (QList<int>{21, 21, 0}));
}

TEST_F(MainForm, TheNetworkLockIsWaitedForAndReleasedOnEveryWay) {
    Settings()->SetGlobal->UseNetWork->Value = true;
    QStringList log;
    int busy = 0;
    bool cancels = false;
    // busy and cancels are captured by reference but copied into each lock, so every command
    // starts with the values set just before it.
    ShellHooks().MakeArchiveLock = [&](QWidget*) {
        return std::make_unique<CountingLock>(log, busy, cancels);
    };
    shelltest::RecordingHooks docs;
    docs.install();
    TMainFormTalvir form;
    vcl::ScriptedDialogs user;

    busy = 3;
    form.OnGTDClick(form.Item("mnuDeclNew"));
    // Three busy looks bring the waiting window up once. The write then lies between "begin" and
    // "end".
    EXPECT_EQ(log, (QStringList{"show", "hide", "begin", "end"}));
    EXPECT_EQ(docs.calls, QStringList{"new 0 variant 0 [] #999"});

    log.clear();
    busy = 0;
    // The command throws while it holds the lock. "end" must still be logged and the toolbar
    // enabled again, or the archive would stay locked for others.
    EXPECT_THROW(form.OnGTDClick(form.Item("mnuBriefNew")), rtl::Exception);
    // A lock that is free at once shows no waiting window, although the hiding is still called.
    EXPECT_EQ(log, (QStringList{"hide", "begin", "end"}));
    EXPECT_TRUE(form.ToolbarPanel()->isEnabled());

    log.clear();
    busy = 2;
    cancels = true;
    user.press("OK");
    form.OnGTDClick(form.Item("mnuDeclNew"));
    // After giving up there is no "begin", hence no "end" to match it, and the document hook is
    // not called a second time.
    EXPECT_EQ(log, QStringList{"show"});
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text, "Попробуйте открыть архив деклараций позже!");
    EXPECT_EQ(docs.calls.size(), 1);
    EXPECT_TRUE(form.ToolbarPanel()->isEnabled());
}

TEST_F(MainForm, ADocumentCommandCopiesTheUserTablesForPrinting) {
    writeFile("USERTOV.DBF");
    TMainFormTalvir form;
    form.OnGTDClick(form.Item("mnuAktNew"));  // no opener: nothing opens, the copy still runs
    EXPECT_TRUE(QFile::exists(path("PRINTER/USERTOV.DBF")));
    form.ConditionalDeclarationOpen = true;
    // Removed so that a file found later can only be a new copy.
    QFile::remove(path("PRINTER/USERTOV.DBF"));
    // While a conditional declaration is open, a call with false reports success and copies
    // nothing. A document command copies even then, as the last lines show.
    EXPECT_TRUE(form.CopyUserTablesToPrinter(false));
    EXPECT_FALSE(QFile::exists(path("PRINTER/USERTOV.DBF")));
    form.OnGTDClick(form.Item("mnuAktNew"));
    EXPECT_TRUE(QFile::exists(path("PRINTER/USERTOV.DBF")));
}

TEST_F(MainForm, HelpMenuShowsTheAboutBoxAndTheVersionHistory) {
    TMainFormTalvir form;
    TFVerInf history;  // made at start-up in the program
    vcl::ScriptedDialogs user;
    // The two boxes spell their button differently, "Ok" and then "OK", and the presses follow the
    // order of the triggers.
    user.press(QStringLiteral("Ok")).press(QStringLiteral("OK"));
    form.Item(QStringLiteral("mnuHelpAbout"))->trigger();
    form.Item(QStringLiteral("mnuHelpHistory"))->trigger();
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].sort, QStringLiteral("AboutBox"));
    EXPECT_EQ(user.asked()[1].sort, QStringLiteral("FVerInf"));
    EXPECT_TRUE(form.isEnabled()) << "the main window takes input again once the box is closed";
}

TEST_F(MainForm, TheStripShowsTheMenuAndUnderItTheToolbarWithItsButtonsDrawn) {
    TMainFormTalvir form;
    form.resize(1024, form.FixedHeight());
    form.FormShow();
    form.resize(1024, form.FixedHeight());
    const QImage shot = form.grab().toImage();
    // The menu on top, the button panel right under it, nothing else in the strip's height.
    const QRect menu = form.CurrentMenu()->geometry();
    const QRect buttons = form.ButtonsPanel()->geometry();
    EXPECT_TRUE(form.CurrentMenu()->isVisibleTo(&form));
    EXPECT_GT(menu.height(), 0);
    // QRect::bottom is top + height - 1: a menu 22 pixels high at 0 ends at 21, and a panel right
    // under it starts at 22.
    EXPECT_GE(buttons.top(), menu.bottom());
    EXPECT_EQ(form.height(), form.FixedHeight());
    EXPECT_LE(buttons.bottom(), form.height());
    // The exit button is drawn where it stands: its picture is not the bare panel.
    QToolButton* exit = form.Button(QStringLiteral("ExitBtn"));
    // isVisibleTo tells whether the button would be seen once the form is shown, so the form need
    // not be on screen.
    ASSERT_TRUE(exit->isVisibleTo(&form));
    const QRect at(exit->mapTo(&form, QPoint(0, 0)), exit->size());
    const QImage picture = shot.copy(at);
    bool drawn = false;
    // A bare panel would be of one colour, so a pixel that differs from the top left one proves
    // that something was drawn. The search stops at the first.
    for (int y = 0; y < picture.height() && !drawn; ++y)
        for (int x = 0; x < picture.width() && !drawn; ++x)
            drawn = picture.pixel(x, y) != picture.pixel(0, 0);
    EXPECT_TRUE(drawn);
    const QString folder = QStringLiteral(TALV_BINARY_DIR "/tests/ui/shell");
    // Saving an image does not create folders, so the path is made first. The picture stays in the
    // build tree for a look by eye.
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + "/MainFormTalvir.png"));
}

}  // namespace

#include "MainFormTalvirTest.moc"
