/*
 * Pairs each chosen document with a long-term folder and hands the pairs to CopyToLongTermArchive;
 * the zip methods forward to free functions. One folder serves all documents when the settings ask
 * for folders by hand, otherwise each document's date gives its folder. The module registers
 * itself in a file-wide pointer, which dmArchiv32() returns.
 */
#include "archive/dmArchiv32.h"

#include "archive/LongTermArchive.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "platform/widgets/SelectDir.h"
#include "platform/win/IniFile.h"
#include "platform/zip/UnzipFiles.h"
#include "platform/zip/ZipFiles.h"

#include <QDir>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

TdmArchiv32* theModule = nullptr;

// The hourglass for the length of a scope.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// True only when the settings exist and BackDirNameKind is 1; without settings the folders go by
// date.
bool foldersByHand() {
    TSettings* settings = Settings();
    return settings && settings->DocBackup && settings->DocBackup->BackDirNameKind->GetAsInteger() == 1;
}

}  // namespace

TdmArchiv32::TdmArchiv32(QObject* owner) : QObject(owner) {
    setObjectName(u"dmArchiv32"_s);
    theModule = this;
}

TdmArchiv32::~TdmArchiv32() {
    // A module made later may have taken the pointer over, and destroying the earlier one must not
    // clear it.
    if (theModule == this)
        theModule = nullptr;
}

TdmArchiv32* dmArchiv32() {
    return theModule;
}

bool TdmArchiv32::ArchiveDocuments(const std::array<TSouz*, 7>& sources, int kind,
                                   const std::vector<uint32_t>& records, bool reuseLastFolder) {
    const WaitCursor wait;
    TSouz* first = sources[0];
    if (!first || !first->active())
        return false;
    // Stays empty when the folders go by date; the loop below tells the two cases apart by that.
    QString chosen;
    if (foldersByHand()) {
        win::IniFile ini(ProgramDir + u"TALVIR.INI"_s);
        const QString recorded = ini.readString(u"DocBackup"_s, u"LastArchDir"_s, QString());
        chosen = recorded.isEmpty() ? ArchiveFolderPath : recorded;
        if (!reuseLastFolder || recorded.isEmpty()) {
            const QString current = QDir::currentPath();
            const bool ok = SelectDirDialog(chosen, u"Укажите каталог архива"_s, sdAllowCreate, AppFont, 0);
            // The current folder is put back before the answer is looked at, so a cancel restores
            // it too.
            QDir::setCurrent(current);
            if (!ok)
                return false;
        }
        ini.writeString(u"DocBackup"_s, u"LastArchDir"_s, chosen);
        // The entries hold folders without a trailing separator: "D:\ARC\" becomes "D:\ARC". The
        // size test keeps a lone "\" from becoming empty, which would mean folders by date.
        while (chosen.size() > 1 && chosen.endsWith(u'\\'))
            chosen.chop(1);
    }
    QString dateField = DocRateDateFieldName(uint8_t(kind));
    if (dateField.isEmpty())
        dateField = u"FDATEOP"_s;
    std::vector<TLongTermEntry> entries;
    // Reading the dates moves the main table, so its record is noted here and gone back to after
    // the loop.
    const uint32_t at = first->recNo();
    for (uint32_t record : records) {
        first->go(record);
        entries.push_back(
            {chosen.isEmpty() ? MonthlyArchiveFolder(ArchiveFolderPath, *first, dateField) : chosen, record});
    }
    first->go(at);
    return CopyToLongTermArchive(sources, kind, std::move(entries));
}

bool TdmArchiv32::ZipFiles(const QStringList& files, const QString& zipFile) {
    return ::ZipFiles(files, zipFile);
}

bool TdmArchiv32::UnzipFiles(const QString& zipFile, const QString& folder, const QStringList& list,
                             bool recreateFolders) {
    // The free function takes the flag before the list, the reverse of this method's order.
    return ::UnzipFiles(zipFile, folder, recreateFolders, list);
}

void TdmArchiv32::ListZipFiles(const QString& zipFile, QStringList& list) {
    list = ::ListZipFiles(zipFile);
}
