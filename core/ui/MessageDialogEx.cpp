/*
 * Turns the caller's plain arguments into a question, builds the message box from it, adjusts its
 * buttons and runs it. Both entry points read their button lines with parseLine, which finds the
 * button in the built box, so the box has to exist before the lines are applied. The fuller form
 * also reorders the tab chain, moves the focus and hands the check box state back after the run.
 */
#include "core/ui/MessageDialogEx.h"

#include "platform/vcl/DialogsHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <optional>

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

// Matches the object name, not the caption, so a line still finds a button whose caption an
// earlier line changed. Gives null when the box has no such button.
QAbstractButton* namedButton(const vcl::MessageDialog& d, const QString& name) {
    for (QAbstractButton* b : d.buttons()) {
        if (b->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

struct ButtonLine {
    QAbstractButton* button = nullptr;
    bool focus = false;
    // Unset keeps the standard caption, while an empty string replaces it: "Yes|Hint" against
    // "Yes;|Hint".
    std::optional<QString> caption;
    std::optional<int> tabOrder;
    QString hint;
};

// One line "[!]Name[;Caption]|[TabOrder|]Hint"; the focus mark and the tab order only when full.
ButtonLine parseLine(const vcl::MessageDialog& d, QString line, bool full) {
    ButtonLine out;
    if (full && line.startsWith(u'!')) {
        out.focus = true;
        line.remove(0, 1);
    }
    const qsizetype bar = line.indexOf(u'|');
    // Covers both a missing bar (-1) and an empty name (0); the button stays null, which tells the
    // callers to skip the line.
    if (bar <= 0)
        return out;
    const QString head = line.left(bar);
    out.hint = line.mid(bar + 1);
    const qsizetype semi = head.indexOf(u';');
    out.button = namedButton(d, semi < 0 ? head : head.left(semi));
    if (semi >= 0)
        out.caption = head.mid(semi + 1);
    // "!Yes;Save|3|Keep|now" has by now given the focus mark, the caption "Save" and the hint
    // "3|Keep|now"; here 3 becomes the tab order and "Keep|now" the hint, shown on two lines. In
    // "No|Keep|now" the part before the second bar is no number, so the whole hint stays.
    if (full) {
        const qsizetype next = out.hint.indexOf(u'|');
        bool isNumber = false;
        const int given = next < 0 ? 0 : out.hint.left(next).trimmed().toInt(&isNumber);
        if (isNumber) {
            out.tabOrder = given;
            out.hint = out.hint.mid(next + 1);
        }
    } else {
        out.hint = out.hint.left(255);
    }
    out.hint.replace(u'|', u'\n');
    return out;
}

// The line must have found its button; both callers check that first.
void applyLine(const ButtonLine& l) {
    if (l.caption)
        l.button->setText(*l.caption);
    l.button->setToolTip(l.hint);
}

// Applies the button lines; the buttons they order come first in the tab chain, by their numbers.
void applyButtonList(vcl::MessageDialog& d, const QStringList& lines) {
    QAbstractButton* focused = nullptr;
    QList<std::pair<int, QAbstractButton*>> tabbed;  // a button named again takes its later number
    // The number for the next line that gives none. Lines numbered 5, none, 1, none get 5, 6, 1,
    // 2, so the third and fourth come first in the chain.
    int order = 0;
    for (const QString& line : lines) {
        const ButtonLine l = parseLine(d, line, true);
        if (!l.button)
            continue;
        if (l.tabOrder)
            order = *l.tabOrder;
        tabbed.removeIf([&l](const auto& t) { return t.second == l.button; });
        tabbed.append({order++, l.button});
        applyLine(l);
        if (l.focus && !focused)
            focused = l.button;
    }
    // Stable, so buttons with equal numbers keep the order of their lines.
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
        // The default mark moves along with the focus, so that Enter presses the same button.
        for (QAbstractButton* b : d.buttons()) {
            if (auto* push = qobject_cast<QPushButton*>(b))
                push->setDefault(b == focused);
        }
        focused->setFocus();
    }
}

rtl::Question question(const QString& message, int dialogType, rtl::DlgButtons buttons, const QString& title) {
    rtl::Question q;
    q.kind = kindOf(dialogType);
    q.title = title;
    q.text = message;
    q.buttons = buttons;
    return q;
}

int run(vcl::MessageDialog& d, int autoCloseMs) {
    // Zero or a negative time leaves the box open until it is answered.
    if (autoCloseMs > 0)
        d.setAutoClose(autoCloseMs, rtl::mrCancel);
    return d.run().result;
}

}  // namespace

int MessageDialogEx(const QString& message, int dialogType, rtl::DlgButtons buttons, int autoCloseMs,
                    const QString& checkCaption, bool& checked, const QString& title,
                    const QStringList& buttonList) {
    rtl::Question q = question(message, dialogType, buttons, title);
    q.checkBoxText = checkCaption;
    q.checkBoxChecked = checked;
    vcl::MessageDialog d(q, QApplication::activeWindow());
    if (d.checkBox())
        d.checkBox()->setObjectName(QStringLiteral("CheckBox"));
    applyButtonList(d, buttonList);
    const int result = run(d, autoCloseMs);
    // Read whatever the answer was, so a cancelled box also passes its check state back.
    if (d.checkBox())
        checked = d.checkBox()->isChecked();
    return result;
}

int MessageDialogButtons(const QString& message, int dialogType, rtl::DlgButtons buttons, int autoCloseMs,
                         const QString& title, const QStringList& buttonList, const QList<QPixmap>& glyphs) {
    vcl::MessageDialog d(question(message, dialogType, buttons, title), QApplication::activeWindow());
    for (qsizetype i = 0; i < buttonList.size(); ++i) {
        const ButtonLine l = parseLine(d, buttonList[i], false);
        if (!l.button)
            continue;
        applyLine(l);
        if (i < glyphs.size() && !glyphs[i].isNull())
            l.button->setIcon(QIcon(glyphs[i]));
    }
    return run(d, autoCloseMs);
}
