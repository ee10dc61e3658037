// The about box "О программе...": product, version, a scrolling information panel, and the support and
// maker's links and telephone numbers. Those addresses and numbers belong to the deployment, so the box
// reads them from the settings file (section "AboutBox" of TALVIR.INI), and a link opens only an http,
// https or mailto address, through the desktop; anything else is shown as plain text.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>

class QLabel;
class QPushButton;

// A panel whose lines scroll up, one pixel a step, round and round; a click stops and restarts it.
class TAboutScrollPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TAboutScrollPanel(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    const QStringList& Lines() const { return lines_; }
    // The time between steps in ms; 0 stops the scrolling.
    int Interval() const { return interval_; }
    void SetInterval(int ms);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void step();

    QStringList lines_;
    int interval_ = 0;
    int offset_ = 0;
    QTimer timer_;
};

class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    // The settings entries behind the links and the lines of the information panel ("Info1", "Info2", ...
    // up to the first missing one).
    static inline const QString SettingsSection = QStringLiteral("AboutBox");

    // Labels take fontName; the support mail link's subject names the version.
    TAboutBox(const QString& fontName, const QString& versionText, QWidget* parent = nullptr);

    // Shows the version and the product title, starts the information panel and runs the box modally.
    int Execute(const QString& productTitle);

    // The information text holder, as the settings give it.
    QStringList InfoLines;
    // The address the support mail link opens; empty when the settings name none (or none usable).
    QString SupportMailAddress;

    QLabel* lblProduct = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblSupportSite = nullptr;
    QLabel* lblPhones = nullptr;
    QLabel* lblMail = nullptr;
    QLabel* lblMakerSite = nullptr;
    QLabel* lblCustomsSite = nullptr;
    TAboutScrollPanel* pnlInfo = nullptr;
    QPushButton* btnOk = nullptr;

  private:
    QString versionText_;
};

// Shows the about box modally with the labels in fontName; returns its modal result.
int ShowAboutBox(const QString& fontName, const QString& versionText, const QString& productTitle);
