// The class library's radio group: a framed column of radio buttons, one per item. The settings bind it
// by its class name through its properties.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

// A framed column of radio buttons, one per item; ItemIndex -1 when none is chosen.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
  public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const { return items_; }
    void SetItems(const QStringList& items);
    int ItemIndex() const;
    void SetItemIndex(int index);

  private:
    QStringList items_;
    QButtonGroup* buttons_;
    QVBoxLayout* layout_;
};
