// Paths with the template's named paths: a folder's template gives names (its "TemplPaths") that stand
// for whole paths, and a path is searched, or forced into being, step by step from folder to folder, so
// that the named paths of each folder's own template apply past it.
#pragma once

#include "framework/folders/UEFoldByTempl.h"

#include <memory>
#include <optional>

namespace qor {

class TQorFolderManTempl {
  public:
    TQorFolderManTempl(TQorStorage* manager, TQorDocTemplate* docTemplate);

    TQorFolderPtr CreateRoot() { return FoldByTempl->CreateRootF(); }
    // Never nullptr: a folder without a template, anything missing or an error in a forced search gives
    // an empty result.
    TQorSearchPtr SearchTreeObj(TQorFolder* folder, const QString& path, bool force);
    std::unique_ptr<TQorFolderTemplateStatic> TemplateByCaption(const QString& caption) {
        return DocTemplate->FolderTemplByCaption(caption);
    }

    // The path with its named paths expanded (lines name=value), at most 20 passes, then "\\" as "\".
    // nullopt when the text grows past kMaxExpandedPath: names that hold themselves would double it on
    // every pass.
    static std::optional<QString> ExpandPaths(const QString& path, const QStringList& names);
    static constexpr int kMaxExpandedPath = 64 * 1024;

    TQorDocTemplate* DocTemplate;
    TQorStorage* Manager;
    std::unique_ptr<TEFoldByTempl> FoldByTempl;

  private:
    TQorSearchPtr search(TQorFolder* folder, const QString& path, bool force);
};

}  // namespace qor
