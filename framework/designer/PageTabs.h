// The designer's tab strip of page names, drawn by itself: each tab shows its page's name ("№" and the
// page's number for a page without one), the current one white on grey, the others black.
#pragma once

#include <QTabBar>

class TPageTabs : public QTabBar {
    Q_OBJECT
  public:
    explicit TPageTabs(QWidget* Owner = nullptr);

    // The text the tab of a page shows.
    static QString TabCaption(const QString& PageName, int Index);
    // The tabs anew, the current one selected, all without telling of a change.
    void SetPages(const QStringList& Names, int Current);
    void SelectQuietly(int Index);

  protected:
    void paintEvent(QPaintEvent* Event) override;
};
