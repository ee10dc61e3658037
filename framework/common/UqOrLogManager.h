// The framework's diagnostics: a normal log and an error log per process, plain Windows-1251 text with
// CR LF line ends, appended to and open to other processes. Normal entries wait in memory until
// iMaxLogLines of them have gathered; an error goes to the error log at once and waits in the normal
// log's buffer like any entry. Nothing the log does ever throws to its caller, and a failure of the log
// is never logged again: entries that cannot be written are lost.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TqOrLogManager {
  public:
    // An empty module name gives the program's name with ".log" and "_error.log" beside it; otherwise the
    // files are the module name with those endings in the folder of the module that holds the log (the
    // program's folder when it is linked in). Logs "Start Framework.".
    explicit TqOrLogManager(const QString& moduleName);
    TqOrLogManager(const TqOrLogManager&) = delete;
    TqOrLogManager& operator=(const TqOrLogManager&) = delete;
    // Shutdown.
    ~TqOrLogManager();

    void Log(const QString& text);
    void LogError(const QString& text);
    // Inside an exception handler: the text (when not empty), then the exception being handled (its class
    // and message, cut to 500 characters), both as errors.
    void LogUnknownError(const QString& text);
    // "Shutdown Framework.", a separator entry (a line end alone) in each buffer that holds entries, and
    // both buffers written out.
    void Shutdown();
    // Appends the entries to the file, each followed by CR LF, in one write; the buffer is cleared whether
    // the write succeeded or not.
    static void DropLog(QStringList& buffer, const QString& fileName);

    const QString& LogFileName() const { return logFile_; }
    const QString& ErrorFileName() const { return errorFile_; }

  private:
    void addLog(const QString& entry);
    void addError(const QString& entry);

    QString exceptionText_;  // the description of the exception being handled, 500 characters at most
    QStringList log_;
    QStringList errors_;
    QString logFile_;
    QString errorFile_;
};

// The process's manager, made and freed by the hosting program; without it the entry points do nothing.
extern std::unique_ptr<TqOrLogManager> qOrLogManager;
// The lowest level qOrLog and qOrLogError accept.
extern int qOrLogLevel;

void qOrLog(const QString& text, int level = 0);
void qOrLogError(const QString& text, int level = 0);
void qOrLogUnknownError(const QString& text = QString());
