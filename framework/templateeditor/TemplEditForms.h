// The template editor's small dialogs: the folder settings of a page, the document's root description,
// the page's named paths and the choice of field names. Each closes with "Применить" (OK) or "Отмена"
// (Cancel) and runs modally through the dialogs host, so that tests answer it as a user would.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace qor {

// A dialog of the editor: its controls above the two closing buttons.
class TTemplEditDialog : public QDialog {
    Q_OBJECT
  public:
    TTemplEditDialog(const char* name, const QString& caption);
    // True when closed with "Применить".
    bool Run();

  protected:
    QVBoxLayout* Body() const { return body_; }
    // A form of captioned editors, the bar's edit boxes and combo boxes.
    QFormLayout* Bar();
    QLineEdit* BarEdit(const char* name, const QString& caption);
    QComboBox* BarCombo(const char* name, const QString& caption, bool editable);
    // A button of the dialog's own; Enter stays with the grids and edits.
    QPushButton* NewButton(const char* name, const QString& caption);
    // The widgets side by side in a row of the body.
    void AddRow(std::initializer_list<QWidget*> widgets);

  private:
    QVBoxLayout* body_;
    QFormLayout* bar_ = nullptr;
};

class TTemplFolderInfoEditForm : public TTemplEditDialog {
    Q_OBJECT
  public:
    TTemplFolderInfoEditForm();
    QLineEdit* FoldNameEdit;
    QComboBox* FoldTypeEd;
    QLineEdit* StylLibEd;
    QLineEdit* FolderNameCaptionEd;
};

class TTemplDocInfoEditForm : public TTemplEditDialog {
    Q_OBJECT
  public:
    TTemplDocInfoEditForm();
    QLineEdit* DocNameEdit;
    QComboBox* RootTemplateEd;
    QLineEdit* DocCaptionEd;
    QLineEdit* PrintScriptEd;
};

class TTemplPathsInfoEditForm : public TTemplEditDialog {
    Q_OBJECT
  public:
    TTemplPathsInfoEditForm();
    QPlainTextEdit* PathsMemo;
};

// The check list of field or property names, with the hints of the names in the same order.
class TSelCardFldForm : public TTemplEditDialog {
    Q_OBJECT
  public:
    TSelCardFldForm();
    void SetNames(const QStringList& names);
    QStringList Names() const;
    // Ticks exactly the listed names, compared ignoring case.
    void CheckNames(const QStringList& names);
    QStringList CheckedNames() const;
    // The hint of a listed name; empty when it has none.
    QString HintOf(const QString& name) const;

    QListWidget* FldList;
    QStringList HintList;
};

}  // namespace qor
