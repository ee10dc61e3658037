/*
 * Builds the main window's menus and toolbar from tables, routes their commands by handler name
 * and carries the program from the first showing to the release of its shared objects. The
 * table-built items and buttons lead to runHandler, which passes a command to the document
 * dispatch, a hook or an own command. A showing queues FormShow, which checks the data and applies
 * the settings; FormActivate closes the window if the check failed. ApplySettings runs again after
 * the settings window. closeEvent closes the documents first and releases the shared objects last.
 */
#include "ui/shell/MainFormTalvir.h"

#include "core/base/ArchList.h"
#include "core/base/CommonRoutines.h"
#include "core/base/ProgramPaths.h"
#include "core/base/TraceLog.h"
#include "core/data/AdminModule.h"
#include "core/data/ExternList.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "core/settings/Profile.h"
#include "core/settings/SetGroupsHooks.h"
#include "core/settings/Settings.h"
#include "core/startup/SuppliedRates.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "core/ui/AskOnce.h"
#include "core/ui/FormFont.h"
#include "core/ui/MessageDialogEx.h"
#include "model/documents/ValKurs.h"
#include "model/tree/GraphMain.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "refdata/tariff/TariffDate.h"
#include "ui/kit/AboutBox.h"
#include "ui/kit/Unwired.h"
#include "ui/kit/VerInf.h"
#include "ui/shell/ClassifierLink.h"
#include "ui/shell/DocumentDispatch.h"
#include "ui/shell/MainFormTexts.h"
#include "ui/shell/MainMenuTable.h"
#include "ui/shell/MenuSetupForm.h"
#include "ui/shell/SettingsForm.h"
#include "ui/shell/SetupMenu.h"
#include "ui/shell/ShellHooks.h"
#include "ui/shell/ToolbarSetup.h"
#include "ui/shell/UserTablesCopy.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// With the row's margins of 4 above and below, 28 pixels remain for buttons 25 high.
constexpr int kButtonPanelHeight = 36;
constexpr int kToolbarHelpContext = 85;
constexpr int kFormHelpContext = 55;
constexpr int kAutoUpdateMs = 30000;
// How often the wait for the network archive lock looks at the lock window.
constexpr int kLockPollMs = 100;
constexpr int kRecentDocuments = 15;
// The print library's "not loaded" handle.
constexpr int kNotLoaded = 32;

const QString kCaption = QStringLiteral("АРМ ТАЛВИР   версия 2.00.17.00  ") + QString(10, u' ');

// Paths here are joined with backslashes, so they go through RealPath before Qt sees them.
bool fileExists(const QString& stored) {
    return QFileInfo::exists(RealPath(stored));
}

// Titles of the reference tables that forms show in their grids; every field not named is hidden.
void GlobalBasesAfterOpen(int index, vcl::TableDataset& table) {
    struct Title {
        const char* field;
        const char* title;
    };
    // Hides all columns first and then shows the named ones, so a new field in a table stays
    // hidden until it is listed. A listed field that the table lacks is skipped.
    auto titles = [&table](std::initializer_list<Title> list) {
        for (int i = 0; i < table.fieldCount(); ++i)
            table.field(i)->setVisible(false);
        for (const Title& t : list)
            if (vcl::Field* f = table.findField(QString::fromLatin1(t.field))) {
                f->setDisplayLabel(QString::fromUtf8(t.title));
                f->setVisible(true);
            }
    };
    switch (index) {
        case 0:
            titles({{"NAME", "Страна"}, {"KOD", "Код"}});
            // Moving to position 1 needs at least two fields.
            if (table.fieldCount() > 1)
                table.moveField(table.field(0), 1);
            break;
        case 1:
            titles({{"KRNAIM", "Наименование"}, {"KOM_RAT", "Курс"}, {"KOEF", "Коэфф."}, {"KOD", "Код"}});
            // Only the displayed text is formatted, with up to nine decimals and no trailing
            // zeros, so a rate of 12 shows as 12. Text for editing and empty rates keep what the
            // field supplies.
            if (vcl::Field* rate = table.findField(QStringLiteral("KOM_RAT")))
                rate->setOnGetText([](vcl::Field& f, QString& text, bool displayText) {
                    if (displayText && !f.isNull())
                        text = rtl::formatFloat(QStringLiteral("#0.#########"), f.asFloat());
                });
            // PRINT is not in the list above and so stays hidden here; only its label is set.
            if (vcl::Field* print = table.findField(QStringLiteral("PRINT")))
                print->setDisplayLabel(QStringLiteral("Печать"));
            break;
        case 2:
            titles({{"NAME", "Наименование"}});
            if (vcl::Field* name = table.findField(QStringLiteral("NAME")))
                name->setDisplayWidth(50);
            break;
        case 19:
            titles({{"KOD", ""}, {"CODE", "Код таможни"}, {"NAME", "Наименование таможни"}});
            break;
        default:
            break;
    }
}

// The settings file's UseVRTN: the local check program is used.
bool useVrtn() {
    // Read from the file at each call and not from Settings(), so a changed entry counts the next
    // time the menus are refreshed.
    TProfile profile;
    profile.SetFileName(WorkDir + QStringLiteral("TALVIR.INI"));
    profile.SetSection(QStringLiteral("GtdGlobals"));
    profile.SetEntry(QStringLiteral("UseVRTN"));
    return profile.GetState();
}

}  // namespace

// The order matters: the menus come before the toolbar, which uses their popups and layout, and
// both before the first Item() call. The hooks are filled before ApplySettings, which may call
// ApplyUserMenu, and the shared folders are copied after it, because it sets ArchiveFolderPath.
TMainFormTalvir::TMainFormTalvir(QWidget* parent) : THelpBtnForm(parent) {
    setObjectName(QStringLiteral("MainFormTalvir"));
    setWindowFlags(Qt::Window);
    SetHelpContext(kFormHelpContext);
    setProperty("PrintLibrary", kNotLoaded);
    TGraphMain::ResetLiveCount();
    // The marks number the start-up steps: M1 in this constructor, M2 in FormShow and M3 in
    // FormActivate.
    TraceStartup(QStringLiteral("=M1.1="));

    buildMenus();
    buildToolbar();
    TraceStartup(QStringLiteral("=M1.2="));

    if (QAction* fillReg = Item(QStringLiteral("mnuFillReg"))) {
        fillReg->setText(QStringLiteral("Отечественные организации"));
        fillReg->setStatusTip(
            QStringLiteral("Редактирование пользовательских баз отечественных организаций и их партнеров"));
    }
    // Item() returns null for an unknown name and is not tested here, so these four names must
    // stay in the menu table.
    for (const char* name : {"mnuSetComm", "mnuSelOtherPPLink", "mnuDelim21", "mnuSetINET"})
        Item(QString::fromLatin1(name))->setVisible(false);
    TraceStartup(QStringLiteral("=M1.3="));

    qApp->setProperty("Title", QStringLiteral("АРМ Талвир"));
    vcl::processMessages();
    TraceStartup(QStringLiteral("=M1.4="));

    CreateNsiBases(this);
    // The index is captured by value, since each handler has to remember its own table after the
    // loop ends.
    for (int i = 0; i < NsiTableCount; ++i)
        NsiBases[size_t(i)]->events().afterOpen = [i](vcl::TableDataset& t) { GlobalBasesAfterOpen(i, t); };
    vcl::processMessages();
    if (vcl::Application* app = vcl::Application::instance()) {
        // The current handler can be learned only by replacing it: the call returns the previous
        // one, which is put straight back. FormDeactivate restores it later.
        savedHintHandler_ = app->setShowHintHandler(nullptr);
        app->setShowHintHandler(savedHintHandler_);
    }
    // A fallback only; ApplySettings below replaces it with the font from the settings when there
    // are settings.
    if (AppFont.isEmpty())
        AppFont = QStringLiteral("Arial Cyr");
    TraceStartup(QStringLiteral("=M1.5="));
    vcl::processMessages();
    TraceStartup(QStringLiteral("=M1.6="));

    renewHeightLimits();
    qApp->setProperty("HelpFile", ProgramDir + QStringLiteral("TALVIR.HLP"));
    TraceStartup(QStringLiteral("=M1.7="));

    // Cleared first, so that a second main window in the same process starts with the standard
    // slots alone.
    ArchiveSlots().ClearSlots();
    ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
    TraceStartup(QStringLiteral("=M1.8="));
    TraceStartup(QStringLiteral("=M1.9="));

    auto* autoUpdate = new QTimer(this);
    autoUpdate->setObjectName(QStringLiteral("AutoUpdate"));
    // The timer is not started here. ApplySettings finds it by its object name and starts or stops
    // it by the user's setting, so the name must not change on one side only.
    autoUpdate->setInterval(kAutoUpdateMs);
    connect(autoUpdate, &QTimer::timeout, this,
            [this, autoUpdate] { AutoUpdateTimer(autoUpdate); });
    // The user's menu layouts are the shell's own: set up here unless the program set its own.
    if (!ShellHooks().ApplyUserMenu)
        ShellHooks().ApplyUserMenu = [](QWidget* form, int layout, QStringList& extraPrograms) -> QMenuBar* {
            // The hook receives a plain widget; for anything but this window it returns null,
            // which ApplySettings takes as "keep the main menu".
            auto* window = qobject_cast<TMainFormTalvir*>(form);
            if (!window)
                return nullptr;
            TUserMenuHost host{window, window->mainMenu_,
                               [window](const QString& handler, QObject* sender) {
                                   window->runHandler(handler, sender);
                               },
                               [window](QMenuBar* menu) { window->SetCurrentMenu(menu); }};
            return ::ApplyUserMenu(host, layout, extraPrograms);
        };
    // So are the document commands; the windows they open are the document window layer's.
    if (!ShellHooks().CreateNewDocument)
        ShellHooks().CreateNewDocument = [](const TNewDocumentRequest& request, int requestNo) {
            ::CreateNewDocument(request, requestNo);
        };
    if (!ShellHooks().OpenDocumentFromArchive)
        ShellHooks().OpenDocumentFromArchive = &::OpenDocumentFromArchive;
    // The settings window is the shell's own too; it opens over the main window that asks for it.
    if (!ShellHooks().ShowSettingsWindow)
        ShellHooks().ShowSettingsWindow = [](int page, const QString& control, bool singlePage) {
            TMainFormTalvir* window = nullptr;
            // The hook has no window argument, so the main window is looked up among the top-level
            // ones. If there is none, a null pointer goes on to ExecuteSettingsWindow.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* main = qobject_cast<TMainFormTalvir*>(w))
                    window = main;
            ExecuteSettingsWindow(window, page, control, singlePage);
        };
    // The tariff is read on the date of the open cargo declaration.
    SetShownDocumentsProvider([this] {
        // The list is built anew at each request and so shows the documents open at that moment.
        // The destructor withdraws this provider because it holds a pointer to the window.
        std::vector<TShownDocumentDates> dates;
        for (const TShowDocument& d : ShownDocuments)
            dates.push_back({d.DocType, d.RateDateSet, d.RestoreRateDate});
        return dates;
    });
    // The classifier answers to this program's receiver; the goods description reads its last answer.
    classifier_ = std::make_unique<TClassifierLink>(quint32(QCoreApplication::applicationPid()));
    classifier_->Listen();
    SetClassifierAnswerSource(classifier_.get());
    // The user tables update offers the currency book as this window's command.
    SetEditRatesCommand([this] { runHandler(QStringLiteral("mnuFillValuteClick"), this); });
    // Must come after the hooks above: a user menu layout is applied through
    // ShellHooks().ApplyUserMenu.
    ApplySettings();
    Item(QStringLiteral("mnuReclaim"))->setVisible(false);
    TraceStartup(QStringLiteral("=M1.10="));

    // Either tracing or the marker file beside the program turns the mode on. It also forces
    // RoundMicro on, whatever the stored setting says.
    if (TracingOn() || fileExists(ProgramDir + QStringLiteral("STALVEK.TXT"))) {
        ModeFlags |= mfStalvek;
        if (Settings())
            Settings()->SetGrB->RoundMicro->Value = true;
    }
    if (fileExists(ProgramDir + QStringLiteral("MIRTA.TXT")))
        ModeFlags |= mfMirta;
    TraceStartup(QStringLiteral("=M1.11="));
    TraceStartup(QStringLiteral("=M1.999="));

    // Copied after ApplySettings, which has just set ArchiveFolderPath; the destructor empties the
    // four folders again.
    TMyGlobalValues& store = MyGlobal();
    store.ArchiveFolder = ArchiveFolderPath;
    store.SharedFolder = Settings() ? Settings()->SetGlobal->SharedDir->Value : SharedFolderPath;
    store.WorkDbfFolder = WorkDir + QStringLiteral("DBF\\");
    store.WorkDir = WorkDir;
    ConditionalDeclarationOpen = false;
    // Read once here; ApplySettings does not renew it. OnGTDClick uses it to decide whether a
    // document command needs the archive lock.
    NetworkMode = Settings() && Settings()->SetGlobal->UseNetWork->Value;
}

// The callbacks and the answer source are withdrawn first, since they point at this window or at
// its classifier link and must not be reached while those are being destroyed.
TMainFormTalvir::~TMainFormTalvir() {
    SetShownDocumentsProvider({});
    SetClassifierAnswerSource(nullptr);
    classifier_->CloseClassifier();
    SetEditRatesCommand({});
    ArchiveSlots().ClearSlots();
    // The components go with the window; the shared array must not point at them afterwards.
    for (TSouz*& table : NsiBases)
        table = nullptr;
    ReopenSharedNsiTables = nullptr;
    TMyGlobalValues& store = MyGlobal();
    store.ArchiveFolder.clear();
    store.SharedFolder.clear();
    store.WorkDbfFolder.clear();
    store.WorkDir.clear();
}

// Turns two flat tables into menus. A row names its parent, and that parent must stand earlier in
// the same table, because the menu is looked up when the child row is read. The rows directly
// under "MainMenu" go to the menu bar.
void TMainFormTalvir::buildMenus() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mainMenu_ = new QMenuBar(this);
    mainMenu_->setObjectName(QStringLiteral("MainMenu"));
    // The bar stays inside the window on every platform; FixedHeight counts its height.
    mainMenu_->setNativeMenuBar(false);
    currentMenu_ = mainMenu_;
    layout->setMenuBar(mainMenu_);

    auto build = [this](std::span<const TMenuItemDef> items) {
        // First pass: a name used as a parent anywhere in the table makes its own row a submenu
        // and not a plain item.
        QSet<QString> parents;
        for (const TMenuItemDef& d : items)
            parents.insert(QString::fromUtf8(d.Parent));
        // Local to one call, so a popup row cannot hang on a submenu of the main menu table.
        QHash<QString, QMenu*> menus;
        for (const TMenuItemDef& d : items) {
            const QString name = QString::fromUtf8(d.Name);
            const QString parent = QString::fromUtf8(d.Parent);
            // A row without a parent is the root of a popup menu. It goes into popups_ for
            // PopupMenu() and not into items_, so Item() does not find it.
            if (parent.isEmpty()) {
                auto* popup = new QMenu(this);
                popup->setObjectName(name);
                popups_ << popup;
                menus.insert(name, popup);
                continue;
            }
            QAction* action = nullptr;
            // The window menu lists the shown documents: a submenu even while it is empty.
            if ((parents.contains(name) || name == QLatin1String("mnuWindow")) && !name.isEmpty()) {
                auto* sub = new QMenu(QString::fromUtf8(d.Caption), this);
                sub->setObjectName(name);
                menus.insert(name, sub);
                // A submenu is represented by its menuAction, so hiding or disabling it through
                // Item() affects the whole submenu.
                action = sub->menuAction();
                if (parent == QLatin1String("MainMenu"))
                    mainMenu_->addAction(action);
                else
                    menus.value(parent)->addAction(action);
            } else if (d.Flags & mfSeparator) {
                action = menus.value(parent)->addSeparator();
            } else {
                action = new QAction(QString::fromUtf8(d.Caption), this);
                if (parent == QLatin1String("MainMenu"))
                    mainMenu_->addAction(action);
                else
                    menus.value(parent)->addAction(action);
            }
            action->setObjectName(name);
            // Rows without a name, such as plain separators, cannot be reached through Item(). A
            // name that occurs twice leads to the later row.
            if (!name.isEmpty())
                items_.insert(name, action);
            vcl::setTag(action, d.Tag);
            action->setStatusTip(QString::fromUtf8(d.Hint));
            action->setVisible(!(d.Flags & mfHidden));
            action->setEnabled(!(d.Flags & mfDisabled));
            action->setCheckable(d.Flags & mfCheckable);
            if (d.Flags & mfNewColumn)
                action->setProperty("Break", true);
            // An empty text means no shortcut; the pointer itself must not be null, as it is read
            // without a test.
            if (*d.ShortCut)
                action->setShortcut(QKeySequence(QString::fromLatin1(d.ShortCut)));
            const QString handler = QString::fromLatin1(d.Handler);
            // Kept as a property besides the connection, so that the command name can be read from
            // the item itself.
            action->setProperty("Handler", handler);
            if (!handler.isEmpty())
                connect(action, &QAction::triggered, this,
                        [this, action, handler] { runHandler(handler, action); });
        }
        // Only the table that has mnuWindow sets the pointer; the other call leaves it as it is.
        // lstDocumentsChange needs it to be set.
        if (QMenu* window = menus.value(QStringLiteral("mnuWindow")))
            windowMenu_ = window;
    };
    build(MainMenuItems());
    build(PopupMenuItems());
}

// Needs buildMenus to have run: the panel goes into its layout, drop-down buttons take its popups,
// and the last loop follows its items.
void TMainFormTalvir::buildToolbar() {
    pnlButtons_ = new QWidget(this);
    pnlButtons_->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons_->setFixedHeight(kButtonPanelHeight);
    auto* row = new QHBoxLayout(pnlButtons_);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    layout()->addWidget(pnlButtons_);

    auto* pnlComm = new QWidget(pnlButtons_);
    pnlComm->setObjectName(QStringLiteral("pnlComm"));
    auto* commRow = new QHBoxLayout(pnlComm);
    commRow->setContentsMargins(0, 0, 0, 0);
    spComm_ = new QToolButton(pnlComm);
    spComm_->setObjectName(QStringLiteral("spComm"));
    spComm_->setToolTip(QStringLiteral("Телекоммуникации"));
    spComm_->setCheckable(true);
    spComm_->setAutoRaise(true);
    spComm_->setFixedSize(35, 25);
    spComm_->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    // Connected to clicked and not to toggled, so a change made with setChecked does not run the
    // command. releaseSharedObjects depends on this.
    connect(spComm_, &QToolButton::clicked, this,
            [this] { runHandler(QStringLiteral("spCommClick"), spComm_); });
    commRow->addWidget(spComm_);
    row->addWidget(pnlComm);

    toolbar_ = new QWidget(pnlButtons_);
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    // A double click on the toolbar opens its customisation.
    toolbar_->installEventFilter(this);
    auto* bar = new QHBoxLayout(toolbar_);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(4);
    row->addWidget(toolbar_, 1);

    // Glyphs of our own choosing from the style, by section; the captions are the hints.
    auto glyph = [this](const QString& section) {
        static const QHash<QString, QStyle::StandardPixmap> icons = {
            {QStringLiteral("Файл"), QStyle::SP_DialogCloseButton},
            {QStringLiteral("Документ"), QStyle::SP_FileIcon},
            {QStringLiteral("Печать"), QStyle::SP_DialogSaveButton},
            {QStringLiteral("Конвертация"), QStyle::SP_ArrowRight},
            {QStringLiteral("Настройки"), QStyle::SP_FileDialogDetailedView},
            {QStringLiteral("Помощь"), QStyle::SP_DialogHelpButton},
        };
        // An unknown section gets the file icon, so a new table section works without an entry
        // here.
        return style()->standardIcon(icons.value(section, QStyle::SP_FileIcon));
    };
    QString lastSection;
    // A wider gap separates two sections, with none before the first. Buttons of one section must
    // stand together in the table, or the gap appears more than once.
    for (const TToolButtonDef& d : ToolbarButtons()) {
        const QString section = QString::fromUtf8(d.Section);
        if (!lastSection.isEmpty() && section != lastSection)
            bar->addSpacing(8);
        lastSection = section;
        auto* b = new QToolButton(toolbar_);
        b->setObjectName(QString::fromLatin1(d.Name));
        b->setText(QString::fromUtf8(d.Caption));
        b->setProperty("Hint", QString::fromUtf8(d.Hint));
        b->setProperty("Section", section);
        b->setToolTip(QString::fromUtf8(d.Caption));
        b->setAutoRaise(true);
        b->setFixedSize(35, 25);
        b->setIcon(glyph(section));
        vcl::setTag(b, d.Tag);
        b->setVisible(d.Visible);
        // The hidden document buttons are disabled too, so that no shortcut reaches them.
        const bool documentButton = d.Tag != 0 || *d.DropDownMenu;
        // A button with a tag or a drop-down menu counts as a document button. Hidden with tag 102
        // it is disabled; hidden with tag 0 and no menu it stays enabled.
        b->setEnabled(d.Visible || !documentButton);
        if (*d.DropDownMenu) {
            b->setMenu(PopupMenu(QString::fromLatin1(d.DropDownMenu)));
            // The menu opens on the press itself, without a separate arrow.
            b->setPopupMode(QToolButton::InstantPopup);
        }
        const QString handler = QString::fromLatin1(d.Handler);
        b->setProperty("Handler", handler);
        if (!handler.isEmpty())
            connect(b, &QToolButton::clicked, this, [this, b, handler] { runHandler(handler, b); });
        bar->addWidget(b);
    }
    bar->addStretch(1);

    // The print and convert buttons are the menu items' commands: they are enabled as those are.
    const QPair<const char*, const char*> followers[] = {{"PrintBtn", "mnuPrintDoc"},
                                                         {"ConvertBtn", "mnuConvertDoc"}};
    // changed is sent only when an item really changes, so until then a button keeps the state
    // from its table row. The button is the connection's context object, which ends the link when
    // it is destroyed.
    for (const auto& [button, item] : followers) {
        QToolButton* b = Button(QString::fromLatin1(button));
        QAction* a = Item(QString::fromLatin1(item));
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    }
}

// Offers the layout window the same host as the ApplyUserMenu hook: this window, its main menu,
// and the ways to run a command and switch the bar. The leading :: selects the free function; the
// plain name would mean this method.
void TMainFormTalvir::RunMenuSetup(int layout) {
    TUserMenuHost host{this, mainMenu_, [this](const QString& handler, QObject* sender) { runHandler(handler, sender); },
                       [this](QMenuBar* menu) { SetCurrentMenu(menu); }};
    ::RunMenuSetup(host, layout, ExtraPrograms);
}

// Returns null for an unknown name. Many callers use the result at once, so renaming a table row
// means changing the names used here too.
QAction* TMainFormTalvir::Item(const QString& name) const {
    return items_.value(name);
}

// Searches only the popup roots from rows without a parent; submenus are not among them.
QMenu* TMainFormTalvir::PopupMenu(const QString& name) const {
    for (QMenu* m : popups_)
        if (m->objectName() == name)
            return m;
    return nullptr;
}

// Searches the toolbar alone. The telecommunications button sits on a neighbouring panel and is
// held in spComm_.
QToolButton* TMainFormTalvir::Button(const QString& name) const {
    return toolbar_->findChild<QToolButton*>(name);
}

// Tries the targets in a fixed order: the document command, then after the rights check the hooks,
// then the window's own commands. A hook therefore overrides an own command of the same name, and
// a name found nowhere is reported as unwired. The sender goes along because many items share a
// handler and differ only by tag.
void TMainFormTalvir::runHandler(const QString& handler, QObject* sender) {
    if (handler == QLatin1String(kDocumentHandler)) {
        OnGTDClick(sender);
        return;
    }
    // The toolbar and the user's menus reach these as the menu items do: the right is checked here too.
    const bool printing = handler == QLatin1String("mnuPrintDocClick");
    if ((printing && !dmAdmin().HasRight(arPrint)) ||
        (handler == QLatin1String("mnuConvGtdClick") && !dmAdmin().HasRight(arConvert))) {
        rtl::ask(rtl::DlgKind::Error, QString(),
                 printing ? QStringLiteral("У Вас нет права на печать документов!")
                          : QStringLiteral("У Вас нет права на конвертацию документов!"),
                 rtl::mbOK);
        return;
    }
    // The command is copied out of the table, so it stays whole even if it changes the table while
    // it runs.
    if (auto command = ShellHooks().Commands.value(handler)) {
        command(sender);
        return;
    }
    if (const auto own = ownCommands().constFind(handler); own != ownCommands().constEnd()) {
        (*own)(*this, sender);
        return;
    }
    ReportUnwired(handler, true);
}

// Uses the menu bar now in place, so it is valid only after currentMenu_ has been switched. With
// no margins and a bar 22 pixels high it gives 22 + 36 = 58.
int TMainFormTalvir::FixedHeight() const {
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + currentMenu_->sizeHint().height() + pnlButtons_->height();
}

void TMainFormTalvir::renewHeightLimits() {
    const int h = FixedHeight();
    // Called from resizeEvent, and setting the height can cause another resize; the test ends that
    // circle once the limits agree.
    if (minimumHeight() != h || maximumHeight() != h)
        setFixedHeight(h);
}

void TMainFormTalvir::resizeEvent(QResizeEvent* event) {
    THelpBtnForm::resizeEvent(event);
    renewHeightLimits();
}

// The event is consumed on a toolbar double click, so it does not reach the toolbar as well.
bool TMainFormTalvir::eventFilter(QObject* watched, QEvent* event) {
    if (watched == toolbar_ && event->type() == QEvent::MouseButtonDblClick) {
        runHandler(QStringLiteral("CustomizeBtnClick"), toolbar_);
        return true;
    }
    return THelpBtnForm::eventFilter(watched, event);
}

// A dismissal of the form goes through close(), so that closeEvent can ask its questions and
// release the shared objects.
void TMainFormTalvir::reject() {
    close();
}

// Sends an event number and a text to the document forms, recognised by class name so that their
// type is not needed here. This window itself sends 1 on activation and 2 after the settings are
// applied. The result is false in every case.
bool TMainFormTalvir::BroadcastToDocForms(int event, QWidget* skip, const QString& text) {
    QList<QObject*> forms = vcl::components(qApp);
    // A form can be both an application component and a top-level widget; the test keeps it from
    // being notified twice.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!forms.contains(w))
            forms << w;
    for (QObject* form : forms) {
        if (form == skip || !form->inherits("TDocShowForm"))
            continue;
        // Direct connection: each form has handled the event before the next one gets it. The list
        // holds plain pointers collected beforehand, so a receiver must not delete another listed
        // form on the spot.
        QMetaObject::invokeMethod(form, "Notify", Qt::DirectConnection, Q_ARG(int, event),
                                  Q_ARG(QString, text));
    }
    return false;
}

// Without force nothing is copied while a conditional declaration is open, yet the answer is true,
// as that is not a failure. OnGTDClick forces the copy after each document command.
bool TMainFormTalvir::CopyUserTablesToPrinter(bool force) {
    if (!force && ConditionalDeclarationOpen)
        return true;
    return CopyUserTablesInto(WorkDir);
}

// Returns false only when the user cancels the wait. True does not mean that a lock is held:
// without a hook or a lock object the command goes on with lock_ empty, which UnlockArchive
// accepts.
bool TMainFormTalvir::LockArchive() {
    if (!ShellHooks().MakeArchiveLock) {
        // The network lock's window is the archive's; without it the command goes on unlocked.
        ReportUnwired(QStringLiteral("ShellHooks().MakeArchiveLock"), true);
        return true;
    }
    lock_ = ShellHooks().MakeArchiveLock(this);
    if (!lock_)
        return true;
    // The wait runs its own event loop, so the lock window stays alive and can be cancelled while
    // the timer looks every 100 ms.
    if (!lock_->CanWrite()) {
        lock_->ShowWaiting();
        QEventLoop wait;
        QTimer poll;
        poll.setInterval(kLockPollMs);
        connect(&poll, &QTimer::timeout, &wait, [this, &wait] {
            if (lock_->Cancelled() || lock_->CanWrite())
                wait.quit();
        });
        poll.start();
        wait.exec();
        // Asked again after the loop, because it ends for either reason. A cancel wins even if the
        // archive became free at the same moment.
        if (lock_->Cancelled()) {
            lock_.reset();
            return false;
        }
    }
    lock_->HideWaiting();
    // Paired with EndWrite in UnlockArchive, which OnGTDClick reaches through its release guard.
    lock_->BeginWrite();
    return true;
}

void TMainFormTalvir::UnlockArchive() {
    if (!lock_)
        return;
    lock_->EndWrite();
    lock_.reset();
}

// Runs one document command: toolbar off, archive locked in network mode, dispatch, then the user
// tables copied for printing.
void TMainFormTalvir::OnGTDClick(QObject* sender) {
    // Switched off before the messages are processed, so that a second click already waiting does
    // not start another command.
    toolbar_->setEnabled(false);
    toolbar_->repaint();
    vcl::processMessages();
    const bool granted = !NetworkMode || LockArchive();
    if (!granted) {
        rtl::ask(rtl::DlgKind::Information, QString(),
                 QStringLiteral("Попробуйте открыть архив деклараций позже!"), rtl::mbOK);
        toolbar_->setEnabled(true);
        return;
    }
    // Every way out, an error of the command included, gives the toolbar and the lock back.
    struct Release {
        TMainFormTalvir* form;
        bool locked;
        ~Release() {
            form->toolbar_->setEnabled(true);
            if (locked)
                form->UnlockArchive();
        }
    } release{this, NetworkMode};
    const int tag = vcl::tag(sender);
    // Only tags ending in 02 need the right to create: 102 % 100 is 2 and is checked, 105 % 100 is
    // 5 and is not. The dispatcher receives the answer and decides what to do with it.
    const bool mayCreate = tag % 100 != 2 || dmAdmin().HasRight(arCreate);
    DispatchDocumentCommand(tag, sender ? sender->objectName() : QString(), mayCreate, ShellHooks());
    // Still inside the guard's lifetime, so the copy is made before the archive lock is given
    // back.
    CopyUserTablesToPrinter(true);
}

// Keeps the main window disabled while the settings window is open, and applies the settings
// however it ends.
void TMainFormTalvir::ShowSettings(int page, const QString& control, bool singlePage) {
    setEnabled(false);
    struct Enable {
        QWidget* w;
        ~Enable() { w->setEnabled(true); }
    } enable{this};
    try {
        if (ShellHooks().ShowSettingsWindow)
            ShellHooks().ShowSettingsWindow(page, control, singlePage);
    } catch (...) {
        // The window may have changed some settings before it failed, so they are applied before
        // the error goes on.
        ApplySettings();
        throw;
    }
    ApplySettings();
    // ApplySettings does not touch mnuBrok, so it is set here and in FormShow.
    Item(QStringLiteral("mnuBrok"))->setVisible(Settings() && Settings()->SetBrocker->BROCKER_USE->Value);
}

void TMainFormTalvir::EnableMainMenu(bool enabled) {
    for (QAction* a : currentMenu_->actions())
        a->setEnabled(enabled);
    toolbar_->setEnabled(enabled);
    // The loop above also enabled the window menu; this call disables it again when no document is
    // shown.
    if (enabled)
        lstDocumentsChange();
}

// Brings the window into line with Settings(). It runs from the constructor, FormShow and
// ShowSettings, so each step must bear repeating.
void TMainFormTalvir::ApplySettings() {
    TSettings* s = Settings();
    if (!s)
        return;
    const bool sarvent = s->SetSarvent->IsAvailable();
    for (const char* name : {"mnuDU", "mnuDO", "mnuCreateDU", "mnuCreateDO"})
        Item(QString::fromLatin1(name))->setVisible(sarvent);

    const QString archDir = s->SetGlobal->ArchDir->Value.trimmed();
    // A blank folder stays empty, as adding a backslash would turn it into the root of the drive.
    // D:\ARC becomes D:\ARC\.
    ArchiveFolderPath = archDir.isEmpty() ? QString() : AddBackslash(archDir);
    AppFont = s->SetGlobal->AplFont->Value;
    applyInterfaceFont();

    if (auto* autoUpdate = findChild<QTimer*>(QStringLiteral("AutoUpdate"))) {
        autoUpdate->setInterval(kAutoUpdateMs);
        if (s->SetAutoUpdate->RVKAutoUpdate->Value)
            autoUpdate->start();
        else
            autoUpdate->stop();
    }

    const int layoutSetting = s->MenuSetup->MenuSetup->GetAsInteger();
    QMenuBar* menu = mainMenu_;
    // Values 0 and 1 keep the built-in menu; another value asks the hook for the user's layout.
    // Null from the hook falls back to the built-in menu. ExtraPrograms is emptied first because
    // the hook fills it again.
    if (layoutSetting != 0 && layoutSetting != 1 && ShellHooks().ApplyUserMenu) {
        ExtraPrograms.clear();
        if (QMenuBar* user = ShellHooks().ApplyUserMenu(this, 0, ExtraPrograms))
            menu = user;
    }
    // The bar has to be switched before ApplyMenuVisibility, which works on currentMenu_.
    SetCurrentMenu(menu);

    ApplyMenuVisibility();
    Item(QStringLiteral("mnuSetVRTN"))->setChecked(useVrtn());
    Item(QStringLiteral("mnuReclaim"))->setVisible(false);
    // Sent last, so that the document forms find the new settings already in force.
    BroadcastToDocForms(2, nullptr, QString());
}

// Puts another menu bar into the layout; null or the bar already shown changes nothing.
void TMainFormTalvir::SetCurrentMenu(QMenuBar* menu) {
    if (!menu || menu == currentMenu_)
        return;
    QMenuBar* old = currentMenu_;
    layout()->setMenuBar(menu);
    menu->show();
    old->hide();
    // The main menu is only hidden, since items_ and later layouts depend on it. A user menu is
    // deleted, but only later, as the command that caused the switch may have come from one of its
    // own items.
    if (old != mainMenu_)
        old->deleteLater();
    currentMenu_ = menu;
    // The new bar may have a different height, and the window's fixed height includes it.
    renewHeightLimits();
}

// Gives the item one of three states. An administrator, or any user while administration is off
// and the work folder is the program folder, gets "Администрирование" with tag 0. Another user
// with administration on and a writable program folder gets "Сменить пароль" with tag 1. Otherwise
// the text stays empty, and ApplyMenuVisibility hides the item.
void TMainFormTalvir::applyAdminItem() {
    QAction* admin = Item(QStringLiteral("mnuAdmin"));
    TdmAdmin& users = dmAdmin();
    const bool adminOn = users.IsAdminEnabled();
    const bool sameFolder = WorkDir.compare(ProgramDir, Qt::CaseInsensitive) == 0;
    // Cleared first, so that the text from an earlier call does not survive when neither case
    // below applies.
    admin->setText(QString());
    admin->setCheckable(false);
    if ((adminOn && (users.IsAdministrator() || users.HasRight(arAdminister))) || (!adminOn && sameFolder)) {
        admin->setText(QStringLiteral("Администрирование"));
        vcl::setTag(admin, 0);
        admin->setCheckable(true);
        admin->setChecked(adminOn);
    } else if (adminOn && CheckDirWritable(ProgramDir, false)) {
        admin->setText(QStringLiteral("Сменить пароль"));
        vcl::setTag(admin, 1);
    }
}

// Collects caption, item, visibility and sometimes a toolbar button in one list, so that a menu
// command and its button are shown or hidden together.
void TMainFormTalvir::ApplyMenuVisibility() {
    TSettings* s = Settings();
    const bool useUK = s && s->SetGlobal->UseUK->Value;
    const bool vrtn = useVrtn();
    const bool broker = s && s->SetBrocker->BROCKER_USE->Value;
    // Must run before the list is filled: the last entry takes both its caption and its visibility
    // from the text set there.
    applyAdminItem();
    QAction* admin = Item(QStringLiteral("mnuAdmin"));

    TMnuBtnList list;
    const auto add = [&](const QString& caption, const char* item, bool visible, const char* button = nullptr) {
        list.AddButton(caption, Item(QString::fromLatin1(item)), visible,
                       button ? Button(QString::fromLatin1(button)) : nullptr);
    };
    add(QStringLiteral("Краткие декларации"), "mnuBrief", false, "btnBrief");
    add(QStringLiteral("Проверка на достоверность"), "mnuRemoteControl2", useUK, "btnRemoteControl");
    add(QStringLiteral("Удаленный контроль"), "ItemQueries", useUK || vrtn);
    add(QStringLiteral("Документ контроля"), "mnuDK", false, "btnDK");
    add(QStringLiteral("Опись документов"), "mnuOpis", true);
    add(QStringLiteral("Работа с программой"), "mnuHelpTalvir", true);
    add(QStringLiteral("Заполнение ГТД"), "mnuHelpGtd", true);
    add(QStringLiteral("Часто задаваемые вопросы"), "mnuFAQ", true);
    add(QStringLiteral("Как работать со справочной системой"), "mnuHelpOnHelp", true);
    add(QStringLiteral("Что нового в версии"), "mnuHelpHistory", true);
    add(QStringLiteral("Реестр договоров"), "mnuRegDog", broker);
    add(QStringLiteral("Книга учета договоров"), "mnuArchBroDog", broker);
    add(QStringLiteral("Веритон"), "mnuVRTN", vrtn);
    add(Item(QStringLiteral("mnuCON"))->text(), "mnuCON", false);
    add(Item(QStringLiteral("mnuKAL_TR"))->text(), "mnuKAL_TR", false);
    add(admin->text(), "mnuAdmin", fileExists(ProgramDir + QStringLiteral("ADMIN.DEB")) && !admin->text().isEmpty());
    // Null stands for the built-in menu; a user menu is passed so that the list can be applied to
    // it too.
    list.ApplyVisibility(currentMenu_ == mainMenu_ ? nullptr : currentMenu_);
}

void TMainFormTalvir::showEvent(QShowEvent* event) {
    THelpBtnForm::showEvent(event);
    // After the show is complete: the showing may end in closing the window again.
    QTimer::singleShot(0, this, [this] {
        // The call was queued, and the window may have been hidden or closed since.
        if (isVisible())
            FormShow();
    });
}

// Only the first letter after one optional - or / counts, in either case: "-r", "/REPORT" and "r"
// all ask for the update report. A lone "-" and other letters are ignored.
void TMainFormTalvir::processSwitch(const QString& argument) {
    QString s = argument.toUpper();
    if (s.startsWith(u'-') || s.startsWith(u'/'))
        s.remove(0, 1);
    if (s.isEmpty())
        return;
    if (s[0] == u'R')
        ShowUpdateReport = true;
    else if (s[0] == u'S')
        ModeFlags |= mfPrintModule;
}

// Finishes the start once the window is on the screen. It can run again at a later showing;
// StartupChecked keeps a passed check from being repeated.
void TMainFormTalvir::FormShow() {
    TraceStartup(QStringLiteral("=M2.1="));
    repaint();
    // A hook replaces CheckDataOnStart completely. A failed check does not stop the method here;
    // FormActivate acts on it further down.
    if (!StartupChecked)
        StartupChecked = ShellHooks().StartupDataCheck ? ShellHooks().StartupDataCheck() : CheckDataOnStart();
    vcl::processMessages();
    TraceStartup(QStringLiteral("=M2.2="));

    // The first argument is the program's own path and is skipped.
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        processSwitch(argument);
    if (ShowUpdateReport) {
        if (ShellHooks().ShowUpdateReport)
            ShellHooks().ShowUpdateReport();
        else
            ShowAutoUpdateReport();
        ShowUpdateReport = false;
    }
    TraceStartup(QStringLiteral("=M2.3="));

    // FormActivate ignores activations until this is set, so one that arrives during the data
    // check does nothing.
    Shown = true;
    ApplySettings();
    AfterMainFormShow();
    if (!ExternList)
        ExternList = std::make_unique<TExternList>();
    TraceStartup(QStringLiteral("=M2.4="));

    toolbar_->setProperty("HelpContext", kToolbarHelpContext);
    setWindowTitle(kCaption);
    TraceStartup(QStringLiteral("=M2.5="));

    const bool broker = Settings() && Settings()->SetBrocker->BROCKER_USE->Value;
    Item(QStringLiteral("mnuBrok"))->setVisible(broker);
    Item(QStringLiteral("mnuArcRegFirm"))->setVisible(false);
    Item(QStringLiteral("mnuImportDost"))->setVisible(false);
    TraceStartup(QStringLiteral("=M2.6="));

    // If no activation has come through since Shown was set, it is done here. This also makes sure
    // that a failed check closes the window even when the window is not the active one.
    if (FirstActivation)
        FormActivate();
    if (!Shown)
        return;  // the failed start-up closed the window
    TraceStartup(QStringLiteral("=M2.7="));

    // The toolbar shows the buttons the user chose last time.
    RestoreToolbarLayout(toolbar_, WorkDir + QStringLiteral("TALVIR.INI"));
    // The strip spans the screen's width at its top.
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // The height is taken now, after ApplySettings may have put in another menu bar.
        setGeometry(area.left(), area.top(), area.width(), FixedHeight());
    }
    TraceStartup(QStringLiteral("=M2.8="));

    // Asked last, when the window is in place and its commands can be run.
    offerRequestQueue();
    TraceStartup(QStringLiteral("=M2.999="));
}

// Shows the queue item and asks only when requests are waiting. Without the hook the item is left
// as it was.
void TMainFormTalvir::offerRequestQueue() {
    if (!ShellHooks().LoadRequestQueue)
        return;
    const int waiting = ShellHooks().LoadRequestQueue();
    Item(QStringLiteral("mnuRqQueue"))->setVisible(waiting > 0);
    if (waiting <= 0)
        return;
    // Only a "no" to the clearing brings the question back. Viewing the queue, clearing it or any
    // other answer ends the loop.
    for (;;) {
        bool checked = false;
        const int answer = MessageDialogEx(
            StrHolderFrom(28), mdtInformation, rtl::mbOK | rtl::mbRetry | rtl::mbIgnore | rtl::mbHelp, 0,
            QString(), checked, StrHolderText(27),
            {QStringLiteral("OK;Продолжить|"), QStringLiteral("Retry;Просмотреть|"),
             QStringLiteral("Ignore;Очистить|")});
        // The captions give the buttons their sense: Retry views the queue and Ignore clears it.
        if (answer == rtl::mrRetry) {
            runHandler(QStringLiteral("mnuRqQueueClick"), Item(QStringLiteral("mnuRqQueue")));
            return;
        }
        if (answer != rtl::mrIgnore)
            return;
        const int sure =
            rtl::ask(rtl::DlgKind::Warning, QString(),
                     QStringLiteral("Вы уверены, что хотите удалить ВСЕ запросы из очереди?\r(При этом "
                                    "будут потеряны результаты предыдущих проверок)"),
                     rtl::mbYes | rtl::mbNo);
        if (sure == rtl::mrYes) {
            if (ShellHooks().ClearRequestQueue)
                ShellHooks().ClearRequestQueue();
            return;
        }
    }
}

void TMainFormTalvir::changeEvent(QEvent* event) {
    THelpBtnForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
}

// Runs at each activation, not only the first, so rights changed meanwhile reach the print and
// convert items.
void TMainFormTalvir::FormActivate() {
    if (!Shown)
        return;
    if (!StartupChecked) {
        // The check failed, so the window closes without the exit question. Shown is dropped only
        // after close(), because releaseSharedObjects closes the reference tables only while it is
        // set. FormShow reads Shown afterwards and stops.
        AskBeforeExit = false;
        close();
        vcl::processMessages();
        Shown = false;
        return;
    }
    TraceStartup(QStringLiteral("=M3.1="));
    FirstActivation = false;
    TdmAdmin& users = dmAdmin();
    // The print and convert toolbar buttons follow these two items through the connections made in
    // buildToolbar.
    Item(QStringLiteral("mnuPrintDoc"))->setEnabled(users.HasRight(arPrint));
    Item(QStringLiteral("mnuConvertDoc"))->setEnabled(users.HasRight(arConvert));
    Item(QStringLiteral("mnuPrintSetup"))->setEnabled(true);
    applyInterfaceFont();
    TraceStartup(QStringLiteral("=M3.2="));
    BroadcastToDocForms(1, nullptr, QString());
    TraceStartup(QStringLiteral("=M3.3="));
    TraceStartup(QStringLiteral("=M3.999="));
}

void TMainFormTalvir::FormDeactivate() {
    // Forms shown meanwhile may have put their own hint handler in.
    if (vcl::Application* app = vcl::Application::instance())
        app->setShowHintHandler(savedHintHandler_);
}

void TMainFormTalvir::applyInterfaceFont() {
    ApplyAppFont(this);
}

// Rebuilds the window menu with the newest document first and 15 entries at most: with 20 shown,
// first is 5 and the loop runs from 19 down to 5.
void TMainFormTalvir::lstDocumentsChange() {
    windowMenu_->clear();
    const int first = std::max(0, int(ShownDocuments.size()) - kRecentDocuments);
    for (int i = int(ShownDocuments.size()) - 1; i >= first; --i) {
        // Copied for the slot, because the list may have changed by the time the item is chosen.
        const int docType = ShownDocuments[i].DocType;
        QAction* a = windowMenu_->addAction(QStringLiteral("Редактирование ") + ShownDocuments[i].Caption);
        connect(a, &QAction::triggered, this, [docType] {
            if (ShellHooks().OpenDocumentFromArchive)
                ShellHooks().OpenDocumentFromArchive(docType, omFromArchive, 0);
        });
    }
    windowMenu_->menuAction()->setEnabled(!ShownDocuments.isEmpty());
    if (ShellHooks().ShownDocumentsChanged)
        ShellHooks().ShownDocumentsChanged();
}

// Closes from the last shown document backwards. The hook has to remove the document from
// ShownDocuments; if the list does not shrink, the close was refused or there is no hook, and
// false ends what would be an endless loop.
bool TMainFormTalvir::closeShownDocuments() {
    while (!ShownDocuments.isEmpty()) {
        const qsizetype before = ShownDocuments.size();
        if (ShellHooks().CloseDocumentWindow)
            ShellHooks().CloseDocumentWindow(ShownDocuments.last().DocType);
        if (ShownDocuments.size() >= before)
            return false;
    }
    return true;
}

// Asks about a running session, then about leaving, then closes the documents; a refusal at any of
// these steps keeps the program running. With AskBeforeExit off, a session is stopped without a
// question.
void TMainFormTalvir::closeEvent(QCloseEvent* event) {
    // The shared objects are already gone, so a repeated close is accepted without questions or a
    // second release.
    if (released_) {
        event->accept();
        return;
    }
    const TShellHooks& hooks = ShellHooks();
    if (hooks.CommSessionRunning && hooks.CommSessionRunning()) {
        if (AskBeforeExit &&
            rtl::ask(rtl::DlgKind::Confirmation, QString(),
                     QStringLiteral("У Вас проходит сеанс удаленного контроля.\r Прервать ?"),
                     rtl::mbYes | rtl::mbNo) != rtl::mrYes) {
            event->ignore();
            return;
        }
        if (hooks.StopCommSession)
            hooks.StopCommSession();
    }
    if (AskBeforeExit &&
        AskOnceEx(QStringLiteral("AppTerminate"),
                  QStringLiteral("Вы действительно хотите закончить\r  работу с программой ?"),
                  mdtConfirmation, rtl::mbYes | rtl::mbNo, {}, QString(), false, QString(),
                  {rtl::mrNo, rtl::mrCancel}) != rtl::mrYes) {
        event->ignore();
        return;
    }
    // Read by the windows closed below: they close without their own questions.
    Closing = true;
    bool closed = false;
    try {
        closed = closeShownDocuments();
    } catch (...) {
        // The documents are in an unknown state: the run ends here, without further questions.
        releaseSharedObjects();
        event->accept();
        QCoreApplication::exit(1);
        return;
    }
    if (!closed) {
        // The program goes on: its windows ask again when they close.
        Closing = false;
        event->ignore();
        return;
    }
    releaseSharedObjects();
    event->accept();
}

// Keeps the later of the book's current date and its newest dollar date.
void TMainFormTalvir::writeLastRateDate() {
    const rtl::DateTime latest = std::max(ValKurs().RateDate, ValKurs().GetLatestUsdDate());
    // Without any rate there is no date to keep.
    if (latest <= 0)
        return;
    win::IniFile version(ProgramDir + QStringLiteral("VERSION.INI"));
    version.writeString(QStringLiteral("Valute"), QStringLiteral("LastDate"), rtl::dateToStr(latest));
}

void TMainFormTalvir::releaseSharedObjects() {
    // Set before anything else, so that a close caused by a hook or command below is accepted at
    // once and does not come back here.
    released_ = true;
    if (ShellHooks().MainWindowClosing)
        ShellHooks().MainWindowClosing();
    try {
        if (ShellHooks().SaveRequestQueue)
            ShellHooks().SaveRequestQueue();
    } catch (...) {
        // The queue is written again at the next run's first change; the run ends either way.
    }
    if (spComm_->isChecked()) {
        // setChecked does not send clicked, so the command is run by hand with the button already
        // up, as after a user's click.
        spComm_->setChecked(false);
        runHandler(QStringLiteral("spCommClick"), spComm_);
    }
    // After a start that never got as far as FormShow's settings there is nothing to save here.
    // The rate date is written before the tables are closed.
    if (Shown) {
        writeLastRateDate();
        CloseNsiTables();
        ExternList.reset();
    }
}
