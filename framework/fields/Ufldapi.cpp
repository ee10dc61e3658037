/*
 * Creates, copies, groups, deletes and reorders the fields of a document by name. A group is
 * stored on both sides, as the "Slaves" list of the master and the "Master" name of each member,
 * so joining or leaving one changes two fields. The walks over nested groups share a set of
 * visited fields, which ends them even when groups form a cycle. The routines that create or copy
 * a field return its name, since the caller may leave the choice of it to them.
 */
#include "framework/fields/Ufldapi.h"

#include "framework/fields/PictureSize.h"
#include "framework/render/page/Uflddraw.h"
#include "framework/values/CompareNames.h"

#include "platform/rtl/Exceptions.h"

#include <array>
#include <set>
#include <utility>
#include <vector>

namespace qor {

namespace {

const QString kSlaves = QStringLiteral("Slaves");
const QString kMaster = QStringLiteral("Master");

// The fields a walk over groups has handled, and the copies it made. A field freed during a walk is
// never met again, since a walk that deletes creates none.
using TVisited = std::set<const TDocFld*>;

// A copy of the members' names, so the walk may change the list it came from.
QStringList slaveNames(const TDocFld& fld) {
    const TVMemo* slaves = fld.GetMemo(kSlaves, nullptr);
    return slaves ? slaves->toStringList() : QStringList();
}

int indexOfName(const TVMemo& names, const QString& name) {
    for (int i = 0; i < names.count(); ++i)
        if (CompareNames(names.at(i), name))
            return i;
    return -1;
}

// The field created or reused, with the properties every kind sets.
TDocFld& createFld(TDoc& doc, QString& name, int kind, int left, int top) {
    // name is a reference, so the generated name travels back to the caller, which returns it.
    if (name.isEmpty())
        name = cmdGetNewFldName(doc, kind);
    // The second argument is the index of a field to copy from, as copyFld uses it; -1 means none.
    TDocFld& fld = *doc.GetDocFlds(doc.cmdHCDF(name, -1));
    fld.CreateInteger(QStringLiteral("Enable"), 1);
    fld.CreateInteger(QStringLiteral("Type"), kind);
    fld.CreateInteger(QStringLiteral("Left"), left);
    fld.CreateInteger(QStringLiteral("Top"), top);
    return fld;
}

void setSize(TDocFld& fld, int width, int height) {
    fld.CreateInteger(QStringLiteral("Width"), width);
    fld.CreateInteger(QStringLiteral("Height"), height);
}

void deleteFld(TDoc& doc, const QString& name, bool withSlaves, TVisited& visited) {
    const TDocFld* fld = doc.GetDocFld(name);
    // The field is marked before its members are walked: in a cycle where A lists B and B lists A,
    // the second visit to A returns here.
    if (!fld || !visited.insert(fld).second)
        return;
    if (withSlaves) {
        for (const QString& slave : slaveNames(*fld))
            deleteFld(doc, slave, true, visited);
    } else {
        // The members stay in the document and only lose their "Master", so none is left naming a
        // deleted field.
        cmdUngroupFld(doc, name, false);
    }
    // Members before it in the page's order have moved it.
    doc.cmdDDF(name);
}

void ungroupFld(TDoc& doc, const QString& name, bool deep, TVisited& visited) {
    TDocFld* fld = doc.GetDocFld(name);
    // A field without "Slaves" heads no group, which is where a deep walk ends.
    if (!fld || !fld->GetFldPrp(kSlaves) || !visited.insert(fld).second)
        return;
    // With A over B and B over C, a shallow call on A frees B but leaves C in B's group; a deep
    // one frees C as well. The master's own list goes last, and listed names that have no field
    // are passed over.
    for (const QString& slave : slaveNames(*fld)) {
        if (TDocFld* member = doc.GetDocFld(slave))
            member->cmdDFP(kMaster);
        if (deep)
            ungroupFld(doc, slave, true, visited);
    }
    fld->cmdDFP(kSlaves);
}

// The copy of a member takes the new master in place of its own.
QString copyFld(TDoc& doc, const QString& name, QString newName, bool withSlaves, const QString& master,
                TVisited& visited) {
    const int source = doc.cmdDFH(name);
    // This pointer is read again after the copy has been created, and the visited set holds
    // addresses too. Both rely on cmdHCDF leaving existing field objects where they are.
    const TDocFld* original = doc.GetDocFlds(source);
    if (!original || !visited.insert(original).second)
        return QString();
    if (newName.isEmpty())
        newName = cmdCloneFldName(doc, name, u'~');
    // Copying into a field that exists would empty its list while its members still name it.
    if (doc.cmdDFH(newName) >= 0)
        return newName;
    TDocFld& copy = *doc.GetDocFlds(doc.cmdHCDF(newName, source));
    // In a cycle the copy joins a list the walk has still to read.
    visited.insert(&copy);
    // For the field the caller named, master is empty: the copy keeps the "Master" it was copied
    // with and joins the original's own group. Copied members get the new master's name instead.
    if (!master.isEmpty())
        copy.CreateString(kMaster, master);
    if (copy.GetFldPrp(kMaster))
        cmdAddFldToGroup(doc, newName, copy.GetString(kMaster, QString()));
    // The copied list still names the original's members. It must be emptied before the loop
    // below, in which each copied member adds itself: copying A with member B gives A~1 listing
    // only B~1.
    if (TVMemo* slaves = copy.GetMemo(kSlaves, nullptr))
        slaves->clear();
    if (withSlaves)
        for (const QString& slave : slaveNames(*original))
            copyFld(doc, slave, QString(), true, newName, visited);
    return newName;
}

}  // namespace

QString cmdGetNewFldName(const TDoc& Doc, int Kind) {
    static const std::array<QString, 6> prefixes = {QStringLiteral("Строка"),  QStringLiteral("Текст"),
                                                    QStringLiteral("Фигура"),  QStringLiteral("Картинка"),
                                                    QStringLiteral("Потомок"), QStringLiteral("Объект")};
    // The kind is an index into the prefixes, so 0 to 5 are valid.
    if (Kind < 0 || Kind >= int(prefixes.size()))
        throw rtl::Exception(QStringLiteral("Неизвестный тип поля %1").arg(Kind));
    // Counting starts at the number of fields, which is often free already: with 3 fields it tries
    // "Строка3", then "Строка4" if that is taken.
    for (int n = Doc.cmdDFC();; ++n) {
        const QString name = prefixes[size_t(Kind)] + QString::number(n);
        if (Doc.cmdDFH(name) < 0)
            return name;
    }
}

QString cmdCloneFldName(const TDoc& Doc, const QString& Name, QChar Separator) {
    QString name = Name;
    // A free name comes back unchanged. Otherwise "A" becomes "A~1", then "A~2", until no field
    // has the name.
    while (Doc.cmdDFH(name) >= 0) {
        const qsizetype at = name.indexOf(Separator);
        if (at < 0) {
            name += Separator + QStringLiteral("1");
            continue;
        }
        // Everything after the first separator must be a number, or counting restarts: "A~x" and
        // "A~1~2" both go on as "A~1". k is 64 bits wide so that adding 1 to the largest int does
        // not overflow.
        bool number = false;
        const qint64 k = name.mid(at + 1).toInt(&number);
        name = name.left(at) + Separator + QString::number((number ? k : 0) + 1);
    }
    return name;
}

QString cmdCreateFldCaption(TDoc& Doc, const QString& Name, int Left, int Top, int Width, int Height,
                            const QString& Caption) {
    QString name = Name;
    TDocFld& fld = createFld(Doc, name, ftCaption, Left, Top);
    setSize(fld, Width, Height);
    fld.CreateString(QStringLiteral("Caption"), Caption);
    return name;
}

QString cmdCreateFldText(TDoc& Doc, const QString& Name, int Left, int Top, int Width, int Height,
                         const TVMemo& Text, int DY) {
    QString name = Name;
    TDocFld& fld = createFld(Doc, name, ftText, Left, Top);
    setSize(fld, Width, Height);
    fld.CreateMemo(QStringLiteral("Caption"), Text);
    fld.CreateInteger(QStringLiteral("DY"), DY);
    return name;
}

QString cmdCreateFldShape(TDoc& Doc, const QString& Name, int Left, int Top, int Width, int Height,
                          int Shape) {
    QString name = Name;
    TDocFld& fld = createFld(Doc, name, ftShape, Left, Top);
    setSize(fld, Width, Height);
    fld.CreateInteger(QStringLiteral("Shape"), Shape);
    return name;
}

QString cmdCreateFldBitmap(TDoc& Doc, const QString& Name, int Left, int Top, int Width, int Height,
                           const QString& Picture, bool) {
    QString name = Name;
    TDocFld& fld = createFld(Doc, name, ftBitmap, Left, Top);
    fld.CreateString(QStringLiteral("Bitmap"), Picture);
    // Has to run before setSize, which reads the properties it writes. A width or height of 0 or
    // less takes the picture's own: width 0 with a picture 320 wide gives 320. On a new field with
    // an unreadable picture the result is 100. The field is created either way.
    FldPictureSize(fld, Picture);
    setSize(fld, Width > 0 ? Width : fld.GetInteger(QStringLiteral("BitmapWidth"), 100),
            Height > 0 ? Height : fld.GetInteger(QStringLiteral("BitmapHeight"), 100));
    return name;
}

void cmdDeleteFld(TDoc& Doc, const QString& Name, bool WithSlaves) {
    TVisited visited;
    deleteFld(Doc, Name, WithSlaves, visited);
}

void cmdUngroupFld(TDoc& Doc, const QString& Name, bool Deep) {
    TVisited visited;
    ungroupFld(Doc, Name, Deep, visited);
}

// Returns an empty string when the original does not exist. When NewName is already taken, nothing
// is copied and that name is returned.
QString cmdCopyFld(TDoc& Doc, const QString& Name, const QString& NewName, bool WithSlaves) {
    TVisited visited;
    return copyFld(Doc, Name, NewName, WithSlaves, QString(), visited);
}

// Does nothing unless both fields exist, and a repeated call does not list the member twice. Only
// the new master's list is changed, so a field that belongs to another group should leave it
// through cmdSubFldFromGroup first.
void cmdAddFldToGroup(TDoc& Doc, const QString& Slave, const QString& Master) {
    const int slave = Doc.cmdDFH(Slave), master = Doc.cmdDFH(Master);
    if (slave < 0 || master < 0)
        return;
    TDocFld& masterFld = *Doc.GetDocFlds(master);
    if (!masterFld.GetFldPrp(kSlaves))
        masterFld.CreateMemo(kSlaves, TVMemo());
    // Both sides store the names as the document holds them, not as the caller spelt them.
    const QString slaveName = Doc.cmdDFN(slave);
    Doc.GetDocFlds(slave)->CreateString(kMaster, Doc.cmdDFN(master));
    if (TVMemo* slaves = masterFld.GetMemo(kSlaves, nullptr); slaves && indexOfName(*slaves, slaveName) < 0)
        slaves->add(slaveName);
}

void cmdSubFldFromGroup(TDoc& Doc, const QString& Name) {
    TDocFld* fld = Doc.GetDocFld(Name);
    if (!fld)
        return;
    // A master that no longer exists is no obstacle: the field still loses its "Master" below.
    if (TDocFld* master = Doc.GetDocFld(fld->GetString(kMaster, QString()))) {
        if (TVMemo* slaves = master->GetMemo(kSlaves, nullptr)) {
            // A list read from a file may name it twice.
            for (int i = indexOfName(*slaves, Name); i >= 0; i = indexOfName(*slaves, Name))
                slaves->removeAt(i);
            // An empty list would still mark the field as a master, since the other routines test
            // only for the property.
            if (slaves->isEmpty())
                master->cmdDFP(kSlaves);
        }
    }
    fld->cmdDFP(kMaster);
}

// Every field loses both sides of its grouping, so no walk from master to member is needed. The
// two stretch properties go with them.
void cmdUngroupDoc(TDoc& Doc) {
    for (int i = 0; i < Doc.cmdDFC(); ++i) {
        TDocFld& fld = *Doc.GetDocFlds(i);
        for (const char* name : {"Master", "Slaves", "StretchHeight", "StretchWidth"})
            fld.cmdDFP(QLatin1String(name));
    }
}

// Works in two passes. The first copies all fields under free names and notes the masters and
// members among them; the second rewrites the group references. They cannot be merged, because a
// member may stand before its master, whose new name is not known yet.
void cmdAddDoc(const TDoc& Source, TDoc& Dest, rtl::StringList* NewNames) {
    // Old and new names of the copied masters and members.
    std::vector<std::pair<QString, QString>> masters, members;
    std::vector<TDocFld*> copiedMembers, copiedMasters;
    // Taken once before copying, so the loop stays bounded even if both arguments are the same
    // document.
    const int count = Source.cmdDFC();
    for (int i = 0; i < count; ++i) {
        const QString name = Source.cmdDFN(i);
        const QString newName = cmdCloneFldName(Dest, name, u'~');
        if (NewNames)
            NewNames->add(newName);
        TDocFld& copy = *Dest.GetDocFlds(Dest.cmdHCDF(newName, -1));
        copy.CopyFromFld(*Source.GetDocFlds(i));
        if (copy.GetFldPrp(kSlaves)) {
            masters.emplace_back(name, newName);
            copiedMasters.push_back(&copy);
        }
        if (copy.GetFldPrp(kMaster)) {
            members.emplace_back(name, newName);
            copiedMembers.push_back(&copy);
        }
    }
    // If "A" was copied as "A~1", a reference to "A" becomes "A~1"; a name that is not among the
    // noted ones stays as it is.
    const auto renamed = [](const std::vector<std::pair<QString, QString>>& names, const QString& old) {
        for (const auto& [from, to] : names)
            if (CompareNames(from, old))
                return to;
        return old;
    };
    for (TDocFld* member : copiedMembers)
        member->SetString(kMaster, renamed(masters, member->GetString(kMaster, QString())));
    for (TDocFld* master : copiedMasters)
        if (TVMemo* slaves = master->GetMemo(kSlaves, nullptr))
            for (int i = 0; i < slaves->count(); ++i)
                slaves->setString(i, renamed(members, slaves->at(i)));
}

// The front is the last place in the order. Moving B in A B C D gives A C B D, then A C D B, with
// i following the field. An unknown name gives -1 and the loop does not start.
void cmdFldToFront(TDoc& Doc, const QString& Name) {
    // Moving it one place at a time keeps the others' order, as taking it out and appending it would.
    for (int i = Doc.cmdDFH(Name); i >= 0 && i < Doc.cmdDFC() - 1; ++i)
        Doc.cmdHEDF(i, false);
}

}  // namespace qor
