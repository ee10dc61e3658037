// The archive module's copies between folders: one document from another module, the preparation of a
// target folder (missing tables created empty with the source's structure, other structures refused),
// and the index tags a target lacks.
#include "model/documents/ArchivModule.h"

#include "core/data/EngineText.h"
#include "core/data/RecordFields.h"
#include "core/data/TableFiles.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

void showError(const std::exception& e) {
    rtl::ask(rtl::DlgKind::Custom, u"Ошибка"_s, EngineMessage(e), rtl::mbOK);
}

// A source table open for the length of a step; one that was closed is closed again after it.
class OpenForStep {
  public:
    // The state is noted before the open, so a table the caller had open is left open at the end.
    explicit OpenForStep(TLTable& table) : table_(table), opened_(!table.GetActive()) {
        if (opened_)
            table_.Open();
    }
    ~OpenForStep() {
        if (opened_)
            table_.Close();
    }
    // A copy would close the same table a second time, so copying is ruled out.
    OpenForStep(const OpenForStep&) = delete;
    OpenForStep& operator=(const OpenForStep&) = delete;

  private:
    TLTable& table_;
    bool opened_;
};

// One field as the comparison sees it. Two lists are equal only when they have the same length and
// all four members agree at each place, so the same fields in another order count as a different
// structure.
struct FieldLayout {
    std::string name, type;
    int width, decimals;
    bool operator==(const FieldLayout&) const = default;
};

std::vector<FieldLayout> layoutOf(int area) {
    // The sx_ calls below name no area and answer for the selected one.
    TSelectedArea select(area);
    std::vector<FieldLayout> fields;
    for (int n = 1; n <= sx_FieldCount(); ++n) {
        const std::string name = sx_FieldName(n).substr(0, 11);
        fields.push_back({name, sx_FieldType(name), sx_FieldWidth(name), sx_FieldDecimals(name)});
    }
    return fields;
}

}  // namespace

bool CompareStructures(int areaA, int areaB) {
    return layoutOf(areaA) == layoutOf(areaB);
}

// Works in two passes: the tags are first gathered from the source, which is given back at the end
// of the first try block, and only then is the target selected and written. An error while reading
// therefore leaves the target untouched.
bool CopyIndexTags(int sourceArea, int targetArea) {
    TSelectedArea keep(sx_WorkArea({}));
    std::vector<std::pair<std::string, std::string>> tags;
    try {
        sx_Select(sourceArea);
        const int order = sx_IndexOrd();
        const std::string low = sx_GetScope(xbase::kScopeTop), high = sx_GetScope(xbase::kScopeBottom);
        const uint32_t record = sx_RecNo();
        // The source is read in each of its orders; it is given back as the caller had it.
        struct RestoreSource {
            int area, order;
            std::string low, high;
            uint32_t record;
            // Runs while an exception may already be on its way, when a second one leaving the
            // destructor would end the program. The order is set before the scope that works on
            // it, and the record comes last so that the earlier steps cannot move it.
            ~RestoreSource() {
                try {
                    sx_Select(area);
                    sx_SetOrder(order);
                    if (!low.empty() || !high.empty())
                        sx_SetScope(low, high);
                    // At end of file the record number is one past the count, for example 11 in a
                    // table of 10 rows, and there is no such row to go to.
                    if (record >= 1 && record <= sx_RecCount())
                        sx_Go(record);
                } catch (const std::exception&) {
                    // Nothing better to give back than what is there.
                }
            }
        } restore{sourceArea, order, low, high, record};
        for (int n = 1; !sx_TagName(n).empty(); ++n) {
            // The key expression is read from the current order, so each tag is made current
            // before it is asked for.
            sx_SetOrder(n);
            tags.emplace_back(sx_TagName(n), sx_IndexKey());
        }
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
    try {
        sx_Select(targetArea);
        // Tags are matched by name alone: a target tag of the same name stays, whatever its key
        // expression.
        for (const auto& [name, key] : tags)
            if (sx_TagArea(name) == 0)
                sx_IndexTag({}, name, key, 0, false, {});
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
    return true;
}

QStringList TArchivModule::CopyDocumentFrom(TArchivModule& source, bool replace, int newNumber) {
    QStringList unwritten;
    bool found = false;
    TLTable* from = source.Table(1);
    TLTable* to = Table(1);
    if (replace && from && to && from->GetActive() && to->GetActive()) {
        // The source's own index expression, evaluated on its current record, gives the key to
        // seek, so table 1 must have a matching order selected on both sides. When nothing is
        // found, every row is appended.
        found = to->Seek(from->EvalString(from->IndexKey()));
        // The scope follows the record just found, which limits the row walk in copyTable to this
        // document.
        if (found)
            ScopeToDocument(true);
    }
    for (int n = 1; n <= 7; ++n) {
        TLTable* a = source.Table(n);
        TLTable* b = Table(n);
        if (a && b && a->GetActive() && b->GetActive())
            copyTable(n, source, replace, found, newNumber, unwritten);
    }
    return unwritten;
}

// Source rows are laid one by one over the rows already here, and the difference is appended or
// deleted. With 5 source rows and 3 here, three are overwritten and two appended; with 2 source
// rows and 3 here, the third is deleted. Both tables must be open and the source scoped, since its
// walk runs to the end of the scope.
void TArchivModule::copyTable(int n, TArchivModule& source, bool replace, bool found, int newNumber,
                              QStringList& unwritten) {
    TLTable& from = *source.Table(n);
    TLTable& to = *Table(n);
    // The document's rows here, listed first: writing a new number moves a row out of the scope.
    std::vector<uint32_t> rows;
    if (replace && found)
        for (to.GoTop(); !to.Eof(); to.Skip(1))
            rows.push_back(to.RecNo());
    QStringList fields;
    // In the record a memo field holds only a reference into the table's own memo file, so a raw
    // copy would point at the wrong text. One such field sends the whole table field by field.
    bool memo = false;
    for (int f = 1; f <= from.FieldCount(); ++f) {
        fields << from.FieldName(f);
        memo = memo || from.FieldType(fields.last()) == u"M"_s;
    }
    // A raw record fits only a table of the same layout; any other is written field by field.
    const bool raw = !memo && CompareStructures(from.WorkArea(), to.WorkArea());
    const QString keyField = KeyFieldName();
    const bool numbered = newNumber != 0 && !keyField.isEmpty() && to.FieldNum(keyField) > 0;
    size_t next = 0;
    for (from.GoTop(); !from.Eof(); from.Skip(1)) {
        const bool reuse = next < rows.size();
        if (reuse)
            to.Go(rows[next++]);
        else
            to.AppendBlank();
        if (raw) {
            to.PutRecordBuffer(from.GetRecordBuffer());
        } else {
            // Writing fields does not lift a deletion mark, so a reused row must be recalled to
            // count again.
            if (reuse)
                to.Recall(false);
            for (const QString& field : fields) {
                const bool isMemo = from.FieldType(field) == u"M"_s;
                // Each field has its own try, so one refused value costs only that field. A field
                // refused in many rows is listed once.
                try {
                    to.Replace(field, isMemo ? xbase::kReplaceMemo : xbase::kReplaceText,
                               from.GetText(field));
                } catch (const std::exception&) {
                    const QString where = to.FileName() + u": "_s + field;
                    if (!unwritten.contains(where))
                        unwritten << where;
                }
            }
        }
        // Comes after the row's contents, which would otherwise put the source's number back.
        if (numbered)
            to.PutFieldText(keyField, ArchKey(newNumber));
        to.Commit();
    }
    for (; next < rows.size(); ++next) {
        to.Go(rows[next]);
        to.Delete();
    }
    to.Commit();
}

// Tables are handled in turn, so those created before a refusal remain in the folder. A target
// table that existed is closed after the comparison, even if the caller had it open.
bool TArchivModule::PrepareTarget(TArchivModule& target) {
    TSelectedArea keep(sx_WorkArea({}));
    try {
        for (int n = 1; n <= 7; ++n) {
            TLTable* from = Table(n);
            TLTable* to = target.Table(n);
            if (!from || !to)
                continue;
            // Reading or copying the structure needs the source open. The guard ends with each
            // pass of the loop, also when the pass returns early.
            const OpenForStep open(*from);
            if (TableFileExists(to->GetNormalName())) {
                if (to->OpenWithRetry() != orDone)
                    return false;
                const bool same = CompareStructures(from->WorkArea(), to->WorkArea());
                to->Close();
                if (!same) {
                    rtl::ask(rtl::DlgKind::Error, QString(),
                             u"Структура файлов не совпадает, копирование не возможно"_s, rtl::mbOK);
                    return false;
                }
            } else {
                TSelectedArea select(from->WorkArea());
                sx_CopyStructure(EngineName(to->GetNormalName()));
            }
        }
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

// The target files must already exist, so PrepareTarget goes first where tables may be missing.
// Each target table is left closed.
bool TArchivModule::CopyMissingIndexes(TArchivModule& target) {
    TSelectedArea keep(sx_WorkArea({}));
    try {
        for (int n = 1; n <= 7; ++n) {
            TLTable* from = Table(n);
            TLTable* to = target.Table(n);
            if (!from || !to)
                continue;
            const OpenForStep open(*from);
            if (to->OpenWithRetry() != orDone)
                return false;
            const bool copied = CopyIndexTags(from->WorkArea(), to->WorkArea());
            to->Close();
            // The tags of one table failed and were told; the others are not tried.
            if (!copied)
                return false;
        }
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}
