/*
 * Holds the document entries of a box as a fixed set of lines plus one free text, each tied to
 * fields picked by position from the caller's list. Loading, saving, clearing, searching and
 * copying walk the lines in the order given by Lines() and then deal with the full text.
 * LineByNumber works on that text alone and picks out one numbered line.
 */
#include "model/declaration/InfoDoc.h"

#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The box-44 print delimiter; a blank while there are no settings.
QChar print44Delimiter() {
    const TSettings* settings = Settings();
    if (!settings || !settings->SetPrint)
        return u' ';
    return settings->SetPrint->Print44Delim->GetChar();
}

}  // namespace

TInfoDoc::TInfoDoc(const QString& name, TGraphParent* parent, const QStringList& fieldNames, int documentType)
    : TGraphParent(name, parent), documentType_(documentType) {
    // Types 0 and 105 get no field for a line's full text; the names lambda blanks that position
    // for them.
    const bool fullText = documentType != 0 && documentType != 105;
    // Names by position; -1 is none.
    auto names = [&](std::initializer_list<int> positions) {
        QStringList list;
        int i = 0;
        for (int p : positions) {
            // The fifth name of a line is its full text.
            const bool dropped = i == 4 && !fullText;
            // An empty name keeps its place in the list, so the later names do not shift. For type
            // 105, {0, 1, 2, 21, 28} gives the names at 0, 1, 2 and 21 and then an empty one.
            list << (p < 0 || dropped ? QString() : DocLineFieldName(fieldNames, p));
            ++i;
        }
        return list;
    };
    Line1 = new TInfoLine(u"Line1"_s, this, names({0, 1, 2, 21, 28}));
    Line2 = new TInfoLine(u"Line2"_s, this, names({3, 4, -1, -1, 29}));
    Line3 = new TInfoLine(u"Line3"_s, this, names({5, -1, -1, -1, 30}));
    Line3Wide = new TInfoLine(u"Line3Wide"_s, this, names({26, 27, -1, -1, 31}));
    Line4 = new TInfoLine(u"Line4"_s, this, names({6, 7, -1, -1, 32}));
    Line5 = new TInfoLine(u"Line5"_s, this, names({8, 9, 10, -1, 33}));
    Line6 = new TInfoLine(u"Line6"_s, this, names({11, 12, 13, 22, 34}));
    Line7 = new TInfoLine(u"Line7"_s, this, names({23, 24, -1, -1, 35}));
    Line7a = new TInfoLine(u"Line7a"_s, this, names({14, 15, -1, -1, 36}));
    Line7b = new TInfoLine(u"Line7b"_s, this, names({16, -1, -1, -1, 37}));
    Line7c = new TInfoLine(u"Line7c"_s, this, names({17, 18, -1, -1, 38}));
    // A marked line takes eight names: the usual five, then those at 40 and 41, and an empty last
    // one.
    Line8 = new TMarkedLine(u"Line8"_s, this,
                            names({19, 20, -1, -1, 39}) << DocLineFieldName(fieldNames, 40)
                                                        << DocLineFieldName(fieldNames, 41) << QString());
    Line9 = new TInfoLine(u"Line9"_s, this, names({43, 44, -1, -1, -1}));
    Line10 = new TInfoLine(u"Line10"_s, this, names({-1, 42, -1, -1, -1}));
    Line11 = new TInfoLine(u"Line11"_s, this, names({-1, 42, -1, -1, -1}));
    FullMemo = new TMemValue(u"FullMemo"_s, this, {DocLineFieldName(fieldNames, 45).left(11)});
}

// The order matters to FindItem, which returns the first match, and to Assign, which pairs two
// documents by index.
std::array<TInfoLine*, 14> TInfoDoc::Lines() const {
    return {Line1, Line2,  Line3,  Line3Wide, Line4, Line5, Line6,
            Line7, Line7a, Line7b, Line7c,    Line8, Line9, Line10};
}

void TInfoDoc::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TInfoDoc*>(source);
    if (!other || other == this)
        return;
    const std::array<TInfoLine*, 14> mine = Lines();
    const std::array<TInfoLine*, 14> theirs = other->Lines();
    // This merges rather than replaces: a source line with a blank number is skipped, and the
    // target keeps what it had there. The full text is always taken over.
    for (size_t i = 0; i < mine.size(); ++i)
        if (!theirs[i]->Number->GetText().trimmed().isEmpty())
            mine[i]->Assign(theirs[i]);
    FullMemo->Assign(other->FullMemo);
}

void TInfoDoc::ReadFields(int16_t workArea, int16_t descWorkArea, int mode) {
    for (TInfoLine* line : Lines())
        line->ReadFields(workArea, descWorkArea, mode);
    FullMemo->LoadFromArchive(workArea, descWorkArea, mode);
}

void TInfoDoc::WriteFields(int16_t workArea) {
    for (TInfoLine* line : Lines())
        line->WriteFields(workArea);
    FullMemo->SaveToArchive(workArea);
}

void TInfoDoc::ClearFields() {
    for (TInfoLine* line : Lines())
        line->ClearFields();
    FullMemo->Clear();
}

TGraphMain* TInfoDoc::FindItem(const QString& key, int kind) {
    for (TInfoLine* line : Lines())
        if (TGraphMain* found = line->FindItem(key, kind))
            return found;
    return FullMemo->FindValue(key, kind);
}

// Returns through result the first line of the full text whose leading number equals the given
// one. The result is emptied first, so a null document or no match leaves it empty.
void TInfoDoc::LineByNumber(const TInfoDoc* doc, bool strip, QString& result, double number) {
    result.clear();
    if (!doc)
        return;
    for (const QString& line : doc->FullMemo->Lines()) {
        double leading = 0;
        ParseNumberInto(line, &leading, u'D');
        // The comparison is exact, and the search stops at the first hit, so a second line with
        // the same number is never reached.
        if (leading != number)
            continue;
        QString text = line.trimmed();
        if (strip) {
            // Strips the number, then at most one delimiter, then the blanks around the rest. With
            // ')' as the delimiter, "3) Contract" becomes ") Contract" and then "Contract"; with
            // another delimiter the bracket would stay.
            qsizetype n = 0;
            while (n < text.size() && ((text[n] >= u'0' && text[n] <= u'9') || text[n] == u'.'))
                ++n;
            text.remove(0, n);
            if (!text.isEmpty() && text[0] == print44Delimiter())
                text.remove(0, 1);
            text = text.trimmed();
        }
        result = text;
        return;
    }
}
