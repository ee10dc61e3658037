// Update scripts run back by the engine against a recording document stub: the stub must receive the
// operations and values that the writer was given.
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

// The document's class data source "Doc" with the stub created, its commands declared as driver
// functions, the type names as the constants 0 to 4, and Update, which runs a script with Self = Doc.
class UpdateScriptsRunBack : public testing::Test, public ScriptEngine {
  protected:
    UpdateScriptsRunBack() {
        QString setup =
            "Block(DS('Doc', 7), Const('DOC', 0, 'Global', 'Doc'), Func('Create', 'Doc', 1, , , ), "
            "DOC.Create('TRecordingDocStub'), Func('Update', 'Doc', 0, Param('F', 0), , Use(F))";
        for (const char* op : {"Properties", "CDP", "DDP", "SDP", "SFP", "CFP", "DFP", "CDF", "DDF"})
            setup += QStringLiteral(", Func('%1', 'Doc', 1, , , )").arg(op);
        const char* const types[] = {"String", "Integer", "Float", "DateTime", "Memo"};
        for (int t = 0; t < 5; ++t)
            setup += QStringLiteral(", Const('%1', 1, 'Global', %2)").arg(types[t]).arg(t);
        EXPECT_EQ(run(setup + ")"), "1:0");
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
