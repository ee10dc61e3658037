/*
 * Checks how a command line splits into named and positional parameters, first comparing both
 * lists whole, then looking single values up.
 */
#include "CommonServices.h"

#include "framework/common/UqOrParams.h"

namespace {

using Parameters = CommonServices;

}  // namespace

TEST_F(Parameters, NamedAndPositional) {
    // The word after a switch becomes its value even if it starts with a dash: "-a -b c" gives
    // a=-b and leaves c positional.
    const struct {
        const char* line;
        const char* named;       // the name=value lines, "|" between
        const char* positional;  // "|" between
    } cases[] = {
        {"viewer -skin x.ini doc.ppd", "skin=x.ini", "doc.ppd"},
        {"viewer doc.ppd -x", "x=", "doc.ppd"},
        {"viewer -a -b c", "a=-b", "c"},
        {"viewer - v w", "=v", "w"},
        {"viewer \"my doc.ppd\" -t \"a b\"", "t=a b", "my doc.ppd"},
    };
    for (const auto& c : cases) {
        const TqOrParamManager p(QString::fromUtf8(c.line));
        EXPECT_EQ(p.Named().text().split("\r\n", Qt::SkipEmptyParts).join('|'), c.named) << c.line;
        EXPECT_EQ(p.Positional().text().split("\r\n", Qt::SkipEmptyParts).join('|'), c.positional) << c.line;
    }
    const TqOrParamManager p("viewer -SKIN x.ini doc.ppd");
    EXPECT_EQ(p.GetByName("skin"), "x.ini");
    EXPECT_EQ(p.GetByName("none"), "");
    EXPECT_EQ(p.GetByNumber(0), "doc.ppd");
    EXPECT_EQ(p.GetByNumber(1), "");
    // One error in all, though both an unknown name and a number past the end were asked for.
    EXPECT_EQ(errors().size(), 1);
}
