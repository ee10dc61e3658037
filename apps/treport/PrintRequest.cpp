/*
 * Works out the program's folders and turns the bridge's parameter text into a checked request.
 * PrintFoldersOf runs first, since ParsePrintRequest needs its work and archive folders. The text
 * is tried against three patterns in turn; the two that name a folder must name the expected one,
 * while a record list takes the archive folder directly.
 */
#include "apps/treport/PrintRequest.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// A folder of this machine, cleaned, with its trailing "/".
QString realFolder(const QString& stored) {
    QString path = QDir::cleanPath(RealPath(stored));
    // cleanPath drops a trailing "/" except from the root, where adding another would double it.
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// The folder two steps up from a file (PRINTER\PRNFDEFS.INI -> the work folder).
QString grandParent(const QString& stored) {
    // The ".." is resolved by cleanPath in realFolder.
    return realFolder(QFileInfo(RealPath(stored)).dir().absolutePath() + u"/.."_s);
}

bool sameFolder(const QString& a, const QString& b) {
    // The canonical path resolves links and is empty for a path that does not exist. When the
    // first folder does not exist, the cleaned texts are compared instead.
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() ? ca == cb : QDir::cleanPath(a) == QDir::cleanPath(b);
}

}  // namespace

TPrintFolders PrintFoldersOf(const QString& prnDocs, const QString& prnFDefs) {
    TPrintFolders f;
    f.PrnDocs = prnDocs;
    f.PrnFDefs = prnFDefs;
    f.Program = grandParent(prnDocs);
    f.Work = grandParent(prnFDefs);
    // Needs Work to be set already, as the archive setting is read from there.
    const win::IniFile settings(f.Work + u"TALVIR.INI"_s);
    const QString archive = settings.readString(u"GtdGlobals"_s, u"ArchDir"_s, QString()).trimmed();
    f.Archive = archive.isEmpty() ? f.Program + u"ARCHIV/"_s : realFolder(archive);
    return f;
}

TPrintRequest ParsePrintRequest(const QString& text, const TPrintFolders& folders) {
    static const QRegularExpression record(uR"(^DATAPATH=(.+);QUERY='RECNO\(\)==(\d+)';$)"_s);
    static const QRegularExpression working(uR"(^DATAPATH=(.+);TMPDATA='1';$)"_s);
    static const QRegularExpression list(uR"(^'\|'\+LTRIM\(STR\(RECNO\(\)\)\)\+'\|' \$ '\|((?:\d+\|)+)'$)"_s);
    TPrintRequest request;
    QString named;
    if (const auto m = record.match(text); m.hasMatch()) {
        named = m.captured(1);
        // A number too large for int becomes 0, which ReadDeclarations refuses as a record.
        request.Records << m.captured(2).toInt();
    } else if (const auto m = working.match(text); m.hasMatch()) {
        named = m.captured(1);
        request.Working = true;
    } else if (const auto m = list.match(text); m.hasMatch()) {
        // For '|5|17|' the pattern captures "5|17|"; skipping the empty part after the last bar
        // leaves 5 and 17.
        for (const QString& n : m.captured(1).split(u'|', Qt::SkipEmptyParts))
            request.Records << n.toInt();
        request.Folder = folders.Archive;
        return request;
    } else {
        throw rtl::Exception(u"Задание печати не распознано: "_s + text);
    }
    // Tables are opened only where the program keeps them: a document's working tables in the work
    // folder, archived records in the archive folder.
    const QString expected = request.Working ? folders.Work : folders.Archive;
    // The folder as the text names it is kept, even when it matches the expected one only through
    // a link.
    request.Folder = realFolder(named);
    if (!sameFolder(request.Folder, expected))
        throw rtl::Exception(u"Каталог данных %1 не является %2 программы"_s.arg(
            named, request.Working ? u"рабочим каталогом"_s : u"каталогом архива"_s));
    return request;
}
