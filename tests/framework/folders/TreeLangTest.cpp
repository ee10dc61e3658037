/*
 * Checks the path parser by writing its elements back as one short line and comparing that with a
 * table of expected lines. Each text gets a new automaton, so no row depends on the one before it.
 * A refused text must also leave no elements, otherwise the helper returns a different string and
 * the row fails.
 */
#include "framework/folders/UQorTreeLang.h"

#include <gtest/gtest.h>

namespace {

using namespace qor;

// The elements in one line: F:name, ^, @, P:name, (lines|...).
QString parse(const QString& text) {
    TTreeLangAutomat a;
    a.Text = text;
    const bool ok = a.Run();
    if (!ok)
        return a.Elements.empty() ? QStringLiteral("refused") : QStringLiteral("refused with elements");
    QStringList out;
    for (const TTreeLangEl& el : a.Elements) {
        switch (el.Id) {
            case eidFolder:
                out << QStringLiteral("F:") + el.Name;
                break;
            case eidParent:
                out << QStringLiteral("^");
                break;
            case eidSelf:
                out << QStringLiteral("@");
                break;
            case eidProp:
                out << QStringLiteral("P:") + el.Name;
                break;
            case eidParam:
                out << u'(' + el.Params.join(u'|') + u')';
                break;
        }
    }
    return out.join(u' ');
}

TEST(TreeLang, Paths) {
    // A dot opens a property that takes the rest of the text, so in \A.B\C its name is B\C. Blanks
    // count: one before the first backslash turns " \A" into a property instead of a folder. In
    // k=a=b the later equals sign stays in the value.
    const struct {
        const char* text;
        const char* parsed;
    } cases[] = {
        {"", "refused"},
        {"   ", "refused"},
        {"\\A\\", "refused"},
        {"\\A.", "refused"},
        {"\\(x=1)", "refused"},
        {"\\A(x=)", "refused"},
        {"\\A(=1)", "refused"},
        {"\\A(x=1)y", "refused"},
        {"\\A(x=1", "refused"},
        {"\\A(x=1,y=2).Name", "F:A (x=1|y=2) P:Name"},
        {"\\A.B\\C", "F:A P:B\\C"},
        {" \\A", "P: \\A"},
        {"Name", "P:Name"},
        {"(Kind=A)", "(Kind=A)"},
        {"\\A(k=a=b)\\B", "F:A (k=a=b) F:B"},
        {"\\^\\@\\Sender", "^ @ F:Sender"},
        {"\\ A \\x^", "F: A  F:x^"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(QString::fromUtf8(c.text)), QString::fromUtf8(c.parsed)) << c.text;
}

}  // namespace
