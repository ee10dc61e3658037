/*
 * Turns the program versions kept in the settings into yes/no rules for field states and into a
 * reference number mask. A missing or unreadable delivery version becomes -1, which locks nothing.
 */
#include "ui/transit/TransitVersions.h"

#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "platform/rtl/DateTime.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

double DeliveryProgramVersionOf(const QString& text) {
    const QString word = text.trimmed().section(u' ', 0, 0);
    bool ok = false;
    // A decimal comma is accepted too: "3,80 от" gives 3.8.
    QString number = word;
    number.replace(u',', u'.');
    const double version = number.toDouble(&ok);
    return ok ? version : -1;
}

double DeliveryProgramVersion() {
    const TSettings* settings = Settings();
    if (!settings || !settings->SetGlobal || !settings->SetGlobal->VerDostT)
        return -1;
    return DeliveryProgramVersionOf(settings->SetGlobal->VerDostT->Value);
}

int VersionHundredfold(double version) {
    // Rounded, because a version such as 3.81 has no exact binary form and cutting off could give
    // one less.
    return int(std::lround(version * 100));
}

bool DeliveryDateLocked(double version) {
    return version > 0 && VersionHundredfold(version) <= 380;
}

bool CaseFieldsLocked(double version) {
    // At 381 exactly neither lock holds; 382 locks these fields.
    return version > 0 && VersionHundredfold(version) > 381;
}

QString ReferenceNumberMask() {
    const TSettings* settings = Settings();
    const double checkProgram = settings && settings->SetGlobal && settings->SetGlobal->VerDizOv
                                    ? settings->SetGlobal->VerDizOv->GetAsFloat()
                                    : 0;
    // Without the setting the date counts as 0, which selects the older mask.
    return checkProgram >= double(rtl::encodeDate(2010, 6, 23)) ? u"999/999999/999999"_s
                                                                : u"99999999/999999/9999999"_s;
}
