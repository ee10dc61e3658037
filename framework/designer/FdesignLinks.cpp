// The designer window's links: a field's link records a user action, starts a program, fetches a
// document from the document server, or opens a document and a page; and the service-field and DDE
// handlers. A program is started with its arguments as a list, never through a shell, and a document
// fetched from the server asks the user before it starts one.
#include "framework/designer/Fdesign.h"

#include "framework/designer/Fehttp.h"

#include "framework/document/handlers/Uchilib.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/values/Uresour.h"

#include "platform/rtl/Questions.h"
#include "platform/win/PathResolver.h"
#include "platform/win/Process.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

void ShowMessage(const QString& text) {
    rtl::ask(rtl::DlgKind::Custom, QString(), text, rtl::mbOK);
}

bool IsFile(const QString& name) {
    return QFileInfo(QString::fromStdString(win::resolvePath(name.toStdString()))).isFile();
}

}  // namespace

void TDesignForm::LinkDoc(QObject*, const QString& Link, const rtl::StringList& Params) {
    if (Link == QLatin1String("Action")) {
        UserAction = Params.value(QStringLiteral("Action"));
        ActionFld = Params.value(QStringLiteral("FldName"));
    } else if (Link == QLatin1String("Cmd")) {
        RunCommandLink(Params);
    } else if (Link == QLatin1String("Request")) {
        RequestLink(Params);
    } else {
        OpenLink(Link);
    }
}

void TDesignForm::RunCommandLink(const rtl::StringList& Params) {
    const QString command = GetResource(Params.value(QStringLiteral("Command")));
    // The line as the user reads it in messages; the program gets the arguments one by one.
    QString line = u'"' + command + u'"';
    QStringList arguments;
    for (int i = 1; i <= 256; ++i) {
        QString value = Params.value(QStringLiteral("Param%1").arg(i));
        if (value.isEmpty())
            continue;
        if (value.startsWith(u'@')) {
            value = GetResource(value);
            line += QStringLiteral(" \"%1\"").arg(value);
        } else {
            line += u' ' + value;
        }
        arguments << value;
    }
    // What the document server sent may name any program: the user sees it before it runs.
    if (fetched_ &&
        rtl::ask(rtl::DlgKind::Confirmation, QString(),
                 QStringLiteral("Документ получен с сервера документов и запускает программу\n%1\nЗапустить?")
                     .arg(win::commandText(command, arguments)),
                 rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    std::shared_ptr<win::ChildProcess> child;
    try {
        child = win::ChildProcess::start(command, arguments,
                                         GetResource(Params.value(QStringLiteral("WorkDir"))));
    } catch (const win::StartError& e) {
        ShowMessage(QStringLiteral("{%1}%2. ErrorCode=%3").arg(line, e.text()).arg(e.code()));
        return;
    }
    const int code = child->waitProcessingEvents();
    if (code != 0)
        ShowMessage(QStringLiteral("{%1}Exit Error %2").arg(line).arg(code));
}

void TDesignForm::RequestLink(const rtl::StringList& Params) {
    const QString resource = Params.value(QStringLiteral("Resource"));
    if (!httpForm_->LoadPPDFromInet(resource, Params.value(QStringLiteral("Request")),
                                    Params.value(QStringLiteral("Reload")) == QLatin1String("1")))
        return;
    cmdLoad(resource);
    fetched_ = true;
}

// "Document:Page", either part optional; the page by its index when it is a number, else by its name.
void TDesignForm::OpenLink(const QString& Link) {
    QString document, page;
    qor::TChildLibrary::SplitParent(Link, document, page);
    if (!document.isEmpty() && GetResource(document) != fileName_)
        cmdLoad(document);
    if (page.isEmpty())
        return;
    bool number = false;
    const int index = page.toInt(&number);
    const int target = number ? index : doc_->IndexOf(page);
    if (target >= 0 && target < doc_->GetCount())
        SelectDoc(target);
}

void TDesignForm::ServiceFld(QObject*, qor::TDoc* Doc, qor::TDocFld* Fld, int Index) {
    if (Preview->Lock())
        UserAction = Fld ? Fld->GetString(QStringLiteral("Action"), QString()) : QString();
    else
        UserAction = QStringLiteral("@Service");
    ActionFld = Fld && Doc ? Doc->cmdDFN(Index) : QString();
}

void TDesignForm::DDEServerExecuteMacro(QObject*, const QStringList& Lines) {
    if (Lines.isEmpty())
        return;
    if (Lines[0].contains(QLatin1String("Open"))) {
        if (Lines.size() > 1) {
            const QString name = GetResource(Lines[1]);
            if (IsFile(name))
                cmdLoad(name);
        }
        if (Lines.size() > 2) {
            raise();
            activateWindow();
            const int left = Lines[2].trimmed().toInt();
            const QRect desk = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
            setGeometry(left, 0, desk.width() - left, desk.height());
        }
    } else if (Lines[0].contains(QLatin1String("HookLink"))) {
        HookLink = true;
    }
}

void TDesignForm::BrowserLoadFile(QObject*, const QString& FileName) {
    cmdLoad(FileName);
}
