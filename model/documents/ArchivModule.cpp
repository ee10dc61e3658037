/*
 * Binds seven tables to the files of one document kind and runs them as a unit: opening them with
 * their index orders, narrowing them to one document, emptying them and marking a document's rows.
 * SetArchive comes first, since it gives the tables, the kind and the name kind that the later
 * steps read. Opening follows and also selects the orders by which seeks and scopes work.
 * ScopeToDocument then takes the number from the record table 1 stands on. A table left out is a
 * null pointer, which the loops pass over.
 */
#include "model/documents/ArchivModule.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/TableFiles.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/RecordLocks.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Table.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Kinds whose seven tables are all keyed by the document's number, the seventh included.
bool keyedThroughout(int kind) {
    return kind == 168 || kind == 175 || kind == 189;
}

// The rows of one table in the document's scope, locked together; the locks go with the object.
class ScopedRows {
  public:
    // The rows are those of the scope in force now, so the scope must be set before this is built.
    // Keeping record numbers lets Lock and Mark work on the same rows without walking the table
    // again.
    explicit ScopedRows(TLTable& table) : table_(table), locks_(table.WorkArea()) {
        for (table_.GoTop(); !table_.Eof(); table_.Skip(1))
            rows_.push_back(table_.RecNo());
    }

    // Locks every row, keeping the locks of the rows before; false when another user holds one.
    bool Lock() { return locks_.lock(rows_); }
    void Mark(bool deleteRows) {
        for (uint32_t row : rows_) {
            table_.Go(row);
            if (deleteRows)
                table_.Delete();
            else
                table_.Recall(false);
        }
        table_.Commit();
    }

  private:
    TLTable& table_;
    xbase::RecordLocks locks_;
    std::vector<uint32_t> rows_;
};

}  // namespace

TArchivModule::TArchivModule(QObject* owner) : QObject(owner) {}

TArchivModule::~TArchivModule() {
    CloseAll();
}

void TArchivModule::SetExclusive(bool on) {
    exclusive_ = on;
    if (on)
        readOnly_ = false;
    // Switching off touches only the tables still in mode 2, so one set to read-only (1) keeps its
    // mode.
    for (auto& table : tables_)
        if (table && (on || table->OpenMode == 2))
            table->OpenMode = on ? 2 : 0;
}

void TArchivModule::SetReadOnly(bool on) {
    readOnly_ = on;
    if (on)
        exclusive_ = false;
    for (auto& table : tables_)
        if (table && (on || table->OpenMode == 1))
            table->OpenMode = on ? 1 : 0;
}

bool TArchivModule::SetArchive(const QString& folder, int kind, int nameKind) {
    try {
        ArchiveSlotFileName({}, nameKind);  // a name kind that is none of the three binds nothing
        CloseAll();
        kind_ = kind;
        folder_ = folder;
        nameKind_ = nameKind;
        // Here t counts from 0 while Table counts from 1: for kind 168, t = 6 is slot 174 and
        // table 7.
        for (size_t t = 0; t < tables_.size(); ++t) {
            TArchSlot slot;
            ArchiveSlots().GetSlot(kind + int(t), slot);
            const QString name = ArchiveSlotFileName(slot, nameKind);
            // A name stands for a file only when something other than blanks comes before its
            // first dot, so ".DBF" leaves the table out.
            if (left_[t] || name.section(u'.', 0, 0).trimmed().isEmpty()) {
                tables_[t].reset();
                left_[t] = true;
                continue;
            }
            const QString path = folder + name;
            if (WarnMissing && !TableFileExists(path)) {
                if (TracingOn())
                    rtl::ask(rtl::DlgKind::Warning, QString(),
                             u"ArcMod.650: Файл "_s + path + u" не найден! Сообщите разрабтчику!"_s,
                             rtl::mbOK);
                tables_[t].reset();
                left_[t] = true;
                continue;
            }
            if (!tables_[t])
                tables_[t] = std::make_unique<TLTable>();
            TLTable& table = *tables_[t];
            table.SetNormalName(path);
            // The back side's rows are stored as they are, whatever the translation.
            table.NeedTranslate = Translate && (t != 2 || kind == 168 || kind == 175);
            table.OpenMode = openMode();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString TArchivModule::KeyFieldName() const {
    // The range check keeps the cast from wrapping: kind 256 would turn into 0 and be given the
    // key field of kind 0.
    return kind_ >= 0 && kind_ <= 255 ? DocKeyFieldName(uint8_t(kind_)) : QString();
}

QString TArchivModule::LinkTagName() const {
    return DocCodeFieldName(kind_);
}

// The kind is asked first, then the table, then the name kind, so table 7 of the kinds keyed
// throughout never reaches its link tag. An empty result means that no order is demanded, which
// SelectOrder takes as success.
QString TArchivModule::orderTag(int table) const {
    if (keyedThroughout(kind_))
        return u"NOM_P"_s;
    if (table == 7)
        return LinkTagName();
    switch (nameKind_) {
        case anArchive:
        case anWorking:
            return u"NOM_P"_s;
        case anBackup:
            return u"IDEAL"_s;
    }
    return QString();
}

// A table left out or without a demanded tag counts as success, so callers are stopped only by an
// index that is really lacking. The table must be open for its tags to be looked up.
bool TArchivModule::SelectOrder(int number, QString& message) {
    message.clear();
    TLTable* table = Table(number);
    const QString tag = orderTag(number);
    if (!table || tag.isEmpty())
        return true;
    const int order = table->TagArea(tag);
    if (order > 0) {
        table->SetOrder(order);
        return true;
    }
    message =
        u"Нет индекса %1 для базы %2;\rПереиндексируйте рабочую базу!"_s.arg(tag, table->GetNormalName());
    return false;
}

bool TArchivModule::CheckOrder(int number) {
    QString message;
    return SelectOrder(number, message);
}

bool TArchivModule::OpenAll() {
    return OpenTables(AllTables);
}

bool TArchivModule::OpenTables(const TTableMask& mask) {
    bool all = true;
    for (int n = 1; n <= 7; ++n) {
        TLTable* table = Table(n);
        if (!mask[size_t(n - 1)] || !table)
            continue;
        // The user was told why this one did not open; the others are not tried, one answer is enough.
        if (!table->GetActive() && table->OpenWithRetry() != orDone)
            return false;
        QString message;
        if (!SelectOrder(n, message)) {
            // A missing order is only remembered: the table stays open and the loop goes on, so
            // the other chosen tables are opened too.
            all = false;
            if (TracingOn())
                rtl::ask(rtl::DlgKind::Custom, QString(), message, rtl::mbOK);
        }
    }
    return all;
}

bool TArchivModule::ReopenTables(const TTableMask& mask) {
    for (int n = 1; n <= 7; ++n) {
        TLTable* table = Table(n);
        if (!mask[size_t(n - 1)] || !table)
            continue;
        try {
            table->Open();
        } catch (const std::exception&) {
            return false;
        }
        if (!CheckOrder(n))
            return false;
    }
    return true;
}

// The mask names the tables to keep. The first close that fails ends the loop, and the tables
// after it are left as they were.
bool TArchivModule::CloseTables(const TTableMask& mask) {
    for (int n = 1; n <= 7; ++n) {
        TLTable* table = Table(n);
        if (mask[size_t(n - 1)] || !table)
            continue;
        try {
            table->Close();
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

bool TArchivModule::CloseAll() {
    // Empty braces make a mask of seven zeros: no table is kept, so the loop tries to close each
    // one.
    return CloseTables({});
}

void TArchivModule::ScopeToDocument(bool includeFirst) {
    TLTable* first = Table(1);
    const QString keyField = KeyFieldName();
    if (!first || !first->GetActive() || keyField.isEmpty())
        return;
    // The number is read before a scope or GoTop can move table 1. Scope bounds are text padded
    // with zeros to six places, so document 123 gets "000123" as both its lower and upper bound.
    const QString number = u"%1"_s.arg(first->GetInteger(keyField), 6, 10, QChar(u'0'));
    for (int n = includeFirst ? 1 : 2; n <= 7; ++n)
        if (TLTable* table = Table(n); table && table->GetActive()) {
            table->SetScope(number, number);
            table->GoTop();
        }
}

bool TArchivModule::ZapAll() {
    bool all = true;
    for (auto& table : tables_) {
        // A table whose file is not there holds nothing to empty.
        if (!table || table->FileName().isEmpty() || !TableFileExists(table->GetNormalName()))
            continue;
        const bool wasOpen = table->GetActive();
        const uint16_t mode = table->OpenMode;
        // Outside exclusive mode each table goes through a full change: a shared open table is
        // closed, opened in mode 2, emptied, closed, set back to 0 and opened again.
        const bool switched = !exclusive_;
        if (switched) {
            table->Close();
            table->OpenMode = 2;
        }
        if (!table->GetActive())
            table->OpenWithRetry();
        try {
            if (!table->GetActive())
                all = false;
            else
                table->Zap();
        } catch (const std::exception&) {
            all = false;
        }
        // The old mode is put back only after the close, because a mode counts at the next open.
        if (switched) {
            table->Close();
            table->OpenMode = mode;
        }
        if (!wasOpen)
            table->Close();
        else if (switched)
            table->OpenWithRetry();
    }
    return all;
}

bool TArchivModule::DeleteDocument(const QString& number, bool deleteRows) {
    TLTable* first = Table(1);
    if (!first)
        return false;
    // Table 1 alone decides whether the module opens its tables here. If it is open already, the
    // others take part only as far as they are open too.
    const bool wasClosed = !first->GetActive();
    // Declared before the rows and therefore destroyed after them: the locks are let go while the
    // tables are still open. It also closes what was opened when OpenAll fails halfway.
    struct CloseAfter {
        TArchivModule* module;
        bool on;
        ~CloseAfter() {
            if (on)
                module->CloseAll();
        }
    } closeAfter{this, wasClosed};
    if (wasClosed && !OpenAll())
        return false;
    // Deleted rows must be seen to be recalled.
    const DeletedVisible visible;
    // The number is brought to the same form as the scope bounds: " 123 " is sought as "000123".
    if (!first->Seek(number.trimmed().rightJustified(6, u'0')))
        return false;
    ScopeToDocument(true);
    std::vector<std::unique_ptr<ScopedRows>> rows;
    for (int n = 1; n <= 7; ++n)
        if (TLTable* table = Table(n); table && table->GetActive())
            rows.push_back(std::make_unique<ScopedRows>(*table));
    // All tables are locked before the first row is marked, so a row held in table 5 leaves tables
    // 1 to 4 unchanged. After the first refusal the remaining tables are not tried.
    bool locked = true;
    for (auto& r : rows)
        locked = locked && r->Lock();
    if (locked)
        for (auto& r : rows)
            r->Mark(deleteRows);
    first->SetScope(QString(), QString());
    return locked;
}

TWorkAreaSet TArchivModule::GetWorkAreas() const {
    TWorkAreaSet areas{};
    for (size_t t = 0; t < tables_.size(); ++t)
        if (tables_[t])
            areas[t] = tables_[t]->WorkArea();
    return areas;
}

TLTable* TArchivModule::Table(int number) const {
    return number >= 1 && number <= 7 ? tables_[size_t(number - 1)].get() : nullptr;
}
