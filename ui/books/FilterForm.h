// The user filter of a reference book: the dialog "Универсальный фильтр" stacks conditions (a column of
// the book's grid, an operation, a search text, a case switch and the word joining it to the next one)
// and keeps them as a plain text description, which the book stores; BuildFilterExpression turns a
// description into an xBase condition on the book's table.
//
// Description: one line per condition ended by LF; its fields each ended by CR: the column's field name,
// the operation (0 "Начинается с", 1 "Содержит", 2 "Равно", 3 "Входит в"), the search text, "1" when the
// case counts else "0", and "AND" or "OR" when the condition is joined to the next one. Fields are read
// by position, so an empty search text keeps the fields after it in place.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TApolloGrid;
class TExtCheckBox;

// One condition of a description.
struct TFilterLine {
    QString Field;
    int Operation = 0;
    QString Text;
    bool CaseSensitive = false;
    QString Conjunction;  // "AND", "OR" or empty
};
QList<TFilterLine> ParseFilterDescription(const QString& description);
QString WriteFilterDescription(const QList<TFilterLine>& lines);

// The condition the description makes on the grid's columns; lines for columns the grid no longer shows
// and lines with an empty search text build nothing, and no conjunction follows the last condition
// built. Empty when nothing is built or the table refuses the condition.
QString BuildFilterExpression(const QString& description, TApolloGrid* grid);

class TfrmCondition : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmCondition(QWidget* parent = nullptr);

    QWidget* Panel = nullptr;
    QRadioButton* rbtnAND = nullptr;
    QRadioButton* rbtnOR = nullptr;
    QGroupBox* GroupBox = nullptr;
    QToolButton* btnClose = nullptr;
    QComboBox* ComboBoxColumns = nullptr;
    QLineEdit* edtStr = nullptr;
    QComboBox* ComboBoxOperations = nullptr;
    TExtCheckBox* chRegistr = nullptr;

    // Neither "И" nor "ИЛИ" chosen.
    void ClearConjunction();
};

class TfrmFilter : public QDialog {
    Q_OBJECT
  public:
    TfrmFilter(QWidget* owner, TApolloGrid* grid);
    ~TfrmFilter() override;

    TApolloGrid* Grid = nullptr;
    QString Description;
    bool AddOnConjunction = false;

    QScrollArea* ScrollBox = nullptr;
    QCheckBox* cbSaveFilter = nullptr;
    QPushButton* Button1 = nullptr;  // "Установить фильтр": Yes
    QPushButton* Button2 = nullptr;  // "Очистить фильтр": No
    QPushButton* Button3 = nullptr;  // "Отмена": Cancel

    const QList<TfrmCondition*>& Conditions() const { return conditions_; }
    TfrmCondition* AddCondition();
    void RemoveCondition(TfrmCondition* condition);
    // The condition's radio buttons: entered (remembers whether neither was chosen) and clicked (the
    // first choice on a condition opens the next one).
    void ConjunctionEnter(QRadioButton* button);
    void ConjunctionClick(QRadioButton* button);
    // The focus left a condition: a blank one among several goes.
    void ConditionExit(TfrmCondition* condition);
    // Description from the conditions, and the conditions from the description.
    void Button1Click();
    void LoadDescription();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TfrmCondition* conditionOf(QObject* control) const;
    void focusMoved(QWidget* old, QWidget* now);

    QWidget* stack_ = nullptr;
    QVBoxLayout* stackLayout_ = nullptr;
    QList<TfrmCondition*> conditions_;
};
