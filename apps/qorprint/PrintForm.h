// The printed forms of the print program: one printed-document file a document kind, named after the
// kind's external code in the QORPRINT folder of the samples folder the task names ("001.ppd").
#pragma once

#include "apps/qorprint/PrintTask.h"

#include <QString>

namespace qor {
class TPPUMulDoc;
}

// The form file of the task's document kind. Raises rtl::Exception when no form serves the kind.
QString PrintFormFile(const TPrintTask& task);
// The form into the document. Raises rtl::Exception naming the file when it does not read as a printed
// document.
void LoadPrintForm(const QString& formFile, qor::TPPUMulDoc& form);
