#include "core/ui/ChoiceDialog.h"

#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TChoiceDialog::TChoiceDialog(const QString& text, const QString& caption, int preselect,
                             const QStringList& items, QWidget* parent)
    : QDialog(parent), text_(text.trimmed()) {
    setObjectName(QStringLiteral("dlgForm"));
    setWindowTitle(caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    if (!text_.isEmpty()) {
        auto* label = new QLabel(text_, this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        if (item.trimmed().isEmpty())
            continue;
        const qsizetype bar = item.indexOf(u'|');
        auto* button = new QPushButton(bar < 0 ? item : item.left(bar), this);
        button->setObjectName(QStringLiteral("BTN%1").arg(i));
        if (bar >= 0)
            button->setToolTip(item);
        button->setAutoDefault(false);
        const int number = int(i) + 1;
        connect(button, &QPushButton::clicked, this, [this, number] { done(number); });
        layout->addWidget(button);
        buttons_.append(button);
        if (i == preselect) {
            button->setDefault(true);
            button->setFocus();
        }
    }
}

int TChoiceDialog::run() {
    QStringList captions;
    for (const QPushButton* b : buttons_)
        captions << vcl::plainCaption(b->text());
    // Escape and the close box reject, which answers 0.
    return vcl::execDialog(*this, {QStringLiteral("choice"), windowTitle(), text_, captions, QString(), {}});
}

int ChoiceDialog(const QString& text, const QString& caption, int preselect, const QStringList& items) {
    TChoiceDialog d(text, caption, preselect, items, QApplication::activeWindow());
    return d.run();
}
