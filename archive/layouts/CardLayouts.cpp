/*
 * Turns the layout text into groups of field descriptions and looks them up by number or field
 * name. LoadLayouts takes the lines in blocks of 15 and either parses each line or copies an
 * earlier group's descriptions. Parsing cuts fields off the front of a line one by one, so the
 * order of the cuts is the line's format.
 */
#include "archive/layouts/CardLayouts.h"

using namespace Qt::Literals::StringLiterals;

namespace cards {

namespace {

// Takes the text up to the next ";" off the front of the line; the rest when there is none.
QString cutField(QString& line) {
    // "A;B" yields "A" and leaves "B"; the next cut yields "B" and leaves nothing, so further cuts
    // give empty fields.
    const qsizetype semicolon = line.indexOf(u';');
    QString field = semicolon < 0 ? line : line.left(semicolon);
    line = semicolon < 0 ? QString() : line.mid(semicolon + 1);
    return field;
}

int wholeNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

void TFieldDesc::ParseLine(const QString& line) {
    QString rest = line;
    Caption = cutField(rest);
    FieldName = cutField(rest);
    Left = wholeNumber(cutField(rest));
    Top = wholeNumber(cutField(rest));
    Width = wholeNumber(cutField(rest));
    IndexTag = cutField(rest);
    Expression = cutField(rest);
}

TFieldDesc* TDocFields::Items(int index) const {
    return index >= 0 && index < Count() ? items_[size_t(index)].get() : nullptr;
}

TFieldDesc* FindFieldDesc(const TDocFields& fields, const QString& name) {
    // A blank name matches the first description without a field name, not nullptr.
    const QString wanted = name.trimmed().toUpper();
    for (int i = 0; i < fields.Count(); ++i)
        if (TFieldDesc* desc = fields.Items(i); desc->FieldName.trimmed().toUpper() == wanted)
            return desc;
    return nullptr;
}

void TDocuments::LoadLayouts(const QStringList& lines) {
    for (int k = 1; k <= LayoutGroupCount; ++k) {
        const int first = LayoutGroupLines * (k - 1);
        QString head = lines.value(first);
        // Only the local copy of the first line is cut, so an ordinary line is still parsed whole
        // below. A caption that is not a number reads as 0, meaning no copy.
        const int copyOf = wholeNumber(cutField(head));
        auto group = std::make_unique<TDocFields>();
        // A copy names an earlier group; a number beyond those read is a fault of the text, read as none.
        const TDocFields* source = copyOf > 0 ? Items(copyOf) : nullptr;
        for (int i = 0; i < LayoutGroupLines; ++i) {
            auto desc = std::make_unique<TFieldDesc>();
            if (source) {
                if (const TFieldDesc* from = source->Items(i))
                    desc->Assign(*from);
            } else if (copyOf <= 0) {
                desc->ParseLine(lines.value(first + i));
            }
            group->Add(std::move(desc));
        }
        groups_.push_back(std::move(group));
    }
}

TDocFields* TDocuments::Items(int group) const {
    return group >= 1 && group <= Count() ? groups_[size_t(group - 1)].get() : nullptr;
}

}  // namespace cards
