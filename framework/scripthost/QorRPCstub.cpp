/*
 * Holds the three connection settings and carries a send from the file to the final message. Init,
 * InitFromIni and Setup are the ways to set them; the constructor only works out the ini file's
 * path, so they stay empty until one of these is called. SendFile reads the document into Content
 * and runs the progress window, whose OnConnect calls Send. LordFunc is the entry for scripts and
 * maps function names to these methods.
 */
#include "framework/scripthost/QorRPCstub.h"
#include "framework/scripthost/RealPath.h"

#include "framework/scripthost/ConectForm.h"
#include "framework/scripthost/FSetupConRPC.h"

#include "framework/common/UqOrAlias.h"

#include "framework/values/CompareNames.h"
#include "framework/values/Uvarstck.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/FileOps.h"
#include "platform/win/IniFile.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>

#include <exception>

namespace {

const QString kConnectSection = QStringLiteral("Init");

void showStatus(const QString& text) {
    rtl::ask(rtl::DlgKind::Information, QString(), text, rtl::mbOK);
}

}  // namespace

TQorRPCstb::TQorRPCstb() : IniFileName(qOrGetModulePath() + QStringLiteral("connect.ini")) {}

void TQorRPCstb::Init(const QString& conString, const QString& conFunc, const QString& wwwServer) {
    ConString = conString;
    ConFunc = conFunc;
    WWWServer = wwwServer;
}

// Fills the caller's strings and leaves the object's settings alone. A key absent from the file
// gets the default given here.
void TQorRPCstb::readSettings(QString& conString, QString& conFunc, QString& wwwServer) const {
    const win::IniFile ini(IniFileName);
    const QString host = QString::fromLatin1(kDocServerHost);
    conString =
        ini.readString(kConnectSection, QStringLiteral("ConString"), "http://" + host + "/QorDocSrv@@@");
    conFunc = ini.readString(kConnectSection, QStringLiteral("ConFunc"), QStringLiteral("SendFile"));
    wwwServer = ini.readString(kConnectSection, QStringLiteral("WWWServer"), host);
}

void TQorRPCstb::InitFromIni() {
    readSettings(ConString, ConFunc, WWWServer);
}

void TQorRPCstb::Setup() {
    TSetConectForm form(QApplication::activeWindow());
    QString conString, conFunc, wwwServer;
    // The form starts from what the ini file holds, not from the values in use, which a script may
    // have set through Init.
    readSettings(conString, conFunc, wwwServer);
    form.ConStringEd->setText(conString);
    form.ConFuncEd->setText(conFunc);
    form.ServerEd->setText(wwwServer);
    vcl::DialogRecord record;
    record.sort = form.objectName();
    record.title = form.windowTitle();
    record.buttons = QStringList{"Применить", "Отмена"};
    // A cancel leaves before Init, so neither the settings in use nor the file change.
    if (vcl::execDialog(form, record) != QDialog::Accepted)
        return;
    // Taken over before the file is written, so a failed write cannot lose them.
    Init(form.ConStringEd->text(), form.ConFuncEd->text(), form.ServerEd->text());
    // An installed system's program folder is often read-only: the user hears of it, and the values
    // serve this session all the same.
    try {
        win::IniFile ini(IniFileName);
        ini.writeString(kConnectSection, QStringLiteral("ConString"), ConString);
        ini.writeString(kConnectSection, QStringLiteral("ConFunc"), ConFunc);
        ini.writeString(kConnectSection, QStringLiteral("WWWServer"), WWWServer);
    } catch (const std::exception& e) {
        rtl::ask(rtl::DlgKind::Error, QString(),
                 QStringLiteral("Не удалось сохранить параметры соединения в файле \"%1\": %2")
                     .arg(IniFileName, QString::fromUtf8(e.what())),
                 rtl::mbOK);
    }
}

void TQorRPCstb::Send() {}

void TQorRPCstb::SendFile(const QString& fileName, const QString&) {
    try {
        // Set before anything can fail: a file that does not open, or a window that closes without
        // a new status, ends with this text.
        StatusMessage = QStringLiteral("Ошибка при инициализации соединения с сервером");
        Content.clear();
        QFile file(scripthost::realPath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(win::ownErrorWords(file.errorString()).toStdString());
        Content = file.readAll();
        TConnectFrm form(QApplication::activeWindow());
        form.OnConnect = [this] { Send(); };
        vcl::DialogRecord record;
        record.sort = form.objectName();
        record.title = form.windowTitle();
        vcl::execDialog(form, record);
    } catch (const rtl::UnansweredQuestion&) {
        // Has to come before the general catch, which would swallow it. On this way out no status
        // is shown.
        throw;
    } catch (const std::exception&) {
    }
    // The document is not kept in memory after the attempt, however it ended.
    Content.clear();
    // Reached when the transfer step has emptied the status without setting a new one; the user
    // still gets a message.
    if (StatusMessage.isEmpty())
        StatusMessage = QStringLiteral("Ошибка при соединении с сервером");
    showStatus(StatusMessage);
    // An accepted document would open in the browser at the WWW server; Send never accepts one here.
}

void TQorRPCstb::LordFunc(TQorEngine&, const QString&, const QString& funcName, TVarStack& stack,
                          std::unique_ptr<TVarValue>&, bool& handled) {
    handled = true;
    // A missing parameter counts as an empty string: InitRPC with one argument sets ConString and
    // empties the other two settings.
    const auto arg = [&](int n) {
        return n < stack.cmdParamCount() ? stack.cmdParam(n)->RAsString() : QString();
    };
    if (CompareNames(funcName, QStringLiteral("InitRPC")))
        Init(arg(0), arg(1), arg(2));
    else if (CompareNames(funcName, QStringLiteral("InitRPCfromIni")))
        InitFromIni();
    else if (CompareNames(funcName, QStringLiteral("SetupRPC")))
        Setup();
    else if (CompareNames(funcName, QStringLiteral("SendFile")))
        SendFile(arg(0), arg(1));
    else
        handled = false;
}
