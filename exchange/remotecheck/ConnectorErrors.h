// The texts of the HTTP connector's error codes for the check log: its own negative codes, the names of
// the WinInet codes 12001 to 12057 (with the program's explanations of the ones a user meets), and the
// message texts of the few other codes the connector gives.
#pragma once

#include <QString>

namespace connector_errors {

// The connector's own codes.
inline constexpr int kNoInternet = -2;
inline constexpr int kConnectedAlready = -3;
inline constexpr int kNotConnected = -4;
inline constexpr int kNoRequest = -6;

// The WinInet codes the connector gives.
inline constexpr int kNotEnoughMemory = 8;
inline constexpr int kTimeout = 12002;
inline constexpr int kInternalError = 12004;
inline constexpr int kInvalidUrl = 12005;
inline constexpr int kUnrecognizedScheme = 12006;
inline constexpr int kNameNotResolved = 12007;
inline constexpr int kCannotConnect = 12029;
inline constexpr int kConnectionAborted = 12030;
inline constexpr int kConnectionReset = 12031;
inline constexpr int kCertDateInvalid = 12037;
inline constexpr int kCertNameInvalid = 12038;
inline constexpr int kInvalidCa = 12045;
inline constexpr int kInvalidServerResponse = 12152;
inline constexpr int kSecurityChannelError = 12157;
inline constexpr int kInvalidCertificate = 12169;

// The text of a code; for 12045 the address of the server goes into it. Empty for 0, for an unknown
// negative code and above 20000.
QString Text(int code, const QString& serverAddress);

}  // namespace connector_errors
