/*
 * Reads the declarations of a copy folder into tree lines, and deletes or renumbers them in its
 * tables. All three operations go through entries(), open one table at a time by way of TCopyArea
 * and compare keyOf of the record with the wanted key exactly, so a key taken from a line must be
 * passed on untrimmed. The two that write open tables exclusively because they pack them, so the
 * caller must first close any use of its own. An error in one table does not stop the others.
 */
#include "exchange/ecopy/CopyTree.h"

#include "core/data/EngineText.h"
#include "core/data/ExternList.h"
#include "core/data/TableFiles.h"
#include "exchange/ecopy/CopyArea.h"
#include "exchange/ecopy/CopyEntries.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The entries a branch deletion reaches: the declaration's own tables.
constexpr int kLastDeletedEntry = 34;

// Evaluates on the current record of the selected area, so the entry's own table has to be
// selected first.
QString keyOf(const TCopyFile& entry) {
    return FromEngineText(sx_EvalString(ToEngineText(entry.Field)));
}

// For entry 0 the key's 16th character decides: "7" or "Z" gives a fixed name; any other, or a
// shorter key, leaves the entry's short name.
QString declarationName(const TCopyFile& entry, const QString& key) {
    if (entry.Id == kDeclarationEntry && key.size() >= 16) {
        if (key.at(15) == u'7')
            return u"КД"_s;
        if (key.at(15) == u'Z')
            return u"ЗУВ"_s;
    }
    return entry.ShortName;
}

// Keeps the order of the list, which is also the order of the tree's lines. It is empty before the
// list is read, and the operations then do nothing.
std::vector<const TCopyFile*> entries() {
    std::vector<const TCopyFile*> list;
    if (ExternList)
        for (int i = 0; i < ExternList->Count(); ++i)
            if (const TCopyFile& e = ExternList->GetItem(i); e.Id >= 0 && e.Id < kCopyEntryCount)
                list.push_back(&e);
    return list;
}

bool hasTable(const QString& folder, const TCopyFile& entry) {
    return !entry.File.trimmed().isEmpty() && TableFileExists(JoinNormalName(folder, entry.File.trimmed()));
}

// Whether the child table holds the key before its first record with a blank key.
bool holdsKey(const QString& folder, const TCopyFile& child, const QString& key) {
    if (child.Field.trimmed().isEmpty())
        return false;
    // Opened while the top-level table is being walked; on return the destructor selects that
    // table's area again.
    TCopyArea table(JoinNormalName(folder, child.File.trimmed()), xbase::kOpenReadOnly);
    if (!table.IsOpen())
        return false;
    try {
        for (sx_GoTop(); !AreaAtEnd(); sx_Skip(1)) {
            const QString childKey = keyOf(child);
            if (childKey.trimmed().isEmpty())
                return false;
            if (childKey == key)
                return true;
        }
    } catch (const std::exception&) {
        // A table whose key cannot be read shows no line.
    }
    return false;
}

}  // namespace

// In "ABC  #123# " the marks stand at 5 and 9, which gives "123". Without a second "#" the rest of
// the text is the key.
QString LineKey(const QString& text) {
    const int first = text.indexOf(u'#');
    if (first < 0)
        return QString();
    const int second = text.indexOf(u'#', first + 1);
    return second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1);
}

// Needs both marks, unlike LineKey. "ABC  #123# " with 123 changed to 45 becomes "ABC  #45# "; the
// text around the key is kept.
QString RenameLineKey(const QString& text, const QString& oldKey, const QString& newKey) {
    const int first = text.indexOf(u'#');
    const int second = first < 0 ? -1 : text.indexOf(u'#', first + 1);
    if (second < 0 || text.mid(first + 1, second - first - 1) != oldKey)
        return text;
    return text.left(first + 1) + newKey + text.mid(second);
}

// Every top-level record gives its own line, so a key found twice appears twice. The other tables
// are searched anew for each record, so time grows with records times tables.
std::vector<TTreeLine> ReadDocumentTree(const QString& folder, const std::function<void()>& processMessages,
                                        const std::function<void()>& missingTopTable) {
    std::vector<TTreeLine> lines;
    const std::vector<const TCopyFile*> all = entries();
    for (const TCopyFile* top : all) {
        if (top->Level != 0 || top->Field.trimmed().isEmpty())
            continue;
        if (!hasTable(folder, *top)) {
            if (missingTopTable)
                missingTopTable();
            continue;
        }
        TCopyArea table(JoinNormalName(folder, top->File.trimmed()), xbase::kOpenReadOnly);
        if (!table.IsOpen())
            continue;
        try {
            for (sx_GoTop(); !AreaAtEnd(); table.Select(), sx_Skip(1)) {
                if (processMessages)
                    processMessages();
                // The callback may have left another area selected, and the key must be read from
                // this table.
                table.Select();
                const QString key = keyOf(*top);
                // The two "#" marks are what LineKey and RenameLineKey look for, so the form must
                // change in all three together.
                lines.push_back({declarationName(*top, key) + u"  #"_s + key + u"# "_s, 0, top->Id});
                // A child of level 2 gets two spaces and level 2. One of level 0 gets no indent
                // but level 1, or it would become a top-level line itself.
                for (const TCopyFile* child : all)
                    if (child != top && child->Remote && hasTable(folder, *child) &&
                        holdsKey(folder, *child, key))
                        // A document of a top-level kind still belongs under the declaration it names.
                        lines.push_back({QString(child->Level, u' ') + child->ShortName,
                                         std::max(child->Level, 1), child->Id});
            }
        } catch (const std::exception&) {
            // A table whose keys cannot be read shows the lines read so far.
        }
    }
    return lines;
}

// Goes by the entry's identifier and not by its remote flag, so it also reaches tables whose
// documents the tree does not show.
void DeleteDeclaration(const QString& folder, const QString& key) {
    for (const TCopyFile* entry : entries()) {
        if (entry->Id > kLastDeletedEntry || entry->Field.trimmed().isEmpty() || !hasTable(folder, *entry))
            continue;
        TCopyArea table(JoinNormalName(folder, entry->File.trimmed()), xbase::kOpenExclusive);
        if (!table.IsOpen())
            continue;
        try {
            // Rows are only marked during the walk, so none shifts under it; the packing
            // afterwards removes them.
            for (sx_GoTop(); !AreaAtEnd(); sx_Skip(1))
                if (keyOf(*entry) == key)
                    sx_Delete();
            sx_Commit();
            sx_Pack();
        } catch (const std::exception&) {
            // A table that refuses keeps what it could not give up; the others go on.
        }
    }
}

void RenumberDeclaration(const QString& folder, const QString& key, const QString& office, rtl::DateTime date,
                         const QString& number) {
    // 5 March 2024 becomes "20240305"; a zero date leaves the text empty, and G072 is then written
    // empty.
    QString dateText;
    if (date != 0) {
        int y = 0, m = 0, d = 0;
        rtl::decodeDate(date, y, m, d);
        dateText = QStringLiteral("%1%2%3")
                       .arg(y, 4, 10, QLatin1Char('0'))
                       .arg(m, 2, 10, QLatin1Char('0'))
                       .arg(d, 2, 10, QLatin1Char('0'));
    }
    // Converted once for all tables; the views passed to sx_Replace point into these strings, so
    // they must outlive the loop.
    const std::string officeBytes = ToEngineText(office);
    const std::string dateBytes = ToEngineText(dateText);
    const std::string numberBytes = ToEngineText(number);
    for (const TCopyFile* entry : entries()) {
        if (!entry->Remote || entry->Field.trimmed().isEmpty() || !hasTable(folder, *entry))
            continue;
        TCopyArea table(JoinNormalName(folder, entry->File.trimmed()), xbase::kOpenExclusive);
        if (!table.IsOpen())
            continue;
        try {
            for (sx_GoTop(); !AreaAtEnd(); sx_Skip(1)) {
                // A matching record whose lock is refused is passed over and keeps its old number.
                if (keyOf(*entry) != key || !sx_Rlock(sx_RecNo()))
                    continue;
                sx_Replace("G071", xbase::kReplaceText, std::string_view(officeBytes));
                sx_Replace("G072", xbase::kReplaceText, std::string_view(dateBytes));
                sx_Replace("G073", xbase::kReplaceText, std::string_view(numberBytes));
                // Written out before the lock is given up.
                sx_Commit();
                sx_Unlock(sx_RecNo());
            }
            sx_Pack();
        } catch (const std::exception&) {
            // A table without the number's fields keeps its records as they were.
        }
    }
}
