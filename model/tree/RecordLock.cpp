#include "model/tree/RecordLock.h"

#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"

#include <QString>

using namespace Qt::Literals::StringLiterals;

bool LockRecordWithRetry(uint32_t recNo) {
    // The question may select another area while it waits; the caller's area is current again after.
    const int area = sx_WorkArea({});
    rtl::Question question;
    question.kind = rtl::DlgKind::Information;
    question.text = u"Архив уже редактируется ..."_s;
    question.buttons = rtl::mbRetry | rtl::mbCancel;
    // Unattended, the question gives up by itself rather than hold the save.
    question.defaultResult = rtl::mrCancel;
    question.autoCloseSeconds = 3;
    for (;;) {
        sx_Select(area);
        if (sx_Rlock(recNo))
            return true;
        const int answer = rtl::questioner().ask(question).result;
        sx_Select(area);
        if (answer != rtl::mrRetry)
            return false;
    }
}
