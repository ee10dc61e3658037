/*
 * Keeps a document number and its date together through loading, editing and saving. Loading takes
 * the date from the number's text and falls back to the companion field; saving writes the number
 * first, then its parts and date. A change is compared with the last accepted text, which comes
 * back when the new one is refused.
 */
#include "model/tree/NdValue.h"

#include "core/base/CommonRoutines.h"
#include "core/data/EngineText.h"
#include "core/text/DocNumber.h"
#include "core/text/TextEdit.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/DocumentRoot.h"
#include "platform/rtl/Questions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Parts count from 0, so part 1 of "a/b/c" is "b"; a missing part gives an empty text.
QString part(const QString& number, int n) {
    return number.section(u'/', n, n);
}

}  // namespace

TNdValue::TNdValue(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames)
    : TValue(name, parent, storedFieldNames) {}

void TNdValue::LoadValue(int16_t workArea, int16_t descWorkArea, int mode, const QString& defaultText) {
    TValue::LoadValue(workArea, descWorkArea, mode, defaultText);
    date_ = DateFromDocNumber(GetText(), 0);
    if (date_ != 0 || workArea == 0)
        return;
    // The date field is read without a description and into a description of its own, so the number
    // keeps its state, caption and present-in-archive flag.
    TFieldDescription scratch;
    date_ = DateOfText(ReadArchiveField(workArea, 0, StoredFieldName() + u"_2"_s, scratch, mode, QString()));
}

void TNdValue::SaveToArchive(int16_t workArea) {
    TValue::SaveToArchive(workArea);
    const QString& name = StoredFieldName();
    // The suffixes add two characters and a DBF field name holds ten at most, so a longer name has
    // no companions.
    if (name.isEmpty() || name.size() > 8 || workArea == 0)
        return;
    TAreaSelection selection(workArea);
    const QString number = GetText();
    // A table without a part's field keeps the other parts.
    const auto writePart = [&](const QString& field, const QString& text) {
        if (sx_FieldNum(ToEngineText(field)) > 0)
            WriteArchiveField(workArea, field, text, false);
    };
    // Parts one and three are written only for a number that passes the check; the date field is
    // written either way, and emptied when no date is known.
    if (CheckDocNumber(number, true, false)) {
        writePart(name + u"_1"_s, part(number, 0));
        writePart(name + u"_3"_s, part(number, 2));
    }
    rtl::DateTime date = DateFromDocNumber(number, 0);
    if (date == 0)
        date = date_;
    writePart(name + u"_2"_s, date == 0 ? QString() : rtl::formatDateTime(u"dd.mm.yyyy"_s, date));
}

void TNdValue::DoChange() {
    const QString text = GetText();
    const TDocumentRoot* doc = GetDocument();
    if (text != lastAccepted_ && !IsBlank(text) && doc && doc->IsIdle() &&
        !CheckDocNumber(text, true, false) && !IsBlank(part(text, 1)) && DateFromDocNumber(text, 0) == 0) {
        rtl::ask(rtl::DlgKind::Error, QString(), u"Некорректна дата в номере документа!"_s, rtl::mbOK);
        // lastAccepted_ is left alone, so the restored text counts as accepted and raises no
        // second question.
        PutText(lastAccepted_);
        return;
    }
    TValue::DoChange();
    lastAccepted_ = text;
}
