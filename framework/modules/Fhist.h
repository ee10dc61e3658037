// The settings window of a chart field ("Графики"): the axis page or the graph page of the field's
// "SubType", loaded from the field's properties and written back by SaveFld. While it is open, a timer
// writes the controls into the field once a second and tells OnApply when that changed the field, so
// that the page shows each change at once.
#pragma once

#include "framework/document/Udocfld.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTimer;
class THandy;
class TRadioGroup;

class THistForm : public QDialog {
    Q_OBJECT
  public:
    explicit THistForm(QWidget* Owner = nullptr);
    ~THistForm() override;

    // Binds the field; a field without any property first gets its object chosen.
    void SetFld(qor::TDocFld* Fld);
    void SaveFld();
    // Shown modally; true when applied.
    bool Execute();
    // One beat of the live apply; the form's timer calls it once a second.
    void Tick();

    std::function<void(QObject* Sender)> OnApply;

    QStackedWidget* nbSubType;
    // The axis page.
    TRadioGroup* rgOrientation;
    THandy* HMin;
    THandy* HMax;
    QSpinBox* SETextBand;
    THandy* HTextDelta;
    QLineEdit* ETextFormat;
    QSpinBox* SETextXOffset;
    QSpinBox* SETextYOffset;
    THandy* HTrickDelta;
    QSpinBox* SETrickLen;
    THandy* HMarkupDelta;
    QPlainTextEdit* MItems;
    // The graph page: its elements and its data.
    QTabBar* tsGraph;
    QStackedWidget* nbGraph;
    QCheckBox* ChkMin;
    THandy* HGMin;
    QCheckBox* ChkMax;
    THandy* HGMax;
    QCheckBox* ChkMinX;
    THandy* HMinX;
    QCheckBox* ChkMaxX;
    THandy* HMaxX;
    QCheckBox* ChkBoxLevel;
    THandy* HBoxLevel;
    QCheckBox* ChkBox;
    QSpinBox* SEBox;
    QCheckBox* ChkLine;
    QCheckBox* ChkDot;
    QSpinBox* SEDot;
    QCheckBox* ChkText;
    QSpinBox* SEText;
    QLineEdit* EGTextFormat;
    QSpinBox* SEGTextXOffset;
    TRadioGroup* rgDataType;
    QPushButton* BY;
    QPushButton* BX;
    QPushButton* BS;
    QPushButton* BTest;
    QPushButton* BApply;
    QPushButton* BCancel;
    QTimer* Timer;

  private:
    QWidget* AxisPage();
    QWidget* GraphPage();
    QPushButton* StyleButton(QWidget* Owner, const char* Name, const QString& Caption, char Tool,
                             const QString& Group);
    void EditStyle(char Tool, const QString& Group);
    void LoadAxis();
    void LoadGraph();
    void SaveAxis();
    void SaveGraph();
    void ChooseFile(const QString& Property);
    void TestData();

    qor::TDocFld* fld_ = nullptr;
    // The field as the last live apply left it.
    qor::TDocFld applied_;
};
