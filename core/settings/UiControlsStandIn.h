// Stand-ins for the program's own controls that the settings bind to, until the windows' control kit
// provides them: the radio group and the strings holder. The binding reads them through their
// properties, so the kit's own classes of these names take their place without a change here.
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

// A named list of texts kept on a form.
class TStrHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList Strings READ Strings WRITE SetStrings)
  public:
    using QObject::QObject;
    QStringList Strings() const { return strings_; }
    void SetStrings(const QStringList& strings) { strings_ = strings; }

  private:
    QStringList strings_;
};
