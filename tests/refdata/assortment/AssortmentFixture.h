// USERBACK.DBF fixtures of the assortment tests: the back table with its structural CDX in a temporary
// work folder, rows put in without OEM translation as the storage keeps them, and the rows read back raw.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "refdata/assortment/AssortmentLines.h"
#include "refdata/assortment/MyGlobal.h"
#include "support/TempDir.h"

#include <QString>
#include <QStringList>

namespace assortmenttest {

// One stored row: N_TOV, PR_GR, D_GR, FIELD_NAME, FSTATUS, FIELD_DATA (and FKOD_ARC).
struct BackRow {
    // The defaults describe an assortment line with goods number 0. Tests override single members
    // with designated initializers, which must follow the order of declaration here.
    int goods = 0;
    QString box = QStringLiteral("31");
    QString subBox = QStringLiteral("3");
    QString name = QStringLiteral("---");
    QString status = QStringLiteral("DESC");
    QString data;
    QString code = QStringLiteral("000012");
};

// Creates the table and fills it in the given order. With withLast false the table lacks
// FIELD_LAST, which the failed save test uses to make the storage's writes break off.
inline void makeUserBack(const std::string& path, const std::vector<BackRow>& rows, bool withLast = true) {
    std::vector<xbase::FieldSpec> fields{{"FKOD_ARC", 'C', 6, 0},   {"N_TOV", 'N', 3, 0},
                                         {"PR_GR", 'C', 2, 0},      {"D_GR", 'C', 1, 0},
                                         {"FIELD_NAME", 'C', 10, 0}, {"FIELD_DATA", 'M', 10, 0},
                                         {"FDATEOP", 'D', 8, 0},    {"FTIMEOP", 'C', 8, 0},
                                         {"FSTATUS", 'C', 4, 0}};
    if (withLast)
        fields.push_back({"FIELD_LAST", 'L', 1, 0});
    xbase::Table::create(path, fields, xbase::TableKind::Fox);
    // The engine works on one selected area at a time. The caller's area is remembered here and
    // selected again after the close, so a fixture can be made while other tables are open.
    const int before = sx_WorkArea({});
    sx_Use(path, "MAKEBACK", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetTranslate(false);
    for (const BackRow& r : rows) {
        sx_AppendBlank();
        // The converted bytes are held in a local because sx_Replace gets only a view of them.
        const auto text = [](const char* field, const QString& value, int type = xbase::kReplaceText) {
            const std::string bytes = ToEngineText(value);
            sx_Replace(field, type, std::string_view(bytes));
        };
        text("FKOD_ARC", r.code);
        sx_Replace("N_TOV", xbase::kReplaceLong, int64_t(r.goods));
        text("PR_GR", r.box);
        text("D_GR", r.subBox);
        text("FIELD_NAME", r.name);
        text("FSTATUS", r.status);
        text("FIELD_DATA", r.data, xbase::kReplaceMemo);
    }
    // The tag on N_TOV is added once the rows are in, so it is built over all of them.
    sx_IndexTag({}, "NTOV", "N_TOV", 0, false, {});
    sx_Commit();
    sx_Close();
    sx_Select(before);
}

// The rows not marked deleted, as "N_TOV|PR_GR|D_GR|FIELD_NAME|FSTATUS|FIELD_LAST|FKOD_ARC|FIELD_DATA".
inline QStringList storedRows(const std::string& path) {
    const int before = sx_WorkArea({});
    sx_Use(path, "READBACK", xbase::kOpenShared, xbase::kDriverCdx);
    sx_SetTranslate(false);
    QStringList rows;
    // No tag is selected for the walk, and the tests address the resulting rows by position.
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        if (sx_Deleted())
            continue;
        QStringList cells;
        cells << QString::number(sx_GetInteger("N_TOV"));
        for (const char* f : {"PR_GR", "D_GR", "FIELD_NAME", "FSTATUS"})
            cells << FromEngineText(sx_GetTrimString(f)).trimmed();
        // A table without FIELD_LAST gives an empty cell, which keeps it apart from a stored
        // false, shown as F.
        cells << (sx_FieldNum("FIELD_LAST") ? (sx_GetLogical("FIELD_LAST") ? QStringLiteral("T")
                                                                           : QStringLiteral("F"))
                                            : QString());
        cells << FromEngineText(sx_GetTrimString("FKOD_ARC")).trimmed();
        // The memo buffer is released with the engine's own sx_MemDealloc after copying; a null
        // one becomes an empty cell. Unlike the other texts the memo is not trimmed, so its
        // closing line break stays visible to the tests.
        char* memo = sx_GetMemo("FIELD_DATA", 0);
        cells << (memo ? FromEngineText(memo) : QString());
        if (memo)
            sx_MemDealloc(memo);
        rows << cells.join(u'|');
    }
    sx_Close();
    sx_Select(before);
    return rows;
}

// A holder of its own over a work folder, installed as the program's for the test's time.
class Holder {
  public:
    // SetMyGlobal gets a plain pointer while this class keeps ownership. Holders must not overlap,
    // since the end of either one clears the global pointer.
    Holder() : holder_(std::make_unique<TMyGlobal>()) {
        work_ = StoredFolder(QString::fromStdString(dir_.path()));
        holder_->WorkDir = work_;
        SetMyGlobal(holder_.get());
    }
    // Runs before the members are destroyed, so the global pointer never refers to a deleted
    // object.
    ~Holder() { SetMyGlobal(nullptr); }
    TMyGlobal& operator*() const { return *holder_; }
    TMyGlobal* operator->() const { return holder_.get(); }
    std::string file(const char* name) const { return dir_.file(name); }
    const QString& work() const { return work_; }
    const testsupport::TempDir& dir() const { return dir_; }

  private:
    // Declared first and so destroyed last: the folder outlives the storage object that works in
    // it.
    testsupport::TempDir dir_;
    QString work_;
    std::unique_ptr<TMyGlobal> holder_;
};

// Appends a line of the given field values ("NAME=Винт").
inline void addLine(TMyGlobal& g, const QStringList& values) {
    // The text is split at the first equals sign only, so a value may hold further ones:
    // "NAME=a=b" sets NAME to "a=b".
    TMemTable& lines = g.Lines();
    lines.Append();
    for (const QString& v : values)
        g.Fields.SetText(lines, TMyFields::kLines, v.section(u'=', 0, 0), v.section(u'=', 1));
}

}  // namespace assortmenttest
