// The window "Очередь отложенных запросов в Центр Обработки": the queue of deferred requests as a grid,
// one row a request, with the commands that ask the manager again for an answer, show an answer that
// came, protect, delete, pack and clear requests. Closing it writes the queue.
#pragma once

#include "ui/kit/HelpBtnForm.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class TDrawGrid;
class TRequest;

class TfrmRequestQueue : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TfrmRequestQueue(QWidget* parent = nullptr);
    // Shown modally.
    void Execute();

    // The request of the selected row, none on the empty row.
    TRequest* Selected() const;
    // The commands' enabled states and the lock caption, for the selected row.
    void UpdateActions();

    TDrawGrid* dgQueue = nullptr;
    QMenuBar* MainMenu = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* actDial = nullptr;
    QAction* actViewRes = nullptr;
    QAction* actLock = nullptr;
    QAction* actDelete = nullptr;
    QAction* actPack = nullptr;
    QAction* actClear = nullptr;
    QAction* actExit = nullptr;
    QAction* actHelp = nullptr;

  protected:
    void done(int result) override;

  private:
    QAction* addAction(const char* name, const QString& caption, const QString& hint = QString());
    void refresh();
    void drawCell(int col, int row, const QRect& rect, QPainter& painter);
    void gridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void gridDblClick();
    void dial();
    void viewResults();
    void toggleLock();
    void deleteRequest();
    void pack();
    void clearQueue();
};
