// The box choice: the box numbers of a document kind from its field-description table, then the fields
// of the chosen box that the document and its window have and the fill mode uses. ChooseDeclarationBox
// builds, shows and frees the dialog and puts the table's order, scope and filter back on every path.
#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;
class TArcDocument;
namespace vcl {
class TableDataset;
}

class TfrmGetGraph : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGetGraph(QWidget* parent = nullptr);

    QListWidget* lbNumber = nullptr;
    QListWidget* lbGraphs = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    vcl::TableDataset* Table = nullptr;
    TArcDocument* Document = nullptr;
    int FillMode = -1;

    // The fields of the selected box, each with its record number; the first selected.
    void FillFields();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The field the user chose (empty when none): the box list starts on the initial box number.
void ChooseDeclarationBox(vcl::TableDataset* table, TArcDocument* document, int fillMode, QString& fieldName,
                          const QString& initialBox);
