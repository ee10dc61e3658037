/*
 * Resolves stored paths to real ones and copies, moves, deletes or measures what they name.
 * Copying and moving both run through intoFolder, which makes the target folder, expands each list
 * item into real entries and hands every entry to a callback with its new place; deleting expands
 * its items the same way. Failures collect in a list and appear as one message at the end, so one
 * bad entry does not stop the rest. Sizes are in bytes, and a free space of -1 means unknown.
 */
#include "framework/engine/qorfileutil.h"

#include "framework/engine/FSelDirDialog.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/FileMask.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStorageInfo>

#include <exception>
#include <functional>

namespace {

// Looks at the path as stored, before it is resolved: "C:\Data" and "c:" pass, "\\server\share"
// and "/home" do not.
bool hasDrive(const QString& path) {
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter();
}

int64_t freeSpaceOf(const QString& realPath) {
    // The nearest existing folder answers for a path still to be created.
    QFileInfo info(realPath);
    // Climbs one parent per step: for /data/a/b with only /data present it tries /data/a/b,
    // /data/a, then /data. At the root a path is its own parent, which ends the loop.
    while (!info.exists() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    const QStorageInfo storage(info.absoluteFilePath());
    if (!storage.isValid() || !storage.isReady())
        return -1;
    // Counts what the current user may still write, which can be less than all free blocks of the
    // volume.
    return storage.bytesAvailable();
}

// The entries a list item stands for: a folder itself, else the matches of its mask.
QStringList expand(const QString& item) {
    const QString path = qOrRealPath(item);
    const QFileInfo info(path);
    // isDir follows links, so a link to a folder needs the second test. It then goes through the
    // mask branch and comes back under its own name, still a link.
    if (info.isDir() && !info.isSymLink())
        return {path};
    const QString folder = info.absolutePath();
    QStringList paths;
    for (const win::FolderEntry& e : win::matchingEntries(folder, info.fileName()))
        if (e.name != u'.' && e.name != QStringLiteral(".."))
            paths << folder + u'/' + e.name;
    return paths;
}

// Copies a file, a link (as a link) or a folder (recursively) to target; failures go into errors.
void copyEntry(const QString& source, const QString& target, QStringList& errors) {
    const QFileInfo info(source);
    if (info.isSymLink()) {
        // QFile::link does not replace an existing file, so an old target goes first; the result
        // is ignored because usually there is none. The link test comes before isDir, or a linked
        // folder would be copied with its contents.
        QFile::remove(target);
        if (!QFile::link(info.symLinkTarget(), target))
            errors << source;
    } else if (info.isDir()) {
        // mkpath also succeeds for a folder that exists, so a copy merges into it. When it fails,
        // the whole subtree is skipped with one error.
        if (!QDir().mkpath(target)) {
            errors << target;
            return;
        }
        // Hidden and System entries must be asked for, or they would be silently left out of the
        // copy. NoDotAndDotDot keeps the recursion from entering the folder itself or its parent.
        const QDir dir(source);
        for (const QString& name :
             dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            copyEntry(dir.filePath(name), target + u'/' + name, errors);
    } else {
        // Caught per file, so the remaining entries of a folder are still copied.
        try {
            win::copyFile(source.toStdString(), target.toStdString());
        } catch (const std::exception& e) {
            errors << QString::fromStdString(e.what());
        }
    }
}

// A link to a folder is removed as a file, leaving the folder it points to alone. For a real
// folder rmdir takes only an empty one, so anything left inside makes the result false.
bool deleteEntry(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return win::clearFolder(path.toStdString(), true, true) && QDir().rmdir(path);
    return QFile::remove(path);
}

void reportFailures(const QString& what, const QStringList& errors) {
    if (errors.isEmpty())
        return;
    rtl::ask(rtl::DlgKind::Error, QString(), what + u'\n' + errors.join(u'\n'), rtl::mbOK);
}

// Every entry of the list handed to each with its place in the target folder, made first; what fails is
// shown once.
void intoFolder(const QStringList& list, const QString& target, const QString& what,
                const std::function<void(const QString&, const QString&, QStringList&)>& each) {
    const QString folder = qOrRealPath(target);
    QStringList errors;
    if (!QDir().mkpath(folder))
        errors << folder;
    else
        for (const QString& item : list)
            for (const QString& source : expand(item))
                each(source, folder + u'/' + QFileInfo(source).fileName(), errors);
    reportFailures(what, errors);
}

}  // namespace

QString qOrRealPath(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

int64_t qOrGetDriveFreeSpace(QChar drive) {
    const std::optional<std::string> folder = win::driveFolder(char(drive.toUpper().toLatin1()));
    if (!folder)
        return -1;
    return freeSpaceOf(QString::fromStdString(*folder));
}

int64_t qOrGetPathFreeSpace(const QString& path) {
    // The drive test must see the stored path, since the letter is gone once the path is resolved.
    if (hasDrive(path))
        return qOrGetDriveFreeSpace(path[0]);
    const QString resolved = qOrRealPath(path);
    // Without this test freeSpaceOf would complete a relative path from the current folder and
    // answer for the wrong disk.
    if (!QDir::isAbsolutePath(resolved) || win::isUnreachablePath(resolved.toStdString()))
        return -1;
    return freeSpaceOf(resolved);
}

int64_t qOrGetMaskFilesSize(const QString& mask) {
    int64_t size = 0;
    for (const QString& path : expand(mask)) {
        const QFileInfo info(path);
        // Folders and links that match the mask add nothing.
        if (info.isFile() && !info.isSymLink())
            size += info.size();
    }
    return size;
}

int64_t qOrGetDirSize(const QString& folder) {
    int64_t size = 0;
    // Without FollowSymlinks the iterator does not enter linked folders, and links to files are
    // skipped below, in line with copyEntry, which copies links as links.
    QDirIterator it(qOrRealPath(folder), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isSymLink())
            size += it.fileInfo().size();
    }
    return size;
}

void qOrCopyFiles(const QStringList& list, const QString& target, bool) {
    int64_t needed = 0;
    for (const QString& item : list) {
        const QFileInfo info(qOrRealPath(item));
        // The item is passed on as stored, because both size functions resolve it themselves.
        needed += info.isDir() && !info.isSymLink() ? qOrGetDirSize(item) : qOrGetMaskFilesSize(item);
    }
    const int64_t free = qOrGetPathFreeSpace(target);
    // An unknown free space does not block the copy: with 500 bytes needed, 400 free stops it,
    // while -1 lets it go on.
    if (free != -1 && free < needed) {
        // Names the drive as the caller wrote it, "D:" for "D:\Out"; a real path is named by the
        // root of its volume.
        const QString drive =
            hasDrive(target) ? target.left(2) : QStorageInfo(qOrRealPath(target)).rootPath();
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 QStringLiteral("Не достаточно свободного места диске ") + drive, rtl::mbOK);
        return;
    }
    intoFolder(list, target, QStringLiteral("Не удалось скопировать:"), copyEntry);
}

void qOrRenameFiles(const QStringList& list, const QString& target, bool) {
    intoFolder(list, target, QStringLiteral("Не удалось переместить:"),
               [](const QString& source, const QString& to, QStringList& errors) {
                   // A move refuses an existing target. The copy used as a fallback below would
                   // otherwise write into it.
                   if (QFileInfo::exists(to)) {
                       errors << to;
                       return;
                   }
                   if (QDir().rename(source, to))
                       return;
                   // Another file system: a copy, and the source goes only when the copy is whole.
                   QStringList copyErrors;
                   // Kept apart from the outer list because its emptiness decides whether the
                   // source may be deleted. The user then sees the source named once, not each
                   // file inside it.
                   copyEntry(source, to, copyErrors);
                   if (!copyErrors.isEmpty() || !deleteEntry(source))
                       errors << source;
               });
}

void qOrDeleteFiles(const QStringList& list) {
    QStringList errors;
    for (const QString& item : list)
        for (const QString& path : expand(item))
            if (!deleteEntry(path))
                errors << path;
    reportFailures(QStringLiteral("Не удалось удалить:"), errors);
}

QString qOrSelectDirectory(const QString& caption, const QString& prompt) {
    TSelDirFrm form;
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    form.Label1->setText(prompt);
    vcl::DialogRecord record;
    // Filled after the caption is set, so that the record carries the title the user sees.
    record.sort = form.objectName();
    record.title = form.windowTitle();
    record.text = prompt;
    record.buttons = QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")};
    if (vcl::execDialog(form, record) != rtl::mrOk)
        return {};
    return form.SelectedFolder();
}
