/*
 * Walks a parsed path element by element, carrying a list of path texts and a list of opened
 * folder handles. GetTreeObj runs the parser, seeds the path list with the start folder's path,
 * lets walk advance both lists, opens the folders still known by path alone, and picks the result
 * kind from the last element and the number of folders. Check decides whether a step without a
 * match ends the walk; a failure or an exception comes back as an empty result.
 */
#include "framework/folders/UQorFolderManager.h"

namespace qor {

bool TQorTreeSearcher::Check(const QString&, TQorFolder*, TQorFolderList*, const TTreeLangEl& el) {
    return el.Id != eidFolder;
}

// True when the walk failed.
bool TQorTreeSearcher::walk(QStringList& paths, TQorFolderList& found) {
    bool failed = false;
    for (const TTreeLangEl& el : Automat.Elements) {
        // Handles belong to the latest step alone: after a folder, self or property step the list
        // is empty, and GetTreeObj reopens the folders from paths.
        found.clear();
        switch (el.Id) {
            case eidFolder:
                for (QString& p : paths) {
                    failed = Check(p, nullptr, &found, el);
                    // Just the text grows here: from an empty start, A then B gives &A and then
                    // &A&B. A missing folder shows up when that path is opened.
                    p += u'&' + el.Name;
                    if (failed)
                        break;
                }
                break;
            case eidParent: {
                QStringList next;
                for (const QString& p : paths) {
                    TQorFolderPtr f = Manager->GetFolderByPath(p);
                    TQorFolderPtr parent = f ? f->GetLParent() : nullptr;
                    if (!parent) {
                        failed = true;
                        break;
                    }
                    const QString own = parent->GetOwnPath();
                    if (next.contains(own, Qt::CaseInsensitive))
                        break;
                    next << own;
                    found.push_back(std::move(parent));
                }
                paths = next;
                break;
            }
            case eidSelf:
            case eidProp:
                break;
            case eidParam: {
                QStringList next;
                // Starts as failed, so a first path that is not a collection ends the walk.
                failed = true;
                for (const QString& p : paths) {
                    TQorFolderPtr f = Manager->GetFolderByPath(p);
                    if (f && f->GetFolderType() == tefCol) {
                        TQorFolderList matches = static_cast<TColQorFolder&>(*f).Seek(el.Params);
                        if (matches.empty())
                            failed = Check(p, f.get(), &matches, el);
                        // An override of Check may have put items into the list; they outweigh its
                        // answer.
                        if (!matches.empty())
                            failed = false;
                        for (TQorFolderPtr& m : matches) {
                            next << m->GetOwnPath();
                            found.push_back(std::move(m));
                        }
                    }
                    if (failed)
                        break;
                }
                paths = next;
                break;
            }
        }
        if (failed)
            return true;
    }
    return false;
}

TQorSearchPtr TQorTreeSearcher::GetTreeObj(const QString& path) {
    auto empty = [] { return std::make_unique<TQorTreeSearchObj>(); };
    try {
        Automat.Text = path;
        if (!Automat.Run())
            return empty();
        QStringList paths{StartFolder ? StartFolder->GetOwnPath() : QString()};
        TQorFolderList found;
        if (walk(paths, found) || paths.isEmpty())
            return empty();
        if (found.empty()) {
            for (const QString& p : paths) {
                TQorFolderPtr f = Manager->GetFolderByPath(p);
                if (!f)
                    return empty();
                found.push_back(std::move(f));
            }
        }
        const TTreeLangEl& last = Automat.Elements.back();
        if (last.Id == eidProp) {
            // A folder lacking the property goes to Check without a list; one refusal empties the
            // whole result, even when other folders have the property.
            for (TQorFolderPtr& f : found)
                if (!f->Props.GetFldPrp(last.Name) && Check(QString(), f.get(), nullptr, last))
                    return empty();
            if (found.size() == 1)
                return std::make_unique<TQorTreeSearchObj>(tsPrp, std::move(found[0]), TQorFolderList{},
                                                           last.Name);
            return std::make_unique<TQorTreeSearchObj>(tsPrpList, nullptr, std::move(found), last.Name);
        }
        if (found.size() == 1) {
            // The type is read before the next line moves the folder out of found.
            const TTreeSearchResType type = found[0]->GetFolderType() == tefCol ? tsColFolder : tsFolder;
            return std::make_unique<TQorTreeSearchObj>(type, std::move(found[0]), TQorFolderList{},
                                                       QString());
        }
        return std::make_unique<TQorTreeSearchObj>(tsFolderList, nullptr, std::move(found), QString());
    } catch (...) {
        return empty();
    }
}

TQorSearchPtr TQorFolderManager::SearchTreeObj(const QString& path, TQorFolder* startFolder) {
    // A searcher made per call keeps the parsed elements of one search out of the next.
    TQorTreeSearcher searcher(this, startFolder);
    return searcher.GetTreeObj(path);
}

}  // namespace qor
