// The page selection window "Печать" of printing and picture export: a range of page numbers (counted
// from 1 on screen, from 0 by the callers) or a list of page names moved from all names to the chosen
// ones, and whether each page is to be acknowledged.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TPageSelectForm : public QDialog {
    Q_OBJECT
  public:
    explicit TPageSelectForm(QWidget* Owner = nullptr);

    void SetUp(int First, int Last, const QStringList& PageNames);
    int GetBeginPage() const;
    int GetEndPage() const;
    bool GetIsRange() const;
    bool GetIsList() const;
    QStringList GetPageList() const;
    bool GetAcknow() const;
    // "->" and "<-": the selected name to the other list, list mode chosen.
    void MoveRight();
    void MoveLeft();
    // Shown modally; true on "Печать" or Enter.
    bool Execute();

    QRadioButton* rbRange;
    QRadioButton* rbList;
    QSpinBox* SEBegin;
    QSpinBox* SEEnd;
    QListWidget* LBPages;
    QListWidget* LBSelected;
    QPushButton* btnRight;
    QPushButton* btnLeft;
    QCheckBox* ChkAcknow;
    QPushButton* btnPrint;
    QPushButton* btnCancel;
};

// The window while it is shown.
extern TPageSelectForm* PageSelectForm;
