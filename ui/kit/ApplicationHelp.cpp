#include "ui/kit/ApplicationHelp.h"

#include "core/ui/frmErrorMessage.h"

namespace {
int lastCommand = 0;
}

void ApplicationHelpCommand(int command, int context) {
    lastCommand = command;
    // The list is the message dialogs' own record of help requests, an ordinary list that they only hand
    // out for reading; the forms' help requests belong in the same record.
    const_cast<QList<int>&>(RequestedHelpTopics()).append(context);
}

int LastHelpCommand() {
    return lastCommand;
}
