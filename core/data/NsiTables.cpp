/*
 * Turns a table number into a file, an index tag, a folder and a read-only state, and opens the
 * component of that number on demand. The constant list supplies these values, except the file
 * name of the import duties, which follows the declaration date. OpenNsiTable joins the lookups:
 * it closes a component that stands on the wrong file, opens it if needed, then resets filter,
 * scope and order that an earlier caller may have left. CreateNsiBases has to run first, because
 * it fills the shared array and installs the hook for a changed shared folder.
 */
#include "core/data/NsiTables.h"

#include "core/settings/SetGroupsHooks.h"

#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"

std::array<TSouz*, NsiTableCount> NsiBases{};

namespace {

enum class Folder { Dbf, Work, Shared };

struct NsiEntry {
    const char* file;
    const char* tag;
    Folder folder;
};

// The position in this list is the table number, so reordering entries would redirect callers.
// Entry 4 supplies only its tag and folder, as NsiFileName answers for that number before it reads
// the list.
constexpr NsiEntry nsiList[NsiTableCount] = {
    {"OKSMT.DBF", "KOD", Folder::Dbf},     {"USERVAL.DBF", "KOD", Folder::Work},
    {"PRIZEURO.DBF", "KOD", Folder::Dbf},  {"ED_IZM2.DBF", "KOD", Folder::Dbf},
    {"IMP_MAY.DBF", "DO", Folder::Dbf},    {"EXP_MAY.DBF", "DO", Folder::Dbf},
    {"TAX_SPC.DBF", "DO", Folder::Dbf},    {"IMP_DOP.DBF", "DO", Folder::Dbf},
    {"EXP_DOP.DBF", "DO", Folder::Dbf},    {"CERTIF.DBF", "DO", Folder::Dbf},
    {"AKTCIZ.DBF", "DO", Folder::Dbf},     {"AKTCIZ_E.DBF", "DO", Folder::Dbf},
    {"NO_NDS.DBF", "DO", Folder::Dbf},     {"BAZ_POSH.DBF", "DO", Folder::Dbf},
    {"LCN.DBF", "DO", Folder::Dbf},        {"BEZOPAS.DBF", "DO", Folder::Dbf},
    {"SERTIF.DBF", "DO", Folder::Dbf},     {"SERTIF_1.DBF", "DO", Folder::Dbf},
    {"TRANSP.DBF", "KOD", Folder::Dbf},    {"USERCUST.DBF", "CODE", Folder::Shared},
    {"REG_TI.DBF", "INN", Folder::Shared}, {"NEW.DBF", "KOD", Folder::Dbf},
    {"IMP_SNG.DBF", "DO", Folder::Dbf},    {"NAMEORD.DBF", "CODE", Folder::Dbf},
    {"TAM_LAB.DBF", "DO", Folder::Dbf},    {"VALKONTR.DBF", "DO", Folder::Dbf},
    {"BUDKLAS.DBF", "", Folder::Dbf},      {"OBESP.DBF", "DO", Folder::Dbf},
    {"OPS31.DBF", "DO", Folder::Dbf},      {"CST_REJ.DBF", "KOD", Folder::Dbf},
    {"LICENCE.DBF", "DO", Folder::Dbf},    {"ZAPRET.DBF", "DO", Folder::Dbf},
    {"BEZ_NAME.DBF", "NOM", Folder::Dbf},
};

bool inList(int index) {
    return index >= 0 && index < NsiTableCount;
}

}  // namespace

void CreateNsiBases(QObject* owner) {
    for (TSouz*& table : NsiBases)
        table = new TSouz(owner);
    // A new shared folder saved in the settings: the open customs offices and their book follow it.
    ReopenSharedNsiTables = [](const QString&) {
        // These are the two Shared entries. The hook ignores its path argument and NsiFolder reads
        // SharedFolderPath, so that variable must already hold the new folder. Closed tables need
        // nothing: their next open builds the path afresh.
        for (int i : {19, 20})
            if (NsiBases[size_t(i)] && NsiBases[size_t(i)]->active())
                OpenNsiTable(i, true);
    };
}

QString NsiFileName(int index) {
    if (!inList(index))
        return QString();
    if (index == NsiImportDuties) {
        int year = 0, month = 0, day = 0;
        rtl::decodeDate(MyGlobal().DeclDate, year, month, day);
        return year == 2015 ? QStringLiteral("IMP_T_01.DBF") : QStringLiteral("IMP_T_02.DBF");
    }
    return QString::fromLatin1(nsiList[index].file);
}

QString NsiTagName(int index) {
    return inList(index) ? QString::fromLatin1(nsiList[index].tag) : QString();
}

QString NsiFolder(int index) {
    if (!inList(index))
        return QString();
    switch (nsiList[index].folder) {
        case Folder::Work:
            return WorkDir;
        case Folder::Shared:
            return SharedFolderPath;
        case Folder::Dbf:
            break;
    }
    return DbfDir;
}

bool NsiReadOnly(int index) {
    return !inList(index) || nsiList[index].folder == Folder::Dbf;
}

TSouz* OpenNsiTable(int index, bool reopen) {
    if (!inList(index) || !NsiBases[size_t(index)])
        return nullptr;
    TSouz& table = *NsiBases[size_t(index)];
    const QString fileName = NsiFileName(index);
    // Comparing names catches a change of duty edition: a table open on IMP_T_01.DBF is closed
    // once the declaration date moves from 2015 to 2016. The folder is not compared, so a moved
    // folder takes effect on an open table only with reopen set.
    if (table.active() && (reopen || table.FileName().compare(fileName, Qt::CaseInsensitive) != 0))
        table.close();
    if (!table.active()) {
        table.setExclusive(false);
        table.setReadOnly(NsiReadOnly(index));
        table.setTableType(vcl::TableType::Cdx);
        table.SetNormalName(NsiFolder(index) + fileName);
        // The component is returned even when opening did not succeed, so a non-null result does
        // not prove that the table is open.
        if (table.OpenWithRetry() != orDone)
            return &table;
    }
    table.setFilter(QString());
    // A scope and an order already as asked are not set again: each setting costs a reposition and a
    // data event, and the value model opens its books for every value it looks up.
    if (!table.scopeTop().isEmpty() || !table.scopeBottom().isEmpty())
        table.clearScope();
    const QString tag = NsiTagName(index);
    if (table.indexName().compare(tag, Qt::CaseInsensitive) != 0)
        table.setIndexName(tag);
    return &table;
}

void CloseNsiTables() {
    for (TSouz* table : NsiBases)
        if (table && table->active())
            table->close();
}
