// The tree searcher walks a folder tree along a parsed path and answers what it found; the folder
// manager is the folder store whose path search is this searcher.
#pragma once

#include "framework/folders/UQorStorage.h"
#include "framework/folders/UQorTreeLang.h"

namespace qor {

class TQorTreeSearcher {
  public:
    // Paths begin at the start folder; without one \A is the root named A.
    TQorTreeSearcher(TQorStorage* manager, TQorFolder* startFolder)
        : Manager(manager), StartFolder(startFolder) {}
    virtual ~TQorTreeSearcher() = default;

    // A step that found nothing: true when it has failed. Folder steps stay unresolved until the walk
    // ends, parameter steps and properties fail; the template searcher creates them instead.
    virtual bool Check(const QString& path, TQorFolder* folder, TQorFolderList* list, const TTreeLangEl& el);
    // Never nullptr; a refused path, anything missing or any error gives an empty result.
    virtual TQorSearchPtr GetTreeObj(const QString& path);

    TQorStorage* Manager;
    TQorFolder* StartFolder;
    TTreeLangAutomat Automat;

  private:
    bool walk(QStringList& paths, TQorFolderList& found);
};

class TQorFolderManager : public TQorStorage {
  public:
    TQorSearchPtr SearchTreeObj(const QString& path, TQorFolder* startFolder) override;
};

}  // namespace qor
