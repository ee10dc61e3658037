// The editor window that the tables' cell editors live on: a widget with the window link and nothing
// else; its picture-field cell editor is whatever the test puts there.
#pragma once

#include "model/tree/DocShowFormLink.h"

#include <QWidget>

class TransitEditorWindow : public QWidget, public TDocShowFormLink {
  public:
    TValue* EditedValue() const override { return nullptr; }
    bool CommitEditor(bool) override { return true; }
    QWidget* CurrentControl() const override { return nullptr; }
    void RestoreFocus(QWidget*) override {}
    void SetupGridColumns(TDrawGrid*, TGraphTable*) override {}
    QWidget* CellEditor() const override { return cellEditor; }
    TGraphParent* CurrentItem() const override { return nullptr; }
    TGridBox* GridBoxByName(const QString&) override { return nullptr; }
    void GoToNextBox(int, bool) override {}
    void FocusBox(QWidget*) override {}

    QWidget* cellEditor = nullptr;
};
