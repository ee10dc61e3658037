// The settings lists: change notification, ownership of their properties, the field's stream form and
// the update scripts of the printed document's fields.
#include "framework/values100a/UqOrPPUCod.h"
#include "framework/values100a/UqOrVarList.h"

#include "framework/document/Udocfld.h"
#include "framework/values/AnsiText.h"

#include "framework/ValueSupport.h"

#include "support/TempDir.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts its own destruction, to show a property is freed once.
class TCountedPrp : public TqOrFldPrp {
  public:
    // The counter is held by reference, so it must outlive every property that counts into it.
    explicit TCountedPrp(int& freed) : TqOrFldPrp(typInteger), freed_(freed) {}
    ~TCountedPrp() override { ++freed_; }

  private:
    int& freed_;
};

// A list with Left at 0 and Caption at 1, the positions the steps below rely on. The handler
// captures this object's address, so a Watched must not be copied or moved.
struct Watched {
    TqOrVarList list;
    int fired = 0;
    Watched() {
        list.CreateInteger(u"Left"_s, 1);
        list.CreateString(u"Caption"_s, u"x"_s);
        // Set only after the two properties exist, so that creating them is not counted in fired.
        list.OnChange = [this](TqOrCustomVarList* sender) {
            EXPECT_EQ(sender, &list);
            ++fired;
        };
        // Creating the properties has already marked the list, so the mark is cleared for the step
        // under test.
        list.Changed = false;
    }
};

// A template because the settings list and the document field are both written through it and
// their bytes compared.
template <class List>
QByteArray bytesOf(const List& list) {
    QByteArray b;
    QBuffer out(&b);
    out.open(QIODevice::WriteOnly);
    list.SaveToStream(out);
    return b;
}

// Lets the caller's comparison write a script through a coder and returns the file's lines. The
// coder is closed and destroyed before the file is read, so the text is complete on disk.
QStringList scriptOf(const std::function<void(TPPUCoder&)>& compare) {
    const testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("update.ppu"));
    {
        TqOrPPUCoder coder(path);
        compare(coder);
        coder.Close();
    }
    return qor::fromAnsi(fileBytes(path)).split(u"\r\n"_s);
}

using Props = std::vector<std::pair<QString, TVarValue>>;

// Feeds the same properties to a list or a document field through the command both share, so any
// later difference comes from the classes and not from the data.
template <class List>
void fill(List& list, const Props& props) {
    for (const auto& [name, value] : props)
        list.cmdCFP(name, value.VarType(), &value);
}

}  // namespace

// Operations made of several smaller changes must still notify once, and setting a property that
// is not there counts as a change too.
TEST(VarList, EveryChangeMarksTheListAndFiresOnce) {
    // The steps capture this by reference and pass its address on, so it has to live as long as
    // the table.
    const TVarValue two = integer(2);
    struct Case {
        const char* what;
        std::function<void(TqOrVarList&)> step;
    };
    const Case cases[] = {
        {"Add", [](TqOrVarList& l) { l.Add(u"Top"_s); }},
        {"AddObject", [](TqOrVarList& l) { l.AddObject(u"Top"_s, std::make_unique<TqOrFldPrp>(typFloat)); }},
        {"Delete", [](TqOrVarList& l) { l.Delete(0); }},
        {"SetStrings", [](TqOrVarList& l) { l.SetStrings(0, u"Right"_s); }},
        {"SetObjects", [](TqOrVarList& l) { l.SetObjects(0, std::make_unique<TqOrFldPrp>(typString)); }},
        {"SetText", [](TqOrVarList& l) { l.SetText(u"a\r\nb"_s); }},
        {"SetValues", [](TqOrVarList& l) { l.SetValues(u"k"_s, u"v"_s); }},
        {"SetSorted", [](TqOrVarList& l) { l.SetSorted(true); }},
        {"SetDuplicates", [](TqOrVarList& l) { l.SetDuplicates(rtl::dupAccept); }},
        {"CreateInteger", [](TqOrVarList& l) { l.CreateInteger(u"Top"_s, 3); }},
        {"CreateMemo", [](TqOrVarList& l) { l.CreateMemo(u"Lines"_s, TVMemo()); }},
        {"SetInteger", [](TqOrVarList& l) { l.SetInteger(u"Left"_s, 4); }},
        {"SetString of an absent property", [](TqOrVarList& l) { l.SetString(u"None"_s, u"y"_s); }},
        {"SetDateTime of an absent property", [](TqOrVarList& l) { l.SetDateTime(u"None"_s, 1.5); }},
        {"cmdCFP", [&](TqOrVarList& l) { l.cmdCFP(u"Top"_s, typInteger, &two); }},
        {"cmdSFP", [&](TqOrVarList& l) { l.cmdSFP(u"Left"_s, two); }},
        {"cmdDFP", [](TqOrVarList& l) { l.cmdDFP(u"Caption"_s); }},
        {"cmdHDFP", [](TqOrVarList& l) { l.cmdHDFP(1); }},
    };
    for (const Case& c : cases) {
        // Every row gets a fresh list, as the steps delete, rename and sort, and the next one
        // needs the original positions.
        Watched w;
        c.step(w.list);
        EXPECT_TRUE(w.list.Changed) << c.what;
        EXPECT_EQ(w.fired, 1) << c.what;
    }
}

TEST(VarList, ClearDeletesFromTheLastAndFiresForEachAndForItself) {
    Watched w;
    QStringList seen;
    // Replaces the counting handler with one that records how many properties are left at each
    // notification.
    w.list.OnChange = [&](TqOrCustomVarList* l) { seen << QString::number(l->GetCount()); };
    w.list.CreateFloat(u"Width"_s, 2.5);
    // Drops the entry made by creating Width, leaving only what Clear reports.
    seen.clear();
    w.list.Clear();
    // Three properties give 2, 1 and 0 as each one goes, and the second 0 is the notification for
    // Clear itself.
    EXPECT_EQ(seen, QStringList({"2", "1", "0", "0"}));
}

TEST(VarList, DeletingAPropertyFreesItOnce) {
    int freed = 0;
    {
        TqOrVarList list;
        list.AddObject(u"A"_s, std::make_unique<TCountedPrp>(freed));
        list.AddObject(u"B"_s, std::make_unique<TCountedPrp>(freed));
        // Removing A moves B down to position 0, so the same index then deletes B.
        list.cmdHDFP(0);
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(list.GetStrings(0), u"B"_s);
        list.Delete(0);
        EXPECT_EQ(freed, 2);
        list.cmdHDFP(5);  // out of range: nothing
        EXPECT_EQ(list.GetCount(), 0);
    }
    // The list was already empty when its scope ended, so its destructor has nothing left to free
    // and the count stays at 2.
    EXPECT_EQ(freed, 2);
}

TEST(VarList, StringListOperations) {
    TqOrVarList list;
    // The quotes keep the space inside one item, so this gives three items and not four.
    list.SetCommaText(u"b,\"a c\",k=v"_s);
    EXPECT_EQ(list.GetCount(), 3);
    // An item added as plain text still gets a property object, of the any type.
    EXPECT_EQ(list.GetObjects(1)->VarType(), typAnyType);
    EXPECT_EQ(list.GetValues(u"k"_s), u"v"_s);
    EXPECT_EQ(list.GetNames(2), u"k"_s);
    list.SetSorted(true);
    EXPECT_EQ(list.GetText(), u"a c\r\nb\r\nk=v\r\n"_s);
    // The answer is the position of the "b" already there, found without regard to case; the list
    // keeps its three items, as the out-of-bounds index 3 below confirms.
    EXPECT_EQ(list.Add(u"B"_s), 1);  // a duplicate the list ignores
    list.SetDuplicates(rtl::dupError);
    EXPECT_EQ(messageOf([&] { list.Add(u"b"_s); }), u"String list does not allow duplicates"_s);
    EXPECT_EQ(messageOf([&] { list.GetStrings(3); }), u"List index out of bounds (3)"_s);
    EXPECT_EQ(list.GetCommaText(), u"\"a c\",b,k=v"_s);
    EXPECT_EQ(list.IndexOf(u"B"_s), 1);
}

// The document field's stream serves as the model, and only the memo's text is exchanged: the
// field writes "a", "b" as 6 bytes with the last line break, the list as 4 without it.
TEST(VarList, StreamsAsAFieldExceptForTheMemoText) {
    const Props props = {{u"Left"_s, integer(10)},
                         {u"Caption"_s, str(u"Поле"_s)},
                         {u"Width"_s, flt(2.5)},
                         {u"Lines"_s, memo({"a", "b"})}};
    TqOrVarList list;
    qor::TDocFld fld;
    fill(list, props);
    fill(fld, props);
    QByteArray expected = bytesOf(fld);
    // The size is given because the zero bytes of the length would end a C string early: 4 length
    // bytes and 6 of text make 10, and the replacement below makes 8.
    const QByteArray olderMemo = QByteArray(
        "\x06\x00\x00\x00"
        "a\r\nb\r\n",
        10);
    // The memo must stay the last property in props. If its bytes did not end the stream, the chop
    // below would cut into something else, hence an assertion that stops the test.
    ASSERT_TRUE(expected.endsWith(olderMemo));
    expected.chop(olderMemo.size());
    expected += QByteArray(
        "\x04\x00\x00\x00"
        "a\r\nb",
        8);
    EXPECT_EQ(bytesOf(list), expected);

    QBuffer in;
    in.setData(expected);
    in.open(QIODevice::ReadOnly);
    const TqOrVarList read(in);
    const TqOrVarList copy(&list);
    EXPECT_TRUE(read.IsEqual(list));
    EXPECT_TRUE(copy.IsEqual(list));
    EXPECT_EQ(copy.Owner, nullptr);
    // The lookup ignores case: "lines" finds "Lines".
    EXPECT_EQ(read.GetMemo(u"lines"_s, nullptr)->toStringList(), QStringList({"a", "b"}));
}

// TDocFld acts as the reference: both classes compare the same old and new properties, and the
// list has to write exactly the same script lines.
TEST(VarList, UpdateScriptsAsTheDocumentFieldsWrite) {
    // Made before the shared format settings are changed; the number and date texts in the scripts
    // depend on them.
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().decimalSeparator = u'.';
    rtl::formatSettings().dateSeparator = u'.';
    rtl::formatSettings().shortDateFormat = u"dd.mm.yyyy"_s;
    rtl::formatSettings().longTimeFormat = u"hh:nn:ss"_s;
    struct Case {
        const char* what;
        Props older, newer;
    };
    const Case cases[] = {
        {"identical", {{u"Left"_s, integer(10)}}, {{u"Left"_s, integer(10)}}},
        {"a changed integer", {{u"Left"_s, integer(10)}}, {{u"Left"_s, integer(12)}}},
        {"integer to string", {{u"Left"_s, integer(12)}}, {{u"Left"_s, str(u"12"_s)}}},
        {"new, removed and binary",
         {{u"Gone"_s, integer(1)}, {u"Data"_s, binary("a")}},
         {{u"P"_s, integer(0)}, {u"Data"_s, binary("b")}, {u"Pic"_s, binary("c")}}},
        {"memos",
         {{u"M"_s, memo({"a", "b"})}, {u"N"_s, memo({"a"})}},
         {{u"M"_s, memo({"a", "b"})}, {u"N"_s, memo({"c"})}}},
        {"a date-time with a time of day", {{u"D"_s, dateTime(1)}}, {{u"D"_s, dateTime(37622.5)}}},
    };
    for (const Case& c : cases) {
        TqOrVarList olderList, newerList;
        qor::TDocFld olderFld, newerFld;
        fill(olderList, c.older);
        fill(newerList, c.newer);
        fill(olderFld, c.older);
        fill(newerFld, c.newer);
        // The newer list is asked and the older one passed in, so the script describes the way
        // from old to new. The text 'F1', is put in front of the arguments of each call, as the
        // expected SFP line below shows.
        const QStringList lines =
            scriptOf([&](TPPUCoder& coder) { newerList.Compare(olderList, u"'F1',"_s, coder); });
        EXPECT_EQ(lines, scriptOf([&](TPPUCoder& coder) { newerFld.Compare(olderFld, u"'F1',"_s, coder); }))
            << c.what;
        // Equal scripts alone would also pass if both classes dropped the time, so this line is
        // checked word for word. 37622.5 is noon on 01.01.2003.
        if (QLatin1String(c.what) == QLatin1String("a date-time with a time of day")) {
            EXPECT_EQ(lines.value(1), u"Self.SFP('F1','D',Convert('01.01.2003 12:00:00',DateTime)))"_s);
        }
    }
}
