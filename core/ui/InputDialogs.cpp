/*
 * Builds small input dialogs from the top down and copies the answers back only on OK. AddField
 * stacks a prompt and its field at y_, Finish puts the buttons at the y_ reached and fixes the
 * size, and Run shows the result. The calls must come in that order, because Run reads the
 * captions of buttons that Finish creates. AskPictureText and AskFields follow this path with one
 * field or several.
 */
#include "core/ui/InputDialogs.h"

#include "core/base/ProgramPaths.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kWidth = 280;
constexpr int kInitialHeight = 160;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 77;
constexpr int kButtonHeight = 27;

}  // namespace

TRunTimeInputBox::TRunTimeInputBox(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QFont f(AppFont.isEmpty() ? font().family() : AppFont, 8);
    f.setBold(false);
    f.setItalic(false);
    setFont(f);
    // The width must be set before any field is added, because AddField and Finish lay out by it;
    // the height is provisional until Finish.
    resize(kWidth, kInitialHeight);
}

vcl::PictureEdit* TRunTimeInputBox::AddField(const QString& prompt) {
    auto* label = new QLabel(prompt, this);
    label->move(kMargin, y_);
    label->adjustSize();
    // y_ is the top of the next free row. With a label 13 high and a field 21 high, the label
    // stands at 10, the field at 28 and the next label at 59.
    y_ += label->height() + 5;
    auto* edit = new vcl::PictureEdit(this);
    edit->setGeometry(kMargin, y_, width() - 2 * kMargin, edit->sizeHint().height());
    label->setBuddy(edit);
    y_ += edit->height() + 10;
    fields_.append(edit);
    return edit;
}

void TRunTimeInputBox::Finish(bool okIsDefault) {
    ok_ = new QPushButton(vcl::buttonCaption(rtl::mbOK), this);
    cancel_ = new QPushButton(vcl::buttonCaption(rtl::mbCancel), this);
    // Centres the pair: (280 - 154 - 10) / 2 = 58, so OK starts at 58 and Cancel at 145, leaving
    // 58 on the right as well.
    const int left = (width() - 2 * kButtonWidth - kMargin) / 2;
    ok_->setGeometry(left, y_, kButtonWidth, kButtonHeight);
    cancel_->setGeometry(left + kButtonWidth + kMargin, y_, kButtonWidth, kButtonHeight);
    // An auto-default button could become the dialog's default by itself, and Enter would press it
    // even when okIsDefault is false.
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    ok_->setDefault(okIsDefault);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(width(), y_ + kButtonHeight + kMargin);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (!fields_.isEmpty())
        fields_.first()->setFocus();
}

bool TRunTimeInputBox::Run(const QString& prompt) {
    const vcl::DialogRecord record{QStringLiteral("input"),
                                   windowTitle(),
                                   prompt,
                                   {vcl::plainCaption(ok_->text()), vcl::plainCaption(cancel_->text())},
                                   QString(),
                                   {}};
    return vcl::execDialog(*this, record) == QDialog::Accepted;
}

bool AskPictureText(const QString& caption, const QString& prompt, QString& text, const QString& mask,
                    int dataType) {
    TRunTimeInputBox box(caption, QApplication::activeWindow());
    vcl::PictureEdit* edit = box.AddField(prompt);
    const auto type = vcl::PictureType(dataType);
    edit->setDataType(type);
    if (!mask.isEmpty())
        edit->setPictureMask(mask);

    bool isNumber = false;
    if (vcl::isIntegerType(type) || vcl::isFloatType(type)) {
        // A text that is no number shows an empty field.
        const double value =
            vcl::isIntegerType(type) ? text.trimmed().toInt(&isNumber) : text.trimmed().toDouble(&isNumber);
        if (isNumber && edit->mask()) {
            // A masked field takes the number through its mask, and the refresh then shows it; an
            // unmasked one gets plain text of up to 15 significant digits.
            edit->mask()->setNumber(value);
            edit->refresh();
        } else if (isNumber) {
            edit->setText(QString::number(value, 'g', 15));
        }
    } else if (type != vcl::PictureType::Boolean && type != vcl::PictureType::YesNo) {
        edit->setValue(text);
    }
    box.Finish(true);
    if (!box.Run(prompt))
        return false;
    text = edit->value();
    return true;
}

bool AskFields(const QString& caption, const QStringList& prompts, QStringList& values,
               const QStringList& masks) {
    TRunTimeInputBox box(caption, QApplication::activeWindow());
    for (qsizetype i = 0; i < prompts.size(); ++i) {
        vcl::PictureEdit* edit = box.AddField(prompts[i]);
        if (i < masks.size() && !masks[i].isEmpty())
            edit->setPictureMask(masks[i]);
        else
            edit->setMaxLength(255);
        // A missing value reads as an empty string, so values may be shorter than prompts.
        edit->setValue(values.value(i));
    }
    box.Finish(false);
    if (!box.Run(prompts.join(u'\n')))
        return false;
    for (qsizetype i = 0; i < box.Fields().size(); ++i) {
        // With three prompts and one value, the first is overwritten and two are appended. Values
        // beyond the last prompt stay as they were.
        if (i < values.size())
            values[i] = box.Fields()[i]->value();
        else
            values.append(box.Fields()[i]->value());
    }
    return true;
}
