// The scripts' way to folder trees: a script creates the stub by class name and calls it with command
// names and positional parameters. The stub opens, creates and saves folder documents, keeps the folders
// it hands out under names the script chooses, and copies a folder's properties into and out of the
// script's data source of the same name. Nothing reaches a document page but through SaveFolder,
// ReleaseFolder and ReleaseRootFolder, and nothing reaches the disk but through ReleaseRootFolder and
// SaveDoc.
#pragma once

#include "framework/bufferstubs/UQorFldBufferStub.h"
#include "framework/folders/UQorDocTemplate.h"
#include "framework/folders/UQorFolderManager.h"
#include "framework/folders/UTemplateList.h"

#include <memory>
#include <utility>
#include <vector>

namespace qor {

// Folder handles by variable name. Names are looked up ignoring case and need not be unique: a second
// handle under a used name is added after the first, and lookups find the first.
class TQorFolders {
  public:
    void AddFolder(const QString& name, TQorFolderPtr folder);
    TQorFolder* Find(const QString& name) const;
    // The first handle of the name, released; nothing when the name is not registered.
    void Remove(const QString& name);
    // Every handle into that store, released.
    void RemoveOfStore(const TQorStorage* store);
    int Count() const { return int(items_.size()); }

  private:
    std::vector<std::pair<QString, TQorFolderPtr>> items_;
};

class TStubQorFolderManager {
  public:
    TStubQorFolderManager();
    ~TStubQorFolderManager();

    // The cached template of a document key (ignoring case), or the template the catalogue names for it,
    // loaded and cached; nullptr when there is none.
    TQorDocTemplate* GetTempl(const QString& key);
    // The store, its handles and, when no other open store has its key, its cached template released.
    void DropDoc(TQorStorage* store);
    TQorFolderManager* AddStore(std::unique_ptr<TQorFolderManager> store);

    // Declared in this order so that handles go before the stores they point into.
    std::vector<std::unique_ptr<TQorFolderManager>> Stores;
    TQorFolders Folders;
    std::vector<std::pair<QString, std::unique_ptr<TQorDocTemplate>>> Templates;
    std::unique_ptr<TTemplateList> TemplateList;
};

}  // namespace qor

// Registered by its bare class name, which scripts give: outside the namespace.
class TQorFolderStub : public TQorFldBufferStub {
    Q_OBJECT
  public:
    Q_INVOKABLE TQorFolderStub();
    ~TQorFolderStub() override;

    int InitParam = 0;
    std::unique_ptr<qor::TStubQorFolderManager> Manager;
    double Elapsed = 0;  // days; shown by ShowNextTime
    bool NullAsEmpty = false;

  protected:
    std::unique_ptr<TPPUParam> RunName(const QString& name, const TPPUParams& params) override;
    // A text into a typed property reads as the text form does: "" and text that does not convert give
    // the empty-value marker.
    void PutValue(TVarValue& prop, const TVarValue& var) const override;

  private:
    std::unique_ptr<TVarValue> Execute(const QString& name, const TPPUParams& params);
    void copyOut(const QString& var, const qor::TQorFolder* folder) const;
    void copyIn(const QString& var, qor::TQorFolder* folder) const;
    void registerOut(const QString& var, qor::TQorFolderPtr folder, bool copy);
    void createRoot(const QString& var, const QString& key, const QString& caption, const QString& templ);
    void selRoot(const QString& var, const QString& fileName);
    void newSub(const QString& parentVar, const QString& var, const QString& name, const QString& caption,
                const QString& templ, bool collection);
    void dropDoc(const QString& var);
};

// The package's registration: puts TQorFolderStub into the class registry; again does nothing.
namespace qorfolderstb {
void Register();
}
