// The open protocol both table classes share: one attempt at a time, each result told to the user with
// the program's questions, and OK trying again. Also the one place the busy and not-found boxes are put
// to the user, so the table classes and the header saving ask the same way.
#pragma once

#include <QString>

#include <functional>

// Result codes of the open and edit operations.
enum TOpenResult : int {
    orDone = 1,
    orNotFound = 2,
    orBusy = 3,
    orDatabaseError = 4,
    orOtherError = 5,
    orSkipped = -2,
    orRefused = -10,
};

struct TOpenRetry {
    // One attempt without dialogs: a code 1 to 5 and, for 4 and 5, the message.
    std::function<int(QString& message)> tryOpen;
    // Asked after a successful open; empty: no check. False refuses the table (-10), which stays open.
    std::function<bool()> checkOpened;
    // Asked to create a missing file when createIfNotExist is on; true: try again. Empty: no handler.
    std::function<bool()> createMissing;
    bool createIfNotExist = false;
    bool skipIfNotExist = false;
    // Code 5 asks the busy question (the work-area table) instead of the message (the dataset table).
    bool otherErrorIsBusy = false;
    QString fileName;  // the name alone, for the boxes
};

int OpenWithRetryLoop(const TOpenRetry& steps);

// "Файл "name" занят другим пользователем. Повторить ?"
QString BusyFileText(const QString& name);
// A confirmation with OK and Cancel, shown under the plain arrow cursor; true for OK.
bool AskRetry(const QString& text);
// The error box "Файл "name" в указанном каталоге не найден." with OK.
void ShowFileNotFound(const QString& name);
QString FileNotFoundText(const QString& name);
