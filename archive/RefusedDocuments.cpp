/*
 * Joins the refused documents' lines into one warning box, headed by deleting or restoring, and
 * returns at once without any.
 */
#include "archive/RefusedDocuments.h"

#include "platform/rtl/Questions.h"

using namespace Qt::Literals::StringLiterals;

void TellRefusedDocuments(const QStringList& lines, bool deleting) {
    if (lines.isEmpty())
        return;
    rtl::ask(
        rtl::DlgKind::Warning, QString(),
        (deleting ? u"Не удалены документы:\r"_s : u"Не восстановлены документы:\r"_s) + lines.join(u'\r'),
        rtl::mbOK);
}
