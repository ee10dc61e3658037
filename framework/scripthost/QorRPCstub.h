// The client that sends a document file to the document server. The transfer step is empty in this
// system, so a send always ends with the initialisation-error message; the settings ("connect.ini" in the
// program's folder, [Init]) and the windows around the step are kept so that a transfer can go into it.
#pragma once

#include "framework/scripthost/Ujx7inproc.h"

#include <QByteArray>
#include <QString>

inline constexpr const char* kDocServerHost = "localhost";

class TQorRPCstb {
  public:
    TQorRPCstb();

    void Init(const QString& conString, const QString& conFunc, const QString& wwwServer);
    void InitFromIni();
    // The settings window; "Применить" writes them back and they serve from then on.
    void Setup();
    void SendFile(const QString& fileName, const QString& docPath);
    // The transfer step, run by the progress window.
    void Send();

    QString ConString;
    QString ConFunc;
    QString WWWServer;
    QByteArray Content;
    QString StatusMessage;
    QString IniFileName;  // "connect.ini" in the program's folder

    void LordFunc(TQorEngine& engine, const QString& dsName, const QString& funcName, TVarStack& stack,
                  std::unique_ptr<TVarValue>& result, bool& handled);

  private:
    void readSettings(QString& conString, QString& conFunc, QString& wwwServer) const;
};
