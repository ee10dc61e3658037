// What the reference books give the rest of the program, installed at start: the reference-book window
// behind the value tree's reference-bound values, the constants book behind F8 of the record-entry
// forms, and the main menu's commands that open the books for maintenance.
#pragma once

#include "model/tree/SpravValue.h"

#include <QHash>
#include <QString>

#include <functional>

class QObject;

// The reference-book window answering one request of a reference-bound value.
TSpravChoice RunSpravRequest(const TSpravRequest& request);

// The reference-book window, the constants book and the record cards.
void InstallBookServices();
// Which table and key field a "CommonNsiEdit" menu item of the given tag maintains; false for none.
using TNsiBookResolver = std::function<bool(int tag, QString& table, QString& keyField)>;

// The main menu's commands of the books, by handler name, added to the shell's command table;
// "CommonNsiEdit" only with a resolver.
void AddBookCommands(QHash<QString, std::function<void(QObject* sender)>>& commands,
                     const TNsiBookResolver& nsiBook = {});
