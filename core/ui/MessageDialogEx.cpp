#include "core/ui/MessageDialogEx.h"

#include "platform/vcl/DialogsHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include <algorithm>

namespace {

rtl::DlgKind kindOf(int dialogType) {
    switch (dialogType) {
        case mdtWarning:
            return rtl::DlgKind::Warning;
        case mdtError:
            return rtl::DlgKind::Error;
        case mdtInformation:
            return rtl::DlgKind::Information;
        case mdtConfirmation:
            return rtl::DlgKind::Confirmation;
        default:
            return rtl::DlgKind::Custom;
    }
}

QAbstractButton* namedButton(const vcl::MessageDialog& d, const QString& name) {
    for (QAbstractButton* b : d.buttons()) {
        if (b->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

// Applies the button lines; the buttons they order come first in the tab chain, by their numbers.
void applyButtonList(vcl::MessageDialog& d, const QStringList& lines) {
    QAbstractButton* focused = nullptr;
    QList<std::pair<int, QAbstractButton*>> tabbed;  // a button named again takes its later number
    int order = 0;
    for (QString line : lines) {
        bool focus = false;
        if (line.startsWith(u'!')) {
            focus = true;
            line.remove(0, 1);
        }
        const qsizetype bar = line.indexOf(u'|');
        if (bar <= 0)
            continue;
        const QString head = line.left(bar);
        QString hint = line.mid(bar + 1);
        const qsizetype semi = head.indexOf(u';');
        QAbstractButton* b = namedButton(d, semi < 0 ? head : head.left(semi));
        if (!b)
            continue;
        const qsizetype next = hint.indexOf(u'|');
        bool isNumber = false;
        const int given = next < 0 ? 0 : hint.left(next).trimmed().toInt(&isNumber);
        if (isNumber) {
            order = given;
            hint = hint.mid(next + 1);
        }
        tabbed.removeIf([b](const auto& t) { return t.second == b; });
        tabbed.append({order++, b});
        if (semi >= 0)
            b->setText(head.mid(semi + 1));
        b->setToolTip(hint.replace(u'|', u'\n'));
        if (focus && !focused)
            focused = b;
    }
    std::stable_sort(tabbed.begin(), tabbed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    {
        // Qt cannot put a widget after the last one of a window's chain; a stand-in last one lets it.
        QWidget last(&d);
        last.setFocusPolicy(Qt::TabFocus);
        QWidget* previous = nullptr;
        for (const auto& [number, b] : tabbed) {
            if (previous)
                QWidget::setTabOrder(previous, b);
            previous = b;
        }
    }
    if (focused) {
        for (QAbstractButton* b : d.buttons()) {
            if (auto* push = qobject_cast<QPushButton*>(b))
                push->setDefault(b == focused);
        }
        focused->setFocus();
    }
}

}  // namespace

int MessageDialogEx(const QString& message, int dialogType, rtl::DlgButtons buttons,
                    const QStringList& buttonList, const QString& title, bool& checked,
                    const QString& checkCaption, int autoCloseMs) {
    rtl::Question q;
    q.kind = kindOf(dialogType);
    q.title = title;
    q.text = message;
    q.buttons = buttons;
    q.checkBoxText = checkCaption;
    q.checkBoxChecked = checked;
    vcl::MessageDialog d(q, QApplication::activeWindow());
    applyButtonList(d, buttonList);
    if (autoCloseMs > 0)
        d.setAutoClose(autoCloseMs, rtl::mrCancel);
    const rtl::Answer answer = d.run();
    if (d.checkBox())
        checked = answer.checked;
    return answer.result;
}
