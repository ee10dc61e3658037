// The item dialog of the menu set-up window: an item's caption and type; for a standard action the
// section and the action, chosen from the registry of standard actions; for an outside program its path
// and start folder. The picture and the toolbar switch are kept but not offered, so an item's Glyph,
// Button and NumPos pass through unchanged.
#pragma once

#include "ui/kit/HelpBtnForm.h"

struct MyMenuItem;
class TMenuRegistry;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmNewMI : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TfrmNewMI(QWidget* parent = nullptr);

    // Shows the item: its caption, its type (none for a new item), its section and action or its path
    // and start folder.
    void Fill(const MyMenuItem& item, const TMenuRegistry& registry);
    // What "Записать" keeps of the controls.
    void Store(MyMenuItem& item) const;
    // The "..." of the path: a program chosen in the file dialog, its folder as the start folder.
    void ChooseProgram();

    QLineEdit* NameEdit = nullptr;
    QListWidget* TypeList = nullptr;  // "Разделитель", "Стандарный действия", "Вызов внешней программы"
    QComboBox* SectionBox = nullptr;
    QComboBox* ActionBox = nullptr;
    QLineEdit* PathEdit = nullptr;
    QLineEdit* FolderEdit = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void showType(int type);
    void fillActions();
    void save();

    const TMenuRegistry* registry_ = nullptr;
    QLabel* sectionLabel_ = nullptr;
    QLabel* actionLabel_ = nullptr;
    QLabel* pathLabel_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QPushButton* browse_ = nullptr;
    QCheckBox* toolbarSwitch_ = nullptr;
};

// Shows the item dialog (one instance for the run) for the item; true, with the item changed, on
// "Записать".
bool EditMenuItem(MyMenuItem& item, const TMenuRegistry& registry);

// The window's place in TALVIR.INI under the section: restored when "Saved" is 1; saved with "Saved" = 1.
void RestoreMenuWindowPlace(QWidget* window, const QString& section);
void SaveMenuWindowPlace(const QWidget* window, const QString& section);
