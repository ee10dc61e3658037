/*
 * Resolves a path from a folder by first replacing the names that the folder's template defines,
 * then searching for the result or forcing it into being. A path that starts with "\" is taken one
 * head at a time. When the head gives a folder, the rest goes through the same routine from there,
 * so it is expanded again with that folder's own names. A list of folders repeats this for its
 * members and merges the results.
 */
#include "framework/folders/UQorFoldManTempl.h"

#include "framework/folders/UQorTemplTreeSearcher.h"

#include <optional>

namespace qor {

TQorFolderManTempl::TQorFolderManTempl(TQorStorage* manager, TQorDocTemplate* docTemplate)
    : DocTemplate(docTemplate),
      Manager(manager),
      FoldByTempl(std::make_unique<TEFoldByTempl>(docTemplate, manager)) {}

namespace {

// One pass: every run up to "." or "\" (and the last run) that is a name becomes its value.
bool expandOnce(QString& text, const QList<QPair<QString, QString>>& names) {
    QString out;
    bool changed = false;
    qsizetype start = 0;
    // The first matching line wins, ignoring case. An inserted value is not rescanned in this
    // pass, so names inside it wait for the next one.
    const auto flush = [&](qsizetype end) {
        const QString run = text.mid(start, end - start);
        for (const auto& [name, value] : names) {
            if (run.compare(name, Qt::CaseInsensitive) == 0) {
                out += value;
                changed = true;
                return;
            }
        }
        out += run;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'.' || text[i] == u'\\') {
            flush(i);
            out += text[i];
            start = i + 1;
        }
    }
    flush(text.size());
    text = out;
    return changed;
}

}  // namespace

std::optional<QString> TQorFolderManTempl::ExpandPaths(const QString& path, const QStringList& lines) {
    QList<QPair<QString, QString>> names;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // The name must not be empty: it would match the empty run before a leading "\". Later "="
        // signs stay in the value.
        if (eq > 0)
            names.append({line.left(eq), line.mid(eq + 1)});
    }
    QString text = path;
    for (int pass = 0; pass < 20 && !names.isEmpty(); ++pass) {
        const bool changed = expandOnce(text, names);
        if (text.size() > kMaxExpandedPath)
            return std::nullopt;
        if (!changed)
            break;
    }
    // A value ending in "\" meets the path's own separator: with P=\X\, "P\Y" becomes "\X\\Y",
    // then "\X\Y".
    text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return text;
}

TQorSearchPtr TQorFolderManTempl::SearchTreeObj(TQorFolder* folder, const QString& path, bool force) {
    if (!force)
        return search(folder, path, false);
    try {
        // An exception at any depth discards the whole result, including folders already merged.
        return search(folder, path, true);
    } catch (...) {
        return std::make_unique<TQorTreeSearchObj>();
    }
}

TQorSearchPtr TQorFolderManTempl::search(TQorFolder* folder, const QString& path, bool force) {
    auto empty = [] { return std::make_unique<TQorTreeSearchObj>(); };
    auto folderTemplate = folder ? FoldByTempl->GetFolderTemplate(*folder) : nullptr;
    if (!folderTemplate)
        return empty();
    const std::optional<QString> expanded = ExpandPaths(path, *folderTemplate->GetTemplPaths());
    if (!expanded)
        return empty();
    const QString& text = *expanded;
    const auto step = [&](const QString& p) {
        if (!force)
            return folder->SearchTreeObj(p);
        TQorTemplTreeSearcher searcher(Manager, folder, DocTemplate);
        return searcher.ForceTreeObj(p);
    };

    QString head, tail;
    if (text.startsWith(u'\\')) {
        const qsizetype second = text.indexOf(u'\\', 1);
        const qsizetype dot = text.indexOf(u'.');
        // "\A\B.C" splits into "\A" and "\B.C", keeping the separator so that the tail is split
        // again; "\A.C" gives "\A" and "C", which the next folder resolves in one step.
        if (second > 0) {
            head = text.left(second);
            tail = text.mid(second);
        } else if (dot > 0) {
            head = text.left(dot);
            tail = text.mid(dot + 1);
        }
    }
    if (head.isEmpty())
        return step(text);

    TQorSearchPtr first = step(head);
    switch (first->ResType) {
        case tsFolder:
        case tsColFolder:
            return search(first->Folder.get(), tail, force);
        case tsFolderList: {
            auto merged = empty();
            for (const TQorFolderPtr& f : first->Folders)
                if (!merged->AddSO(search(f.get(), tail, force)))
                    break;
            return merged;
        }
        default:
            return first;
    }
}

}  // namespace qor
