/*
 * Opens table files directly in engine work areas, under aliases made from their file names. The
 * alias is checked against the open areas just before the file is opened, and the calls after that
 * act on the area just selected.
 */
#include "core/data/AreaAccess.h"

#include "core/data/TableFiles.h"
#include "platform/xbase/Sx.h"

#include <algorithm>

namespace {

QString baseNameWithoutExtension(const QString& fileName) {
    const qsizetype sep = std::max(fileName.lastIndexOf(u'\\'), fileName.lastIndexOf(u'/'));
    QString name = fileName.mid(sep + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

bool aliasInUse(const QString& alias) {
    // An empty alias would name the selected area, so it counts as taken.
    return alias.isEmpty() || sx_WorkArea(EngineName(alias)) != 0;
}

}  // namespace

QString MakeAlias(const QString& fileName) {
    QString prefix = baseNameWithoutExtension(fileName).left(8);
    for (QChar& c : prefix)
        if (c == u'~' || c == u'-' || c == u' ')
            c = u'_';
    QString alias = prefix;
    // For "AB-CD 2024.DBF" the prefix is "AB_CD_20", and the next tries are "AB_CD_20_1" and
    // "AB_CD_20_2". An empty prefix counts as taken, so its first candidate is "_1".
    for (int counter = 1; aliasInUse(alias); ++counter)
        alias = prefix + u'_' + QString::number(counter);
    return alias;
}

int OpenTableArea(const QString& fileName, int openMode, int driver, int& workArea) {
    workArea = 0;
    if (!TableFileExists(fileName))
        return 2;
    const QString alias = MakeAlias(fileName);
    workArea = sx_Use(EngineName(fileName), EngineName(alias), openMode, driver);
    if (workArea == 0)
        return 2;
    sx_SetTranslate(true);
    sx_GoTop();
    return 1;
}
