/*
 * Turns the description of a reference book into file names and a folder, and merges supplied
 * records into a user's table. FromLine and FromRecord fill the same fields from two sources, both
 * finding folders through PlaceFolder. MergeTableRecords works apart from them on two open tables:
 * it walks the source once, looks each key up in the target, and then appends, overwrites or
 * refreshes a few fields according to the mode.
 */
#include "core/data/UserBooks.h"

#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/data/RecordFields.h"
#include "core/data/Souz.h"
#include "core/ui/ProgressKey.h"
#include "platform/xbase/Sx.h"

#include <algorithm>
#include <memory>

namespace {

QString withBackslash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'\\'))
        return folder;
    return folder + u'\\';
}

// What a found record of a user book takes from the supplied copy when the user's own data stays.
enum SpecialKind { skNone, skFieldWidths, skPrintBack };

void copyInteger(TLTable& target, TLTable& source, const QString& field) {
    target.Replace(field, xbase::kReplaceLong, source.GetLong(field));
}

void copyText(TLTable& target, TLTable& source, const QString& field) {
    target.Replace(field, xbase::kReplaceText, source.GetText(field));
}

// Every kind but skFieldWidths takes the second branch, so the caller must keep skNone out; it
// also locks the record before and commits it after. nextFree is a reference because the numbering
// runs on through the whole merge.
void copySpecialFields(TLTable& target, TLTable& source, SpecialKind kind, int& nextFree) {
    if (kind == skFieldWidths) {
        copyInteger(target, source, QStringLiteral("WIDTH"));
        copyInteger(target, source, QStringLiteral("DEC"));
        copyText(target, source, QStringLiteral("VISNUM"));
        copyText(target, source, QStringLiteral("VISNAME"));
        // A mode the supplied copy brings and the user's record lacks gets a number of its own.
        for (int n = 1;; ++n) {
            const QString mod = QStringLiteral("MOD_") + QString::number(n);
            // This is the loop's only end: the first MOD_n absent from either table stops it, so
            // fields after a gap in the numbering are not reached.
            if (target.FieldNum(mod) == 0 || source.FieldNum(mod) == 0)
                break;
            // The supplied number only shows that the mode exists. With 0 in the target, 7 in the
            // source and nextFree at 121, the target gets 121 and the next such mode 122. A number
            // the user already has stays.
            if (target.GetLong(mod) == 0 && source.GetLong(mod) > 0)
                target.Replace(mod, xbase::kReplaceLong, static_cast<int64_t>(nextFree++));
        }
    } else {
        copyInteger(target, source, QStringLiteral("FIELDLEN"));
        copyText(target, source, QStringLiteral("FIELDDESC"));
        copyText(target, source, QStringLiteral("FIELDTYPE"));
        target.Replace(QStringLiteral("F848"), xbase::kReplaceLogical,
                       source.GetLogical(QStringLiteral("F848")));
        copyInteger(target, source, QStringLiteral("CLASS_TYPE"));
        copyText(target, source, QStringLiteral("CLASS_NAME"));
        copyText(target, source, QStringLiteral("CLASS_FNAM"));
    }
}

}  // namespace

QString PlaceFolder(QChar letter) {
    QString folder;
    switch (letter.unicode()) {
        case u'A':
            folder = ArchiveFolderPath;
            break;
        case u'C':
            folder = SharedFolderPath;
            break;
        case u'D':
            folder = DbfDir;
            break;
        case u'S':
            folder = ProgramDir;
            break;
        case u'U':
            folder = WorkDir;
            break;
        default:
            break;
    }
    // An unknown letter, a lower-case one included, or a blank folder stays empty here and does
    // not become "\".
    return withBackslash(folder.trimmed());
}

void TUserBase::FromLine(const QString& line) {
    const QStringList parts = line.split(u';');
    bool ok = false;
    // A line may be short: value() gives an empty string for a part that is not there, and a
    // number that cannot be read becomes 0.
    Number = parts.value(0).trimmed().toInt(&ok);
    if (!ok)
        Number = 0;
    FileName = parts.value(1).trimmed();
    DefaultFile = parts.value(2).trimmed();
    CompareTag = parts.value(3).trimmed();
    Description = parts.value(4).trimmed();
    // References are resolved from left to right; a folder put in is not searched again, so a "%" in
    // it cannot start another reference.
    QString folder = parts.value(5).trimmed();
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = folder.indexOf(u'%', from);
        if (at < 0)
            break;
        if (at + 2 < folder.size() && folder[at + 2] == u'%') {
            const QString place = PlaceFolder(folder[at + 1]);
            // The place already ends in "\", so at + 4 skips the reference and the "\" written
            // after it. With the work folder C:\W, "%U%\BOOKS\" becomes "C:\W\BOOKS\" and the
            // search goes on from 5. An empty place leaves "BOOKS\".
            folder = folder.left(at) + place + folder.mid(at + 4, 255);
            from = at + place.size();
        } else {
            folder.remove(at, 1);
            // The next character has moved into the place of the dropped "%", so the search
            // resumes at the same index.
            from = at;
        }
    }
    Folder = folder;
}

void TUserBase::FromRecord(TSouz& catalogue) {
    Number = 0;
    FileName = catalogue.FieldAsTrimString(QStringLiteral("DBNAME")).trimmed() + u'.' +
               catalogue.FieldAsString(QStringLiteral("DBEXT"));
    DefaultFile = catalogue.FieldAsTrimString(QStringLiteral("DEFAULT")).trimmed() + QStringLiteral(".DBF");
    CompareTag = catalogue.FieldAsTrimString(QStringLiteral("CMP_TAG")).trimmed();
    Description = catalogue.FieldAsTrimString(QStringLiteral("DBDESC")).trimmed();
    const QString place = catalogue.FieldAsTrimString(QStringLiteral("PLACE")).trimmed();
    // Only the first character of PLACE counts, and front() needs the test for an empty string.
    // The place brings its own "\", so SUBDIR can follow directly.
    const QString folder = (place.isEmpty() ? QString() : PlaceFolder(place.front())) +
                           catalogue.FieldAsTrimString(QStringLiteral("SUBDIR")).trimmed();
    Folder = withBackslash(folder);
}

void MergeTableRecords(TLTable& target, TLTable& source, int mode, QObject* progressWindow, int targetOrder) {
    if (mode == mmNone)
        return;
    // Must come before IndexKey and Seek below, which both work on the active order.
    target.SetOrder(targetOrder);
    SpecialKind kind = skNone;
    if (mode == mmReplace || target.GetIsEmpty()) {
        target.Zap();
    } else if (target.FileName().compare(QStringLiteral("PRTBACK.DBF"), Qt::CaseInsensitive) == 0) {
        kind = skPrintBack;
    } else if (target.FieldNum(QStringLiteral("WIDTH")) && target.FieldNum(QStringLiteral("DEC")) &&
               source.FieldNum(QStringLiteral("WIDTH")) && source.FieldNum(QStringLiteral("DEC"))) {
        kind = skFieldWidths;
    }
    // Counted after a possible Zap: 120 records give 121. Appending records does not advance it,
    // only handing out a mode number does.
    int nextFree = static_cast<int>(target.RecCount()) + 1;
    std::unique_ptr<TRecordFieldList> fields;
    source.GoTop();
    // Zero would make the percentage divide by zero. The cap is needed because of the + 1: record
    // 4 of 4 works out at 125.
    const uint32_t total = source.RecCount();
    // The target's key expression is evaluated on source records, so the source needs the fields
    // it names.
    const QString key = target.IndexKey();
    for (; !source.Eof(); source.Skip()) {
        if (total > 0)
            SendProgressKey(progressWindow,
                            std::min(100, static_cast<int>((source.RecNo() + 1) * 100 / total)), true);
        if (mode == mmReplace) {
            target.AppendBlank();
        } else if (!target.Seek(source.EvalString(key))) {
            target.AppendBlank();
        } else if (mode == mmUpdate) {
            // A found record without special fields, or one that cannot be locked, is left as it
            // is; the continue below keeps the full copy away from the user's data.
            if (kind != skNone && target.LockRecord(target.RecNo())) {
                copySpecialFields(target, source, kind, nextFree);
                target.Commit();
            }
            continue;
        } else {
            target.LockRecord(target.RecNo());
        }
        // Appended records and those to be overwritten meet here and take all the fields read from
        // the source; the list is kept between rounds.
        ReadRecordFields(nullptr, source.WorkArea(), fields);
        WriteRecordFields(nullptr, target.WorkArea(), *fields);
        target.Commit();
    }
}
