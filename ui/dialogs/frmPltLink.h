// The window "Список платежек, привязанных к документу.": the sums a document has to pay per currency, the
// payment orders linked to it and how much of each is written off. Orders come from the payment order
// archive (through the archive selector) or are started new; the link arithmetic is TPltLinks'.
#pragma once

#include "model/linkeddocs/ArchivSelect.h"
#include "model/payment/PltLinks.h"
#include "ui/kit/HelpBtnForm.h"

#include <QStringList>

#include <functional>
#include <memory>

class QMenu;
class QPushButton;
class QTableWidget;

// Opens a new document of the kind with "NAME=VALUE" initial values on behalf of the window of the
// parent kind, which hears of it when it is saved; by default the main window's opening of a new document.
std::function<void(int kind, const QStringList& values, int parentKind)>& OpenNewDocumentHook();

class TfrmPltLink : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TfrmPltLink(const TSourceData& source, QWidget* parent = nullptr);
    ~TfrmPltLink() override;

    // Opens the tables, loads the links and shows the window modally; its modal result.
    int Execute();
    // Opens the tables and loads the links without showing (what Execute does first).
    void Prepare();
    TReturnData GetBoxBNumbers() const { return links_->GetBoxBNumbers(); }
    void SaveLinks() { links_->SaveLinks(); }
    bool LinksChanged() const { return links_->LinksChanged; }
    TPltLinks& Links() const { return *links_; }

    void LoadLinks();
    void mnuArchivPopup();
    void mnuAddPlatClick(int tag);
    void BitBtnNewPlatClick();
    void btnEditPlatClick();
    void btnDelPlatClick();

    QTableWidget* grdToPay = nullptr;
    QTableWidget* grdPlat = nullptr;
    QMenu* mnuArchiv = nullptr;
    QPushButton* BitBtnNewPlat = nullptr;
    QPushButton* btnEditPlat = nullptr;
    QPushButton* btnAddPlat = nullptr;
    QPushButton* btnDelPlat = nullptr;
    QPushButton* btnClose = nullptr;

    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The payer choice; false when cancelled.
    bool choosePayer(int& choice);
    void fillToPay();
    void fillLinks();
    void updateButtons();

    std::unique_ptr<TPltLinks> links_;
    bool closing_ = false;
};

// The link grid's columns: field or calculated column, title.
const QList<QPair<QString, QString>>& PltLinkColumns();
