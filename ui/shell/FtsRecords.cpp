/*
 * Turns table records into entries of the full-text index. For each record number the table is
 * positioned there, the record's bytes and memo texts are joined, decoded and upper-cased, and the
 * blanks squeezed. The pairs of number and words then go to the index in a single call. A single
 * record takes the same path as a batch of one, and callers learn of a failure only through the
 * message box.
 */
#include "ui/shell/FtsRecords.h"

#include "core/data/LTable.h"
#include "platform/rtl/Questions.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "refdata/tariff/FtsIndex.h"

#include <QFileInfo>
#include <QString>

namespace {

void ftsErrorBox(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QStringLiteral("Ошибка!"), text, rtl::mbOK);
}

}  // namespace

QString FtsRecordText(int workArea, bool oem) {
    // The sx_ calls below read the selected area; the destructor selects the caller's area again
    // on every way out.
    struct Selected {
        explicit Selected(int area) : before(sx_Select(area)) {}
        ~Selected() { sx_Select(before); }
        int before;
    } selected(workArea);
    std::string text = sx_GetRecord();
    if (!text.empty())
        text.erase(0, 1);
    // Memo texts follow the fields; their line breaks and tabs part words as blanks do.
    const int fields = sx_FieldCount();
    for (int i = 1; i <= fields; ++i) {
        const std::string name = sx_FieldName(i);
        if (sx_FieldType(name) != "M")
            continue;
        std::string memo = sx_GetMemoBytes(name);
        for (char& c : memo)
            if (c == '\r' || c == '\n' || c == '\t')
                c = ' ';
        text += ' ';
        text += memo;
    }
    return QString::fromStdString(win::toUtf8(text, oem ? win::CodePage::Cp866 : win::CodePage::Cp1251))
        .toUpper();
}

QString FtsRecordWords(const QString& text) {
    QString out;
    out.reserve(text.size());
    // A blank is kept only after a non-blank, so "  AB   C " becomes "AB C " and at most one blank
    // is left to chop.
    for (QChar c : text)
        if (c != u' ' || (!out.isEmpty() && out.back() != u' '))
            out += c;
    if (out.endsWith(u' '))
        out.chop(1);
    return out;
}

QString FtsIndexPath(const QString& storedTableName) {
    const QFileInfo info(RealPath(storedTableName));
    // Only the last extension is replaced: "a.b.dbf" gives "a.b.ia".
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".ia");
}

void UpdateFtsRecord(uint32_t recNo, TLTable& table) {
    UpdateFtsRecords(table, {recNo});
}

void UpdateFtsRecords(TLTable& table, const std::vector<uint32_t>& recNos) {
    if (recNos.empty())
        return;
    std::vector<std::pair<int, QString>> entries;
    entries.reserve(recNos.size());
    for (const uint32_t recNo : recNos) {
        table.Go(recNo);
        entries.emplace_back(int(recNo), FtsRecordWords(FtsRecordText(table.WorkArea(), table.NeedTranslate)));
    }
    const int rc = TFts::Put(FtsIndexPath(table.GetNormalName()), entries);
    if (rc == -1)
        ftsErrorBox(QStringLiteral("Ошибка при создании файла индекса"));
    else if (rc != 0)
        ftsErrorBox(QStringLiteral("Ошибка при создании индекса"));
}
