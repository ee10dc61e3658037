#include "model/tree/RecordLock.h"

#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"

#include <QString>

using namespace Qt::Literals::StringLiterals;

bool LockRecordWithRetry(uint32_t recNo) {
    // The question may select another area while it waits.
    const int area = sx_WorkArea({});
    for (;;) {
        sx_Select(area);
        if (sx_Rlock(recNo))
            return true;
        if (rtl::ask(rtl::DlgKind::Information, QString(), u"Архив уже редактируется ..."_s,
                     rtl::mbRetry | rtl::mbCancel) != rtl::mrRetry)
            return false;
    }
}
