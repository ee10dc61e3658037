/*
 * Tests file names against a mask and lists a folder's entries that pass. matchesMask settles the
 * special Windows endings first and leaves the character-by-character work to the recursive
 * globMatch; matchingEntries runs every name that readdir yields through matchesMask and sorts
 * what is left.
 */
#include "platform/win/FileMask.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace win {

namespace {

bool globMatch(QStringView name, QStringView mask) {
    if (mask.isEmpty())
        return name.isEmpty();
    QChar m = mask.front();
    // Tries each split, from the star taking nothing to it taking the whole name, so i runs up to
    // name.size() inclusive.
    if (m == u'*') {
        for (qsizetype i = 0; i <= name.size(); ++i)
            if (globMatch(name.mid(i), mask.mid(1)))
                return true;
        return false;
    }
    if (name.isEmpty())
        // Past the end of the name, "?" matches nothing.
        return m == u'?' && globMatch(name, mask.mid(1));
    if (m == u'?')
        return globMatch(name.mid(1), mask.mid(1));
    return QStringView(&m, 1).compare(name.left(1), Qt::CaseInsensitive) == 0 &&
           globMatch(name.mid(1), mask.mid(1));
}

}  // namespace

bool matchesMask(const QString& name, const QString& mask) {
    if (mask == u"*" || mask == u"*.*")
        return true;
    // "README.*" is first tried as "README", which accepts a bare README; README.txt fails here
    // and is matched by the full mask below.
    if (mask.endsWith(u".*") && globMatch(name, QStringView(mask).chopped(2)))
        return true;
    if (mask.endsWith(u'.') && mask != u"." && mask != u"..")
        return !name.contains(u'.') && globMatch(name, QStringView(mask).chopped(1));
    return globMatch(name, mask);
}

std::vector<FolderEntry> matchingEntries(const QString& folder, const QString& mask) {
    std::vector<FolderEntry> result;
    std::string path = folder.isEmpty() ? std::string(".") : folder.toStdString();
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return result;
    int fd = ::dirfd(dir);
    while (dirent* e = ::readdir(dir)) {
        QString name = QString::fromUtf8(e->d_name);
        if (!matchesMask(name, mask))
            continue;
        struct stat st {};
        FolderEntry entry{name};
        // When the stat fails, the entry is still listed, with both flags false.
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.isFolder = S_ISDIR(st.st_mode);
            entry.isSymLink = S_ISLNK(st.st_mode);
        }
        result.push_back(entry);
    }
    ::closedir(dir);
    std::sort(result.begin(), result.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return result;
}

}  // namespace win
