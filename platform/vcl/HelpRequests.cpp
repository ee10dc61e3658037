/*
 * Keeps requested help topics in one program-wide list, in order and with repeats.
 */
#include "platform/vcl/HelpRequests.h"

namespace {

QList<int>& helpTopics() {
    static QList<int> topics;
    return topics;
}

}  // namespace

const QList<int>& RequestedHelpTopics() {
    return helpTopics();
}

void RecordHelpRequest(int topic) {
    helpTopics().append(topic);
}
