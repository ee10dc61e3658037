// The plain editor window of a kind whose own window is not built yet: one page listing the boxes of
// the bound document (each value of the header and of the current goods item with its caption), so that
// a document of any kind can be opened, looked through and kept.
#pragma once

#include "ui/docwindow/DocShowForm.h"

class QGridLayout;

class TDocFormStandIn : public TDocShowForm {
    Q_OBJECT
  public:
    explicit TDocFormStandIn(const QString& className, QWidget* parent = nullptr);

    void BindDocument(TArcDocSetOrOne* document) override;
    // The first fill mode of the field-description table.
    void ChooseFillMode(QObject* argument) override;

  private:
    void addBoxes(TGraphParent* node, int& row);

    QGridLayout* boxes_ = nullptr;
};
