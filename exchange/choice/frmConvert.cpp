/*
 * Asks one question with up to four answers, each button closing the dialog with its own result
 * code. Ask fills in the text and hides the answer for all when it is not offered. The gap this
 * leaves is closed in showEvent, as the dialog comes up.
 */
#include "exchange/choice/frmConvert.h"

#include "core/base/ProgramPaths.h"
#include "platform/vcl/ModalDialog.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kWidth = 360, kButtonWidth = 200, kButtonHeight = 25, kTop = 76, kStep = 32;

}  // namespace

TfrmConvert::TfrmConvert(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmConvert"_s);
    if (!AppFont.isEmpty()) {
        QFont f = font();
        f.setFamily(AppFont);
        setFont(f);
    }
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(u"lblMessage"_s);
    lblMessage->setWordWrap(true);
    lblMessage->setGeometry(12, 8, kWidth - 24, kTop - 16);
    const auto button = [this](const char* name, const QString& text, int result, int row) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry((kWidth - kButtonWidth) / 2, kTop + row * kStep, kButtonWidth, kButtonHeight);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    btnContinue = button("btnContinue", u"&Продолжить"_s, crContinue, 0);
    btnContinueAll = button("btnContinueAll", u"Продолжить для &всех"_s, crContinueAll, 1);
    btnChoose = button("btnChoose", u"&Выбрать из архива"_s, crChoose, 2);
    btnCancel = button("btnCancel", u"&Отменить конвертацию"_s, crCancel, 3);
    // The four buttons start at 76, 108, 140 and 172; the full height is 76 + 4 * 32 + 8 = 212.
    fullHeight_ = kTop + 4 * kStep + 8;
    setFixedSize(kWidth, fullHeight_);
}

void TfrmConvert::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Without the answer for all, the buttons below it close up and the window shrinks by as much.
    const int step = btnCancel->y() - btnChoose->y();
    // The height test lets this happen once: 212 becomes 180, the last two buttons move from 140
    // and 172 to 108 and 140, and a second show finds a different height and moves nothing.
    if (!btnContinueAll->isVisibleTo(this) && height() == fullHeight_) {
        btnChoose->move(btnChoose->x(), btnChoose->y() - step);
        btnCancel->move(btnCancel->x(), btnCancel->y() - step);
        setFixedSize(width(), fullHeight_ - step);
    }
}

int TfrmConvert::Ask(const QString& text, bool offerAll) {
    lblMessage->setText(QString(text).replace(u'|', u'\n'));
    btnContinueAll->setVisible(offerAll);
    QStringList buttons;
    // The captions follow the order of the buttons on the window, leaving out the one that is
    // hidden.
    for (QPushButton* b : {btnContinue, btnContinueAll, btnChoose, btnCancel})
        if (offerAll || b != btnContinueAll)
            buttons << vcl::plainCaption(b->text());
    return vcl::execDialog(*this, {u"frmConvert"_s, windowTitle(), lblMessage->text(), buttons, {}, {}});
}
