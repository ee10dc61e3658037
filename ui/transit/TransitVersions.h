// What the transit and register windows read of the versions of the customs programs in the settings:
// the delivery-control program (АРМ ДОСТАВКА-Т, VerDostT) switches field states at 3.80, 3.81 and 3.90,
// the date of the inspector's program (VerDizOv) chooses the form of reference numbers.
#pragma once

#include <QString>

// The first word of VerDostT as a number ("3.80 от 01.01.2009" gives 3.8); -1 when it is none.
double DeliveryProgramVersion();
// The same of a version text.
double DeliveryProgramVersionOf(const QString& text);
// The version times 100, to the nearest whole number.
int VersionHundredfold(double version);
// A version above 0 whose hundredfold is at most 380: the delivery certificate date is not typed.
bool DeliveryDateLocked(double version);
// A version above 0 whose hundredfold is above 381: the case fields are not typed.
bool CaseFieldsLocked(double version);
// The picture of a reference number: "999/999999/999999" when the inspector's program dates from
// 23.06.2010 on, else "99999999/999999/9999999".
QString ReferenceNumberMask();
