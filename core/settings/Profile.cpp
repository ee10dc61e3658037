/*
 * Holds the address of one INI entry and moves its value through win::IniFile, opened afresh for
 * each read or write. The Boolean and integer forms go through GetText and SetText, so they share
 * the check that the address is complete, the length limit and the remembered last text.
 */
#include "core/settings/Profile.h"

#include "platform/vcl/Component.h"
#include "platform/win/IniFile.h"

TProfile::TProfile(QObject* owner) : QObject(nullptr) {
    if (owner)
        vcl::own(owner, this);
}

void TProfile::SetDefaultText(const QString& text) {
    if (text != defaultText_)
        defaultText_ = text;
}

void TProfile::SetEntry(const QString& entry) {
    if (entry != entry_)
        entry_ = entry;
}

void TProfile::SetFileName(const QString& fileName) {
    if (fileName != fileName_)
        fileName_ = fileName;
}

void TProfile::SetSection(const QString& section) {
    if (section != section_)
        section_ = section;
}

bool TProfile::ready() const {
    return !section_.isEmpty() && !entry_.isEmpty() && !fileName_.isEmpty();
}

QString TProfile::GetText() {
    if (!ready())
        return QString();
    // The system's buffer holds 256 characters with the closing zero.
    lastText_ = win::IniFile(fileName_).readString(section_, entry_, defaultText_).left(255);
    return lastText_;
}

bool TProfile::SetText(const QString& text) {
    if (!ready())
        return false;
    try {
        win::IniFile(fileName_).writeString(section_, entry_, text);
    } catch (const win::IniError&) {
        return false;
    }
    lastText_ = text;
    return true;
}

namespace {

bool readsTrue(const QString& text) {
    return text.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
           text.compare(u"YES", Qt::CaseInsensitive) == 0 || text == u"1";
}

}  // namespace

bool TProfile::GetState() {
    return readsTrue(GetText());
}

// Writes words, not digits: "True" reads back as true because readsTrue ignores case, and "False"
// is simply a text it does not accept.
bool TProfile::SetState(bool value) {
    return SetText(value ? QStringLiteral("True") : QStringLiteral("False"));
}

int TProfile::GetValue() {
    QString text = GetText();
    bool ok = false;
    // The number is tried first, so "12" gives 12 and "0" gives 0. "Yes" fails the conversion and
    // gives 1, while "12abc" or an empty text gives 0.
    int value = text.toInt(&ok, 10);
    if (ok)
        return value;
    return readsTrue(text) ? 1 : 0;
}

bool TProfile::SetValue(int value) {
    return SetText(QString::number(value));
}

void FlushIniFile(const QString& fileName) {
    win::IniFile(fileName).flush();
}
