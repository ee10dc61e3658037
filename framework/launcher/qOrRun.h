// The framework's start program. It reads the start file named like itself (".RES"), prepares aliases,
// search path and current folder, and then either starts a program with a command line built from
// [Command] and its own arguments, or loads the loader package and hands control to its "Init". With
// [Run] Debug set, a trace file tells what was started and how it ended.
#pragma once

#include <QString>
#include <QStringList>

// The [Run] settings; WorkDir, SystemDir and Debug resolved.
struct TqOrRunSettings {
    QString WorkDir;
    QString SystemDir;
    int Wait = -1;
    bool Terminate = false;
    QString Debug;
    QString LoaderPackage = QStringLiteral("qOrLoader100a.bpl");
    bool CreateProcess = false;
};

// The exported routine of a loader package: runs the application and returns when it ends.
using TqOrLoaderInit = void (*)(void* moduleInstance);

class TqOrRun {
  public:
    // launcherFile: the launcher's own file; arguments as it got them, the first its own path.
    TqOrRun(const QString& launcherFile, const QStringList& arguments);

    // The whole start order; the launcher's exit code. A "#" item that is no number and a loader package
    // that cannot be loaded raise their errors.
    int Execute();

    QString StartFile() const;
    // Steps 3 to 5 on the alias table in place: search path, command line, [Run].
    void ReadStartFile();

    QStringList PathFolders;  // resolved, in line order
    QString PathPrefix;       // each folder followed by ";"
    QString CommandLine;
    TqOrRunSettings Run;
    int ExitCode = 0;
    QString ExitMessage;

  private:
    QString commandItem(const QString& item, const QString& flags) const;
    void writeTrace() const;
    void appendExit() const;
    void setEnvironment() const;
    void startProcess();
    void runLoader();

    QString launcherFile_;
    QStringList arguments_;
    QString tracePath_;
};

// The library a loader package name stands for: as written (from the current folder), else in the
// launcher's folder, else in the search path's folders. "" when none.
QString qOrFindLoaderPackage(const QString& name, const QString& launcherFolder, const QStringList& path);

// The lines of a section of a start file as it holds them (a line without "=" too), without comments and
// blank lines.
QStringList qOrStartFileLines(const QString& file, const QString& section);
