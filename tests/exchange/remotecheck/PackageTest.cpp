/*
 * Pins the byte layout of the packets exchanged with the check server, in both directions. A
 * packet is a session line, a result line and a command line, then parameters written as
 * name{size}=value and closed by a separator line. The helpers spell such bytes out by hand, so
 * reader and writer are checked against a layout that depends on neither, and one test feeds the
 * writer's output back to the reader. A damaged answer does not throw: the reader keeps what it
 * had read and offers the cause as text. The closing tests cover the result line and the reduction
 * of HTML to plain text.
 */
#include "TestText.h"
#include "exchange/remotecheck/HtmlBody.h"
#include "exchange/remotecheck/Package.h"
#include "exchange/remotecheck/RemoteCheckError.h"

#include <gtest/gtest.h>

namespace {

// Ten dashes and five doubled control bytes, 20 bytes in all. The value is written out instead of
// taken from PacketSeparator(), so a change of the real separator fails the first test.
const QByteArray kSep = QByteArrayLiteral("----------\x02\x02\x03\x03\x04\x04\x05\x05\x06\x06");

QByteArray wire(const char* name, const QByteArray& value) {
    // The size counts the bytes of the value alone, without the CR LF that follows it: the value
    // "x\r\ny" is announced as a{4}.
    return QByteArray(name) + '{' + QByteArray::number(value.size()) + "}=" + value + "\r\n" + kSep + "\r\n";
}

// The result line ends in a space because the writer leaves one after a code that has no text.
QByteArray head(const char* command = "CHECKING") {
    return QByteArray("S-42\r\nOK \r\n") + command + "\r\n";
}

// The line that frames the answer's visible text in DamageText(). Its length is compared exactly.
QString rule() {
    return QString(57, u'=');
}

}  // namespace

TEST(ClientPackage, WritesHeaderLinesAndEachParameterClosedBySeparator) {
    auto params = std::make_unique<TParameters>();
    params->Add(QStringLiteral("decl"), QStringLiteral("123"));
    params->Add(QStringLiteral("empty"), QString());
    params->Add(QStringLiteral("declarant"), QStringLiteral("Иванов"));
    // The explicit length is needed because the data holds zero bytes, at which a plain C string
    // would end. It also holds CR LF and ends in a lone CR, so the writer may not treat values as
    // lines.
    QByteArray zip("PK\x03\x04\0\0\r\n\x01\r", 10);
    params->Add(std::make_unique<TParam>(QStringLiteral("zip"), QByteArray(zip)));
    const TClientPackage p(TServerSession(QStringLiteral("S-42")), std::move(params),
                           TCommand(QStringLiteral(" CHECK ")), TResult(QStringLiteral("OK")));
    EXPECT_EQ(PacketSeparator(), kSep);
    EXPECT_EQ(kSep.size(), 20);
    // The command loses its outer spaces, and the result gains one after its code. The six
    // Cyrillic letters are announced as 6 because text travels as Windows-1251, one byte a letter;
    // in UTF-8 they would be 12.
    EXPECT_EQ(p.Stream(), QByteArray("S-42\r\nOK \r\nCHECK\r\n") + "decl{3}=123\r\n" + kSep + "\r\n" +
                              "empty{0}=\r\n" + kSep + "\r\n" + "declarant{6}=\xc8\xe2\xe0\xed\xee\xe2\r\n" +
                              kSep + "\r\n" + "zip{10}=" + zip + "\r\n" + kSep + "\r\n");
}

TEST(ClientPackage, WithoutAListHasExactlyThreeLines) {
    const TClientPackage p(
        TClientSession(QStringLiteral("01.02.2024"), QStringLiteral("user"), QStringLiteral("pw")), nullptr,
        TCommand(QStringLiteral("END")), TResult(QStringLiteral("OK")));
    // A client session is its three parts joined by underscores. A null parameter list adds
    // nothing after the command line, not even a separator.
    EXPECT_EQ(p.Stream(), QByteArray("01.02.2024_user_pw\r\nOK \r\nEND\r\n"));
    EXPECT_EQ(p.Parameters(), nullptr);
}

TEST(ClientPackage, ReadsBackAsAnAnswerByteForByte) {
    auto params = std::make_unique<TParameters>();
    const QByteArray zip("\0PK\r\n\r\n\x02\0", 9);
    params->Add(std::make_unique<TParam>(QStringLiteral("decl"), QByteArray(zip)));
    // This value ends in CR LF, so on the wire an empty line stands before the separator. The
    // reader must give that break back to the value and not take it for layout.
    params->Add(QStringLiteral("note"), QStringLiteral("две\r\nстроки\r\n"));
    const TClientPackage sent(TServerSession(QStringLiteral(" s ")), std::move(params),
                              TCommand(QStringLiteral("SHOW")), TResult(QStringLiteral("OK")));
    const TServerPackage back(sent.Stream());
    ASSERT_FALSE(back.Damaged()) << show(back.DamageText());
    // Unlike the command, the session keeps its outer spaces, since it has to return to the server
    // unchanged.
    EXPECT_EQ(back.Session(), QStringLiteral(" s "));
    EXPECT_EQ(back.Command(), QStringLiteral("SHOW"));
    EXPECT_EQ(back.Parameters()->Find(QStringLiteral("decl"))->Stream(), zip);
    EXPECT_EQ(back.Parameters()->Text(QStringLiteral("note")), QStringLiteral("две\r\nстроки\r\n"));
}

TEST(ServerPackage, ReadsTheEdgeCasesOfTheLayout) {
    struct Case {
        const char* what;
        QByteArray answer;
        QStringList names;
        QList<QByteArray> values;
    };
    // In these answers the reader has to stay undamaged. The size is checked after the lines up to
    // the separator are joined again with CR LF: "xy", an empty line and the separator give
    // "xy\r\n", which are the announced 4 bytes. A parameter that the answer ends without closing
    // is dropped silently, but a separator lacking only its own CR LF still counts.
    const Case cases[] = {
        {"CR LF inside a value rejoined", head() + wire("a", "x\r\ny"), {"a"}, {"x\r\ny"}},
        {"value ending in CR LF: an empty line before the separator",
         head() + "a{4}=xy\r\n\r\n" + kSep + "\r\n",
         {"a"},
         {"xy\r\n"}},
        {"a lone CR or LF stays in its line", head() + wire("a", "x\ry\nz"), {"a"}, {"x\ry\nz"}},
        {"empty value", head() + wire("a", ""), {"a"}, {""}},
        {"last parameter without separator dropped", head() + wire("a", "1") + "b{1}=2\r\n", {"a"}, {"1"}},
        {"no = after } reads the rest", head() + "a{2}xy\r\n" + kSep + "\r\n", {"a"}, {"xy"}},
        {"name trimmed, = after the brace",
         head() + " na me {3}=abc\r\n" + kSep + "\r\n",
         {"na me"},
         {"abc"}},
        {"second name in other case replaces the first",
         head() + wire("decl", "1") + wire("Decl", "22"),
         {"decl"},
         {"22"}},
        {"no final CR LF", head() + "a{1}=z\r\n" + kSep, {"a"}, {"z"}},
        {"header lines only", QByteArray("s\r\nERROR   text \r\nDISCONNECT"), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TServerPackage p(c.answer);
        ASSERT_FALSE(p.Damaged()) << show(p.DamageText());
        EXPECT_EQ(p.Parameters()->Names(), c.names);
        // Values are read by position, so a replaced parameter must also keep its first place.
        for (int i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(p.Parameters()->At(i).Stream(), c.values[i]);
    }
}

TEST(ServerPackage, DamagedAnswersGiveTheirTextAndKeepWhatWasRead) {
    struct Case {
        const char* what;
        QByteArray answer;
        QString message;
        QString command;  // read before the failure
        QStringList names;
    };
    // Each case breaks at a different stage, which shows the order of reading. With "ok" as the
    // result the command stays empty although READY is there, so the result is judged before the
    // command is stored. A bad parameter leaves the header and the parameters before it in place,
    // but is not added itself: a{5}=abc announces 5 bytes, brings 3 and leaves no name.
    const Case cases[] = {
        {"ok in lower case",
         "s\r\nok\r\nREADY\r\n",
         QStringLiteral("RESULT имеет некорректное значение !!!"),
         {},
         {}},
        {"empty braces",
         head() + wire("a", "1") + "bad{}=\r\n" + kSep + "\r\n",
         QStringLiteral("параметрbad неверно содержит размер параметра !"),
         QStringLiteral("CHECKING"),
         {"a"}},
        {"size mismatch",
         head() + "a{5}=abc\r\n" + kSep + "\r\n",
         QStringLiteral("Ошибка при передаче параметра! Длина считанного параметра не совпадает с длиной, "
                        "указанной для параметра"),
         QStringLiteral("CHECKING"),
         {}},
        {"a line without {",
         head() + wire("a", "1") + "garbage\r\n",
         QStringLiteral("пакет не содержит параметров, однако место выделено для них !"),
         QStringLiteral("CHECKING"),
         {"a"}},
        {"a size that is no number",
         head() + "a{x1}=x\r\n" + kSep + "\r\n",
         QStringLiteral("'x1' is not a valid integer value"),
         QStringLiteral("CHECKING"),
         {}},
        {"fewer than three lines", "s\r\nOK \r\n", QStringLiteral("List index out of bounds (2)"), {}, {}},
        {"empty answer", "", QStringLiteral("List index out of bounds (0)"), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TServerPackage p(c.answer);
        ASSERT_TRUE(p.Damaged());
        // Only the first line is compared, because the text may go on with the contents of the
        // packet, as the next test shows.
        EXPECT_EQ(show(p.DamageText().section(QStringLiteral("\r\n"), 0, 0)), show(c.message));
        EXPECT_EQ(p.Command(), c.command);
        // The list exists even when reading failed in the header, so callers need no null check
        // after a damaged answer.
        EXPECT_EQ(p.Parameters()->Names(), c.names);
    }
}

TEST(ServerPackage, DamageTextShowsTheAnswersVisibleText) {
    // The page is a single line, so it is taken as the session and the missing result line, index
    // 1, is what fails. The escaped bytes are Windows-1251 text and must appear decoded in both
    // the session and the damage text.
    const QByteArray page =
        "<html><body><h1>502 Bad Gateway</h1><p>proxy: \xee\xf8\xe8\xe1\xea\xe0</body></html>\r\n";
    const TServerPackage p(page);
    ASSERT_TRUE(p.Damaged());
    EXPECT_EQ(show(p.DamageText()),
              show(QStringLiteral("List index out of bounds (1)\r\n\r\nСодержимое пакета: \r\n") + rule() +
                   QStringLiteral("\r\n502 Bad Gateway\r\nproxy: ошибка\r\n") + rule()));
    // The session line read before the failure stays.
    EXPECT_TRUE(
        p.Session().startsWith(QStringLiteral("<html><body><h1>502 Bad Gateway</h1><p>proxy: ошибка")));
    // An unread result is absent rather than a default, which keeps it distinct from an OK.
    EXPECT_FALSE(p.Result().has_value());
}

TEST(Result, SplitsCodeAndText) {
    const TResult alone(QStringLiteral("ERROR"));
    EXPECT_EQ(alone.Code(), QStringLiteral("ERROR"));
    EXPECT_EQ(alone.Text(), QString());
    EXPECT_TRUE(alone.IsError());
    // The run of spaces after the code and the space at the end both fall away from the text.
    const TResult spaced(QStringLiteral("ERROR   text "));
    EXPECT_EQ(spaced.Text(), QStringLiteral("text"));
    EXPECT_FALSE(TResult(QStringLiteral("OK ")).IsError());
    // The code is matched with its case and must be known. An empty line is refused too and does
    // not pass for OK.
    for (const char* bad : {"ok", "FAIL x", ""}) {
        try {
            TResult r{QString::fromLatin1(bad)};
            // Reached only if the constructor accepted the bad line; without it such a case would
            // pass unnoticed.
            ADD_FAILURE() << bad << " taken";
        } catch (const ERemoteCheck& e) {
            EXPECT_EQ(show(e.message()), show(QStringLiteral("RESULT имеет некорректное значение !!!")));
        }
    }
}

TEST(HtmlBody, KeepsTheBodyAndTurnsBreakingTagsIntoLineBreaks) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Text outside the body is dropped, and a closing tag cuts the rest even when no opening tag
    // came before. p and br break the line in either case, and hr does so when a space follows its
    // name: in the third case "<hr size=1>" and "<HR >" give breaks, while "<hr>" and "<pre>"
    // vanish and leave "fgh". A lone < or > is ordinary text.
    const Case cases[] = {
        {"head<body>first<br>second <b>third</b></body>tail", "first\r\nsecond third"},
        {"<BODY>case counts</BODY>", "case counts"},
        {"a<p>b<P>c<BR>d<hr size=1>e<HR >f<hr>g<pre>h", "a\r\nb\r\nc\r\nd\r\ne\r\nfgh"},
        {"1 > 0 and so on", "1 > 0 and so on"},
        {"open < without close", "open < without close"},
        {"a</body>b", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(StripHtmlBody(QString::fromLatin1(c.in))), c.out) << c.in;
}
