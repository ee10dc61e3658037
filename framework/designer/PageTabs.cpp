/*
 * Keeps a strip of tabs in step with the page names and paints it in place of the style. SetPages
 * and SelectQuietly block the bar's signals while they work, so a listener to currentChanged is
 * not called for these updates.
 */
#include "framework/designer/PageTabs.h"

#include <QPainter>
#include <QSignalBlocker>

TPageTabs::TPageTabs(QWidget* Owner) : QTabBar(Owner) {
    setObjectName(QStringLiteral("ScrDocs"));
    setExpanding(false);
    setDrawBase(false);
}

QString TPageTabs::TabCaption(const QString& PageName, int Index) {
    return PageName.isEmpty() ? QStringLiteral("№%1").arg(Index + 1) : PageName;
}

void TPageTabs::SetPages(const QStringList& Names, int Current) {
    const QSignalBlocker quiet(this);
    // Surplus tabs go from the end and the others are renamed in place: five tabs and three names
    // remove tabs 4 and 3.
    while (count() > Names.size())
        removeTab(count() - 1);
    for (int i = 0; i < Names.size(); ++i) {
        if (i < count())
            setTabText(i, TabCaption(Names[i], i));
        else
            addTab(TabCaption(Names[i], i));
    }
    // An index outside the tabs, such as -1, leaves the selection as Qt has it.
    if (Current >= 0 && Current < count())
        setCurrentIndex(Current);
}

void TPageTabs::SelectQuietly(int Index) {
    const QSignalBlocker quiet(this);
    if (Index >= 0 && Index < count())
        setCurrentIndex(Index);
}

void TPageTabs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < count(); ++i) {
        const QRect box = tabRect(i);
        const bool current = i == currentIndex();
        if (current)
            painter.fillRect(box, QColor(0xA0, 0xA0, 0xA0));
        painter.setPen(current ? Qt::white : Qt::black);
        painter.drawText(box, Qt::AlignCenter, tabText(i));
        painter.setPen(Qt::gray);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}
