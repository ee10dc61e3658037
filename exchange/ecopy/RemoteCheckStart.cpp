/*
 * Fills the environment of the remote check with eight texts taken from the copy's header table,
 * the settings and the two folder arguments. SetRemoteCheckParameters reads the header first
 * through headText, which works on the selected area, and sets the parameters only afterwards. A
 * failed read thus still leaves every parameter set.
 */
#include "exchange/ecopy/RemoteCheckStart.h"

#include "core/data/EngineText.h"
#include "core/data/TableFiles.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "exchange/ecopy/CopyArea.h"
#include "exchange/remotecheck/Environment.h"
#include "exchange/remotecheck/ParamNames.h"
#include "platform/xbase/Sx.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kUnread = u"no"_s;

// A field of the selected area as text: dates as dd.mm.yyyy; "no" when there is no such field.
QString headText(const char* name) {
    if (sx_FieldNum(name) == 0)
        return kUnread;
    QString text = FromEngineText(sx_GetTrimString(name));
    // The engine's date text is turned round: "19990325" becomes "25.03.1999". A text of another
    // length, such as a blank date, passes unchanged.
    if (sx_FieldType(name) == "D" && text.size() == 8)
        text = text.mid(6, 2) + u'.' + text.mid(4, 2) + u'.' + text.left(4);
    return text;
}

}  // namespace

void SetRemoteCheckParameters(TEnvironment& env, const QString& packetFolder, const QString& copyFolder) {
    // The defaults stand before the table is opened, so an exception halfway keeps the values
    // already read and leaves "no" in the rest.
    QString number = kUnread, date = kUnread, fkn14 = kUnread, fkn54 = kUnread;
    try {
        TCopyArea head(JoinNormalName(copyFolder, u"DCLHEAD.DBF"_s), xbase::kOpenReadOnly);
        if (head.IsOpen() && !AreaAtEnd()) {
            number = headText("G073");
            date = headText("G542");
            fkn14 = headText("G141");
            fkn54 = headText("G541");
        }
    } catch (const std::exception&) {
        // What could not be read goes as "no".
    }
    // Without settings the mask is empty and the customs office goes as an empty text, not as
    // "no". A mask without a slash goes whole.
    const QString mask = Settings() ? Settings()->SetConv->NDMask->Value : QString();
    env.SetText(rcparam::DdeclArchNum, number);
    env.SetText(rcparam::DdeclDate, date);
    env.SetText(rcparam::DdeclCustoms, mask.section(u'/', 0, 0));
    env.SetText(rcparam::DdeclFkn14, fkn14);
    env.SetText(rcparam::DdeclFkn54, fkn54);
    env.SetText(rcparam::Pversion, kProgramVersion);
    env.SetText(rcparam::DpathDIZOV, AddBackslash(copyFolder));
    env.SetText(rcparam::DpathDECL, AddBackslash(packetFolder));
}
