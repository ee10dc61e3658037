/*
 * Checks a document that keeps its fields in order, each field holding an ordered list of typed
 * properties that can be reached by name or by handle. The command test runs a table of steps:
 * each step gets a fresh sample(), calls the document and flattens return values, properties and
 * name lists into one string through show(), order(), props() and seq(). An expected string
 * therefore reads left to right in the order of the calls. The later tests cover loading from
 * bytes, clearing, copying documents and fields, comparing fields, and the typed getters and
 * setters.
 */
#include "framework/document/Udoc.h"

#include "framework/document/DocSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace docsupport;
using qor::TDoc;
using qor::TDocFld;

namespace {

// A: Left 10, Caption "x"; B: Link "l", Equal 1, Left "5" (a string); C: Link "m".
std::unique_ptr<TDoc> sample() {
    // Handles follow this order: A is 0, B is 1, C is 2, and inside B Link is 0, Equal is 1, Left
    // is 2. Many expected strings below count on it, and on Left being an integer in A but a
    // string in B.
    return makeDoc({{u"A"_s, {{u"Left"_s, integer(10)}, {u"Caption"_s, str(u"x"_s)}}},
                    {u"B"_s, {{u"Link"_s, str(u"l"_s)}, {u"Equal"_s, integer(1)}, {u"Left"_s, str(u"5"_s)}}},
                    {u"C"_s, {{u"Link"_s, str(u"m"_s)}}}});
}

// "type:text", or nil.
QString show(const TVarValue* v) {
    // The number is the enum value of the type; in the expectations 0 is a string, 1 an integer
    // and 4 a memo. A null pointer stays distinct from an empty value: an empty memo shows as
    // "4:", not as "nil".
    return v ? QString::number(int(v->VarType())) + u":"_s + v->RAsString() : u"nil"_s;
}
QString show(int i) {
    return QString::number(i);
}
// Walks the handles from 0 up to the count, so the result shows both the order and how many fields
// are left.
QString order(const TDoc& doc) {
    QStringList names;
    for (int i = 0; i < doc.cmdDFC(); ++i)
        names << doc.cmdDFN(i);
    return names.join(u',');
}
// An absent field has a property count of 0, so it gives the same empty string as a field without
// properties.
QString props(const TDoc& doc, const QString& fld) {
    QStringList names;
    for (int i = 0; i < doc.cmdFPC(fld); ++i)
        names << doc.cmdFPN(fld, i);
    return names.join(u',');
}
// The parts in order, blank-separated; a braced list runs its steps left to right.
QString seq(std::initializer_list<QString> parts) {
    // Parts are not quoted, so an empty one would show only as a stray blank; steps that expect
    // emptiness wrap it in quotes or brackets.
    return QStringList(parts).join(u' ');
}
TVMemo lines(const QStringList& l) {
    TVMemo m;
    m.addStrings(l);
    return m;
}

}  // namespace

TEST(Doc, CommandsByNameAndHandle) {
    // Handed to the getters as the fallback value, so "0:default" in an expected string means the
    // property was not found in a field that exists.
    TVarValue def = str(u"default"_s);
    const TVarValue twelve = str(u"12"_s);
    struct Case {
        const char* what;
        std::function<QString(TDoc&)> step;
        QString expected;
    };
    const Case cases[] = {
        {"integer CFP from \"12\" creates an integer",
         [&](TDoc& d) {
             // C holds only Link at 0, so the new Left gets handle 1, and the text "12" is stored
             // as the integer 12.
             return seq({show(d.cmdCFP(u"C"_s, u"Left"_s, typInteger, &twelve)),
                         show(d.cmdGFP(u"C"_s, u"Left"_s, &def))});
         },
         u"1 1:12"_s},
        {"integer CFP on an existing string keeps the string",
         [&](TDoc& d) {
             // The requested type counts only on creation. B already has Left at handle 2 as a
             // string, so typInteger is ignored and the value is written as text.
             return seq({show(d.cmdCFP(u"b"_s, u"LEFT"_s, typInteger, &twelve)),
                         show(d.cmdGFP(u"B"_s, u"Left"_s, &def))});
         },
         u"2 0:12"_s},
        {"CFP without a value creates the type's empty value",
         [&](TDoc& d) {
             return seq({show(d.cmdCFP(u"C"_s, u"Memo"_s, typMemo, nullptr)),
                         show(d.cmdGFP(u"C"_s, u"Memo"_s, &def))});
         },
         u"1 4:"_s},
        {"CreateInteger on a string writes its text",
         [&](TDoc& d) {
             // The existing string keeps its type here too: 7 is stored as "7" and the old handle
             // 2 comes back.
             return seq({show(d.GetDocFld(u"B"_s)->CreateInteger(u"Left"_s, 7)),
                         show(d.cmdGFP(u"B"_s, u"Left"_s, &def))});
         },
         u"2 0:7"_s},
        {"a failing conversion creates nothing",
         [&](TDoc& d) {
             const TVarValue abc = str(u"abc"_s);
             // The conversion has to fail before the property is added; adding first would leave
             // "Link,Width" behind. The "no error" branch makes a silent success fail the case as
             // well.
             return messageOf([&] { d.cmdCFP(u"C"_s, u"Width"_s, typInteger, &abc); }).isEmpty()
                        ? u"no error"_s
                        : props(d, u"C"_s);
         },
         u"Link"_s},
        {"CDF of an existing name with another model",
         [](TDoc& d) {
             // The name "a" finds A whatever its case, so handle 0 is returned, the model B is not
             // applied and A keeps its own two properties.
             return seq({show(d.cmdCDF(u"a"_s, u"B"_s)), order(d), props(d, u"A"_s)});
         },
         u"0 A,B,C Left,Caption"_s},
        {"CDF of a new name copies the model",
         [&](TDoc& d) {
             // D is appended after the three sample fields, hence handle 3. The values come along
             // with the names: Left arrives as B's string "5".
             return seq(
                 {show(d.cmdCDF(u"D"_s, u"B"_s)), props(d, u"D"_s), show(d.cmdGFP(u"D"_s, u"Left"_s, &def))});
         },
         u"3 Link,Equal,Left 0:5"_s},
        {"CDF with no such model makes an empty field",
         [](TDoc& d) {
             return seq({show(d.cmdCDF(u"D"_s, u"none"_s)), "[" + props(d, u"D"_s) + "]"});
         },
         u"3 []"_s},
        {"HEDF up at the first handle", [](TDoc& d) { return d.cmdHEDF(0, true), order(d); }, u"A,B,C"_s},
        {"HEDF down at the last handle", [](TDoc& d) { return d.cmdHEDF(2, false), order(d); }, u"A,B,C"_s},
        {"HEDF out of range", [](TDoc& d) { return d.cmdHEDF(3, true), d.cmdHEDF(-1, false), order(d); },
         u"A,B,C"_s},
        {"HEDF up", [](TDoc& d) { return d.cmdHEDF(1, true), order(d); }, u"B,A,C"_s},
        {"EDF down", [](TDoc& d) { return d.cmdEDF(u"b"_s, false), order(d); }, u"A,C,B"_s},
        {"DDF, HDDF and nothing when absent",
         [](TDoc& d) { return d.cmdDDF(u"x"_s), d.cmdHDDF(3), d.cmdDDF(u"b"_s), d.cmdHDDF(1), order(d); },
         u"A"_s},
        {"absent field",
         [&](TDoc& d) {
             // With no such field, creating a property returns -1 instead of making the field, and
             // the getter answers null although a default is passed. The default applies only once
             // the field itself exists.
             return QStringList{show(d.cmdCFP(u"X"_s, u"P"_s, typInteger, &twelve)),
                                show(d.cmdFPH(u"X"_s, u"Left"_s)),
                                "'" + d.cmdFPN(u"X"_s, 0) + "'",
                                show(d.cmdFPC(u"X"_s)),
                                show(int(d.cmdFPT(u"X"_s, u"Left"_s))),
                                show(d.cmdGFP(u"X"_s, u"Left"_s, &def))}
                 .join(u' ');
         },
         u"-1 -1 '' 0 5 nil"_s},
        {"field handle out of range",
         [&](TDoc& d) {
             // Valid handles run from 0 to 2, so 3 and -1 sit just outside either end. The answers
             // must match those for an unknown name.
             return QStringList{show(d.cmdHCFP(3, u"P"_s, typInteger, &twelve)),
                                show(d.cmdHFPH(-1, u"Left"_s)),
                                "'" + d.cmdHFPN(3, 0) + "'",
                                show(d.cmdHFPC(-1)),
                                show(int(d.cmdHFPT(3, 0))),
                                show(d.cmdHGFP(-1, 0, &def))}
                 .join(u' ');
         },
         u"-1 -1 '' 0 5 nil"_s},
        {"absent property of an existing field",
         [&](TDoc& d) {
             // Unlike an absent field, an existing field without the property hands back the
             // caller's default. Handle 2 is the first one past A's two properties.
             return QStringList{show(d.cmdFPH(u"A"_s, u"Width"_s)), "'" + d.cmdFPN(u"A"_s, 2) + "'",
                                show(int(d.cmdFPT(u"A"_s, u"Width"_s))),
                                show(d.cmdGFP(u"A"_s, u"Width"_s, &def)), show(d.cmdHGFP(0, 5, &def))}
                 .join(u' ');
         },
         u"-1 '' 5 0:default 0:default"_s},
        {"property look-ups ignore case",
         [&](TDoc& d) {
             return seq({show(d.cmdFPH(u"a"_s, u"CAPTION"_s)), show(int(d.cmdHFPT(0, 0))), d.cmdHFPN(1, 2)});
         },
         u"1 1 Left"_s},
        {"SFP and HSFP convert to the property's type; nothing when absent",
         [&](TDoc& d) {
             // The first two writes hit existing integers: "12" becomes 12, and 3.5 becomes 4,
             // which a truncating conversion would miss. The other three name an absent property,
             // an absent field and a property handle past the end, and must leave A's property
             // list unchanged.
             d.cmdSFP(u"A"_s, u"Left"_s, twelve);
             d.cmdHSFP(1, 1, flt(3.5));
             d.cmdSFP(u"A"_s, u"None"_s, twelve);
             d.cmdSFP(u"X"_s, u"Left"_s, twelve);
             d.cmdHSFP(0, 9, twelve);
             return seq({show(d.cmdGFP(u"A"_s, u"Left"_s, &def)), show(d.cmdGFP(u"B"_s, u"Equal"_s, &def)),
                         props(d, u"A"_s)});
         },
         u"1:12 1:4 Left,Caption"_s},
        {"DFP and HDFP",
         [](TDoc& d) {
             // Each successful deletion is followed by one that finds nothing and has to pass
             // quietly. Removing B's handle 0 takes away Link, so Equal and Left move up.
             d.cmdDFP(u"A"_s, u"left"_s);
             d.cmdDFP(u"A"_s, u"None"_s);
             d.cmdHDFP(1, 0);
             d.cmdHDFP(1, 7);
             return seq({props(d, u"A"_s), props(d, u"B"_s)});
         },
         u"Caption Equal,Left"_s},
        {"FindFirst Link and Equal",
         [](TDoc& d) {
             // The memo lists property names that a field must all have. C has Link but not Equal,
             // so B at handle 1 is the only match.
             return show(d.cmdFindFirst(lines({u"Link"_s, u"Equal"_s})));
         },
         u"1"_s},
        {"FindNext past the only match",
         [](TDoc& d) {
             // The search begins after the given handle, so B itself is not found again and C
             // lacks Equal.
             return show(d.cmdFindNext(lines({u"Link"_s, u"Equal"_s}), 1));
         },
         u"-1"_s},
        {"FindNext of one name", [](TDoc& d) { return show(d.cmdFindNext(lines({u"LINK"_s}), 1)); }, u"2"_s},
        {"an empty memo matches the first field searched",
         [](TDoc& d) {
             // With no names required, the first field looked at qualifies: handle 0 for a search
             // from the start, handle 2 for one that starts after 1.
             return seq({show(d.cmdFindFirst(TVMemo())), show(d.cmdFindNext(TVMemo(), 1))});
         },
         u"0 2"_s},
        {"FindNext past the end", [](TDoc& d) { return show(d.cmdFindNext(TVMemo(), 2)); }, u"-1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The steps delete, move and overwrite fields, so each case needs its own document;
        // sharing one would make the results depend on the order of the table.
        auto doc = sample();
        EXPECT_EQ(c.step(*doc), c.expected);
    }
}

TEST(Doc, NamesFoldCyrillicAndTakeTheFirstOfARepeat) {
    TDoc doc;
    // The bytes hold the field count, then per field its name, its property count and each
    // property's name and value. Loading is used because cmdCDF returns the existing field for a
    // known name and so cannot build a repeated one.
    loadBytes(doc, le32(2) + nameBytes(u"Поле"_s) + le32(0) + nameBytes(u"ПОЛЕ"_s) + le32(1) +
                       nameBytes(u"ё"_s) + valueBytes(integer(1)));
    EXPECT_EQ(doc.cmdDFH(u"пОлЕ"_s), 0);
    EXPECT_EQ(doc.cmdCDF(u"поле"_s, QString()), 0) << "never a third field of the name";
    // Only the second field owns this property. A look-up by name stops at the first field and
    // misses it, while handle 1 below reaches it.
    EXPECT_EQ(doc.cmdFPH(u"Поле"_s, u"Ё"_s), -1) << "the first field of the name answers";
    EXPECT_EQ(doc.cmdHFPH(1, u"Ё"_s), 0);
}

TEST(Doc, ClearCallsOnClearOnceBeforeTheFieldsGo) {
    // An empty document is included because the handler has to run even when there is nothing to
    // remove.
    std::unique_ptr<TDoc> docs[] = {sample(), makeDoc({})};
    for (auto& doc : docs) {
        std::vector<int> seen;
        doc->OnClear = [&](TDoc* sender) { seen.push_back(sender->cmdDFC()); };
        const int before = doc->cmdDFC();
        doc->Clear();
        // One element shows that the handler ran exactly once, and its value that the fields were
        // still there: 3 for the sample, 0 for the empty document.
        EXPECT_EQ(seen, std::vector<int>{before});
        EXPECT_EQ(doc->cmdDFC(), 0);
    }
}

TEST(Doc, CopyFromDocCopiesPerPosition) {
    const auto source = sample();
    TDoc copy;
    copy.CopyFromDoc(*source);
    EXPECT_EQ(bytesOf(copy), bytesOf(*source)) << "into an empty document an exact copy";

    // Entry 0 (the old A) is deleted first, so the new A lands after Z and holds only the source's
    // properties.
    auto target = makeDoc({{u"A"_s, {{u"Old"_s, integer(1)}}}, {u"Z"_s, {}}});
    // The source is a temporary that dies at the end of this statement, so the checks below read
    // what the target itself holds.
    target->CopyFromDoc(*makeDoc({{u"A"_s, {{u"Left"_s, integer(2)}}}}));
    EXPECT_EQ(order(*target), u"Z,A"_s);
    EXPECT_EQ(props(*target, u"A"_s), u"Left"_s);
}

TEST(DocFld, CopyFromFldKeepsAnExistingPropertysType) {
    auto doc = makeDoc({{u"S"_s, {{u"Left"_s, integer(10)}, {u"Name"_s, str(u"a"_s)}}},
                        {u"T"_s, {{u"Left"_s, str(u""_s)}}}});
    // The receiver is the destination. Its Left exists as a string, so the integer 10 arrives as
    // the text "10"; Name is missing and is created with the source's type.
    doc->GetDocFld(u"T"_s)->CopyFromFld(*doc->GetDocFld(u"S"_s));
    EXPECT_EQ(props(*doc, u"T"_s), u"Left,Name"_s);
    EXPECT_EQ(show(doc->cmdGFP(u"T"_s, u"Left"_s, nullptr)), u"0:10"_s);
    EXPECT_EQ(show(doc->cmdGFP(u"T"_s, u"Name"_s, nullptr)), u"0:a"_s);

    // A field built from another starts without properties, so no existing type gets in the way
    // and Left stays an integer.
    const TDocFld created(doc->GetDocFld(u"S"_s));
    EXPECT_EQ(created.cmdFPT(u"Left"_s), typInteger);
    EXPECT_EQ(created.GetInteger(u"Left"_s, 0), 10);
}

TEST(DocFld, IsEqualComparesBothWaysInThisFieldsType) {
    struct Case {
        const char* what;
        // The left-hand field supplies the types: the other field's value is read in the type of
        // mine before the two are compared.
        std::vector<Prop> mine, other;
        bool equal;
    };
    // The integer 12 equals the text "12", but 0 does not equal "abc": a text that fails to
    // convert counts as different and neither throws nor reads as 0. Binary and untyped properties
    // make fields unequal even when their contents match, so a field holding one is not equal to
    // its own copy.
    const Case cases[] = {
        {"same properties",
         {{u"Left"_s, integer(1)}, {u"Caption"_s, str(u"a"_s)}},
         {{u"caption"_s, str(u"a"_s)}, {u"LEFT"_s, integer(1)}},
         true},
        {"both empty", {}, {}, true},
        {"read in this field's type", {{u"Left"_s, integer(12)}}, {{u"Left"_s, str(u"12"_s)}}, true},
        {"a text that is no number of this type",
         {{u"Left"_s, integer(0)}},
         {{u"Left"_s, str(u"abc"_s)}},
         false},
        {"another value", {{u"Left"_s, integer(1)}}, {{u"Left"_s, integer(2)}}, false},
        {"strings by case", {{u"C"_s, str(u"a"_s)}}, {{u"C"_s, str(u"A"_s)}}, false},
        {"a property the other lacks",
         {{u"Left"_s, integer(1)}, {u"Top"_s, integer(1)}},
         {{u"Left"_s, integer(1)}},
         false},
        {"a property this one lacks",
         {{u"Left"_s, integer(1)}},
         {{u"Left"_s, integer(1)}, {u"Top"_s, integer(1)}},
         false},
        {"equal memos", {{u"M"_s, memo({u"a"_s, u"b"_s})}}, {{u"M"_s, memo({u"a"_s, u"b"_s})}}, true},
        {"binary never", {{u"B"_s, binary("ab")}}, {{u"B"_s, binary("ab")}}, false},
        {"untyped never", {{u"U"_s, TVarValue(typAnyType)}}, {{u"U"_s, TVarValue(typAnyType)}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto doc = makeDoc({{u"Mine"_s, c.mine}, {u"Other"_s, c.other}});
        EXPECT_EQ(doc->GetDocFlds(0)->IsEqual(*doc->GetDocFlds(1)), c.equal);
    }
}

TEST(DocFld, TypedShortcuts) {
    // The field is used without a document around it. Each creator returns the new property's
    // handle, counting up from 0.
    TDocFld f;
    EXPECT_EQ(f.CreateString(u"S"_s, u"7"_s), 0);
    EXPECT_EQ(f.CreateFloat(u"F"_s, 2.5), 1);
    EXPECT_EQ(f.CreateMemo(u"M"_s, lines({u"a"_s})), 2);
    EXPECT_EQ(f.CreateDateTime(u"D"_s, 37622.5), 3);
    // A setter converts to the property's own type: 9 is stored as text in S and 3 as a float in
    // F. The write to None finds no property and does nothing.
    f.SetInteger(u"S"_s, 9);
    f.SetInteger(u"F"_s, 3);
    f.SetString(u"None"_s, u"x"_s);
    f.SetMemo(u"M"_s, lines({u"b"_s, u"c"_s}));
    EXPECT_EQ(f.cmdFPC(), 4) << "a setter never creates";
    EXPECT_EQ(f.GetInteger(u"S"_s, 0), 9);
    EXPECT_EQ(f.GetFloat(u"F"_s, 0), 3.0);
    EXPECT_EQ(f.GetDateTime(u"D"_s, 0), 37622.5);
    EXPECT_EQ(f.GetString(u"None"_s, u"def"_s), u"def"_s);
    EXPECT_EQ(f.GetInteger(u"None"_s, -4), -4);
    EXPECT_EQ(f.GetMemo(u"M"_s, nullptr)->toStringList(), QStringList({u"b"_s, u"c"_s}));
    TVMemo def;
    // The very pointer passed as default comes back when the property is absent. A property of
    // another type gives null instead, so a caller has to expect null even after supplying a
    // default.
    EXPECT_EQ(f.GetMemo(u"None"_s, &def), &def);
    EXPECT_EQ(f.GetMemo(u"S"_s, &def), nullptr) << "a property that is no memo";
    EXPECT_EQ(f.GetFldPrps(4), nullptr);
    EXPECT_EQ(f.GetFldPrps(-1), nullptr);
    // The default covers only a missing property; a memo that cannot be read as an integer throws.
    EXPECT_THROW(f.GetInteger(u"M"_s, 0), rtl::ConvertError);
}
