// The field list of the design tool ("Поля"): the fields of the current page, the selection worked on
// through them, new fields of each kind and of each loaded field module, duplicates, deletion, order,
// renaming, groups, and fields exchanged with other pages through the clipboard and document files. It
// changes the page through the field commands and tells the design tool through its events.
#pragma once

#include "framework/document/Udoc.h"
#include "framework/render/page/Usell.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class QIODevice;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTabWidget;
class QToolButton;

namespace qor {
class TChildLibrary;
class TFldLibrary;
}  // namespace qor

// The clipboard format "DADID Document": the program's one number for it.
inline constexpr std::uint16_t CF_PPUDOC = 0xC0DA;

class TFieldControlForm : public QWidget {
    Q_OBJECT
  public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TFldEditEvent = std::function<void(QObject* Sender, const QString& Name)>;
    using TNewFieldPositionEvent = std::function<void(QObject* Sender, int& Left, int& Top)>;

    explicit TFieldControlForm(QWidget* Owner = nullptr);
    ~TFieldControlForm() override;

    qor::TDoc* Doc() const { return doc_; }
    qor::TSelection* Selection() const { return selection_; }
    void SetDoc(qor::TDoc* Doc) { doc_ = Doc; }
    void SetSelection(qor::TSelection* Selection) { selection_ = Selection; }
    qor::TFldLibrary* FldLibrary() const { return fldLibrary_; }
    void SetFldLibrary(qor::TFldLibrary* Library);
    qor::TChildLibrary* ChildLibrary() const { return childLibrary_; }
    void SetChildLibrary(qor::TChildLibrary* Library);

    TNotifyEvent OnChange, OnSelect;
    TFldEditEvent OnEditField;
    TNewFieldPositionEvent OnNewFieldPosition;

    void Run();
    void Select();
    void DocChange();
    void NotifyClients();
    void ValidateSelection();
    void ValidateListsSelection();
    void SelectionForEdit();

    QMenu* GetMenu();
    QMenu* GetFullMenu();
    void FreeMenu() {}
    void FreeFullMenu() {}

    void Edit();
    void Cut();
    void Copy();
    void Paste();
    // The file dialogs ask unless a name is given.
    void CopyToFile(const QString& FileName = QString());
    void PasteFromFile(const QString& FileName = QString());
    void SelectAll();
    void CopyField();
    void CreateField(int Kind);
    void DeleteField();
    void MoveUpFld();
    void MoveDownFld();
    void AddGroupSelection();
    void SubGroupSelection();
    void UnGroupSelection();
    // The name of the field made, "" when none was.
    QString cmdCreateDefaultFld(const QString& Name, int Kind, int Left, int Top, int Module);

    // The block of the format "DADID Document" for the selected fields, and its reading into a page:
    // false, and the page untouched, for a block that does not hold what it states.
    QByteArray SelectionBlock() const;
    static bool ReadBlock(const QByteArray& Block, qor::TDoc& Into);

    QTabWidget* Pages;
    QListWidget* FldList;
    QComboBox* FldCombo;
    QLineEdit* NameEdit;
    QListWidget* ModuleList;
    QToolButton *btnCaption, *btnText, *btnShape, *btnBitmap, *btnChild;
    QToolButton *btnAddGroup, *btnSubGroup, *btnUnGroup, *btnUp, *btnDown;
    QToolButton *btnDuplicate, *btnDelete, *btnModules;
    QMenu* SelectionMenu;
    QMenu* FullMenu;
    QAction *miEdit, *miCopy, *miCut, *miPaste, *miDelete, *miFullPaste;

  private:
    bool hasSelection() const { return selection_ && !selection_->isEmpty(); }
    void loadNames();
    void listClicked();
    void nameEdited(const QString& Text);
    void setNameEdit(const QString& Text);
    void pasteInto(const qor::TDoc& Source);
    QString createBitmap(const QString& Name, int Left, int Top);
    QString createChild(const QString& Name);
    void selectOnly(const QStringList& Names);

    qor::TDoc* doc_ = nullptr;
    qor::TSelection* selection_ = nullptr;
    qor::TFldLibrary* fldLibrary_ = nullptr;
    qor::TChildLibrary* childLibrary_ = nullptr;
    bool editHandler_ = true;
};
