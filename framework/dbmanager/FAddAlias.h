// The dialog "Добавление новой базы документов": the name of a new document base and its type, one
// large-icon item per type. The name follows the chosen type until the user types in it.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>

#include <functional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TAddAliasForm : public QDialog {
    Q_OBJECT
  public:
    using TPrepareProfilEvent = std::function<void(int& APicIndex, const QString& AProfilName)>;
    using TCheckProfilEvent = std::function<void(bool& Acheck, QString& AErrMsg, const QString& AProfilName)>;

    explicit TAddAliasForm(QWidget* parent = nullptr);

    // One item per type, each with the picture its event gives (0 without one); the first is selected.
    void SetUp(const QStringList& types);
    QString GetProfilName() const;
    QString GetAbstractProfilName() const;
    // The picture index an item was given.
    static int PicIndexOf(const QListWidgetItem& item);

    void OkBtnClick();
    void CancelBtnClick() { reject(); }

    QLineEdit* AliasNameEd;
    QListWidget* LVProfiles;
    QList<QIcon> LargeImages;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    bool Loading = false;
    bool NameEdited = false;
    TPrepareProfilEvent OnPrepareProfil;
    TCheckProfilEvent OnCheckProfil;

  private:
    void LVProfilesSelectItem();
};
