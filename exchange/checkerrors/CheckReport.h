// Showing what a check of an electronic copy found: the registration numbers the checker returned go
// into the copy and the document first; then the text report and the error list are shown, in the
// error panel of the document's editor window (embedded) or in the report window.
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;
class TArcDocument;

// Never raises: a failure (a load the user was told of, a preparation that stopped, nothing to show)
// closes the report window, hides the embedded panel and leaves the caller's button disabled. The
// caller's button is disabled while the report window is open. An owner window that is a
// TCheckerRenamer renames a renumbered declaration in its tree.
void ShowCheckReport(QAbstractButton* caller, QWidget* owner, const QString& copyFolder,
                     const QString& selectedDecl, bool checkProgram, TArcDocument* document, bool embed);

// The checker's text report REZULT.TXT of the folder (OEM text), read line by line; no value when the
// folder has none.
bool ReadCheckText(const QString& copyFolder, QString& text);
