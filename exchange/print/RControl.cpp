/*
 * A document job is tried on up to three roads in a fixed order: the task-file program for a few
 * kinds, then the library when it is loaded and lists the code, and last the module, which first
 * gets fresh settings through Init. Each road puts the record number into its own form, such as a
 * filter text, a field of the job or the choice between two folders. lastJobByModule_ remembers
 * whether the last document went to the module, and GetPrintData asks the module only then. The
 * register, the error list and the print setup use the module alone and begin with Init too.
 */
#include "exchange/print/RControl.h"

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/data/CommonTables.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/text/IntList.h"
#include "core/text/PathText.h"
#include "core/ui/ValueDialogs.h"
#include "exchange/print/CommonGoods.h"
#include "exchange/print/PrintModule.h"
#include "exchange/print/QorPrintTask.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "ui/shell/PrintLibrary.h"

#include <QFileInfo>

namespace {

// The kind kept in two tables (its main table and, in the next slot, its goods).
constexpr int kDualTableSlot = 182;
// The contracts register.
constexpr int kContractsSlot = 140;

// Pads with zeros on the left up to three characters: 7 gives "007", 26 gives "026", and a longer
// number stays uncut. The library's list of codes is searched for this form.
QString threeDigitCode(int code) {
    return QString::number(code).rightJustified(3, u'0');
}

}  // namespace

TDllControl::TDllControl(QObject* owner) : QObject(owner) {}

// Runs before every module job, so a folder or setting changed since the last one reaches the
// module. It returns true whenever it returns at all: a failure comes out as an exception from
// SendPrintInfo, before Inited is set.
bool TDllControl::Init() {
    TPrintInfo info;
    info.AplFont = AppFont;
    info.UserPrintIniDir = AddBackslash(WorkDir) + QStringLiteral("PRINTER\\");
    info.ArchivDir = ArchiveFolderPath;
    info.DbfDir = DbfDir;
    info.UserDir = WorkDir;
    info.MainDir = ProgramDir;
    info.AppsDir = AppsDir;
    info.SharedDir = SharedFolderPath;
    info.TALVIRMode = ModeFlags;
    info.CongratulationString = CongratulationString;
    if (TSettings* settings = Settings()) {
        info.Prt44SubZero = settings->SetPrint->Print44SubZero->Value;
        info.Prt44Delim = settings->SetPrint->Print44Delim->GetChar();
        info.PrtOpisRazd = settings->SetPrint->PrtOpisRazd->Value;
    }
    SendPrintInfo(info);
    Inited = true;
    return true;
}

void TDllControl::Done() {
    CloseModuleSession();
}

void TDllControl::GetPrintData(QByteArray& text) {
    // Clearing first means that a job of another road leaves the caller an empty text and not the
    // one it passed in.
    text.clear();
    if (lastJobByModule_)
        ReadPrintData(text);
}

TPrnDllControl::TPrnDllControl(QObject* owner, TPrintLibrary* library, const QStringList* libraryCodes)
    : TDllControl(owner), library_(library), libraryCodes_(libraryCodes) {}

TPrnDllControl::~TPrnDllControl() {
    // An exception leaving a destructor would end the program at once, so it is stopped here.
    try {
        Done();
    } catch (...) {
        // The run is ending: a module that does not take the farewell has nothing left to print.
    }
}

bool TPrnDllControl::PrintDocument(int code, int recNo, int subKind, const TIntList* records, int variant) {
    // Reset before the first return, so a job that is refused or taken by another road cannot
    // bring up the module's earlier answer.
    lastJobByModule_ = false;
    // A list print without a list ends here, which lets printByLibrary use records without testing
    // it again.
    if (recNo == -3 && (!records || records->Count() == 0))
        return false;
    // Only the low byte names the kind, so codes that differ in higher bits share a branch: 262
    // (0x106) gives 6.
    const int kind = code & 0xFF;
    const bool printProgramKind = kind == 1 || kind == 6 || kind == 30 || (kind == 9 && subKind == 9);
    // Without the print program the job goes on as for any other kind.
    if (printProgramKind && WriteQorPrintTask(code, recNo, false))
        return true;
    if (library_ && library_->Loaded() && libraryCodes_ &&
        libraryCodes_->contains(threeDigitCode(code), Qt::CaseInsensitive))
        return printByLibrary(code, recNo, records, variant);

    bool result = Init();
    BackPrintFields.clear();
    lastJobByModule_ = result;
    if (result) {
        const int slot = ArchiveSlotByExtCode(code);
        // Both tables travel in one job as "main;goods", each with its full path. Only record 0
        // takes the working tables of the work folder; any other number, negative ones included,
        // takes the archive tables. The return also passes over the goods question below.
        if (slot == kDualTableSlot) {
            TArchSlot main;
            TArchSlot goods;
            ArchiveSlots().GetSlot(slot, main);
            ArchiveSlots().GetSlot(slot + 1, goods);
            const bool open = recNo == 0;
            const QString folder = AddBackslash(open ? WorkDir : ArchiveFolderPath);
            TErrPrintInfo job;
            job.FileName = folder + (open ? main.WorkTable : main.ArchiveTable) + u';' + folder +
                           (open ? goods.WorkTable : goods.ArchiveTable);
            // Here the field carries the bare record number, while PrintErrors puts a condition
            // into it.
            job.qrExpr = QString::number(recNo);
            SendDualTableJob(job);
            return result;
        }
        result = printByModule(code, recNo, records, slot);
    }
    // Comes after the module's print, whatever its result. The order of the tests matters: the
    // user is asked only when the program is installed and common goods were found. How this extra
    // task ends does not change the returned result.
    if (kind == 0 && QorPrintInstalled() && HasCommonGoods(recNo) &&
        rtl::ask(rtl::DlgKind::Confirmation, QStringLiteral("Обнаружен \"общий\" товар"),
                 QStringLiteral("Надо ли печатать перечень товаров для этой ГТД"),
                 rtl::mbYes | rtl::mbNo) == rtl::mrYes)
        WriteQorPrintTask(code, recNo, false);
    return result;
}

bool TPrnDllControl::printByLibrary(int code, int recNo, const TIntList* records, int variant) {
    const TPrintDocSetup entry = library_->PrintDocSetupEntry();
    if (!entry)
        throw rtl::Exception(QStringLiteral("Ошибка загрузки ДЛЛ печати"));
    // A blank form adds 64 to the mode, which gives 66; the others go with 2.
    const int32_t mode = recNo == -2 ? 2 | 64 : 2;
    QString data;
    if (recNo == -3) {
        // Each number stands between bars so that only whole numbers match: records 5 and 12 give
        // "|5|12|", in which "|12|" is found but "|1|" is not.
        QString list = QStringLiteral("|");
        for (int i = 0; i < records->Count(); ++i)
            list += QString::number(records->GetItem(i)) + u'|';
        data = QStringLiteral("'|'+LTRIM(STR(RECNO()))+'|' $ '%1'").arg(list);
    } else if (recNo > 0) {
        data =
            QStringLiteral("DATAPATH=%1;QUERY='RECNO()==%2';").arg(ArchiveFolderPath, QString::number(recNo));
    } else {
        // Records 0, -1 and -2 come here and are read from the work folder.
        data = QStringLiteral("DATAPATH=%1;TMPDATA='1';").arg(WorkDir);
    }
    QString docType;
    if (variant == 0)
        docType = threeDigitCode(code);
    else if (variant == 99)
        docType = QStringLiteral("099");
    else
        return true;
    // The byte arrays live only until the end of this statement, so the pointers are good for the
    // duration of the call and no longer.
    return entry(library_->Window, docType.toLocal8Bit().constData(), data.toLocal8Bit().constData(), mode) !=
           0;
}

bool TPrnDllControl::printByModule(int code, int recNo, const TIntList* records, int slot) {
    TPrintDocData data;
    data.NdxExt = code;
    data.NdxInt = uint8_t(slot);
    data.iRecNo = recNo;
    if (code == 26) {
        // The railway waybill's seven tables, by their working names.
        for (int s = slot; s < slot + 7; ++s) {
            TArchSlot table;
            ArchiveSlots().GetSlot(s, table);
            // Every name is preceded by a space, so the list begins with one. Only the last
            // extension is dropped: "ABC.DBF" would add " ABC".
            data.UserFiles += u' ' + QFileInfo(table.WorkTable.trimmed()).completeBaseName();
        }
    } else if (code == 29 && recNo < 0 &&
               QFileInfo(RealPath(AddBackslash(WorkDir) + QStringLiteral("PRT1029.DBF"))).isFile()) {
        // Chosen only for a negative record number with PRT1029.DBF present in the work folder;
        // the second table is not looked for.
        data.UserFiles = QStringLiteral("PRT1029 PRT2029");
    }
    // The module reads the settings from their mirror table.
    if (TSettings* settings = Settings()) {
        // Has to come before the job is sent, or the module would read the settings of an earlier
        // mirror.
        QString written;
        settings->WriteMirrorTable(AddBackslash(WorkDir) + QStringLiteral("VORARO.DBF"), written);
    }
    const bool result = SendPrintDocData(data, records);
    TPrintInfo discarded;
    ReadPrintInfo(discarded);
    return result;
}

// The result tells only that the module took the settings, so leaving the date dialogue without a
// range still gives true.
bool TPrnDllControl::PrintRegister() {
    const bool result = Init();
    if (!result)
        return false;
    int year = 0, month = 0, day = 0;
    rtl::decodeDate(rtl::currentDate(), year, month, day);
    rtl::DateTime from = rtl::encodeDate(year, 1, 1);
    rtl::DateTime to = 0;
    TfrmSetTime range;
    if (range.Execute(from, to)) {
        TArchSlot contracts;
        ArchiveSlots().GetSlot(kContractsSlot, contracts);
        SendRegisterRange(JoinPath(ArchiveFolderPath, contracts.ArchiveTable), from, to);
    }
    return result;
}

bool TPrnDllControl::PrintErrors(TSouz& table, uint8_t errMode, int maxErrLevel, const QString& condition) {
    if (!Init())
        return false;
    TErrPrintInfo job;
    job.FileName = table.GetNormalName();
    job.IndexName = table.indexName();
    job.qrExpr = condition;
    job.MaxErrLevel = maxErrLevel;
    job.ErrMode = errMode;
    SendErrorListJob(job);
    return true;
}

void TPrnDllControl::PrintSetup() {
    BackPrintFields.clear();
    // Comes first so that the setup window opens with the current folders and settings. The result
    // needs no test, since a failure raises.
    Init();
    ShowModulePrintSetup();
    TPrintInfo discarded;
    ReadPrintInfo(discarded);
}
