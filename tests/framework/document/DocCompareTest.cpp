// Update scripts between two versions of a document: the lines written, and the script run back by the
// engine with a stub that carries each command out on the older page, which must then be the newer one.
#include "framework/document/Udoc.h"

#include "framework/document/DocSupport.h"

#include "framework/DocStubScript.h"
#include "framework/ScriptEngine.h"

#include "framework/values/CompareNames.h"
#include "framework/values/Uppucod.h"
#include "framework/values/uclstub.h"

#include "platform/vcl/classes/ClassRegistry.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docsupport;
using qor::TDoc;
using qor::TDocFld;
using qor::TFldPrp;

namespace {

// The designer's stub as an update script reaches it: CDF, DDF, CFP, DFP and SFP on the open page.
class TPageUpdateStub : public TQorClassStub {
    Q_OBJECT
  public:
    // Q_INVOKABLE exposes the constructor to Qt's meta-object system, so an instance can be made
    // from the class alone.
    Q_INVOKABLE TPageUpdateStub() = default;
    // Static because the script side creates the stub and the test holds no instance to give a
    // page to. It must point at a live page for as long as an update script runs.
    static inline TDoc* Page = nullptr;

  protected:
    // The creating commands CDF and CFP hand back the new handle as an integer, the other three
    // return null, and a name not listed here goes on to the base class.
    std::unique_ptr<TPPUParam> RunName(const QString& name, const TPPUParams& params) override {
        const auto text = [&params](uint16_t i) { return GetString(&params, i); };
        const auto handle = [](int h) {
            const TVarValue v = integer(h);
            return VarValueToParam(&v);
        };
        // The second argument is optional: the scripts written here pass the name alone, as in
        // Self.CDF('F2'), and an empty string then takes its place.
        if (CompareNames(name, u"CDF"_s))
            return handle(Page->cmdCDF(text(0), params.Count > 1 ? text(1) : QString()));
        if (CompareNames(name, u"DDF"_s)) {
            Page->cmdDDF(text(0));
        } else if (CompareNames(name, u"CFP"_s)) {
            // The value is an optional fourth argument. The expected scripts give CFP three
            // arguments and put the value in with a following SFP.
            const std::unique_ptr<TVarValue> value = params.Count > 3 ? GetVarValue(&params, 3) : nullptr;
            return handle(Page->cmdCFP(text(0), text(1), TVarType(GetInteger(&params, 2)), value.get()));
        } else if (CompareNames(name, u"DFP"_s)) {
            Page->cmdDFP(text(0), text(1));
        } else if (CompareNames(name, u"SFP"_s)) {
            Page->cmdSFP(text(0), text(1), *GetVarValue(&params, 2));
        } else {
            return TQorClassStub::RunName(name, params);
        }
        return nullptr;
    }
};

// Registered during static initialisation, before a test runs, so that the setup script can refer
// to the class by its name.
const vcl::ClassRegistration<TPageUpdateStub> stubRegistration;

// A file ending in a line break splits into one empty string too many: "a\r\nb\r\n" gives a, b and
// an empty one. That tail is dropped so that the cases list the visible lines alone.
QStringList scriptLines(const QString& path) {
    QStringList lines = qor::fromAnsi(fileBytes(path)).split(u"\r\n"_s);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The pages are kept as functions that build them, not as documents: the case list is copied out
// of a braced list, and a unique_ptr cannot be copied.
struct CompareCase {
    const char* title;
    std::function<std::unique_ptr<TDoc>()> older, newer;
    QStringList lines;  // empty: the round trip alone
};

std::unique_ptr<TDoc> one(const TVarValue& left) {
    return makeDoc({{u"F1"_s, {{u"Left"_s, left}}}});
}

std::vector<CompareCase> cases() {
    // The case that uses this text captures it by value, because its function runs after cases()
    // has returned and this local is gone.
    const QString longLine(300, u'y');
    return {
        {"an identical copy",
         [] { return one(integer(10)); },
         [] { return one(integer(10)); },
         {"Block(", ")"}},
        {"a changed integer",
         [] { return one(integer(10)); },
         [] { return one(integer(12)); },
         {"Block(", "Self.SFP('F1','Left',12))"}},
        {"integer to string",
         [] { return one(integer(12)); },
         [] { return one(str(u"12"_s)); },
         {"Block(", "Self.DFP('F1','Left'),", "Self.CFP('F1','Left',String),",
          "Self.SFP('F1','Left','12'))"}},
        {"a new field with an empty integer",
         [] { return one(integer(1)); },
         [] {
             // CFP alone already gives an integer of 0, so the expected script creates P without
             // an SFP for it.
             return makeDoc({{u"F1"_s, {{u"Left"_s, integer(1)}}}, {u"F2"_s, {{u"P"_s, integer(0)}}}});
         },
         {"Block(", "Self.CDF('F2'),", "Self.CFP('F2','P',Integer))"}},
        {"a removed field goes first",
         [] {
             return makeDoc({{u"F1"_s, {{u"Left"_s, integer(1)}}}, {u"F2"_s, {}}});
         },
         [] {
             // F2 is deleted before F3 is created, and the rest follows the order of the newer
             // page: F3, then the changed F1.
             return makeDoc({{u"F3"_s, {}}, {u"F1"_s, {{u"Left"_s, integer(2)}}}});
         },
         {"Block(", "Self.DDF('F2'),", "Self.CDF('F3'),", "Self.SFP('F1','Left',2))"}},
        {"equal memos",
         [] {
             return one(memo({"a", "b"}));
         },
         [] {
             return one(memo({"a", "b"}));
         },
         {"Block(", ")"}},
        {"different memos",
         [] {
             return one(memo({"a", "b"}));
         },
         [] {
             // A memo is written as one quoted literal for a line, joined by +, so a single SFP
             // spans two lines of the script.
             return one(memo({"a", "c"}));
         },
         {"Block(", "Self.SFP('F1','Left',\"a\"+", "\"c\"))"}},
        {"binary and untyped values carry no contents",
         [] {
             return makeDoc({{u"F1"_s, {{u"Data"_s, binary("ab")}, {u"Any"_s, TVarValue(typAnyType)}}}});
         },
         [] {
             // F1.Data changes from "ab" to "cd" and still yields no command, while the new
             // Pic.Data is created by type number 6 with no SFP after it.
             return makeDoc({{u"F1"_s, {{u"Data"_s, binary("cd")}, {u"Any"_s, TVarValue(typAnyType)}}},
                             {u"Pic"_s, {{u"Data"_s, binary("ef")}}}});
         },
         {"Block(", "Self.CDF('Pic'),", "Self.CFP('Pic','Data',6))"}},
        {"names match without regard to case, and quotes are doubled",
         [] {
             return makeDoc({{u"f1"_s, {{u"left"_s, integer(1)}}}});
         },
         [] {
             // f1 and F1 are the same field, so nothing is deleted or created for it; the command
             // uses the newer spelling. In the new names O'F becomes 'O''F' and It's becomes
             // 'It''s'.
             return makeDoc({{u"F1"_s, {{u"LEFT"_s, integer(2)}}}, {u"O'F"_s, {{u"It's"_s, str(u"x"_s)}}}});
         },
         {"Block(", "Self.SFP('F1','LEFT',2),", "Self.CDF('O''F'),", "Self.CFP('O''F','It''s',String),",
          "Self.SFP('O''F','It''s','x'))"}},
        {"numbers, dates and memos as the script reads them back",
         [] {
             return makeDoc({{u"F1"_s, {{u"I"_s, integer(1)}, {u"M"_s, memo({"x"})}}}});
         },
         [] {
             // The fractions 2.5, -0.125 and 37622.5 are exact in binary, so the values read back
             // can be compared for equality without a rounding allowance. The empty memo replaces
             // one that had a line.
             return makeDoc({{u"F1"_s,
                              {{u"I"_s, integer(-7)},
                               {u"M"_s, memo({})},
                               {u"W"_s, flt(2.5)},
                               {u"N"_s, flt(-0.125)},
                               {u"D"_s, dateTime(37622.5)}}}});
         },
         {}},
        {"memo lines with quotes and long lines",
         [] { return one(memo({"a"})); },
         [=] {
             return one(memo({u"say \"hi\""_s, longLine, u"it's"_s}));
         },
         {}},
        {"a picture field and a property retyped to binary run to the end",
         [] {
             return makeDoc({{u"F1"_s, {{u"Left"_s, integer(3)}}}, {u"Gone"_s, {}}});
         },
         [] {
             // Left turns from integer 3 into a binary value, which is compared by type alone. The
             // string in F9 comes last, so it arrives only if the script gets past the binary
             // properties before it.
             return makeDoc({{u"Pic"_s, {{u"Data"_s, binary("jpg")}, {u"Left"_s, integer(5)}}},
                             {u"F1"_s, {{u"Left"_s, binary("x")}, {u"Top"_s, integer(4)}}},
                             {u"F9"_s, {{u"S"_s, str(u"last"_s)}}}});
         },
         {}},
    };
}

// The fixture is itself the script engine, so the tests call run() and read reports directly, and
// each test starts with a new engine and folder.
class DocCompare : public testing::Test, public ScriptEngine {
  protected:
    DocCompare() {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_EQ(run(docStubSetup(u"TPageUpdateStub"_s)), "1:0");
        EXPECT_EQ(reports, QStringList());
    }

    QString file(const char* name) const { return QString::fromStdString(dir_.file(name)); }

  private:
    testsupport::TempDir dir_;
};

}  // namespace

// The older page serves twice: saved to a file, it is what cmdMakeUpdate compares with; kept in
// memory, it is the page the script then changes. Both must start out the same, so it is saved
// before the script runs.
TEST_F(DocCompare, ScriptsTurnTheOlderDocumentIntoTheNewer) {
    // Both paths are reused by all the cases, so each save and each update has to replace what the
    // previous case left there.
    const QString olderFile = file("older.ppd");
    const QString script = file("update.ppu");
    for (const CompareCase& c : cases()) {
        const std::unique_ptr<TDoc> older = c.older();
        const std::unique_ptr<TDoc> newer = c.newer();
        older->cmdSave(olderFile);
        newer->cmdMakeUpdate(olderFile, script);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(scriptLines(script), c.lines) << c.title;
        }

        // The commands of the script act on this page, so it is set before DOC.Update. Reports are
        // emptied too, so that a message belongs to the case that caused it.
        TPageUpdateStub::Page = older.get();
        reports.clear();
        EXPECT_EQ(run("DOC.Update('" + script + "')"), "1:0") << c.title;
        EXPECT_EQ(reports, QStringList()) << c.title;
        // Fields are matched by name, not position. The update commands include none that moves a
        // field, so a page with F1 before F3 still counts as equal to one with F3 before F1.
        EXPECT_EQ(difference(*older, *newer), QString()) << c.title;
    }
    // The last older page has been freed at the end of its loop pass, so the static pointer must
    // not keep its address.
    TPageUpdateStub::Page = nullptr;
}

TEST_F(DocCompare, AMissingOlderFileRaisesBeforeTheScriptIsCreated) {
    const QString script = file("update.ppu");
    // The script's path is fresh in this test's own folder, so finding no file there afterwards
    // means none was left behind by the failed comparison.
    EXPECT_THROW(one(integer(1))->cmdMakeUpdate(file("none.ppd"), script), rtl::FileOpenError);
    EXPECT_FALSE(QFile::exists(script));
}

TEST_F(DocCompare, AScriptThatFailsHalfWayIsRemoved) {
    // The second field's name has no Windows-1251 form: the first operation is already on the disk.
    const QString olderFile = file("older.ppd");
    const QString script = file("update.ppu");
    // Gone exists in the older file alone, so its DDF is the operation written before the names of
    // the newer page are reached.
    makeDoc({{u"Gone"_s, {}}})->cmdSave(olderFile);
    // F1 can be encoded and comes before the name that cannot, so the failure falls in the middle
    // of the script.
    const std::unique_ptr<TDoc> newer = makeDoc({{u"F1"_s, {}}, {u"\u6F22"_s, {}}});
    EXPECT_ANY_THROW(newer->cmdMakeUpdate(olderFile, script));
    EXPECT_FALSE(QFile::exists(script));
}

#include "DocCompareTest.moc"
