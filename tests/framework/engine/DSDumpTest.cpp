/*
 * Fills a stack and a plain data source with variables and functions, dumps the segment to memory
 * and compares it line by line with a stored file.
 */
#include "EngineSupport.h"

#include "platform/win/TextCodec.h"

#include <QBuffer>
#include <QFile>

TEST(DataSourceDump, AStackAndAPlainDataSourceAsTheGoldenFile) {
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().decimalSeparator = u'.';
    TDSSegment seg;
    TVarStack& local = *seg.cmdDS("Local", dkStack)->Stack();
    local.cmdEnter();
    local.PushInteger(5);
    local.PushString("a");
    local.cmdPop();
    TDS* global = seg.cmdDS("Global", dkMemory);
    global->Vars->cmdVar("X", typFloat)->WAsFloat(1.5);
    // The snowman has no code in code page 1251, so the golden file must hold what the dump writes
    // in its place.
    global->Vars->cmdVar("Имя", typString)->WAsString("Ёж ☃");
    global->Funcs.cmdFunc("F", 1, source("Param('N', 1)"), source(""), source("N*2"));
    global->Funcs.cmdFunc("G", 0, source(""), source("Block()"), source(""));

    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    seg.DisplayToFile(out);
    const QStringList got =
        win::toQString(bytes.toStdString(), win::CodePage::Cp1251).split(QStringLiteral("\r\n"));

    QFile golden(QStringLiteral(TALV_SOURCE_DIR "/tests/framework/engine/DisplayToFile.golden"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The golden file is UTF-8 with bare line feeds, the dump is code page 1251 with CR LF; both
    // are split into lines before comparing.
    const QStringList want = QString::fromUtf8(golden.readAll()).split(u'\n');
    EXPECT_EQ(got, want);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}
