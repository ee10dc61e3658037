// The memo limits dialog: how many lines a multi-line box of a document form may hold and how long each
// line may be, 0 meaning no limit. A box without a line limit has no line length either, so the length
// and both clear buttons wait until the number of lines is above 0; the length keeps its value meanwhile.
#pragma once

#include "ui/kit/GetForm.h"

class QPushButton;
class QSpinBox;

class TfrmMemoLimit : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmMemoLimit(QWidget* parent = nullptr);

    QSpinBox* edLinesCount = nullptr;  // 0 to 40
    QSpinBox* edLineSize = nullptr;    // 0 to 250
    QPushButton* btnClearLines = nullptr;
    QPushButton* btnClearSize = nullptr;

  private:
    void linesChanged();
};

// Shows the dialog with the two limits; true and the edited values on OK, false (both unchanged) on Cancel.
bool EditMemoLimits(int& linesCount, int& lineSize);
