/*
 * Carries one print task from its file to an exit code. RunPrintTask is the outer shell that turns
 * a std::exception into a message and code 1; print does the work in a fixed order: task, form,
 * base, linked queries, record, field mapping, then preview or PDF. The master query must stand on
 * the task's record before the fields are mapped, since the filled form is what gets shown or
 * printed.
 */
#include "apps/qorprint/PrintJob.h"

#include "apps/qorprint/PrintBase.h"
#include "apps/qorprint/PrintForm.h"
#include "apps/qorprint/PrintTask.h"

#include "framework/dbmanager/UQorApolloDBManDirect.h"
#include "framework/designer/Fdesign.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/viewer/UlnkQueryes.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/Printer.h"

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kTitle = u"Печать документа"_s;

// The query whose definition names the form: the start query, or else the first of the others that
// names one, printed as the start query's detail.
TLinkedQuery* formDetail(TLinkedQueryes& queryes, TLinkedQuery& master) {
    // Null stands for two cases: the start query names a form itself, or no query does. In both
    // the caller sets no detail.
    if (!master.GetTableDefObj().GetViewReport().isEmpty())
        return nullptr;
    for (int i = 0; i < queryes.Count(); ++i)
        if (TLinkedQuery* q = queryes.GetQueryes(i); q != &master && !q->GetTableDefObj().GetViewReport().isEmpty())
            return q;
    return nullptr;
}

void goToRecord(TLinkedQuery& master, int recNo) {
    vcl::TableDataset* data = master.GetDataSet();
    if (!data || !data->active())
        throw rtl::Exception(u"Таблица %1 не открыта."_s.arg(master.GetTableDefObj().GetDBTblName()));
    // ReadPrintTask has refused numbers below 1, so the cast cannot wrap a negative one. With 5
    // records, 5 is accepted and 6 refused.
    if (uint32_t(recNo) > data->recordCount())
        throw rtl::Exception(u"В таблице %1 нет записи %2."_s.arg(master.GetTableDefObj().GetDBTblName()).arg(recNo));
    data->go(uint32_t(recNo));
}

int print(const QString& taskFile, const QString& pdfFile) {
    const TPrintTask task = ReadPrintTask(taskFile);
    // Setup needs neither form nor tables, yet the task has passed the full check by now, doctype
    // and recno included.
    if (task.Setup) {
        TDesignForm form;
        form.PrinterSetUp();
        return 0;
    }
    const QString formFile = PrintFormFile(task);
    {
        // A damaged form is refused with its reason before any table is opened.
        qor::TPPUMulDoc check;
        LoadPrintForm(formFile, check);
    }
    const std::unique_ptr<TQorApolloDBManDirect> manager = OpenPrintBase(task);
    TDesignForm form;
    form.setWindowTitle(kTitle);
    // Declared after the manager and the form, so it is destroyed before both: it works on the
    // manager's tables and holds a bare pointer to the form.
    TLinkedQueryes queryes(manager->GetQorTables());
    queryes.DesignForm = &form;
    TLinkedQuery* master = queryes.GetStartQuery();
    if (!master)
        throw rtl::Exception(u"В описании таблиц \"%1\" нет ни одной таблицы."_s.arg(PrintProfileFile(task)));
    queryes.SetMasterQuery(master);
    if (TLinkedQuery* detail = formDetail(queryes, *master))
        queryes.SetDetailQuery(detail);
    queryes.LoadDoc();
    goToRecord(*master, task.RecNo);
    queryes.DoMapFlds();
    if (!pdfFile.isEmpty()) {
        vcl::Printer::systemHasPrinter() = [] { return false; };
        vcl::Printer::instance().setOutputFileName(pdfFile);
        form.show();
        queryes.PrintCurBlank();
        vcl::Printer::instance().setOutputFileName(QString());
        return 0;
    }
    form.exec();
    return 0;
}

}  // namespace

int RunPrintTask(const QString& taskFile, const QString& pdfFile) {
    // Kept outside the try so that the message box opens after the handler has ended.
    QString reason;
    try {
        return print(taskFile, pdfFile);
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    }
    std::fprintf(stderr, "qorprint: %s\n", reason.toLocal8Bit().constData());
    if (pdfFile.isEmpty())
        rtl::ask(rtl::DlgKind::Error, kTitle, reason, rtl::mbOK);
    return 1;
}
