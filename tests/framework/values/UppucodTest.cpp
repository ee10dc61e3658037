/*
 * Writes update scripts through TPPUCoder and compares the files byte for byte. Operations are
 * handed over one at a time, and Close, or else the destructor, ends the surrounding block.
 * PPUValueText, which gives a value as script text, is also checked alone.
 */
#include "framework/PPUCases.h"

#include "framework/values/Uppucod.h"

#include "support/TempDir.h"

#include <QFile>

namespace {

using UpdateScripts = ProgramSettings;

// Close must come before the file is read, because it writes the closing bracket. Callers may pass
// the same path again, as the new script replaces the old one.
QByteArray scriptOf(const std::vector<PPUOperation>& operations, const QString& path) {
    TPPUCoder coder(path);
    for (const PPUOperation& op : operations)
        coder.Operation(QString::fromUtf8(op.name), QString::fromUtf8(op.args), op.values);
    coder.Close();
    return fileBytes(path);
}

}  // namespace

TEST_F(UpdateScripts, OperationsOneALineInABlock) {
    const testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("update.ppu"));
    for (const PPUCase& c : ppuCases())
        EXPECT_EQ(scriptOf(c.operations, path), (c.lines.join("\r\n") + "\r\n").toLatin1()) << c.title;
}

TEST_F(UpdateScripts, AFloatTakesTheWritingMachinesSeparator) {
    const testsupport::TempDir dir;
    // With a comma as separator, 2.5 must be written as 2,5 inside the quotes.
    rtl::formatSettings().decimalSeparator = u',';
    EXPECT_EQ(PPUValueText(flt(2.5)), "Convert('2,5',Float)");
    EXPECT_EQ(PPUValueText(str("Привет")), "'Привет'");
    TPPUCoder coder(QString::fromStdString(dir.file("a.ppu")));
    coder.Operation("Self.SFP", "'F1','Я'", {str("ё")});
    coder.Close();
    EXPECT_EQ(fileBytes(QString::fromStdString(dir.file("a.ppu"))),
              "Block(\r\nSelf.SFP('F1','\xDF','\xB8'))\r\n");
}

TEST_F(UpdateScripts, AnUnknownOperationWritesNothing) {
    const testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("update.ppu"));
    {
        TPPUCoder coder(path);
        coder.Operation("Self.CDF", "'F1'");
        // The refused call stands between two accepted ones, so a stray comma or half a line would
        // show in the file.
        EXPECT_EQ(messageOf([&] { coder.Operation("Self.XYZ", "'F1'"); }),
                  "Неизвестная операция PPU Self.XYZ");
        coder.Operation("Use", "'x.ppu'");
    }  // the destructor still closes the block
    EXPECT_EQ(fileBytes(path), "Block(\r\nSelf.CDF('F1'),\r\nUse('x.ppu'))\r\n");
    EXPECT_THROW(TPPUCoder(QString::fromStdString(dir.file("no/such/folder/x.ppu"))), rtl::FileCreateError);
}
