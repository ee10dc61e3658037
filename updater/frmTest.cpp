/*
 * Drives an update from finding the installation to closing the window. CurVer holds what was
 * detected and packet_ the packet that was read; what the window shows and offers follows from
 * these two. Pointing at another folder or choosing another packet drops the old packet first, and
 * Install runs only while one is held. The packet is compared with the installed version to choose
 * a warning and a button caption, but no warning stops the user from installing.
 */
#include "updater/frmTest.h"

#include "core/ui/frmGetP.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/StoredPath.h"
#include "updater/ArchWorker.h"
#include "updater/PacketFile.h"
#include "updater/Shortcuts.h"
#include "updater/VersionRecords.h"
#include "updater/frmProc.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace updater {

namespace {

const QString kProduct = QStringLiteral("\"Талвир\"");
// How long the second message of the busy window stays up, in milliseconds.
constexpr int kUpdateWaitMs = 500;

void tell(const QString& text) {
    rtl::ask(rtl::DlgKind::Custom, QString(), text, rtl::mbOK);
}

QLabel* label(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The number parts of a version, the last one running to the end of the text.
QList<int> versionParts(const QString& text) {
    // Everything after the third dot is gathered into the fourth part: "4.15.2.7.1" gives 4, 15, 2
    // and "7.1". That last text is not a whole number, so it counts as 0.
    QStringList parts = text.split(u'.');
    while (parts.size() > 4)
        parts[3] += u'.' + parts.takeAt(4);
    QList<int> numbers;
    for (int i = 0; i < 4; ++i)
        numbers.append(i < parts.size() ? parts[i].trimmed().toInt() : 0);
    return numbers;
}

}  // namespace

// Comparing numbers rather than text puts "04.15" above "4.9": the first parts are both 4, then 15
// exceeds 9. The first differing part decides.
int CompareVersions(const QString& a, const QString& b) {
    const QList<int> x = versionParts(a);
    const QList<int> y = versionParts(b);
    for (int i = 0; i < 4; ++i) {
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

// Builds the window with no packet and the packet controls hidden, then detects the installation.
// The result is not shown here, because ShowFound may also put up a message; the caller runs it
// later. The shortcut folders are copied, so the caller's object need not outlive the window.
TfrmTest::TfrmTest(const QString& settingsFile, const TShortcutFolders& shortcuts, QWidget* parent)
    : QWidget(parent), settingsFile_(settingsFile), shortcuts_(std::make_unique<TShortcutFolders>(shortcuts)) {
    setObjectName(QStringLiteral("frmTest"));
    setWindowTitle(QStringLiteral("Менеджер версий программы АРМ ") + kProduct + QStringLiteral("    ver. 2.00"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(label(this, "lblInstalled", QStringLiteral("Установленное ПО:")), 0, 0, 1, 2);
    lblDeclInfo = label(this, "lblDeclInfo");
    lblBaseInfo = label(this, "lblBaseInfo");
    grid->addWidget(lblDeclInfo, 1, 0);
    grid->addWidget(lblBaseInfo, 1, 1);
    btnDecl = button(this, "btnDecl", QStringLiteral("Путь установки: "));
    lblPathForInstall = label(this, "lblPathForInstall");
    grid->addWidget(btnDecl, 2, 0);
    grid->addWidget(lblPathForInstall, 2, 1);
    lblPacketLine = label(this, "lblPacketLine", QStringLiteral("Файл пакета обновления :"));
    btnPacket = button(this, "btnPacket", QStringLiteral("Обзор..."));
    lblPath = label(this, "lblPath");
    grid->addWidget(lblPacketLine, 3, 0);
    grid->addWidget(btnPacket, 3, 1);
    grid->addWidget(lblPath, 4, 0, 1, 2);
    lblPacketHeader = label(this, "lblPacketHeader", QStringLiteral("ПАКЕТ ОБНОВЛЕНИЯ:"));
    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    lblWarning = label(this, "lblWarning");
    lblWarning->setWordWrap(true);
    btnUpdate = button(this, "btnUpdate", QStringLiteral("УСТАНОВИТЬ..."));
    grid->addWidget(lblPacketHeader, 5, 0, 1, 2);
    grid->addWidget(memInfo, 6, 0, 1, 2);
    grid->addWidget(lblWarning, 7, 0, 1, 2);
    grid->addWidget(btnUpdate, 8, 0, 1, 2);
    frmProc = new TfrmProc(this);
    setFixedSize(520, 460);
    connect(btnDecl, &QPushButton::clicked, this, &TfrmTest::btnDeclClick);
    connect(btnPacket, &QPushButton::clicked, this, &TfrmTest::btnPacketClick);
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmTest::btnUpdateClick);
    // These two calls use the widgets made above, so they must stay after them.
    ClearPacket();
    SetPacketControls(false);
    CurVer.Detect();
}

// Defined here because the header only declares the types held by the unique pointers, and
// deleting them needs their full definitions.
TfrmTest::~TfrmTest() = default;

void TfrmTest::SetPacketControls(bool visible) {
    lblPacketLine->setVisible(visible);
    btnPacket->setVisible(visible);
    lblPath->setVisible(visible);
}

// Drops the packet together with everything that describes it. From then on btnUpdateClick does
// nothing until another packet has been read.
void TfrmTest::ClearPacket() {
    packet_.reset();
    lblWarning->hide();
    lblPacketHeader->hide();
    btnUpdate->hide();
    memInfo->hide();
    memInfo->clear();
}

// Turns the detection result into text, colour and available controls: State 1 shows version and
// date, 0 an installation of unknown version, and the last branch reports that none was found. It
// can be called again after each detection.
void TfrmTest::ShowFound() {
    // A found program whose folder is empty is not enough: without a path there is nowhere to
    // unpack a packet.
    const bool known = !CurVer.Path.isEmpty() && CurVer.State >= 0;
    lblBaseInfo->clear();
    lblPathForInstall->setText(known ? QDir::cleanPath(RealPath(CurVer.Path))
                                     : QStringLiteral("Место расположения АРМ Талвир "));
    if (CurVer.State == 1) {
        lblDeclInfo->setStyleSheet(QStringLiteral("color: blue"));
        // Only version text equal to "04.15" gets the extra "(16)". The addition is for display
        // and does not enter the comparisons in ShowPacket.
        const QString version = CurVer.FullVersion + (CurVer.Version == u"04.15" ? QStringLiteral("(16)") : QString());
        const QString date = CurVer.Date.isEmpty() ? QStringLiteral("неизвестная") : CurVer.Date;
        lblDeclInfo->setText(QStringLiteral("АРМ ТАЛВИР : \nверсия : ") + version + QStringLiteral("\nдата : ") + date +
                             u'\n');
        lblBaseInfo->setText(QStringLiteral("БАЗА ДАННЫХ:\nверсия : неизвестная\nдата : неизвестная"));
        lblWarning->clear();
    } else if (CurVer.State == 0) {
        lblDeclInfo->setStyleSheet(QStringLiteral("color: blue"));
        lblDeclInfo->setText(QStringLiteral("АРМ ") + kProduct + QStringLiteral(" версия неизвестна"));
        lblWarning->setText(QStringLiteral("Найдена старая версия АРМ ") + kProduct + u'.');
        lblWarning->show();
        lblBaseInfo->setText(QStringLiteral("БАЗА ДАННЫХ: дата последнего обновления не известна"));
    } else {
        lblDeclInfo->setStyleSheet(QStringLiteral("color: red"));
        lblDeclInfo->setText(QStringLiteral("НЕ НАЙДЕНО установленной версии АРМ ") + kProduct);
        lblWarning->setText(QStringLiteral("АРМ \"Талвир НЕ НАЙДЕН ! \""));
        lblWarning->show();
    }
    btnDecl->show();
    // A packet can be chosen only when the installation folder is known, since Install unpacks
    // into CurVer.Path.
    SetPacketControls(known);
    // The window is fully updated before either message appears, and at most one of them is shown.
    if (CurVer.State < 0)
        tell(QStringLiteral("Программа АРМ Талвир не найдена. Расположение программы укажите вручную."));
    else if (!known)
        tell(QStringLiteral("Программа не смогла определить расположение АРМ Талвир. Укажите расположение вручную."));
}

// Cancelling returns before ClearPacket, so a packet chosen earlier stays ready to install.
void TfrmTest::btnPacketClick() {
    QFileDialog dialog(this, QStringLiteral("Открытие пакета обновления..."));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters{QStringLiteral("Файл пакета обновления (*.pack)")};
    dialog.setNameFilters(filters);
    if (vcl::execDialog(dialog, {QStringLiteral("file"), dialog.windowTitle(), QString(), {}, {}, filters}) !=
            QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();
    lblPath->setText(QDir::toNativeSeparators(file));
    ClearPacket();
    // When no packet comes back, the window stays cleared but lblPath still names the file that
    // was tried.
    packet_ = ReadPacketFile(file, settingsFile_);
    if (packet_)
        ShowPacket();
}

// Needs packet_ to be set. Fills the description, then picks a warning and a button caption by
// comparing the packet with the installed version.
void TfrmTest::ShowPacket() {
    const TPacket& p = packet_->packet();
    const QString packetVersion = p.release + u'.' + p.version;
    QString warning;
    QString caption = QStringLiteral("УСТАНОВИТЬ...");
    if (p.updatesProgram) {
        QStringList lines{QStringLiteral("Обновление АРМ ТАЛВИР:"),
                          QStringLiteral("Версия ") + p.ver_update + QStringLiteral("  от ") + p.ver_date};
        lines += p.noteLines;
        memInfo->setPlainText(lines.join(u'\n'));
        // The tests run from the most specific case down: same version, older packet, then a
        // version the packet was not made for. With 04.15.3 installed, packet 04.15.2 compares as
        // -1 and gets the "lower version" warning. Equality is tested on the text, so "4.15.3"
        // against "04.15.3" passes both first tests and goes on to the list of supported versions.
        if (packetVersion == CurVer.FullVersion) {
            warning = QStringLiteral("Данная версия АРМ ") + kProduct + QStringLiteral(" уже установлена на Вашем компьютере.");
            caption = QStringLiteral("Обновить повторно...");
        } else if (CompareVersions(packetVersion, CurVer.FullVersion) < 0) {
            warning = QStringLiteral("Данная версия АРМ ") + kProduct +
                      QStringLiteral(" ниже, чем установленная на Вашем компьютере.");
            caption = QStringLiteral("Всё равно обновить ...");
        } else if (!p.supportsVersion(CurVer.FullVersion)) {
            warning = QStringLiteral("Обновление может некорректно работать на текущей версии АРМ ") + kProduct +
                      QStringLiteral(". Обновление разработано для версий :   ") + p.forVerList.join(QStringLiteral(" ;  "));
        }
    } else {
        warning = QStringLiteral("Данная версия БАЗЫ ДАННЫХ уже установлена на Вашем компьютере.");
        caption = QStringLiteral("Обновить повторно...");
    }
    lblPacketHeader->show();
    memInfo->show();
    lblWarning->setText(warning);
    // An empty warning means a newer packet made for the installed version; the line is then
    // hidden rather than left blank.
    lblWarning->setVisible(!warning.isEmpty());
    btnUpdate->setText(caption);
    // btnUpdateClick may have disabled the button for an earlier packet, so it is enabled again
    // here.
    btnUpdate->setEnabled(true);
    btnUpdate->show();
}

// The dialog starts from the known folder, or from the current one if none is known. Cancelling
// changes nothing.
void TfrmTest::btnDeclClick() {
    TfrmGetP dialog(this);
    QString folder = CurVer.Path.isEmpty() ? StoredFolder(QDir::currentPath()) : CurVer.Path;
    if (!dialog.Execute(QString(), folder))
        return;
    // The packet's warning was worked out against the former installation, so the packet is
    // dropped and has to be chosen again for the new folder.
    ClearPacket();
    lblPath->clear();
    CurVer.Detect(folder);
    ShowFound();
}

void TfrmTest::btnUpdateClick() {
    if (!packet_)
        return;
    // Install lets events through while it works; the disabled button keeps a second click from
    // starting it again.
    btnUpdate->setEnabled(false);
    Install();
}

// Runs the whole installation in order: unpack, record the version, update the shortcuts, report.
// Only a failed unpack stops it early; a problem with the record is reported and the rest goes on.
void TfrmTest::Install() {
    frmProc->lblInfo->setText(QStringLiteral("...Распаковка данных..."));
    frmProc->show();
    // Gives the busy window a chance to be drawn before the unpacking starts.
    QCoreApplication::processEvents();
    // The number of files is also the success flag: zero or less is treated as a failure, so
    // nothing is recorded and no shortcut is touched.
    const int count = TArchWorker().Extract(*packet_, CurVer.Path);
    frmProc->hide();
    if (count <= 0) {
        tell(QStringLiteral("Возникли ошибки при распаковке данных..."));
        btnUpdate->setEnabled(true);
        close();
        return;
    }
    frmProc->lblInfo->setText(QStringLiteral("...Обновление данных ..."));
    frmProc->show();
    // A local event loop instead of a plain sleep keeps the dots moving: half a second at 20 ms a
    // tick adds about 25.
    QEventLoop wait;
    QTimer::singleShot(kUpdateWaitMs, &wait, &QEventLoop::quit);
    wait.exec();
    // This refers into packet_, so the packet must not be cleared before the shortcuts are done.
    const TPacket& p = packet_->packet();
    bool recorded = false;
    // The new files are already in place, so an exception here is turned into the same message as
    // a missing registry key instead of ending the installation.
    try {
        recorded = RecordVersion(p, CurVer.Path);
    } catch (const std::exception&) {
        recorded = false;
    }
    if (!recorded)
        tell(QStringLiteral("Возникли проблемы при работе с реестром."));
    // The current folder is used only for packets that do not update the program; the updater's
    // entry then goes there.
    UpdateShortcuts(p, *shortcuts_, QCoreApplication::applicationFilePath(), QDir::currentPath());
    frmProc->hide();
    tell(QStringLiteral("Обновление успешно произведено. Обновлено ") + QString::number(count) + QStringLiteral(" файлов."));
    close();
}

}  // namespace updater
