// The placement of the rate windows in the work folder's TALVIR.INI, in a section named after the window:
// Left, Top, Width and Height, further texts of the window, and Saved once the window was closed.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QWidget;

// Puts the window where it was; a section without a size leaves it where it is.
void RestoreFormPlacement(QWidget* form, const QString& section);
// Writes the placement, the texts (entry, text) and Saved; a refused write keeps the last run's.
void SaveFormPlacement(QWidget* form, const QString& section,
                       const QList<QPair<QString, QString>>& texts = {});
// An entry of the section; empty when missing.
QString FormPlacementText(const QString& section, const QString& entry);
