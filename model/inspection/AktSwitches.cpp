/*
 * Shows a stored one-character code by checking the radio button whose name is built from it;
 * without a form or a button of that name nothing happens.
 */
#include "model/inspection/AktSwitches.h"

#include "model/tree/Binding.h"

#include <QAbstractButton>

using namespace Qt::Literals::StringLiterals;

namespace {

void checkButton(QObject* form, const QString& name) {
    if (auto* button = qobject_cast<QAbstractButton*>(FindFormControl(form, name)))
        button->setChecked(true);
}

}  // namespace

void TMultiSwitchValue::BindControls(QObject* form) {
    if (!form)
        return;
    const bool blank = GetText().trimmed().isEmpty();
    checkButton(form, (blank ? u"dbe"_s : u"dbe_"_s) + StoredFieldName());
}

TGraphMain* TMultiSwitchValue::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = TValue::FindValue(key, kind))
        return found;
    // A key such as "_TD_SUBJ" loses its underscore here and is looked up again as "TD_SUBJ".
    if ((kind != 0 && kind != 3 && kind != 5) || !key.startsWith(u'_'))
        return nullptr;
    return TValue::FindValue(key.mid(1), kind);
}

void T4MultiSwitchValue::BindControls(QObject* form) {
    if (!form)
        return;
    const QString code = GetText().trimmed();
    // "4" needs no test of its own, since blanks and unknown codes end on the same button.
    const bool known = code == u"1"_s || code == u"2"_s || code == u"3"_s;
    checkButton(form, u"RadioButton1"_s + (known ? code : u"4"_s));
}
