#include "core/text/BoxTextWrap.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype kFrontLines = 6;
const QString kSeeBackRemark = u"см. на обороте"_s;

// Words of one paragraph on lines of the box. Later lines begin with two blanks, counted in the width.
// A word too long for any line stands alone on its line, whole, and so does a paragraph of one word.
QStringList wrapParagraph(const QString& paragraph, bool narrowFirst, bool narrowSecond) {
    const QString text = paragraph.trimmed();
    if (text.isEmpty())
        return {};
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.size() == 1)
        return {text};

    auto widthOf = [&](qsizetype lineNo) {
        const bool narrow = (lineNo == 0 && narrowFirst) || (lineNo == 1 && narrowSecond);
        return narrow ? kBoxNarrowWidth : kBoxWideWidth;
    };
    QStringList lines;
    QString line = words.first();
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        if (line.size() + 1 + word.size() <= widthOf(lines.size())) {
            line += u' ' + word;
        } else {
            lines << line;
            line = u"  "_s + word;
        }
    }
    lines << line;
    return lines;
}

struct BoxSplit {
    QStringList front;
    QStringList back;
};

BoxSplit splitBoxText(const QStringList& paragraphs, const QStringList& extraBackLines) {
    BoxSplit split;
    qsizetype moved = paragraphs.size();
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // The narrow lines are the first two of the box, whichever paragraph they fall to.
        const qsizetype have = split.front.size();
        const QStringList lines = wrapParagraph(paragraphs[i], have <= 1, have == 0);
        const qsizetype total = have + lines.size();
        const bool lastFitsInSeven =
            total == kFrontLines + 1 && i == paragraphs.size() - 1 && extraBackLines.isEmpty();
        if (total > kFrontLines && !lastFitsInSeven) {
            moved = i;
            break;
        }
        split.front << lines;
    }
    for (qsizetype i = moved; i < paragraphs.size(); ++i)
        split.back << paragraphs[i];
    split.back << extraBackLines;
    if (!split.back.isEmpty())
        split.front << kSeeBackRemark;
    return split;
}

}  // namespace

QStringList WrapFrontLines(const QStringList& paragraphs, const QStringList& extraBackLines) {
    return splitBoxText(paragraphs, extraBackLines).front;
}

QStringList WrapBackLines(const QStringList& paragraphs, const QStringList& extraBackLines) {
    return splitBoxText(paragraphs, extraBackLines).back;
}
