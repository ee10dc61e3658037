#include "refdata/assortment/MyGlobal.h"

#include "core/base/LongProcess.h"
#include "core/data/EngineText.h"
#include "core/data/LTable.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/DbfError.h"
#include "refdata/assortment/AssortmentLines.h"
#include "refdata/assortment/MPSaver.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kUserBack = u"USERBACK.DBF"_s;
const QString kSaveFailedTail = u"Ассортимен можно загрузить с использованием кнопки ИЗ ФАЙЛА... "_s;

// The part of a text from the first occurrence of a key to its end; empty when the key is absent.
QString box44Part(const QString& text, const QString& key, bool& present) {
    const qsizetype at = text.indexOf(key);
    present = at >= 0;
    return present ? text.mid(at) : QString();
}

// The value of a part: after its first ";" up to its first CR LF (or its end), trimmed; false without
// a ";".
bool box44PartValue(const QString& part, QString& value) {
    const qsizetype semicolon = part.indexOf(u';');
    if (semicolon < 0)
        return false;
    QString rest = part.mid(semicolon + 1);
    if (const qsizetype end = rest.indexOf(u"\r\n"_s); end >= 0)
        rest.truncate(end);
    value = rest.trimmed();
    return true;
}

// A key's value, the default when the text lacks the key; false when the key is there without ";".
bool box44Value(const QString& text, const QString& key, const QString& absent, QString& value) {
    bool present = false;
    const QString part = box44Part(text, key, present);
    if (!present) {
        value = absent;
        return true;
    }
    return box44PartValue(part, value);
}

// Opens USERBACK.DBF for rewriting: exclusively, or, when another work area of the program holds it
// (the declaration's own), shared under a file lock; re-indexing is then left out, as the engine keeps
// the index up to date with every write. Answers whether the table is exclusive.
bool openUserBackForRewrite(TLTable& table) {
    table.NeedTranslate = false;
    table.OpenMode = 2;
    try {
        table.Open();
        return true;
    } catch (const xbase::EngineError& e) {
        if (e.code() != xbase::kErrFileBusy)
            throw;
    }
    table.OpenMode = 0;
    table.Open();
    if (!table.LockFile())
        throw rtl::Exception(u"Файл \"USERBACK.DBF\" занят другим пользователем."_s);
    return false;
}

void reindexUserBack(TLTable& table, bool exclusive) {
    if (!exclusive || !table.GetActive())
        return;
    const int previous = sx_Select(table.WorkArea());
    try {
        sx_Reindex();
    } catch (...) {
        sx_Select(previous);
        throw;
    }
    sx_Select(previous);
}

// Every row of the query that is not yet marked deleted is marked so.
void deleteQueried(TLTable& table, const QString& condition) {
    table.Query(condition);
    for (table.GoTop(); !table.Eof(); table.Skip(1))
        if (!table.IsDeleted())
            table.Delete();
    table.Commit();
    table.Query(QString());
}

void putDocCode(TLTable& table, int docCode) {
    if (table.FieldType(u"FKOD_ARC"_s).startsWith(u'C'))
        table.Replace(u"FKOD_ARC"_s, xbase::kReplaceText,
                      u"%1"_s.arg(docCode, table.FieldWidth(u"FKOD_ARC"_s), 10, QChar(u'0')));
    else
        table.Replace(u"FKOD_ARC"_s, xbase::kReplaceLong, int64_t(docCode));
}

void writeAssortmentRow(TLTable& table, const QDateTime& now, const QString& data, int docCode, int goodsNum,
                        const QString& subBox, const QString& status);

// Appends one box 31 row of the assortment.
void appendAssortmentRow(TLTable& table, const QString& data, int docCode, int goodsNum, const QString& subBox,
                         const QString& status) {
    const QDateTime now = QDateTime::currentDateTime();
    table.AppendBlank();
    try {
        writeAssortmentRow(table, now, data, docCode, goodsNum, subBox, status);
    } catch (...) {
        // A row half written is no row: it goes before the error is told.
        try {
            table.Delete();
            table.Commit();
        } catch (...) {
        }
        throw;
    }
}

void writeAssortmentRow(TLTable& table, const QDateTime& now, const QString& data, int docCode, int goodsNum,
                        const QString& subBox, const QString& status) {
    table.Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo, data);
    putDocCode(table, docCode);
    table.Replace(u"PR_GR"_s, xbase::kReplaceText, u"31"_s);
    table.Replace(u"N_TOV"_s, xbase::kReplaceLong, int64_t(goodsNum));
    table.Replace(u"D_GR"_s, xbase::kReplaceText, subBox);
    table.Replace(u"FIELD_NAME"_s, xbase::kReplaceText, u"---"_s);
    table.Replace(u"FIELD_LAST"_s, xbase::kReplaceLogical, true);
    table.Replace(u"FDATEOP"_s, xbase::kReplaceText, now.toString(u"yyyyMMdd"_s));
    table.Replace(u"FTIMEOP"_s, xbase::kReplaceText, now.toString(u"HH:mm:ss"_s));
    table.Replace(u"FSTATUS"_s, xbase::kReplaceText, status);
    table.Commit();
}

bool rowReadsBack(TLTable& table, const QString& data, int docCode, int goodsNum) {
    table.Go(table.RecNo());
    return table.GetTrimText(u"FIELD_DATA"_s).trimmed() == data.trimmed() &&
           table.GetTrimText(u"FKOD_ARC"_s).toInt() == docCode && table.GetTrimText(u"PR_GR"_s) == u"31"_s &&
           table.GetInteger(u"N_TOV"_s) == goodsNum && table.GetTrimText(u"D_GR"_s) == u"3"_s &&
           table.GetTrimText(u"FIELD_NAME"_s) == u"---"_s && table.GetLogical(u"FIELD_LAST"_s) &&
           table.GetTrimText(u"FSTATUS"_s) == u"DESC"_s;
}

void showAssortmentMessage(const QString& text) {
    MessageDlgText(QString(), text, mtInformation, ButtonMask(bkOk));
}

int wholeNumber(const QString& text) {
    return rtl::strToInt(text.trimmed());
}

}  // namespace

TMyGlobal::TMyGlobal()
    : lines_(std::make_unique<TMemTable>()),
      layout_(std::make_unique<TMemTable>()),
      printRows_(std::make_unique<TMemTable>()) {
    DefineFields(*lines_, TMyFields::kLines);
    DefineFields(*layout_, TMyFields::kLayout);
    DefineFields(*printRows_, TMyFields::kPrintRows);
}

TMyGlobal::~TMyGlobal() {
    if (&MyGlobal() == this)
        SetMyGlobal(nullptr);
}

std::function<int()>& TMyGlobal::AskGoodsNumber() {
    // The program installs the goods number input at start.
    static std::function<int()> ask;
    return ask;
}

QString TMyGlobal::userBackPath() const {
    QString folder = WorkDir;
    if (!folder.isEmpty() && !folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    return folder + kUserBack;
}

void TMyGlobal::DefineFields(TMemTable& table, int kind) const {
    QStringList names;
    for (const TMyField& f : Fields.Fields(kind))
        names << f.Name;
    table.SetStructure(names);
    table.Open();
}

QString TMyGlobal::ValueOf(const QString& field, const QStringList& lines) {
    const QString head = field + u';';
    for (const QString& line : lines)
        if (line.startsWith(head))
            return line.mid(head.size());
    return {};
}

bool TMyGlobal::ParseBox44Text(const QString& text, QString& first, QString& second, QString& third) {
    bool present = false;
    const QString kind = box44Part(text, u"G4401"_s, present);
    if (!present)
        return false;
    const qsizetype semicolon = kind.indexOf(u';');
    if (semicolon < 0)
        return false;
    QString number = kind.mid(semicolon + 1);
    if (const qsizetype end = number.indexOf(u"\r\n"_s); end >= 0)
        number.truncate(end);
    // Leading blanks are allowed, as in the stored rows; anything that is no whole number is an error.
    if (rtl::strToInt(number) != 9)
        return false;
    const QString category = box44Part(text, u"G441"_s, present);
    QString value;
    if (!present || !box44PartValue(category, value) || value != u"АС"_s || !text.contains(u"G440;54"_s))
        return false;
    QString a, b, c;
    if (!box44Value(text, u"G4480ET"_s, QString(), a) || !box44Value(text, u"G44S"_s, QString(), b) ||
        !box44Value(text, u"G441A"_s, u"1"_s, c))
        return false;
    first = a;
    second = b;
    third = c;
    return true;
}

void TMyGlobal::LoadFromBackRows(const QString&) {
    Box44Groups.clear();
    QList<QPair<QString, QString>> kept;
    {
        TLTable table;
        table.SetNormalName(userBackPath());
        openUserBackForRewrite(table);
        for (table.GoTop(); !table.Eof(); table.Skip(1)) {
            if (table.IsDeleted())
                continue;
            const QString goods = table.GetTrimText(u"N_TOV"_s).trimmed();
            const QString box = table.GetTrimText(u"PR_GR"_s).trimmed();
            const QString name = table.GetTrimText(u"FIELD_NAME"_s).trimmed();
            const QString data = table.GetTrimText(u"FIELD_DATA"_s).trimmed();
            if (wholeNumber(goods) > 0 && wholeNumber(box) == 44 && name == u"---"_s)
                kept.append({goods, data});
        }
        table.Close();
    }
    QList<QStringList> groups;
    for (const auto& [goods, data] : kept) {
        QString first, second, third;
        if (ParseBox44Text(data, first, second, third))
            groups.append({goods, first, second, u"0"_s, QString(), third});
    }
    // A stable order by goods number: neighbours swap only when the next number is smaller.
    for (qsizetype pass = 1; pass < groups.size(); ++pass)
        for (qsizetype i = 0; i + 1 < groups.size(); ++i)
            if (wholeNumber(groups[i + 1][0]) < wholeNumber(groups[i][0]))
                groups.swapItemsAt(i, i + 1);
    for (const QStringList& g : groups)
        Box44Groups << g;
}

void TMyGlobal::LoadTables(int docCode, int goodsNum) {
    auto lines = std::make_unique<TMemTable>();
    auto layout = std::make_unique<TMemTable>();
    auto printRows = std::make_unique<TMemTable>();
    DefineFields(*lines, TMyFields::kLines);
    DefineFields(*layout, TMyFields::kLayout);
    DefineFields(*printRows, TMyFields::kPrintRows);
    try {
        TLTable table;
        table.SetNormalName(userBackPath());
        table.NeedTranslate = false;
        // Shared where the table allows it, else exclusively.
        table.OpenMode = 0;
        try {
            table.Open();
            table.Close();
        } catch (const std::exception&) {
            table.OpenMode = 2;
        }
        if (docCode >= 0) {
            const auto readRows = [&](TMemTable& into, int kind, const QString& status, bool renumber) {
                table.Open();
                table.Query(u"N_TOV="_s + QString::number(goodsNum) + u" .and. FSTATUS=\""_s + status + u'"');
                int number = 0;
                const QList<TMyField>& fields = Fields.Fields(kind);
                for (table.GoTop(); !table.Eof(); table.Skip(1)) {
                    if (table.IsDeleted())
                        continue;
                    const QStringList stored = table.GetText(u"FIELD_DATA"_s).split(u'\n');
                    QStringList values;
                    for (const QString& line : stored)
                        values << (line.endsWith(u'\r') ? line.chopped(1) : line);
                    into.Append();
                    Fields.SetText(into, kind, u"GTD_NUM"_s, QString::number(docCode));
                    Fields.SetText(into, kind, u"TOV_NUM"_s, table.GetTrimText(u"N_TOV"_s));
                    ++number;
                    for (qsizetype f = 3; f < fields.size(); ++f) {
                        const QString& name = fields[f].Name;
                        Fields.SetText(into, kind, name,
                                       renumber && name == u"NAME_NUM"_s ? QString::number(number)
                                                                        : ValueOf(name, values));
                    }
                }
                table.Close();
            };
            readRows(*lines, TMyFields::kLines, u"DESC"_s, true);
            readRows(*layout, TMyFields::kLayout, u"SIZE"_s, false);
        }
    } catch (const std::exception&) {
        showAssortmentMessage(u"Возникли проблемы при открытии таблицы USERBACK"_s);
        return;
    }
    lines->First();
    layout->First();
    lines_ = std::move(lines);
    layout_ = std::move(layout);
    printRows_ = std::move(printRows);
}

int TMyGlobal::LoadItems(int docCode, int goodsNum) {
    try {
        LoadTables(docCode, goodsNum);
        return lines_->RecordCount();
    } catch (const std::exception&) {
        showAssortmentMessage(u"возникли проблемы с получением количества ассортимента"_s);
        return -3;
    }
}

QString TMyGlobal::storedText(const TMemTable& table, int kind, bool lineHead) const {
    QString text = lineHead ? u"NGR;31\r\nTYP_NGR;01\r\n"_s : QString();
    const QList<TMyField>& fields = Fields.Fields(kind);
    for (qsizetype f = 3; f < fields.size(); ++f)
        text += fields[f].Name + u';' + table.FieldText(fields[f].Name) + u"\r\n"_s;
    return text;
}

bool TMyGlobal::SaveItems(int docCode, int goodsNum, bool linesChanged, bool) {
    if (goodsNum < 1) {
        goodsNum = AskGoodsNumber() ? AskGoodsNumber()() : 0;
        // Rows without a goods number would be taken for no goods item's: nothing is written then.
        if (goodsNum < 1)
            return false;
    }
    TLongProcess& progress = LongProcess();
    bool saved = true;
    TLTable table;
    table.SetNormalName(userBackPath());
    try {
        const bool exclusive = openUserBackForRewrite(table);
        if (linesChanged) {
            progress.StartStepped(u"Ждите..."_s, u"Сохранение ассортимента товара..."_s, 1);
            progress.SetMaxValue(lines_->RecordCount());
            progress.SetMinValue(1);
            progress.SetProgress(0);
            bool failed = false;
            bool incomplete = false;
            QString failure;
            const int current = lines_->RecNo();
            for (lines_->First(); !lines_->Eof(); lines_->Next()) {
                Fields.SetText(*lines_, TMyFields::kLines, u"GTD_NUM"_s, QString::number(docCode));
                Fields.SetText(*lines_, TMyFields::kLines, u"TOV_NUM"_s, QString::number(goodsNum));
            }
            try {
                deleteQueried(table, u"FSTATUS=\"DESC\" .and. ( N_TOV="_s + QString::number(goodsNum) +
                                         u" .or. N_TOV=0)"_s);
                reindexUserBack(table, exclusive);
                int step = 0;
                for (lines_->First(); !lines_->Eof(); lines_->Next()) {
                    progress.SetProgress(++step);
                    ProcessPendingEvents();
                    const QString data = storedText(*lines_, TMyFields::kLines, true);
                    const int lineGoods = lines_->FieldText(u"TOV_NUM"_s).toInt();
                    appendAssortmentRow(table, data, docCode, lineGoods, u"3"_s, u"DESC"_s);
                    if (!incomplete && !rowReadsBack(table, data, docCode, lineGoods))
                        incomplete = true;
                }
                reindexUserBack(table, exclusive);
            } catch (const std::exception& e) {
                failed = true;
                failure = EngineMessage(e);
            }
            lines_->Go(current);
            progress.Finish();
            QString copy;
            TMPSaver(goodsNum, lines_.get(), WorkDir, docCode).SaveCopy(copy);
            if (failed)
                showAssortmentMessage(u"В процессе сохранения ассортимена возникла ошибка ("_s + failure +
                                      u"). Ассортимент сохранён в файле : "_s + copy + u"\n\r"_s +
                                      kSaveFailedTail);
            else if (incomplete)
                showAssortmentMessage(
                    u"По неизвестным причинам ассортимент не был сохранён в полном объёме. Ассортимент сохранён в файле : "_s +
                    copy + u"\n\r"_s + kSaveFailedTail);
            saved = !failed && !incomplete;
        }
        deleteQueried(table, u"FSTATUS=\"SIZE\" .and. N_TOV="_s + QString::number(goodsNum));
        const int current = layout_->RecNo();
        for (layout_->First(); !layout_->Eof(); layout_->Next()) {
            Fields.SetText(*layout_, TMyFields::kLayout, u"GTD_NUM"_s, QString::number(docCode));
            Fields.SetText(*layout_, TMyFields::kLayout, u"TOV_NUM"_s, QString::number(goodsNum));
        }
        for (layout_->First(); !layout_->Eof(); layout_->Next())
            appendAssortmentRow(table, storedText(*layout_, TMyFields::kLayout, false), docCode, goodsNum,
                                u"2"_s, u"SIZE"_s);
        layout_->Go(current);
        reindexUserBack(table, exclusive);
        table.Close();
    } catch (const std::exception& e) {
        // Each step of letting go may fail as well; the first error is the one to tell.
        try {
            table.Close();
        } catch (...) {
        }
        showAssortmentMessage(u"Возникла ошибка при доступе к таблице USERBACK.DBF. Исключение: "_s +
                              EngineMessage(e));
        saved = false;
    }
    progress.Finish();
    return saved;
}

void TMyGlobal::BuildPrintRows(int, int goodsNum) {
    DefineFields(*printRows_, TMyFields::kPrintRows);
    const int current = lines_->RecNo();
    for (lines_->First(); !lines_->Eof(); lines_->Next()) {
        const auto v = [&](const char* name) { return lines_->FieldText(QString::fromLatin1(name)).trimmed(); };
        const QString extra = v("DOP_INFO").isEmpty() ? QString() : u" ("_s + v("DOP_INFO") + u')';
        const QString name = v("DETAL").isEmpty() ? v("NAME") + extra : v("NAME") + u"; "_s + v("DETAL") + extra;
        const QList<QPair<const char*, QString>> values = {
            {"TOV_NUM", QString::number(goodsNum)},
            {"NAME_NUM", v("NAME_NUM")},
            {"NAME", name},
            {"PLACE", v("PL_NUM") + u' ' + v("PL_NAME")},
            {"PACK", v("PK_NAME") + u' ' + v("PK_NUM") + u" x "_s + v("PK_VOL") + u' ' + v("PK_ED_NAME")},
            {"PHYS", v("PHYS_NUM") + u' ' + v("PHYS_NAME")},
            {"DOP", v("DOP_NUM") + u' ' + v("DOP_NAME")},
            {"NETTO", v("NETTO") + u" кг"_s},
            {"BRUTTO", v("BRUTTO") + u" кг"_s},
            {"COST", v("COST") + u' ' + v("VAL_NAME")}};
        const int linePos = lines_->RecNo();
        printRows_->Append();
        for (const auto& [field, text] : values)
            Fields.SetText(*printRows_, TMyFields::kPrintRows, QString::fromLatin1(field), text);
        for (const TMyField& f : Fields.Fields(TMyFields::kPrintRows))
            if (f.Name.endsWith(u"_W"_s))
                Fields.SetText(*printRows_, TMyFields::kPrintRows, f.Name, u"60"_s);
        lines_->Go(linePos);
    }
    lines_->Go(current);
    printRows_->First();
}

TMyGlobal& ProgramMyGlobal() {
    static TMyGlobal holder;
    static const bool installed = [] {
        static_cast<TMyGlobalValues&>(holder) = MyGlobal();
        SetMyGlobal(&holder);
        return true;
    }();
    (void)installed;
    return holder;
}
