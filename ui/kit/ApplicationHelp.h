// The program's context help. There is no help viewer here, so every request is recorded with the
// topics the message dialogs' help buttons ask for (RequestedHelpTopics), where support and tests see
// it; the way the last topic was asked for (ordinary topic or pop-up) is kept beside it.
#pragma once

#include "platform/vcl/HelpRequests.h"

inline constexpr int HELP_CONTEXT = 1;
inline constexpr int HELP_CONTEXTPOPUP = 8;

// Shows the topic context the way command says.
void ApplicationHelpCommand(int command, int context);
// An ordinary help topic.
inline void ApplicationHelpContext(int context) {
    ApplicationHelpCommand(HELP_CONTEXT, context);
}
// The command of the last request; 0 before the first.
int LastHelpCommand();
