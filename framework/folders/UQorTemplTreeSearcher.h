// The path searcher that can also make what a path names, as far as the document template allows it:
// forced, a missing folder step makes the prescribed sub-folder (or, on a store without a root, the
// root), a condition step makes a collection item holding the condition values, and a missing property
// is added to the found folder's handle.
#pragma once

#include "framework/folders/UEFoldByTempl.h"
#include "framework/folders/UQorFolderManager.h"

#include <memory>

namespace qor {

class TQorTemplTreeSearcher : public TQorTreeSearcher {
  public:
    TQorTemplTreeSearcher(TQorStorage* manager, TQorFolder* startFolder, TQorDocTemplate* docTemplate);

    bool Check(const QString& path, TQorFolder* folder, TQorFolderList* list, const TTreeLangEl& el) override;
    // Searches only, as the base searcher does.
    TQorSearchPtr GetTreeObj(const QString& path) override;
    // Searches and makes what is missing.
    TQorSearchPtr ForceTreeObj(const QString& path);

    TQorDocTemplate* DocTemplate;
    std::unique_ptr<TEFoldByTempl> FoldByTempl;
    bool Force = false;

  private:
    bool forceFolder(const QString& path, TQorFolderList& list, const TTreeLangEl& el);
    bool forceProp(TQorFolder& folder, const TTreeLangEl& el);
    bool forceItem(TQorFolder& col, TQorFolderList& list, const TTreeLangEl& el);
};

}  // namespace qor
