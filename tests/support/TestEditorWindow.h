// An editor window for tests of the value tree: a widget with the window link and nothing else. Its
// picture-field cell editor is whatever the test puts there; its payment-method choice and currency
// book answer what the test scripted, and its menu is the actions the test gave the widget.
#pragma once

#include "model/tree/DocShowFormLink.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include <optional>

class TestEditorWindow : public QWidget, public TDocShowFormLink {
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
    bool ChoosePaymentMethod(const QString& current, int kind, bool allowClearing, QString& result) override {
        askedMethod = current;
        askedKind = kind;
        askedClearing = allowClearing;
        result = method.value_or(current);
        return method.has_value();
    }
    QString ChooseCurrencyCode(const QString& code) override {
        askedCurrency = code;
        return currency;
    }
    QAction* MenuItemWithShortcut(const QKeySequence& shortcut) const override {
        for (QAction* action : actions())
            if (action->shortcut() == shortcut && action->isEnabled())
                return action;
        return nullptr;
    }

    QWidget* cellEditor = nullptr;
    // The payment method chosen; none: the window was closed.
    std::optional<QString> method;
    QString currency;
    QString askedMethod;
    int askedKind = -1;
    bool askedClearing = false;
    QString askedCurrency;
};
