// The import tests' view of a written table: its records as Debian's python3-dbf reads them, an
// independent reader: the deleted flag ("*" or a blank), then the fields' texts, tab-separated.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

inline QStringList dbfRecords(const QString& path, const char* codepage = "cp866") {
    static const char* const script = R"(
import sys, dbf, datetime
t = dbf.Table(sys.argv[1], codepage=sys.argv[2])
t.open(dbf.READ_ONLY)
for r in t:
    cells = []
    for f in t.field_names:
        v = r[f]
        if isinstance(v, bool): cells.append('T' if v else 'F')
        elif v is None: cells.append('')
        elif isinstance(v, datetime.date): cells.append(v.strftime('%Y%m%d'))
        elif isinstance(v, str): cells.append(v.rstrip(' '))
        elif isinstance(v, float) and v == int(v): cells.append(str(int(v)))
        else: cells.append(str(v))
    flag = '*' if dbf.is_deleted(r) else ' '
    sys.stdout.buffer.write((flag + '\t'.join(cells) + '\n').encode('utf-8'))
)";
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QString::fromUtf8(script), path, QString::fromLatin1(codepage)});
    EXPECT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n');
    lines.removeAll(QString());
    return lines;
}
