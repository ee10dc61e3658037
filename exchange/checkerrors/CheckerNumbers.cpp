/*
 * Carries the checker's answers from REZULT.DBF into the document, the tables of the copy and the
 * renamer. ApplyCheckerNumbers walks the result records; for a changed number it builds a
 * condition on the old one and runs renumberTable over the listed tables. The engine acts on
 * whichever area is selected, a state these functions share. TOpenArea therefore restores the
 * earlier selection when it goes, and the walk selects its own area again before it reads on.
 */
#include "exchange/checkerrors/CheckerNumbers.h"

#include "core/base/CommonRoutines.h"
#include "core/data/AreaAccess.h"
#include "core/data/EngineText.h"
#include "core/data/ExternList.h"
#include "core/data/TableFiles.h"
#include "core/text/DocNumber.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/DateTime.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The copy tables a renumbering goes through: the first entries of the external-document list.
constexpr int kRenumberedTables = 35;

// Selects the area it opened for its life; closes it and selects the area before when it goes.
class TOpenArea {
  public:
    // The selected area is noted before the open can change it. A result other than 1 leaves area_
    // at 0, which IsOpen reports as not open. The handler restores the selection itself, because
    // the destructor does not run for an object whose constructor throws.
    TOpenArea(const QString& file, int mode, int driver) : previous_(sx_WorkArea({})) {
        try {
            if (OpenTableArea(file, mode, driver, area_) != 1)
                area_ = 0;
        } catch (...) {
            area_ = 0;
            sx_Select(previous_);
            throw;
        }
        if (area_ == 0)
            sx_Select(previous_);
    }
    ~TOpenArea() {
        // sx_Close names no area and closes the selected one, so this object's own area has to be
        // selected first.
        if (area_ != 0) {
            sx_Select(area_);
            sx_Close();
        }
        sx_Select(previous_);
    }
    TOpenArea(const TOpenArea&) = delete;
    TOpenArea& operator=(const TOpenArea&) = delete;
    bool IsOpen() const { return area_ != 0; }

  private:
    int previous_;
    int area_ = 0;
};

struct TRegParts {
    QString Office, Date, Number;  // the date as YYYYMMDD, blank for none
};

// Splits a normalised number: "101/150324/000123" gives office "101" and number "000123". The date
// takes the form DTOS produces, so the same text serves for the comparison in RegNumberCondition
// and for the value written to G072. A zero date leaves it empty.
TRegParts partsOf(const QString& normal) {
    TRegParts p;
    p.Office = normal.section(u'/', 0, 0);
    p.Number = normal.section(u'/', 2, 2);
    const rtl::DateTime date = DateFromDocNumber(normal, 0);
    if (date != 0) {
        int y = 0, m = 0, d = 0;
        rtl::decodeDate(date, y, m, d);
        p.Date = QString::asprintf("%04d%02d%02d", y, m, d);
    }
    return p;
}

void renumberTable(const QString& file, const QString& condition, const QString& newNumber) {
    TOpenArea table(file, xbase::kOpenShared, xbase::kDriverCdx);
    if (!table.IsOpen())
        return;
    const TRegParts parts = partsOf(newNumber);
    sx_SetFilter(ToEngineText(condition));
    // The new values leave the filter: the records are gathered first.
    std::vector<uint32_t> records;
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        records.push_back(sx_RecNo());
    sx_SetFilter("");
    // Tables differ in whether they also hold the whole number in ND; field number 0 means there
    // is no such field, and the replacement is left out.
    const bool hasNd = sx_FieldNum("ND") != 0;
    for (uint32_t rec : records) {
        sx_Go(rec);
        // The table is open to others at the same time, so each record is locked before it is
        // written. One that cannot be locked is passed over with its old number.
        if (!sx_Rlock(rec))
            continue;
        sx_Replace("G071", xbase::kReplaceText, ToEngineText(parts.Office));
        sx_Replace("G072", xbase::kReplaceText, ToEngineText(parts.Date));
        sx_Replace("G073", xbase::kReplaceText, ToEngineText(parts.Number));
        if (hasNd)
            sx_Replace("ND", xbase::kReplaceText, ToEngineText(newNumber));
        sx_Commit();
        sx_Unlock(rec);
    }
}

}  // namespace

// Cuts the parts to length before formatting: "10123/150324/0001234" goes on with office "101" and
// number "000123". Old and new numbers both pass through here, so the test for a change compares
// like with like.
QString NormalRegNumber(const QString& number) {
    const QString office = number.section(u'/', 0, 0).left(3);
    const QString serial = number.section(u'/', 2, 2).left(6);
    return FormatDocNumber(office, serial, DateFromDocNumber(number, 0));
}

// Appends five blanks to the office and one to the number, so "101" and "000123" are compared by
// the exact == as texts of eight and seven characters. A number without a date asks for an empty
// G072 instead of comparing a date text.
QString RegNumberCondition(const QString& normalNumber) {
    const TRegParts p = partsOf(normalNumber);
    const QString office = XbaseLiteral(p.Office + u"     "_s);
    const QString number = XbaseLiteral(p.Number + u" "_s);
    if (p.Date.isEmpty())
        return u"G071=="_s + office + u" .and. EMPTY(G072) .and. G073=="_s + number;
    return u"G071=="_s + office + u" .and. DTOS(G072)=="_s + XbaseLiteral(p.Date) + u" .and. G073=="_s +
           number;
}

void ApplyCheckerNumbers(const QString& copyFolder, TArcDocument* document, TCheckerRenamer* renamer) {
    const QString folder = JoinNormalName(copyFolder, QString());
    if (!TableFileExists(folder + u"REZULT.DBF"_s) || !TableFileExists(folder + u"REZULT.DBT"_s))
        return;
    TOpenArea rezult(folder + u"REZULT.DBF"_s, xbase::kOpenExclusive, xbase::kDriverNtx);
    if (!rezult.IsOpen())
        return;
    const int area = sx_WorkArea({});
    // The replacement call is told the kind of value, so clearing NewND depends on whether the
    // field is a memo or plain text.
    const int clearType = sx_FieldType("NewND") == "M" ? xbase::kReplaceMemo : xbase::kReplaceText;
    // The loop step selects the result area before it skips, after a continue as well, so the walk
    // moves the right table even if a call in the body selected another.
    for (sx_GoTop(); !sx_Eof(); sx_Select(area), sx_Skip(1)) {
        const QString oldNumber = NormalRegNumber(FromEngineText(sx_GetTrimString("ND")));
        const bool renumbered = sx_GetLogical("OK");
        const QString given = FromEngineText(sx_GetTrimString("NewND"));
        // Here the number was only normalised: the document takes it, while the copy tables and
        // this record stay as they are.
        if (!renumbered) {
            if (document)
                document->TakeRegNumber(oldNumber);
            continue;
        }
        if (given.trimmed().isEmpty())
            continue;
        const QString newNumber = NormalRegNumber(given);
        if (document)
            document->TakeRegNumber(newNumber);
        sx_Select(area);
        // A number that normalises to the old one needs no pass over the tables; only NewND is
        // cleared.
        if (newNumber != oldNumber) {
            const QString condition = RegNumberCondition(oldNumber);
            // The entries are read by index up to the limit, so a missing or shorter list skips
            // the tables. The document and the renamer still get the new number.
            if (ExternList && ExternList->Count() >= kRenumberedTables)
                for (int i = 0; i < kRenumberedTables; ++i)
                    if (const QString name = ExternList->GetItem(i).File.trimmed();
                        !name.isEmpty() && TableFileExists(folder + name))
                        try {
                            renumberTable(folder + name, condition, newNumber);
                        } catch (const std::exception&) {
                            // A copy table that does not open keeps its numbers, as a missing one does.
                        }
            if (renamer)
                renamer->RenameDeclaration(oldNumber, newNumber);
            sx_Select(area);
        }
        // Cleared only after the tables and the renamer are done. A second run over the folder
        // then finds NewND empty and does not renumber the record again.
        sx_Replace("NewND", clearType, std::string_view());
        sx_Commit();
    }
}
