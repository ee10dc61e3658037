/*
 * Shows a picture in a window of the picture's size, closed by a click or by a timer.
 * SetProjectPath finds the picture, then sizes and places the window. QLabel has no click signal,
 * so the form filters the label's events to reach Image1Click. The constructor sets ShowTimer up
 * without starting it; the window closes by itself only after the timer is started.
 */
#include "framework/viewer/uspavka.h"

#include "framework/common/UqOrAlias.h"
#include "framework/dbmanager/DbPaths.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

TQorAboutForm* QorAboutForm = nullptr;

TQorAboutForm::TQorAboutForm(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowSystemMenuHint) {
    setObjectName(QStringLiteral("QorAboutForm"));
    setWindowTitle(QStringLiteral("О программе"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // This size holds until SetProjectPath loads a picture.
    Image1->setFixedSize(455, 252);
    Image1->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ShowTimer = new QTimer(this);
    ShowTimer->setObjectName(QStringLiteral("ShowTimer"));
    ShowTimer->setInterval(3000);
    connect(ShowTimer, &QTimer::timeout, this, [this] { ShowTimerTimer(); });
}

void TQorAboutForm::SetProjectPath(const QString& path) {
    projectPath_ = path;
    QString file = UqOrAlias::GetResource(path + QStringLiteral("\\ecard.gif"));
    if (!dbpaths::fileExists(file))
        file = UqOrAlias::GetResource(QStringLiteral("@corvanta\\ecard.gif"));
    if (!dbpaths::fileExists(file))
        file = QCoreApplication::applicationDirPath() + QStringLiteral("/ecard.gif");
    // Cleared first, so that PictureFile stays empty unless a picture was really loaded.
    pictureFile_.clear();
    if (dbpaths::fileExists(file)) {
        if (const QPixmap picture(dbpaths::realPath(file)); !picture.isNull()) {
            Image1->setFixedSize(picture.size());
            Image1->setPixmap(picture);
            pictureFile_ = file;
        }
    }
    // The size must be settled before centring, which reads width() and height(): an owner 1000
    // wide at 100 puts a window 400 wide at 100 + 300 = 400.
    adjustSize();
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        // Integer division toward zero, as the window's own placement does.
        move(o.left() + (o.width() - width()) / 2, o.top() + (o.height() - height()) / 2);
    }
}

void TQorAboutForm::Image1Click() {
    accept();
}

void TQorAboutForm::ShowTimerTimer() {
    close();
}

bool TQorAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease)
        Image1Click();
    return QDialog::eventFilter(watched, event);
}
