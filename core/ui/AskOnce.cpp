/*
 * Answers a question from the store when it can, and otherwise shows it and saves the outcome.
 * AskOnceEx does the work, and AskOnce calls it with an empty list of exceptions. Both depend on
 * the file-wide store pointer, which SetConfirmationsStore has to set before the first question if
 * answers are to be kept.
 */
#include "core/ui/AskOnce.h"

#include "core/ui/MessageDialogEx.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"

namespace {

win::RegistryIniFile* store = nullptr;

}  // namespace

void SetConfirmationsStore(win::RegistryIniFile* s) {
    store = s;
}

win::RegistryIniFile* ConfirmationsStore() {
    return store;
}

int AskOnceEx(const QString& name, const QString& message, int dialogType, rtl::DlgButtons buttons,
              const QStringList& buttonList, const QString& caption, bool defaultChecked,
              const QString& checkCaption, const QList<int>& notRemembered, int autoCloseMs) {
    // A stored 0 counts as no answer, so the code falls through and asks again.
    if (store && store->valueExists(kConfirmationsSection, name)) {
        if (const int answer = store->readInteger(kConfirmationsSection, name, 0))
            return answer;
    }
    bool remember =
        store ? store->readBool(kConfirmationsCheckedSection, name, defaultChecked) : defaultChecked;
    const int answer =
        MessageDialogEx(message, dialogType, buttons, autoCloseMs,
                        checkCaption.isEmpty() ? QStringLiteral("Больше не спрашивать") : checkCaption, remember,
                        caption, buttonList);
    if (store) {
        try {
            // The box's state is written even when it is unticked, so the next showing starts from
            // it; the answer needs the tick as well.
            store->writeBool(kConfirmationsCheckedSection, name, remember);
            if (remember && !notRemembered.contains(answer))
                store->writeInteger(kConfirmationsSection, name, answer);
        } catch (const win::IniError&) {
            // Not kept: the question is simply asked again next time.
        }
    }
    return answer;
}

int AskOnce(const QString& name, const QString& message, int dialogType, rtl::DlgButtons buttons,
            const QStringList& buttonList, const QString& caption, bool defaultChecked,
            const QString& checkCaption, int autoCloseMs) {
    return AskOnceEx(name, message, dialogType, buttons, buttonList, caption, defaultChecked, checkCaption,
                     {}, autoCloseMs);
}
