// "Экспорт документа в HTML": the template file, the document's root name, the folder of the HTML file
// and its resources and the resources' picture type. The form holds what is typed; no export is made.
#pragma once

#include <QDialog>

class QLineEdit;
class TRadioGroup;

class THTMLExportForm : public QDialog {
    Q_OBJECT
  public:
    explicit THTMLExportForm(QWidget* Owner = nullptr);
    QLineEdit* ETemplate;
    QLineEdit* ERootName;
    QLineEdit* EFolder;
    TRadioGroup* rgResourceType;
};
