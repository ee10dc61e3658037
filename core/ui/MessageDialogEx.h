// The platform-style message box with the extras the program asks of it: a check box under the buttons
// (for "do not ask again"), captions, hints and tab order given per button, and a time after which the
// box closes itself as if cancelled. It runs through the dialogs host, so tests answer it as a user would
// and can let its time run out at once.
#pragma once

#include "platform/rtl/Questions.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

// Kinds of the platform's message box: the window title and the icon.
inline constexpr int mdtWarning = 0;
inline constexpr int mdtError = 1;
inline constexpr int mdtInformation = 2;
inline constexpr int mdtConfirmation = 3;
inline constexpr int mdtCustom = 4;

// Shows Message with the standard buttons of Buttons and gives the modal result of the pressed one
// (1 OK, 2 Cancel, 3 Abort, 4 Retry, 6 Yes, 7 No ...).
// - AutoCloseMs > 0: the box closes itself that long after it shows, answering 2 (cancelled).
// - CheckCaption: not empty adds a check box "CheckBox" preset to Checked; its final state goes back to
//   Checked. Without a check box Checked is left alone.
// - Title: replaces the kind's title when not empty.
// - ButtonList: lines "[!]Name[;Caption]|[TabOrder|]Hint" for the buttons named "Yes", "No", "OK",
//   "Cancel", "Abort", "Retry", "Ignore", "All", "Help"; "|" in the hint breaks its line, "!" gives the
//   button the focus (the first such line wins), a tab order numbers that button and the next lines'.
//   A line without "|" or without a name, or naming a button the box lacks, is passed over.
int MessageDialogEx(const QString& message, int dialogType, rtl::DlgButtons buttons, int autoCloseMs,
                    const QString& checkCaption, bool& checked, const QString& title,
                    const QStringList& buttonList);

// The same box without check box, focus mark or tab orders: lines "Name[;Caption]|Hint" (the hint cut to
// 255 characters, "|" in it breaking its line); Glyphs[i], when given and not null, becomes the icon of
// the button that line i names.
int MessageDialogButtons(const QString& message, int dialogType, rtl::DlgButtons buttons, int autoCloseMs,
                         const QString& title, const QStringList& buttonList, const QList<QPixmap>& glyphs = {});
