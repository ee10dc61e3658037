// Showing the answer of a request: its package and its answer unpacked side by side into the request's
// WORK folder, then the window that reads that kind of answer. The electronic-copy viewer and the
// account-state check live beside this folder and put their windows in at start.
#pragma once

#include <QString>

#include <functional>

class TRequest;

struct TRequestResultViewers {
    // The electronic-copy viewer in its result mode on the folder (an open viewer is closed first).
    std::function<void(const QString& folder)> ShowCopyResults;
    // The account-state check in answer mode on the request's folder, its answer loaded.
    std::function<void(const QString& requestFolder)> ShowAccountAnswer;
};

TRequestResultViewers& RequestResultViewers();

// Unpacks DECL.ZIP and REZULT.ZIP of the request into its WORK folder (emptied of files first), copies
// REZULT.TXT there and opens the window of the request's kind.
void ViewRequestResults(const TRequest& request);
