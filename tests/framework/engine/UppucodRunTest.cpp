// Update scripts run back by the engine against a recording document stub: the stub must receive the
// operations and values that the writer was given.
#include "framework/DocStubScript.h"
#include "framework/PPUCases.h"
#include "framework/ScriptEngine.h"

#include "framework/values/Uppucod.h"
#include "framework/values/uclstub.h"

#include "platform/vcl/classes/ClassRegistry.h"

#include "support/TempDir.h"

namespace {

// A document's stub that records every command with its arguments as type:text.
class TRecordingDocStub : public TQorClassStub {
    Q_OBJECT
  public:
    Q_INVOKABLE TRecordingDocStub() = default;
    static inline QStringList received;

  protected:
    std::unique_ptr<TPPUParam> RunName(const QString& name, const TPPUParams& params) override {
        QString entry = name;
        for (uint16_t i = 0; i < params.Count; ++i)
            entry += "|" + QString::number(GetType(&params, i)) + ":" + GetVarValue(&params, i)->RAsString();
        received << entry;
        return nullptr;
    }
};

const vcl::ClassRegistration<TRecordingDocStub> recorderRegistration;

// Scripts run with the recording stub as Self.
class UpdateScriptsRunBack : public testing::Test, public ScriptEngine {
  protected:
    UpdateScriptsRunBack() {
        EXPECT_EQ(run(docStubSetup("TRecordingDocStub")), "1:0");
        EXPECT_EQ(reports, QStringList());
    }
};

}  // namespace

TEST_F(UpdateScriptsRunBack, TheStubReceivesWhatTheWriterWasGiven) {
    const testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("update.ppu"));
    for (const PPUCase& c : ppuCases()) {
        {
            TPPUCoder coder(path);
            for (const PPUOperation& op : c.operations)
                coder.Operation(QString::fromUtf8(op.name), QString::fromUtf8(op.args), op.values);
            coder.Close();
        }
        QStringList expected;
        for (const PPUOperation& op : c.operations)
            expected << ppuReceived(op);
        TRecordingDocStub::received.clear();
        reports.clear();
        EXPECT_EQ(run("DOC.Update('" + path + "')"), "1:0") << c.title;
        EXPECT_EQ(reports, QStringList()) << c.title;
        EXPECT_EQ(TRecordingDocStub::received, expected) << c.title;
    }
}

#include "UppucodRunTest.moc"
