// The communications bar: a narrow borderless column of flat buttons against the left edge of the window
// that owns it (the main window, or the document window whose communications button is down), gathering
// the outward-facing commands: the remote control, the maker's web site and mail, the program update and
// the currency-rate update. One bar serves the program; the document window layer asks for it through
// GetPnlComm.
#pragma once

#include "ui/docwindow/CommBar.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

class TfrmPnlComm : public QWidget, public TCommBar {
    Q_OBJECT
  public:
    static constexpr int kWidth = 44;

    TfrmPnlComm();

    // The main window makes the bar a normal window, any other owner one that stays above it.
    void SetOwnerForm(QWidget* owner) override;
    QWidget* OwnerForm() const { return owner_; }
    // Against the owner's left edge: under the main window, or under a document window's toolbar and
    // down to its bottom.
    void AlignToOwner() override;
    void SetShown(bool shown) override;

    // The buttons' commands.
    void spUKClick();
    void spWebClick();
    void spMailClick();
    void spArmRenewClick();
    void spValRenewClick();

    // The speed-bar section "Communications" and its buttons.
    QWidget* Communications = nullptr;
    QToolButton* spUK = nullptr;
    QToolButton* spWeb = nullptr;
    QToolButton* spMail = nullptr;
    QToolButton* spArmRenew = nullptr;
    QToolButton* spValRenew = nullptr;
    // Kept hidden and doing nothing.
    QToolButton* spQuestions = nullptr;
    QToolButton* spWishes = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QToolButton* addButton(const char* name, const QString& caption, bool shown);
    // The installer of the read-only medium's program: the program folder's drive and VERSION.INI's
    // [CDPaths] Installer; none when that is empty.
    void runInstaller();

    QPointer<QWidget> owner_;
};

// The bar for GetPnlComm; installing it again frees the bar made before (the run's end does so).
void InstallCommBar();
