/*
 * Sorts the entries of an archive by file name into those to unpack and those to leave; the
 * unpacking itself is not done here.
 */
#include "exchange/remotecheck/AnswerFiles.h"

#include "platform/zip/UnzipFiles.h"

bool IsAnswerFile(const QString& entry) {
    static const QStringList tables{QStringLiteral("REZULT"), QStringLiteral("ERRORS"),
                                    QStringLiteral("ERRPRIM")};
    static const QStringList companions{QStringLiteral("DBF"), QStringLiteral("FPT"), QStringLiteral("DBT"),
                                        QStringLiteral("CDX")};
    // Both kinds of slash are accepted. Without one, lastIndexOf gives -1 and the name is the
    // whole entry.
    const QString path = QString(entry).replace(u'\\', u'/');
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (name.compare(QStringLiteral("REZULT.TXT"), Qt::CaseInsensitive) == 0)
        return true;
    // The last dot divides the name, so "ERRORS.DBF.EXE" splits into "ERRORS.DBF" and "EXE" and is
    // refused. A name with no dot (-1) or with nothing before it (0) is refused too.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && tables.contains(name.left(dot), Qt::CaseInsensitive) &&
           companions.contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

TAnswerEntries SplitAnswerEntries(const QString& archive) {
    TAnswerEntries entries;
    for (const QString& entry : ListZipFiles(archive)) {
        // A folder entry makes nothing by itself: its files are judged each.
        if (entry.endsWith(u'/') || entry.endsWith(u'\\'))
            continue;
        (IsAnswerFile(entry) ? entries.Taken : entries.Left) << entry;
    }
    return entries;
}

QString AnswerEntryLeftOut(const QString& entry) {
    return QStringLiteral("Файл ") + entry + QStringLiteral(" архива ответа REZULT.ZIP не распакован");
}
