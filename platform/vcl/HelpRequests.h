// Help topics asked for by the dialogs' help buttons and the forms' help, in order. There is no help
// viewer here, so a request is kept where support and tests can see it.
#pragma once

#include <QList>

const QList<int>& RequestedHelpTopics();
void RecordHelpRequest(int topic);
