// The archive browser as the rest of the program reaches it: the choice window of the document commands
// (ShellHooks().MakeArchiveBrowser), the main menu's archive service and book of operations
// ("ItemArchiveClick"), the document windows' goods taken from an archived document
// (ArchiveItemLoader()), and the book's record window of the declaration window (BrokOpFormMaker()).
#pragma once

#include <QObject>

#include <memory>

class QWidget;
class TArchiveBrowser;

std::unique_ptr<TArchiveBrowser> MakeArchiveBrowser(QWidget* owner, int docType);
// The main menu's archive items open the service on the item's kind, "Учет операций" the book of
// operations on the cargo declarations; deleted records are listed while the window lives.
void ItemArchiveClick(QObject* sender);
void InstallArchiveBrowser();
