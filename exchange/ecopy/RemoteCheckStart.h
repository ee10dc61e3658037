// What the direct remote check (the check window that talks to the check server itself) is given of a
// packet: the declaration's number, date, customs office and two of its marks from the copy's header
// table, the program's version and the two folders.
#pragma once

#include <QString>

class TEnvironment;

inline const QString kProgramVersion = QStringLiteral("2.00.17.00");

// Sets DdeclArchNum (G073), DdeclDate (G542), DdeclFkn14 (G141) and DdeclFkn54 (G541) of DCLHEAD.DBF
// in the copy folder ("no" for each that cannot be read), DdeclCustoms (the declaration-number mask up
// to its first "/"), Pversion, DpathDIZOV and DpathDECL (the folders with "\").
void SetRemoteCheckParameters(TEnvironment& env, const QString& packetFolder, const QString& copyFolder);
