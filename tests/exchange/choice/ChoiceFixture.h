// What the choice dialogs' tests share: a work folder the program's paths point at with the settings over
// its TALVIR.INI, the standard archive slots, the user's own config folder (drive letters are mapped
// there), and the archive browser as a script: each request is noted and answered in turn.
#pragma once

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/Profile.h"
#include "core/settings/Settings.h"
#include "model/linkeddocs/ArchivSelect.h"
#include "model/linkeddocs/Docs.h"
#include "platform/win/StoredPath.h"
#include "support/OwnConfigFolder.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <deque>

namespace choicetest {

using namespace Qt::Literals::StringLiterals;

// One answer of the archive browser: its result and the identities it gives (record numbers, each with
// its own key "00000<record>").
struct BrowserAnswer {
    int result = asTaken;
    QList<int> records;
};

struct BrowserRequest {
    int slot;
    bool interactive;
    QString order, low, high;
    bool lastButton;
};

class ChoiceTest : public ::testing::Test {
  protected:
    ChoiceTest() : savedWork_(WorkDir) {
        QDir(root()).mkpath(u"work"_s);
        WorkDir = StoredFolder(root() + u"/work"_s);
        CreateSettings();
        Settings()->Profile->SetFileName(WorkDir + u"TALVIR.INI"_s);
        if (ArchiveSlots().Count() == 0)
            ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        SelectArchiveDocumentsHook() = [this](TArchivSelect& s, TIdentList& idents, bool&, bool last) {
            requests.push_back({s.DocType, s.Interactive, s.UseScope ? s.OrderTag : QString(),
                                s.UseScope ? s.ScopeLow : QString(), s.UseScope ? s.ScopeHigh : QString(),
                                last});
            if (answers.empty()) {
                ADD_FAILURE() << "the browser was not expected for slot " << s.DocType;
                return asCancelled;
            }
            const BrowserAnswer a = answers.front();
            answers.pop_front();
            for (int record : a.records) {
                auto ident = std::make_shared<TIdent>(s.DocType);
                ident->RecordNo = record;
                ident->ArchNumber = QString::number(record).rightJustified(6, u'0');
                ident->DeclNumber = u"999999"_s;
                idents.Add(ident);
            }
            return a.result;
        };
    }
    ~ChoiceTest() override {
        SelectArchiveDocumentsHook() = nullptr;
        FreeIdents();
        DestroySettings();
        WorkDir = savedWork_;
        EXPECT_TRUE(answers.empty()) << answers.size() << " browser answer(s) not used";
    }
    QString root() const { return QString::fromStdString(dir_.path()); }

    testsupport::TempDir dir_;
    testsupport::OwnConfigFolder config_;
    std::deque<BrowserAnswer> answers;
    std::vector<BrowserRequest> requests;

  private:
    QString savedWork_;
};

}  // namespace choicetest
