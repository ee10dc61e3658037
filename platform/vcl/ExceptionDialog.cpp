/*
 * Builds a modal error window from an exception and runs it through execDialog. The constructor
 * takes the message and the kind name as text, so the exception is not needed once it returns. The
 * kind sits in a label that starts hidden, and toggleDetails shows or hides it while the dialog is
 * open. showExceptionDialog puts the dialog on the stack over the active window and returns when
 * run does.
 */
#include "platform/vcl/ExceptionDialog.h"

#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace vcl {

// std::exception is polymorphic, so typeid of the dereferenced pointer gives the thrown class and
// not the base.
QString exceptionKindName(const std::exception* e) {
    if (!e)
        return QStringLiteral("unknown");
    const char* raw = typeid(*e).name();
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free as the deleter. If it fails, the raw
    // name is returned, so the result is still usable.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                     &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : raw);
}

ExceptionDialog::ExceptionDialog(const std::exception* e, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Ошибка"));
    setModal(true);
    message_ = e ? QString::fromUtf8(e->what()) : QStringLiteral("Неизвестная ошибка");

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    auto* text = new QLabel(message_, this);
    // Plain text keeps a message with angle brackets from being read as markup and losing parts.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);

    details_ = new QLabel(QStringLiteral("Тип ошибки: ") + exceptionKindName(e), this);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_->hide();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    more_ = new QPushButton(QStringLiteral("Подробнее >>"), this);
    connect(more_, &QPushButton::clicked, this, &ExceptionDialog::toggleDetails);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(more_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
    layout->addWidget(details_);
    ok->setFocus();
}

QString ExceptionDialog::details() const {
    return details_->text();
}

void ExceptionDialog::toggleDetails() {
    details_->setVisible(!details_->isVisible());
    // Read after the switch, so the caption names what the next click does.
    more_->setText(details_->isVisible() ? QStringLiteral("<< Кратко") : QStringLiteral("Подробнее >>"));
}

void ExceptionDialog::run() {
    DialogRecord record{QStringLiteral("error"),
                        windowTitle(),
                        message_,
                        {QStringLiteral("OK"), QStringLiteral("Подробнее >>")},
                        QString(),
                        {}};
    execDialog(*this, record);
}

void showExceptionDialog(const std::exception* e) {
    ExceptionDialog d(e, QApplication::activeWindow());
    d.run();
}

}  // namespace vcl
