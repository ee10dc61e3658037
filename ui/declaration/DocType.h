// The customs regime chooser: a regime book (a DBF table whose codes form a tree, two characters a level)
// shown as an expandable tree under one root; OK on a leaf answers its fields. The book's tag "CODE" keys
// the trimmed code + chr(7) right-aligned in 30, so that a node's children are one scope.
#pragma once

#include "ui/kit/HelpBtnForm.h"

#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// What a tree node stands for: the record's fields, and whether its children's children are loaded.
struct TRegimeNodeData {
    QString Code, Info, Imex, Rej1, Rej2, G13, Rej3;
    bool GrandchildrenLoaded = false;
};

class TfrmDocType : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TfrmDocType(QWidget* parent = nullptr);
    ~TfrmDocType() override;

    // The book's file name in the reference folder; set before showing.
    QString TableName;

    // The chosen leaf, after OK.
    QString ChosenName, ChosenInfo, ChosenImex, ChosenRej1, ChosenRej2, ChosenG13, ChosenRej3;

    QTreeWidget* Outtema = nullptr;
    QPushButton* OKBitBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;

    // (Re)reads the book into the tree under the root, the root opened; false when the book did not open.
    bool FormActivate();
    // Empties the tree and closes the book; the next activation rebuilds it.
    void FormDeactivate();
    // Loads the children of the node's children once.
    void OuttemaExpand(QTreeWidgetItem* node);
    // OK and Enter: a node with children opens or closes, a leaf is chosen.
    void OKBitBtnClick();

    static const TRegimeNodeData* NodeData(const QTreeWidgetItem* node);

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void addChildren(QTreeWidgetItem* parent, const QString& code);
    void choose(QTreeWidgetItem* node);

    int area_ = 0;
};

// The chooser of the fill rules windows: the book's file (its folder ignored: books live in the
// reference folder), the help topic; on OK the mode number (the first two characters of INFO) and the
// regime's name.
bool ChooseRegimeFromBook(const QString& modesFile, int helpContext, QString& modeNumber, QString& caption);
