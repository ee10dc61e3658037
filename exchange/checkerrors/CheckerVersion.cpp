/*
 * Picks the checker's version and critical level out of its argument text and warns when that
 * version is ahead of the one recorded in DIZOV.VER. CheckerVersionOf works on text alone, and
 * NoticeNewerChecker supplies the recorded version to CheckerIsNewer.
 */
#include "exchange/checkerrors/CheckerVersion.h"

#include "core/base/CommonRoutines.h"
#include "core/base/ProgramPaths.h"
#include "core/ui/MessageDialogEx.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"

#include <QFile>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

// The version is taken by position, after the first seven characters: "abcdefg1.27;ошибок 2" gives
// version "1.27" and level 2. Without a semicolon beyond position 7 the label ends after "v.", and
// a marker not followed by a digit leaves the level at 0.
TCheckerVersion CheckerVersionOf(const QString& arguments, bool checkProgram) {
    TCheckerVersion v;
    const qsizetype semicolon = arguments.indexOf(u';');
    v.Label = (checkProgram ? u"Контроль ГТД: v."_s : u"Обработчик: v."_s) +
              (semicolon > 7 ? arguments.mid(7, semicolon - 7) : QString());
    v.Version = arguments.mid(7, 4);
    const QString marker = u"ошибок "_s;
    if (const qsizetype at = arguments.indexOf(marker); at >= 0) {
        const qsizetype pos = at + marker.size();
        const QChar level = pos < arguments.size() ? arguments[pos] : QChar();
        if (level >= u'0' && level <= u'9')
            v.CriticalLevel = level.digitValue();
    }
    return v;
}

bool CheckerIsNewer(const QString& version, const QString& knownVersion) {
    // NaN stands for text that is no number, since an ordinary default could be mistaken for a
    // version.
    const double known = TextToFloatDef(knownVersion, std::nan(""));
    if (std::isnan(known))
        return false;
    // With "1.27" recorded the limit is "1.30", so "1.31" counts as newer and "1.30" does not.
    const QString limit = QString::number(known + 0.03, 'f', 2);
    return version.compare(limit, Qt::CaseInsensitive) > 0;
}

void NoticeNewerChecker(const QString& version, bool checkProgram) {
    QFile file(RealPath(DbfDir + u"DIZOV.VER"_s));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray line = file.readLine().trimmed();
    QString known;
    try {
        known = QString::fromStdString(win::toUtf8(line.toStdString(), win::CodePage::Cp1251));
    } catch (const std::exception&) {
        return;
    }
    if (!CheckerIsNewer(version, known))
        return;
    const QString text =
        (checkProgram ? u"Версия ПП \"Контроль ГТД\" %1 новее, чем та, которую  использует Талвир (%2)."_s
                      : u"Версия АРМа инспектора ОТО %1 новее, чем та, которую  использует Талвир (%2)."_s)
            .arg(version, known) +
        u"\nНекоторые ошибки могут не иметь описания."_s;
    bool checked = false;
    MessageDialogEx(text, mdtWarning, rtl::mbOK, 0, QString(), checked, u"Обновите ферсию Талвира!"_s, {});
}
