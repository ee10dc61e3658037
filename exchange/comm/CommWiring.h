// The communications as the program installs them: the request queue behind the main window's
// "Отложенные запросы", its start-up offer, its clearing and its save at the end, and the communication
// status window the main window asks about when it closes, the communication settings window, and
// the currency book's download of rate files over FTP with the choice of the connection, the auto-update
// window, the communications bar and the account-state check.
#pragma once

void InstallCommunications();
