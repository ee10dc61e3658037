// The shown fields of the assortment editor "отображаемые поля": a box a group of fields (the name with
// marking and extra information, places, packing, the two kinds of units, net and gross weight, cost),
// each group's fields listed beside it and greyed with an unticked box.
#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

class TfrmSetVis : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmSetVis(QWidget* owner = nullptr);

    bool Accepted = false;
    // The editor's 18 shown flags into the boxes, and the boxes back into them ("№" stays shown).
    void FromFlags(const QList<int>& shown);
    void ToFlags(QList<int>& shown) const;
    void EnableGroups();
    void btnSelectAllClick();

    QCheckBox *ChkName = nullptr, *ChkDetal = nullptr, *ChkDopInfo = nullptr, *ChkPlace = nullptr,
              *ChkPack = nullptr, *ChkPhys = nullptr, *ChkDop = nullptr, *ChkNetto = nullptr,
              *ChkBrutto = nullptr, *ChkCost = nullptr;
    QWidget *pnlName = nullptr, *pnlPlace = nullptr, *pnlPack = nullptr, *pnlPhys = nullptr, *pnlDop = nullptr,
            *pnlCost = nullptr;
    QPushButton *btnSaveAll = nullptr, *SpeedButton1 = nullptr, *btnSelectAll = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
};
