/*
 * Applies the rules in a fixed order: left cut, right cut on what remains, prefix and postfix,
 * then the date. The date is therefore read from text that already includes both additions.
 */
#include "importscheme/Preprocess.h"

#include "platform/rtl/FormatSettings.h"

#include <algorithm>

QString PreprocessValue(const QString& text, const TPreprocessRules& rules) {
    QString s = text;
    if (rules.CutLeftMethod == cmSubstr) {
        // An empty or absent substring gives -1 and leaves the text uncut; with "-", "ab-cd"
        // becomes "cd".
        const qsizetype at = rules.CutLeftSubstr.isEmpty() ? -1 : s.indexOf(rules.CutLeftSubstr);
        if (at >= 0)
            s = s.mid(at + rules.CutLeftSubstr.size());
    } else if (rules.CutLeft > 0) {
        s = s.mid(rules.CutLeft);
    }
    if (rules.CutRightMethod == cmPos) {
        if (rules.CutRight > 0)
            s.truncate(std::max<qsizetype>(0, s.size() - rules.CutRight));
    } else if (const int p = LastPos(rules.CutRightSubstr, s); p > 0) {
        s.truncate(p);
    }
    s = rules.Prefix + s + rules.Postfix;
    if (rules.ConvertToDate) {
        const QChar d = rtl::formatSettings().dateSeparator;
        s = ParseDate(s, QStringLiteral("DD") + d + QStringLiteral("MM") + d + QStringLiteral("YY"),
                      rules.DateOrder);
    }
    return s;
}
