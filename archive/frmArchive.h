// The list of one kind's documents in the archive folder, on the reference-book window: one row per
// record of the kind's first archive table. The user picks a document to load into a model, opens a new
// one, deletes or recalls the marked ones, copies them to another archive folder, or takes documents
// from another folder into this archive.
#pragma once

#include "ui/books/Sprav.h"

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TArcDocument;
class TArchivModule;

class TfrmArchive : public TfrmSprav {
    Q_OBJECT
  public:
    explicit TfrmArchive(QWidget* owner = nullptr);
    ~TfrmArchive() override;

    // Points the list at the kind's first archive table in the archive folder (not opened yet), titled
    // as the kind's first slot.
    void SetDocType(int kind);
    // Where the list reads from: the archive folder unless a take from another folder points it there.
    void SetFolder(const QString& storedFolder);
    int DocType() const { return kind_; }
    // With showFirst the list is shown modally and only OK goes on; the chosen (or current) document is
    // loaded into document, or into a new model of the kind made here when document is null. False on
    // Cancel or a failed load: a model made here is freed and document cleared then; a passed one stays.
    bool LoadSelected(TArcDocument*& document, bool showFirst);

    QMenu* mnImportExport = nullptr;
    QAction* acExport = nullptr;

    void UpdateActions() override;
    void FormShow() override;
    void acInsertExecute() override;
    void acDelArchiveExecute();
    void acExportExecute();
    void acImportExecute();

  private:
    bool openList();
    void loadColumns();
    void showLast();
    void takeDocuments(TArchivModule& source, const std::vector<uint32_t>& marked);
    std::unique_ptr<TArchivModule> targetModule(const QString& folder) const;

    int kind_ = 0;
    QString folder_;
    bool sourceList_ = false;
    std::unique_ptr<TArchivModule> module_;
};

// Sets the cargo declaration choice of the value documents' windows to this list.
void InstallArchiveDocumentList();
