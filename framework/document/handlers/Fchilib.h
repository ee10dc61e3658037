// The component librarian "Библиотекарь компонентов": the loaded component libraries as tabs, the
// selected library's components as a list and as previews, a design tool editing the selected one, and
// three ways out: save every changed library and take the component, take it with the changes carried
// by the field as overrides (the libraries back as their files), or cancel.
#pragma once

#include "framework/document/Udocfld.h"

#include <QDialog>

#include <memory>

class QListWidget;
class QTabBar;
class QToolButton;
class QWidget;

namespace qor {

class TChildLibrary;
class TDesignTool;
class TFldHandlerLibrary;
class TPreviewList;

class TChildLibraryForm : public QDialog {
    Q_OBJECT
  public:
    explicit TChildLibraryForm(QWidget* Owner = nullptr);
    ~TChildLibraryForm() override;

    void SetCL(TChildLibrary* Library);
    void SetFL(TFldHandlerLibrary* Library);
    void SelectEdit(const QString& Reference, const QString& PageName);
    void SelectLib(int Index);
    void SelectDoc(int Index);
    void UpdateChildList();
    void MakeChildFld();
    // A new library in the file; an existing file is asked about first. False when the user declines.
    bool NewLib(const QString& FileName);
    // The save dialog "Создание библиотеки", starting in LibraryFolder, then NewLib of the file chosen.
    void NewLib();
    void OpenLib();
    void ShutLib();
    void AddPage();
    void SubPage();
    void SaveAndTake();
    void TakeWithoutSaving();
    void CancelAll();
    void SetEditing(bool Down);
    // "@": the folder dialog on LibraryFolder, a new folder allowed.
    void ChooseFolder();

    // Shows the window modally; true on OK.
    bool Execute();

    int LibraryIndex() const { return libraryIndex_; }
    int PageIndex() const { return pageIndex_; }
    QString LibraryFolder;
    TDocFld& ResultField() { return resultField_; }
    TDesignTool& Tool() { return *tool_; }
    TPreviewList& PreviewList() { return *previewList_; }
    QTabBar& ChildSet() { return *childSet_; }
    QListWidget& CompList() { return *compList_; }
    QWidget& SizeStrip() { return *sizeStrip_; }

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    void PaintStrip();
    // The libraries back as their files.
    void RevertLibraries();
    void DocModified();

    TChildLibrary* childLibrary_ = nullptr;
    TFldHandlerLibrary* fldLibrary_ = nullptr;
    int libraryIndex_ = -1;
    int pageIndex_ = -1;
    int lastY_ = 0;
    TDocFld resultField_;
    std::unique_ptr<TDesignTool> tool_;
    QTabBar* childSet_;
    QListWidget* compList_;
    TPreviewList* previewList_;
    QWidget* sizeStrip_;
    QWidget* fPanel_;
    QToolButton* btnEdit_;
};

}  // namespace qor
