// The names of the remote check's parameters. The first letter groups them: I connection and session,
// D data of the run, P passed on at the opening request, S the user's selection; the server's names and
// the names in client packets have none.
#pragma once

#include <QString>

namespace rcparam {

inline const QString Ihost = QStringLiteral("Ihost");
inline const QString Iport = QStringLiteral("Iport");
inline const QString Ilogin = QStringLiteral("Ilogin");
inline const QString Ipassword = QStringLiteral("Ipassword");
inline const QString Iproxy = QStringLiteral("Iproxy");
inline const QString IproxyPort = QStringLiteral("IproxyPort");
inline const QString IuseSSL = QStringLiteral("IuseSSL");
inline const QString Iresource = QStringLiteral("Iresource");
inline const QString Imethod = QStringLiteral("Imethod");
inline const QString Isession = QStringLiteral("Isession");
inline const QString IreturnedSession = QStringLiteral("IreturnedSession");
inline const QString DcurDate = QStringLiteral("DcurDate");
inline const QString Dlogin = QStringLiteral("Dlogin");
inline const QString Dpassword = QStringLiteral("Dpassword");
inline const QString Ddecl = QStringLiteral("Ddecl");
inline const QString DdeclArchNum = QStringLiteral("DdeclArchNum");
inline const QString DdeclDate = QStringLiteral("DdeclDate");
inline const QString DdeclCustoms = QStringLiteral("DdeclCustoms");
inline const QString DdeclFkn14 = QStringLiteral("DdeclFkn14");
inline const QString DdeclFkn54 = QStringLiteral("DdeclFkn54");
inline const QString DpathDECL = QStringLiteral("DpathDECL");
inline const QString DpathDIZOV = QStringLiteral("DpathDIZOV");
inline const QString Pdeclarant = QStringLiteral("Pdeclarant");
inline const QString Pversion = QStringLiteral("Pversion");
inline const QString Sdecl = QStringLiteral("Sdecl");
inline const QString DresultTXT = QStringLiteral("DresultTXT");
inline const QString DresultZIP = QStringLiteral("DresultZIP");
inline const QString Derror = QStringLiteral("Derror");
inline const QString DerrorDesc = QStringLiteral("DerrorDesc");

// Names in the server's answers.
inline const QString idPrefix = QStringLiteral("id_");
inline const QString agentInfo = QStringLiteral("agentInfo");
inline const QString accountInfo = QStringLiteral("accountInfo");
inline const QString warningInfo = QStringLiteral("warningInfo");
inline const QString noteInfo = QStringLiteral("noteInfo");
inline const QString resultTXT = QStringLiteral("resultTXT");
inline const QString resultZIP = QStringLiteral("resultZIP");
inline const QString desc = QStringLiteral("desc");
inline const QString decl = QStringLiteral("decl");

// Names in client packets.
inline const QString declarant = QStringLiteral("declarant");
inline const QString version = QStringLiteral("version");

}  // namespace rcparam
