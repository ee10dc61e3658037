/*
 * Edits the communication settings: the manager's folder, its version and station, the motto and
 * the report options. The first showEvent loads the stored values into the controls, and save
 * writes them back through the settings groups. Between the two, setTalvrelPathChange inspects the
 * chosen folder on disk and decides which hints, buttons and station entries appear, while
 * modeView switches between folder and FTP mode. The flag shown_ holds back the folder check while
 * the form is being filled. Closing goes through done, which compares the controls with the stored
 * values and asks before anything is lost.
 */
#include "exchange/comm/frmSetComm.h"

#include "core/base/ProgramPaths.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/text/ProcessRoutines.h"
#include "core/ui/frmErrorMessage.h"
#include "exchange/comm/ManagerLocks.h"
#include "exchange/comm/TalvrelConfig.h"
#include "exchange/remotecheck/frmSettingsRMI.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/SelectDir.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kSetCommHelp = 47;
// An index into the list of setTalvrelVersion: 0 is the DOS version, 1 the Windows version, 2 this
// one. The code sets and tests these positions by number, so the order of the items added in the
// constructor must not change.
constexpr int kFtpVariant = 2;  // "FTP-соединение"

// The path goes through RealPath before the disk is asked. A folder of the same name does not
// count, only a file does.
bool exists(const QString& storedPath) {
    return QFileInfo(RealPath(storedPath)).isFile();
}

// Dereferences the global settings directly, so they have to be loaded before this window is
// shown.
TSettings& settings() {
    return *Settings();
}

// Makes a child widget whose object name equals its member name, so that it can be found by name
// within the form. The parent owns it, and nobody deletes it by hand.
template <typename T>
T* named(QWidget* parent, const char* name) {
    auto* made = new T(parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

}  // namespace

TfrmSetComm::TfrmSetComm(QWidget* parent) : THelpBtnForm(parent), Clock(SteadyClockMs) {
    setObjectName(QStringLiteral("frmSetComm"));
    setWindowTitle(QStringLiteral("Настройки коммуникации"));
    SetHelpContext(kSetCommHelp);
    auto* layout = new QVBoxLayout(this);
    Pages = named<QTabWidget>(this, "Pages");
    layout->addWidget(Pages);

    auto* commPage = new QWidget(Pages);
    auto* comm = new QVBoxLayout(commPage);
    ChkFTP = named<QCheckBox>(commPage, "ChkFTP");
    ChkFTP->setText(QStringLiteral("Использовать HTTP-протокол"));
    btnSettingsRemote = named<QPushButton>(commPage, "btnSettingsRemote");
    btnSettingsRemote->setText(QStringLiteral("настройки..."));
    auto* ftpRow = new QHBoxLayout;
    ftpRow->addWidget(ChkFTP);
    ftpRow->addWidget(btnSettingsRemote);
    ftpRow->addStretch();
    comm->addLayout(ftpRow);
    lblPath = named<QLabel>(commPage, "lblPath");
    lblPath->setText(QStringLiteral("Каталог коммуникационного менеджера"));
    comm->addWidget(lblPath);
    setTalvrelPath = named<QComboBox>(commPage, "setTalvrelPath");
    setTalvrelPath->setEditable(true);
    btnSelectPath = named<QPushButton>(commPage, "btnSelectPath");
    btnSelectPath->setText(QStringLiteral("..."));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(setTalvrelPath, 1);
    pathRow->addWidget(btnSelectPath);
    comm->addLayout(pathRow);
    lblNotFound = named<QLabel>(commPage, "lblNotFound");
    lblNotFound->setText(QStringLiteral("Коммуникационный менеджер в указанном каталоге не найден"));
    lblFound = named<QLabel>(commPage, "lblFound");
    lblFound->setWordWrap(true);
    lblFound->setText(
        QStringLiteral("В указанном каталоге найден коммуникационный менеджер, но его настройка на "
                       "свзь с сервером не произведена.\nНАЖМИТЕ КНОПКУ НАСТРОИТЬ, ЧТОБЫ НАСТРОИТЬ "
                       "СРЕДСТВА СВЯЗИ СЕЙЧАС."));
    btnSetupTalvrel = named<QPushButton>(commPage, "btnSetupTalvrel");
    btnSetupTalvrel->setText(QStringLiteral("Настроить"));
    comm->addWidget(lblNotFound);
    comm->addWidget(lblFound);
    comm->addWidget(btnSetupTalvrel, 0, Qt::AlignLeft);

    pnlRemote = named<QWidget>(commPage, "pnlRemote");
    auto* remote = new QFormLayout(pnlRemote);
    setStation = named<QComboBox>(pnlRemote, "setStation");
    remote->addRow(QStringLiteral("Файловая станция"), setStation);
    setInterval = named<TCommSpinEdit>(pnlRemote, "setInterval");
    setInterval->setRange(0, 9999);
    remote->addRow(QStringLiteral("Интервал опроса станции"), setInterval);
    setTimeOut = named<TCommSpinEdit>(pnlRemote, "setTimeOut");
    setTimeOut->setRange(0, 99999);
    remote->addRow(QStringLiteral("Время ожидания ответа"), setTimeOut);
    setTalvrelVersion = named<QComboBox>(pnlRemote, "setTalvrelVersion");
    setTalvrelVersion->addItems(
        {QStringLiteral("ДОС-Версия"), QStringLiteral("WINDOWS-Версия"), QStringLiteral("FTP-соединение")});
    remote->addRow(QStringLiteral("Версия"), setTalvrelVersion);
    setReclaim = named<QCheckBox>(pnlRemote, "setReclaim");
    setReclaim->setText(QStringLiteral(" Использовать возможность отсылки рекламаций"));
    remote->addRow(setReclaim);
    comm->addWidget(pnlRemote);
    setDeviz = named<vcl::MaskEdit>(commPage, "setDeviz");
    // Up to ten letters or digits, put in upper case. The mask's blank character is a space, so
    // unfilled positions can come back as spaces; setDevizExit takes them out.
    setDeviz->setEditMask(QStringLiteral(">aaaaaaaaaa;0; "));
    // The form watches the field's events to learn when it loses the focus; see eventFilter.
    setDeviz->installEventFilter(this);
    auto* devizRow = new QFormLayout;
    devizRow->addRow(QStringLiteral("Девиз"), setDeviz);
    comm->addLayout(devizRow);
    comm->addStretch();
    Pages->addTab(commPage, QStringLiteral("&Связь"));

    auto* reportPage = new QWidget(Pages);
    auto* reports = new QFormLayout(reportPage);
    auto* explanation = new QLabel(QStringLiteral("Удаленный контроль работает как программа DOS, и для его "
                                                  "отчетов нужен моноширинный шрифт."),
                                   reportPage);
    explanation->setWordWrap(true);
    reports->addRow(explanation);
    setReportFont = named<QFontComboBox>(reportPage, "setReportFont");
    setReportFont->setFontFilters(QFontComboBox::MonospacedFonts);
    reports->addRow(QStringLiteral("Шрифт отчетов"), setReportFont);
    setRepFormat = named<QComboBox>(reportPage, "setRepFormat");
    // A sorted list: the format keeps the position of its text in the sorted order.
    setRepFormat->addItems(
        {QStringLiteral("Собственный формат результатов"), QStringLiteral("Формат \"Монитора проверок\"")});
    reports->addRow(QStringLiteral("Формат отчетов"), setRepFormat);
    Pages->addTab(reportPage, QStringLiteral("&Отчеты"));

    auto* buttons = new QHBoxLayout;
    btnClose = named<QPushButton>(this, "btnClose");
    btnClose->setText(QStringLiteral("&Закрыть"));
    // Enter presses this button, and done then asks about unsaved changes. Esc behaves
    // differently, see keyPressEvent.
    btnClose->setDefault(true);
    btnSave = named<QPushButton>(this, "btnSave");
    btnSave->setText(QStringLiteral("&Сохранить"));
    btnHelp = named<QPushButton>(this, "btnHelp");
    btnHelp->setText(QStringLiteral("&Помощь"));
    buttons->addStretch();
    buttons->addWidget(btnClose);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnHelp);
    layout->addLayout(buttons);
    Pages->setCurrentIndex(0);

    // Filling the combo box from code also changes its text. Until shown_ is set those signals are
    // ignored, and showEvent runs the check itself at the right moments.
    connect(setTalvrelPath, &QComboBox::currentTextChanged, this, [this] {
        if (shown_)
            setTalvrelPathChange();
    });
    connect(ChkFTP, &QCheckBox::clicked, this, &TfrmSetComm::ChkFTPClick);
    connect(btnSelectPath, &QPushButton::clicked, this, &TfrmSetComm::btnSelectPathClick);
    connect(btnSetupTalvrel, &QPushButton::clicked, this, &TfrmSetComm::btnSetupTalvrelClick);
    connect(btnSettingsRemote, &QPushButton::clicked, this, [this] { TfrmSettingsRMI::ShowSettings(this); });
    connect(btnSave, &QPushButton::clicked, this, &TfrmSetComm::btnSaveClick);
    connect(btnHelp, &QPushButton::clicked, this, [] { RecordHelpRequest(kSetCommHelp); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

// True means the window was closed with the close button and the changes were not refused. It is
// also true when nothing was changed, so it doesn't prove that anything was saved.
bool TfrmSetComm::Execute() {
    return vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}}) == QDialog::Accepted;
}

void TfrmSetComm::showEvent(QShowEvent* event) {
    THelpBtnForm::showEvent(event);
    // The loading happens once. If the window is hidden and shown again, what the user has typed
    // since is kept.
    if (shown_)
        return;
    TSettings& s = settings();
    s.SetTalvrel->ToForm(this);
    // This value is not part of what ToForm and FromForm move, so it is handled by hand here, in
    // changed and in save; the three places have to stay in step.
    setReclaim->setChecked(s.SetTalvrel->Unkeyed->Value);
    setTalvrelPathChange();
    setDevizExit();
    fillFolderList();
    // The check is repeated because fillFolderList may have picked another folder, and its change
    // signal is ignored while shown_ is still false.
    setTalvrelPathChange();
    s.SetRReport->ToForm(this);
    // Comes after the folder checks, because they may show the station panel or the hints that FTP
    // mode has to hide.
    modeView();
    // Set last, so that none of the loading above counts as typing by the user.
    shown_ = true;
}

void TfrmSetComm::fillFolderList() {
    // clear() would lose the text in the edit line, so it is kept here and put back below when a
    // folder is already stored.
    const QString typed = setTalvrelPath->currentText();
    setTalvrelPath->blockSignals(true);
    setTalvrelPath->clear();
    const QFileInfo list(QDir(RealPath(win::windowsFolder())).filePath(QStringLiteral("TALVREL.INI")));
    QFile file(list.filePath());
    if (list.isFile() && file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = win::toQString(raw.trimmed().toStdString(), win::CodePage::Cp1251);
            // Keeps lines that mention INSTALLDIR in any letter case, have an equals sign and are
            // not commented out with a semicolon. The line is already trimmed, so an indented
            // semicolon is recognised as well.
            if (!line.toUpper().contains(QStringLiteral("INSTALLDIR")) || line.startsWith(u';') ||
                !line.contains(u'='))
                continue;
            // Everything after the first equals sign, cut to 255 characters: "InstallDir=C:\TVL"
            // gives "C:\TVL". An equals sign within the folder name survives.
            const QString folder = line.section(u'=', 1).left(255).trimmed();
            // Folders that no longer exist on this computer are not offered.
            if (QFileInfo(RealPath(folder)).isDir())
                setTalvrelPath->addItem(folder);
        }
    }
    setTalvrelPath->blockSignals(false);
    // A stored folder wins over any proposal, even if it is not in the list. Only without one does
    // the code below choose an entry.
    if (!settings().SetTalvrel->TalvrelPath->Value.trimmed().isEmpty()) {
        setTalvrelPath->setEditText(typed);
        return;
    }
    const QString wanted = win::IniFile(ProgramDir + QStringLiteral("INSTALL.INF"))
                               .readString(QStringLiteral("RVK"), QStringLiteral("TVLPATH"), QString())
                               .trimmed();
    // With no folder named in INSTALL.INF the last entry of the list is taken: of three entries,
    // index 2. A named folder that is not in the list gives -1 from findText, which becomes 0, the
    // first entry. With an empty list nothing is selected.
    int index = 0;
    if (wanted.isEmpty())
        index = std::max(0, setTalvrelPath->count() - 1);
    else
        index = std::max(0, setTalvrelPath->findText(wanted));
    if (setTalvrelPath->count() > 0)
        setTalvrelPath->setCurrentIndex(index);
}

// Sorts the folder into one of three cases by the files in it: no manager, a manager without its
// configuration, or a configured manager. Each case sets the visibility of the panel, the labels
// and the setup button, since the previous folder may have left them in another state. It is
// called on loading, on typing, after browsing and after the setup run.
void TfrmSetComm::setTalvrelPathChange() {
    const QString folder = setTalvrelPath->currentText();
    if (ChkFTP->isChecked()) {
        // The folder text is taken as typed: one that ends in "\" gives a doubled one before the name.
        const QString relay = folder + QStringLiteral("\\netrelay.exe");
        if (exists(relay)) {
            lblNotFound->hide();
        } else {
            lblNotFound->setText(QStringLiteral("Файл ") + relay + QStringLiteral("  не найден !!!"));
            lblNotFound->show();
            return;
        }
    }
    // The branch above may have put the name of a missing file into this label, so the usual text
    // is restored before the label can be shown again.
    lblNotFound->setText(QStringLiteral("Коммуникационный менеджер в указанном каталоге не найден"));
    const bool dos = exists(JoinPath(folder, QStringLiteral("ZEM.EXE")));
    const bool windows = exists(JoinPath(folder, QStringLiteral("ZEM_WIN.EXE")));
    if (!dos && !windows) {
        pnlRemote->hide();
        btnSetupTalvrel->hide();
        lblFound->hide();
        lblNotFound->setVisible(!ChkFTP->isChecked());
        return;
    }
    // The manager is there but has no configuration file yet, so the setup button is offered
    // instead of the station panel.
    if (!exists(JoinPath(folder, QStringLiteral("TALVREL.CFG")))) {
        pnlRemote->hide();
        lblNotFound->hide();
        btnSetupTalvrel->show();
        lblFound->show();
        return;
    }
    pnlRemote->show();
    lblNotFound->hide();
    lblFound->hide();
    btnSetupTalvrel->hide();
    // The list is rebuilt on each check, which also drops the selected station; the end of this
    // method selects one again.
    setStation->clear();
    const QDir dir(RealPath(folder));
    // Sorting by name gives the stations a fixed order, whatever order the disk returns them in.
    for (const QFileInfo& node : dir.entryInfoList({QStringLiteral("NODE*.CFG")}, QDir::Files, QDir::Name)) {
        const QString label = TTalvrelConfig(node.filePath()).GetValue(QStringLiteral("NodeLabel")).trimmed();
        // Characters 4 to 6 of the file name are the station number: NODE012.CFG with the label
        // "Centre" is listed as "(012) Centre". The label goes through the OEM to ANSI conversion
        // before it is shown.
        setStation->addItem(u'(' + node.fileName().mid(4, 3) + QStringLiteral(") ") + OemToAnsiStr(label));
    }
    const TSetTalvrel* t = settings().SetTalvrel;
    // An empty or non-numeric value converts to 0, which is treated as "no version stored yet".
    const int version = t->TalvrelVersion->Value.trimmed().toInt();
    if (version != 0) {
        if (version == 1 && !dos)
            setTalvrelVersion->setCurrentIndex(0);
        else if (version == 2 && !windows)
            setTalvrelVersion->setCurrentIndex(1);
    } else {
        if (dos)
            setTalvrelVersion->setCurrentIndex(0);
        // Tested after the DOS program and without an else, so the Windows version is preselected
        // when the folder holds both.
        if (windows)
            setTalvrelVersion->setCurrentIndex(1);
    }
    // If a station or a version has been stored, the stored station is selected. Otherwise the
    // third entry is proposed, or the last one of a shorter list: five stations give index 2, one
    // station gives 0, and none gives -1, which is no selection.
    if (t->Station->Value.trimmed().toInt() != 0 || version != 0)
        t->Station->ToForm(this);
    else
        setStation->setCurrentIndex(std::min(2, setStation->count() - 1));
}

// The version list decides the mode, and the check box and the visible controls follow it.
// setChecked does not emit clicked, so setting the box here does not call ChkFTPClick again.
void TfrmSetComm::modeView() {
    const bool ftp = setTalvrelVersion->currentIndex() == kFtpVariant;
    ChkFTP->setChecked(ftp);
    btnSettingsRemote->setVisible(ftp);
    setTalvrelPath->setVisible(!ftp);
    lblPath->setVisible(!ftp);
    btnSelectPath->setVisible(!ftp);
    if (ftp) {
        pnlRemote->hide();
        lblFound->hide();
        lblNotFound->hide();
    } else {
        pnlRemote->show();
    }
}

void TfrmSetComm::ChkFTPClick() {
    if (ChkFTP->isChecked()) {
        setTalvrelVersion->setCurrentIndex(kFtpVariant);
        // The default motto is filled in only when the field is blank; one that the user has
        // entered is kept.
        if (setDeviz->value().trimmed().isEmpty())
            setDeviz->setValue(QStringLiteral("FTP_USER"));
    } else {
        // Unchecking goes to the first version in the list, not back to the one selected before
        // the box was checked.
        setTalvrelVersion->setCurrentIndex(0);
    }
    modeView();
}

void TfrmSetComm::setDevizExit() {
    // Removes inner spaces as well as those at the ends: "AB C " becomes "ABC". showEvent calls it
    // too, so a loaded value is cleaned in the same way as a typed one.
    setDeviz->setValue(setDeviz->value().remove(u' '));
}

bool TfrmSetComm::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed, then passed on to the base class, so the field still handles its
    // own loss of focus.
    if (watched == setDeviz && event->type() == QEvent::FocusOut)
        setDevizExit();
    return THelpBtnForm::eventFilter(watched, event);
}

void TfrmSetComm::btnSelectPathClick() {
    QString folder = setTalvrelPath->currentText();
    if (!SelectDirectoryDlg(QStringLiteral("Выбор каталога"), folder, 0, 0))
        return;
    setTalvrelPath->setEditText(folder);
    // Choosing the folder that is already entered changes no text and sends no signal, so the
    // check is called directly. That way files added to the folder in the meantime are noticed.
    setTalvrelPathChange();
}

void TfrmSetComm::btnSetupTalvrelClick() {
    const QString folder = setTalvrelPath->currentText();
    DeleteManagerLocks(folder);
    bool started = false;
    // The wizard runs in the manager's folder; the program's own current folder stays as it is.
    const QString wizard = JoinPath(folder, QStringLiteral("TVL_WIN.EXE"));
    try {
        // The Windows wizard is preferred; only when its file is absent is the DOS program run in
        // the same folder.
        if (exists(wizard)) {
            started = StartProcess(wizard, {QStringLiteral("/Wizard")}, SW_SHOWNORMAL, folder) != nullptr;
            if (!started)
                ReportStartError(wizard, {QStringLiteral("/Wizard")});
        } else {
            RunDosProgram(WorkDir, JoinPath(folder, QStringLiteral("TALVREL.EXE")), {}, folder,
                          SW_SHOWNORMAL);
            // Reached only if RunDosProgram did not throw; after an exception started stays false
            // and there is no wait.
            started = true;
        }
    } catch (const std::exception& e) {
        rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
    }
    // The wait begins only after a successful start. When the run has finished, the folder is
    // checked again, so a configuration written by it brings up the station panel at once. Every
    // other outcome falls through to the error message.
    if (started && WaitForManagerRun(folder, Clock, [] { return false; }) == TManagerRun::Finished) {
        setTalvrelPathChange();
        return;
    }
    rtl::ask(rtl::DlgKind::Error, QString(),
             QStringLiteral("Ошибка запуска конфигурации коммуникационного менеджера"), rtl::mbOK);
}

bool TfrmSetComm::changed() const {
    // FromForm wants a form that is not const, though with false as its second argument it is used
    // here only to compare. A false result counts as a difference between the controls and the
    // stored values.
    auto* self = const_cast<TfrmSetComm*>(this);
    const TSettings& s = settings();
    return !s.SetTalvrel->FromForm(self, false) || !s.SetRReport->FromForm(self, false) ||
           setReclaim->isChecked() != s.SetTalvrel->Unkeyed->Value;
}

// The controls go into the settings objects first, and only then does Save store them, so the
// order matters. The window stays open; afterwards changed compares against the new values.
void TfrmSetComm::save() {
    TSettings& s = settings();
    s.SetTalvrel->FromForm(this, true);
    s.SetRReport->FromForm(this, true);
    s.SetTalvrel->Unkeyed->Value = setReclaim->isChecked();
    s.Save();
}

void TfrmSetComm::btnSaveClick() {
    save();
}

void TfrmSetComm::done(int result) {
    if (changed()) {
        const int answer =
            rtl::ask(rtl::DlgKind::Information, QString(), QStringLiteral("Сохранить внесенные изменения ?"),
                     rtl::mbYes | rtl::mbNo | rtl::mbCancel);
        if (answer == rtl::mrCancel)
            return;
        // Cancel has already returned without calling the base class, so the window stays open
        // with its edits. Yes saves and keeps the result passed in; No turns it into Rejected, so
        // Execute returns false.
        if (answer == rtl::mrYes) {
            save();
        } else {
            result = QDialog::Rejected;
        }
    }
    THelpBtnForm::done(result);
}

void TfrmSetComm::keyPressEvent(QKeyEvent* event) {
    // "&Сохранить" is the window's cancel button: Esc presses it, and the window closes with Cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Saving first means that done should find no difference left and close without its
        // question. Esc with a modifier key does not come here and is handled by the base class.
        btnSave->click();
        done(QDialog::Rejected);
        return;
    }
    THelpBtnForm::keyPressEvent(event);
}
