// Questions whose answer the user may have remembered ("Больше не спрашивать"). The answers live in the
// program's registry-backed INI: section "Confirmations", key the question's name, value the modal result;
// the last state of the check box under the same name in the one section "Confirmations\CHECKED". A
// remembered non-zero answer is given back without showing anything; clearing "Confirmations" (and the
// check-box section under it) makes the questions reappear.
#pragma once

#include "platform/rtl/Questions.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace win {
class RegistryIniFile;
}

// The store the remembered answers go to (not owned); start-up sets it once it has made the registry INI.
// Without one the questions are asked every time and nothing is kept.
void SetConfirmationsStore(win::RegistryIniFile* store);
win::RegistryIniFile* ConfirmationsStore();

inline const QString kConfirmationsSection = QStringLiteral("Confirmations");
inline const QString kConfirmationsCheckedSection = QStringLiteral("Confirmations\\CHECKED");

// Asks Message through MessageDialogEx with a check box (CheckCaption, or "Больше не спрашивать" when
// empty) preset to the last state kept for Name, or DefaultChecked. The box's state is kept; with the box
// ticked the answer is remembered unless it is one of NotRemembered. A store that cannot be written only
// means the question comes again; nothing is raised.
int AskOnceEx(const QString& name, const QString& message, int dialogType, rtl::DlgButtons buttons,
              const QStringList& buttonList = {}, const QString& caption = {}, bool defaultChecked = false,
              const QString& checkCaption = {}, const QList<int>& notRemembered = {}, int autoCloseMs = 0);
// AskOnceEx remembering any answer.
int AskOnce(const QString& name, const QString& message, int dialogType, rtl::DlgButtons buttons,
            const QStringList& buttonList = {}, const QString& caption = {}, bool defaultChecked = false,
            const QString& checkCaption = {}, int autoCloseMs = 0);
