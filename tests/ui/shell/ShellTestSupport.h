// What the main window tests share: a program and work folder in a temporary folder with the settings
// loaded from it, the registry store in a folder of its own, and hooks that record what the window
// asked of the layers above it.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/settings/Profile.h"
#include "core/settings/Settings.h"
#include "core/ui/AskOnce.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "support/ExternalDocumentsTable.h"
#include "support/TempDir.h"
#include "ui/shell/ShellHooks.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace shelltest {

class ShellTest : public ::testing::Test {
  protected:
    ShellTest() : previousHome_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home_.path()));
        ProgramDir = StoredFolder(QString::fromStdString(dir_.path()));
        WorkDir = ProgramDir;
        DbfDir = ProgramDir + QStringLiteral("DBF\\");
        QDir(QString::fromStdString(dir_.path())).mkpath(QStringLiteral("DBF"));
        makeExternalDocuments();
        ini_ =
            std::make_unique<win::RegistryIniFile>(win::RegistryRoot::CurrentUser, ProgramDir + "TALVIR.ini");
        SetConfirmationsStore(ini_.get());
        CreateSettings();
        Settings()->Profile->SetFileName(WorkDir + QStringLiteral("TALVIR.INI"));
        AskBeforeExit = true;
        // The start-up data check has tests of its own.
        ShellHooks().StartupDataCheck = [] { return true; };
    }
    ~ShellTest() override {
        ShellHooks() = TShellHooks();
        DestroySettings();
        SetConfirmationsStore(nullptr);
        qputenv("XDG_CONFIG_HOME", previousHome_);
    }

    // The reference folder's external documents table, which the window reads when it is first shown;
    // an empty one will do.
    void makeExternalDocuments() const {
        testsupport::makeEmptyExternalDocuments(dir_.file("DBF/EXTDOCS.DBF"));
    }

    // A file in the folder, with the bytes given.
    void writeFile(const QString& name, const QByteArray& bytes = "x") const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString path(const QString& name) const { return QString::fromStdString(dir_.file(name.toStdString())); }

    vcl::DialogsHost host_;
    testsupport::TempDir home_;
    testsupport::TempDir dir_;
    QByteArray previousHome_;
    std::unique_ptr<win::RegistryIniFile> ini_;
};

// Every call of the document hooks, written as a line.
struct RecordingHooks {
    QStringList calls;
    void install() {
        TShellHooks& h = ShellHooks();
        h.CreateNewDocument = [this](const TNewDocumentRequest& r, int requestNo) {
            calls << QStringLiteral("new %1 variant %2 [%3] #%4")
                         .arg(r.DocType)
                         .arg(r.Variant)
                         .arg(r.ExtraFields.join(u','))
                         .arg(requestNo);
        };
        h.OpenDocumentFromArchive = [this](int docType, TOpenMode mode, int variant) {
            calls << QStringLiteral("%1 %2 variant %3")
                         .arg(mode == omFromArchive ? QStringLiteral("archive") : QStringLiteral("basis"))
                         .arg(docType)
                         .arg(variant);
        };
    }
};

}  // namespace shelltest
