/*
 * Remembers the command of the latest help request and passes only the topic to the record.
 */
#include "ui/kit/ApplicationHelp.h"

#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/HelpRequests.h"


namespace {
int lastCommand = 0;
}

void ApplicationHelpCommand(int command, int context) {
    lastCommand = command;
    RecordHelpRequest(context);
}

int LastHelpCommand() {
    return lastCommand;
}
