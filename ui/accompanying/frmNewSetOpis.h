// The inventory settings window "Настройки описи": the default print header and footer lines of an
// inventory of documents and the user's standard document list UDOCLST.DBF, sorted into the inventory's
// three sections, each entry ticked when it is to enter every inventory built from a declaration; and the
// record window "Редактирование записи о документе" that edits one entry.
#pragma once

#include "ui/kit/GetForm.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;
class QLabel;
class QCheckBox;
class TSetOpis;
namespace vcl {
class PictureEdit;
}

// One entry of the list: NAME=VALUE pairs by field (dates as "dd.mm.yyyy", logicals "T" or "F").
class TStrInfo {
  public:
    QString Value(const QString& name) const;
    void SetValue(const QString& name, const QString& value);
    const QList<QPair<QString, QString>>& Pairs() const { return pairs_; }

  private:
    QList<QPair<QString, QString>> pairs_;
};

// "0000 Доверенность <12> (оригинал)": the code ("0000" for none), the name, the number in angle brackets
// when there is one, and the copy flag.
QString FormatOpisListCaption(const TStrInfo& entry);
// Asks "Выберите макрос" and inserts the chosen "<name>" at the caret of the field; false when cancelled.
bool InsertOpisMacro(QLineEdit* field);
// The edit menu of a text field: undo, cut, copy, paste, delete, select all and "Вставить &макрос", each
// enabled as the field allows (mnuPopupPopup), acting by the item's tag (CommonPopupClick).
class QMenu;
QMenu* MakeOpisEditMenu(QLineEdit* field);
void OpisEditMenuPopup(QMenu* menu, QLineEdit* field);

class TfrmAddDocList : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmAddDocList(QWidget* parent = nullptr);
    void SetSection(int n);
    void ediKodVidDocButtonClick();

    QLabel* lblTitle = nullptr;
    TComboEdit* ediKodVidDoc = nullptr;
    QLineEdit* ediVidDoc = nullptr;
    QLineEdit* ediNumber = nullptr;
    QRadioButton* ediCopyOriginal = nullptr;
    QRadioButton* ediCopyCopy = nullptr;
    vcl::PictureEdit* ediDateFrom = nullptr;
    vcl::PictureEdit* ediDateTo = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // What the fields show when the window opens (the form's set-up of its picture fields empties them).
    QString InitialDateFrom;
    QString InitialDateTo;

  protected:
    void showEvent(QShowEvent* event) override;
};

// The record window for one entry; true on OK, the entry then rewritten.
bool EditOpisListEntry(TStrInfo& entry);

class TfrmNewSetOpis : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmNewSetOpis(QWidget* parent = nullptr);
    ~TfrmNewSetOpis() override;

    // The header and footer lines from and into the group.
    void PutSettings(const TSetOpis& group);
    void TakeSettings(TSetOpis& group) const;

    // Reads UDOCLST.DBF and shows the first section.
    void LoadList();
    // Writes the list back; false when the table did not open (the window then stays).
    bool SaveList();

    void tcSetOpisChange(int section);
    void tcSetOpisChanging();
    void mnuMoveClick(int target);
    void mnuEditDocClick();
    void mnuAddDocClick();
    void mnuCopyDocClick();
    void mnuCheckAllClick();
    void mnuUncheckAllClick();
    // The move, copy and edit commands only while an entry is selected; the move into the shown section
    // hidden.
    void popListBoxPopup();

    const std::vector<std::unique_ptr<TStrInfo>>& Entries(int section) const {
        return lists_[size_t(section)];
    }
    int ShownSection() const { return shown_; }

    std::array<QLineEdit*, 4> setOPISHead{};
    std::array<QLineEdit*, 10> setOPISFoot{};
    QCheckBox* setOpisAutoFill = nullptr;
    QTabBar* tcSetOpis = nullptr;
    QLabel* lblRazdHead = nullptr;
    QListWidget* clbSetOpis = nullptr;
    QMenu* popListBox = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillCheckList();
    QString listPath() const;

    std::array<std::vector<std::unique_ptr<TStrInfo>>, 3> lists_;
    // Records whose section is none of the three: not shown, written back as they were.
    std::vector<QByteArray> foreign_;
    int shown_ = 0;
};

// Installs the window as the settings window's inventory settings.
void InstallOpisSettingsWindow();
