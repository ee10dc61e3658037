// The stamp a written electronic copy carries in its header table: the program's release and a check
// value over the declaration's identifying fields, which the inspector's program compares with its own.
#pragma once

#include <QByteArray>
#include <QString>

// The release text written into every header record.
inline constexpr const char* kCopyRelease = "2.00.17.00";

// The check value of one header record: SHA-256 over G05, G06, G221, G222, G542 and G23, each trimmed
// of blanks on both sides and taken as stored (no code-page translation), joined by "|"; written as 64
// upper-case hexadecimal digits.
QString DclHeadCheckValue(const QByteArray& g05, const QByteArray& g06, const QByteArray& g221,
                          const QByteArray& g222, const QByteArray& g542, const QByteArray& g23);

// Writes NRELISE and FCV into every record of the folder's DCLHEAD.DBF, opened shared without
// translation, each record locked, written and posted in turn. A header table that is missing, held by
// another process or lacks a field leaves the rest of it unstamped, silently.
void StampDclHead(const QString& folder);
