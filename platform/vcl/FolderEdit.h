// The folder edit: a line with the folder's path and a button that opens the folder dialog, in which the
// user may also make a new folder. In dialog-only mode the path cannot be typed, only chosen.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vcl {

class FolderEdit : public QWidget {
    Q_OBJECT
  public:
    explicit FolderEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& folder);
    bool dialogOnly() const { return dialogOnly_; }
    void setDialogOnly(bool on);
    QString dialogTitle() const { return dialogTitle_; }
    void setDialogTitle(const QString& title) { dialogTitle_ = title; }
    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* button() const { return button_; }

    // Opens the folder dialog on the current folder; true when a folder was chosen.
    bool browse();

  signals:
    void folderChanged(const QString& folder);

  private:
    QLineEdit* edit_ = nullptr;
    QToolButton* button_ = nullptr;
    QString dialogTitle_;
    bool dialogOnly_ = false;
};

}  // namespace vcl
