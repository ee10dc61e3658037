// The print program's task: the section [PrintTask] of the task file (CORVANTA.INI in the work folder)
// that talv_zrn writes before it starts the program with the file's path as its one argument.
#pragma once

#include <QString>
#include <QStringList>

struct TPrintTask {
    // The program's settings file (the work folder's TALVIR.INI).
    QString IniFile;
    // The folder that holds the tables to print: the archive folder, or the work folder for the open
    // document; one of Paths.
    QString Database;
    // Archive, shared, DBF, applications, work and samples folders, each as stored with its trailing "\".
    QStringList Paths;
    // Only the print setup is asked for.
    bool Setup = false;
    // The document kind's external code as written ("001", "030", "-05").
    QString DocType;
    // The record of the kind's main table.
    int RecNo = 0;

    enum TFolder { ArchiveFolder, SharedFolder, DbfFolder, AppsFolder, WorkFolder, SamplesFolder };
    QString Folder(TFolder folder) const { return Paths.value(folder); }
};

// The task of the file. Raises rtl::Exception with the user's message when the file cannot be read, a
// key is missing or malformed, a folder of Paths or database is no folder, or database is none of the
// archive and work folders (tables are opened nowhere else).
TPrintTask ReadPrintTask(const QString& taskFile);
