// Packwell's main window "Менеджер версий программы АРМ "Талвир"": what is installed and where, the
// update packet chosen and what it holds, and the button that installs it. The installed program is found
// at start and again whenever the user points at its folder; a packet is read (and checked) as it is
// chosen; installing unpacks it over the installation, records the new version, renames the shortcuts and
// ends the program, as does a failed unpack.
#pragma once

#include "updater/CurVer.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace updater {

class TfrmProc;
class TPacketFile;
struct TShortcutFolders;

class TfrmTest : public QWidget {
    Q_OBJECT
  public:
    // settingsFile: Packwell's settings (the packet key); shortcuts: where the desktop entries live.
    TfrmTest(const QString& settingsFile, const TShortcutFolders& shortcuts, QWidget* parent = nullptr);
    ~TfrmTest() override;

    // Shows what was found; the start does it once the window is on screen.
    void ShowFound();
    // The clicks, for the buttons and for tests.
    void btnPacketClick();
    void btnDeclClick();
    void btnUpdateClick();

    TCurVer CurVer;
    const TPacketFile* Packet() const { return packet_.get(); }

    QLabel* lblDeclInfo = nullptr;
    QLabel* lblBaseInfo = nullptr;
    QLabel* lblPathForInstall = nullptr;
    QPushButton* btnDecl = nullptr;
    QLabel* lblPacketLine = nullptr;
    QPushButton* btnPacket = nullptr;
    QLabel* lblPath = nullptr;
    QLabel* lblPacketHeader = nullptr;
    QPlainTextEdit* memInfo = nullptr;
    QLabel* lblWarning = nullptr;
    QPushButton* btnUpdate = nullptr;
    TfrmProc* frmProc = nullptr;

  private:
    void ClearPacket();
    void ShowPacket();
    void SetPacketControls(bool visible);
    void Install();

    QString settingsFile_;
    std::unique_ptr<TShortcutFolders> shortcuts_;
    std::unique_ptr<TPacketFile> packet_;
};

// The installed version compared with a packet's, number by number on four dot-separated parts: <0, 0, >0.
int CompareVersions(const QString& a, const QString& b);

}  // namespace updater
