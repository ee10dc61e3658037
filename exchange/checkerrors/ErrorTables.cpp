/*
 * Builds the table the error report works on and opens it through a TSouz. PrepareErrors chooses
 * between indexing the checker's own table (mode 1) and making a work file (the other modes), then
 * hands the result to openWorking, which relies on the tag "ND" made just before. The preparation
 * runs in TErrorArea objects that must be closed before the next exclusive opening of the same
 * file. Each failing step has its own number in ECheckErrors, and PrepareErrors does the cleaning
 * up.
 */
#include "exchange/checkerrors/ErrorTables.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "exchange/checkerrors/CheckErrorsError.h"
#include "exchange/checkerrors/ErrorArea.h"
#include "exchange/checkerrors/ErrorMessages.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatText.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"

#include <QFile>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Serves as copy condition, as filter and as the condition of the index tag, so the three agree on
// what a real error is.
const char* const kRealErrors = "!EMPTY(ERR_CODE)";

std::string engineName(const QString& stored) {
    return EngineName(stored);
}

// Covers the table, its index and its memo file; for "FN123456.tmp" the memo name is
// "FN123456.FPT". Names with no file behind them are passed over.
void removeWorkFiles(const QString& stored) {
    for (const QString& name :
         {stored, CdxFileName(stored), stored.left(stored.lastIndexOf(u'.')) + u".FPT"_s})
        if (TableFileExists(name))
            QFile::remove(RealPath(name));
}

// ERR_TXT.DBF of the DBF folder, read-only, untranslated, in the order "CODE".
class TMessageTable : public TErrorArea {
  public:
    // When the body throws, the base class is already complete, so its destructor still closes the
    // area.
    TMessageTable() : TErrorArea(DbfDir + u"ERR_TXT.DBF"_s, xbase::kOpenReadOnly, false, u"464"_s) {
        try {
            sx_SetPassword(ToEngineText(ErrorTablesPassword()));
            const int order = sx_TagArea("CODE");
            if (order == 0)
                throw ECheckErrors(u"464"_s);
            sx_SetOrder(order);
        } catch (const ECheckErrors&) {
            throw;
        } catch (const std::exception&) {
            throw ECheckErrors(u"464"_s);
        }
    }
};

// The table is closed before its properties change, and filter and index name are cleared so that
// nothing from an earlier use applies. If TryOpen answers other than 1, closing is left to the
// catch block of PrepareErrors.
void openExplanations(TSouz& table) {
    table.close();
    table.SetNormalName(DbfDir + u"ERR_MSG.DBF"_s);
    table.setExclusive(false);
    table.setReadOnly(true);
    table.NeedTranslate = true;
    table.Crypted = true;
    table.SetPassword(ErrorTablesPassword());
    table.setFilter(QString());
    table.setIndexName(QString());
    QString message;
    try {
        if (table.TryOpen(message) != 1)
            throw ECheckErrors(u"455"_s);
        // The order is taken once the password makes the records readable.
        table.setIndexName(u"Msg_Id"_s);
    } catch (const ECheckErrors&) {
        throw;
    } catch (const std::exception&) {
        table.close();
        throw ECheckErrors(u"455"_s);
    }
}

// A new table with the fields of the selected area in order, then ND and the mark when it lacks them.
void createWorkTable(const QString& workFile, const QString& markField) {
    const int count = sx_FieldCount();
    struct Spec {
        std::string name, type;
        int width, decimals;
    };
    // The source's structure is collected before sx_CreateNew, because the field functions answer
    // for the selected area.
    std::vector<Spec> specs;
    for (int i = 1; i <= count; ++i) {
        const std::string name = sx_FieldName(i);
        specs.push_back({name, sx_FieldType(name), sx_FieldWidth(name), sx_FieldDecimals(name)});
    }
    if (sx_FieldNum("ND") == 0)
        specs.push_back({"ND", "C", 23, 0});
    if (sx_FieldNum(markField.toStdString()) == 0)
        specs.push_back({markField.toStdString(), "N", 1, 0});
    const int previous = sx_WorkArea({});
    if (sx_CreateNew(engineName(workFile), "", xbase::kDriverCdx, int(specs.size())) == 0)
        throw ECheckErrors(u"495"_s);
    // Once one call fails, the short-circuit skips the remaining fields and sx_CreateExec, so no
    // table is made from a partial field list.
    bool made = true;
    try {
        for (const Spec& s : specs)
            made = made && sx_CreateField(s.name, s.type, s.width, s.decimals);
        made = made && sx_CreateExec();
    } catch (const std::exception&) {
        made = false;
    }
    sx_Select(previous);
    if (!made)
        throw ECheckErrors(u"503"_s);
}

// ND of every record from the stored texts of G071, G072 (YYYYMMDD) and G073, blanks and all.
void fillRegNumbers() {
    // Stored "20240305" yields "05", "03" and "24", hence "050324" between the slashes. Padding
    // the date to 8 characters keeps substr within range when G072 is absent or short.
    const int order = sx_SetOrder(0);
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        std::string record = sx_GetRecord();
        std::string date = RawField(record, "G072");
        date.resize(8, ' ');
        const std::string number = RawField(record, "G071") + "/" + date.substr(6, 2) + date.substr(4, 2) +
                                   date.substr(2, 2) + "/" + RawField(record, "G073");
        PutRawField(record, "ND", number);
        sx_PutRecord(record);
    }
    sx_Commit();
    sx_SetOrder(order);
}

// Records with an empty ERR_CODE stay out of the tag. In mode 1 they remain in the table, and this
// order alone hides them.
void indexRealErrors() {
    sx_IndexTag("", "ND", "ND", 0, false, kRealErrors);
}

// Takes one of two ways: a source that already has ND and the mark is copied as a file, while for
// others a wider table is created and filled record by record. In both, the messages are written
// through an untranslated opening, since they are OEM bytes, and the index is built through a
// translated one.
void prepareCopy(const QString& copyFolder, const QString& workFile, int mode, TSouz* explanation) {
    if (explanation)
        openExplanations(*explanation);
    TMessageTable messages;
    const QString markField = ErrorFields(mode).Marked;
    TErrorArea source(copyFolder + u"ERRORS.DBF"_s, xbase::kOpenExclusive, false, u"471"_s);
    // Without an order the append visits the source's records as stored, whatever index came with
    // the file.
    sx_SetOrder(0);
    if (sx_FieldNum("ND") != 0 && sx_FieldNum(markField.toStdString()) != 0) {
        // A table the program wrote back already: its numbers and marks are there.
        sx_SetTranslate(true);
        sx_SetFilter(kRealErrors);
        bool copied = false;
        try {
            copied = sx_CopyFile(engineName(workFile));
        } catch (const std::exception&) {
            copied = false;
        }
        if (!copied)
            throw ECheckErrors(u"540"_s);
        source.Close();
        {
            // The inner block ends this exclusive opening before the file is opened exclusively
            // again below; without it the second opening would meet the first.
            TErrorArea work(workFile, xbase::kOpenExclusive, false, u"540"_s);
            FillErrorMessages(work.Area(), messages.Area(), mode);
        }
        TErrorArea work(workFile, xbase::kOpenExclusive, true, u"544"_s);
        indexRealErrors();
        return;
    }
    createWorkTable(workFile, markField);
    {
        TErrorArea work(workFile, xbase::kOpenExclusive, false, u"504:не открылась '"_s + workFile + u"'"_s);
        AppendRecordsWhere(source.Area(), kRealErrors);
        // Closing the source selects the area that preceded it, not the work table;
        // FillErrorMessages therefore gets the work area by number and selects it itself.
        source.Close();
        FillErrorMessages(work.Area(), messages.Area(), mode);
    }
    TErrorArea work(workFile, xbase::kOpenExclusive, true, u"510"_s);
    // The numbers come before the index, whose key they are.
    fillRegNumbers();
    indexRealErrors();
}

// Mode 1: the checker's own table gets a new index file with the tag over its real errors.
void prepareSource(const QString& copyFolder) {
    const QString file = copyFolder + u"ERRORS.DBF"_s;
    TErrorArea source(file, xbase::kOpenExclusive, true, u"563"_s);
    // The index file is closed before it is deleted, as an open file may refuse removal. A missing
    // index is no error, but one that cannot be removed stops the preparation.
    sx_CloseIndexes();
    const QString index = CdxFileName(file);
    if (TableFileExists(index) && !QFile::remove(RealPath(index)))
        throw ECheckErrors(u"563"_s);
    indexRealErrors();
}

void openWorking(TSouz& working, const QString& file, bool exclusive, const QString& failure) {
    working.close();
    working.SetNormalName(file);
    working.setExclusive(exclusive);
    working.setReadOnly(false);
    working.NeedTranslate = true;
    working.Crypted = false;
    working.setFilter(QString());
    working.setIndexName(u"ND"_s);
    QString message;
    try {
        if (working.TryOpen(message) != 1)
            throw ECheckErrors(failure);
    } catch (const ECheckErrors&) {
        throw;
    } catch (const std::exception&) {
        working.close();
        throw ECheckErrors(failure);
    }
    working.first();
}

}  // namespace

QString MakeErrorsWorkFileName() {
    const rtl::DateTime time = rtl::now();
    // Takes the fraction of the day and uses six of its last seven characters, which change
    // fastest: the text "0.123456789012345" gives "901234".
    QString text = rtl::floatToStr(time - std::floor(time));
    if (text.size() < 7)
        text = text.rightJustified(7, u'0');
    return WorkDir + u"FN"_s + text.mid(text.size() - 7, 6) + u".tmp"_s;
}

QString PrepareErrors(const QString& copyFolder, TSouz& working, int mode, TSouz* explanation) {
    const QString workFile = MakeErrorsWorkFileName();
    const QString folder = JoinNormalName(copyFolder, QString());
    try {
        if (mode == emTKS) {
            prepareSource(folder);
            openWorking(working, folder + u"ERRORS.DBF"_s, true, u"563"_s);
        } else {
            prepareCopy(folder, workFile, mode, explanation);
            openWorking(working, workFile, false, u"553"_s);
        }
    } catch (...) {
        // Both tables are closed before the work files are removed, because open files could not
        // be deleted. The exception then goes on unchanged, whatever its type, and mode 1 has no
        // work file to remove.
        working.close();
        if (explanation)
            explanation->close();
        if (mode != emTKS)
            removeWorkFiles(workFile);
        throw;
    }
    return workFile;
}
