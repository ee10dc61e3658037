// The values of the newer generation beside the older ones, and their reach into published properties.
#include "framework/values100a/UqOrVar.h"

#include "framework/values/StreamIO.h"

#include "framework/ValueSupport.h"

#include <QBuffer>
#include <QObject>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Rebuilds an older value as a newer one, so that both generations can be asked about the same
// data.
TqOrVarValue newer(const TVarValue& v) {
    return TqOrVarValue(v);
}

// Takes the base class by reference and is given newer values as well, so the bytes depend on
// SaveToStream being dispatched to the actual class.
QByteArray streamed(const TVarValue& v) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    v.SaveToStream(out);
    return bytes;
}

// Builds the expected four-byte fields with the stream's own writer, which keeps the byte order in
// one place.
QByteArray le32(uint32_t v) {
    QByteArray b;
    QBuffer out(&b);
    out.open(QIODevice::WriteOnly);
    qor::writeUInt32(out, v);
    return b;
}

TqOrVarValue readBack(const QByteArray& bytes) {
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    return TqOrVarValue(in);
}

class Values100a : public ProgramSettings {};

}  // namespace

// The final line break explains the memo rows: the older text of a memo holding 7 is "7" plus a
// break, which is no integer, while the newer text is just "7".
TEST_F(Values100a, ReadAsTheNewerGenerationReads) {
    struct Case {
        const char* what;
        TVarValue value;
        std::function<QString(TVarValue&)> read;
        QString older, newer;
    };
    const auto text = [](TVarValue& v) { return v.RAsString(); };
    // Reads twice: the first time only to see whether it raises, and the number is taken only if
    // it did not.
    const auto number = [](TVarValue& v) {
        return messageOf([&] { v.RAsInteger(); }).isEmpty() ? QString::number(v.RAsInteger()) : u"error"_s;
    };
    // Convert changes the value it is called on. The '|' between lines tells them apart from
    // breaks kept inside one line, as in the older "x\r\ny".
    const auto toMemo = [](TVarValue& v) {
        v.Convert(typMemo);
        return linesOf(v).join(u'|');
    };
    const Case cases[] = {
        {"a memo's text", memo({"a", "b"}), text, u"a\r\nb\r\n"_s, u"a\r\nb"_s},
        {"a one-line memo as an integer", memo({"7"}), number, u"error"_s, u"7"_s},
        {"a date-time as text", dateTime(37622.5), text, u"01.01.2003 12:00:00"_s, u"01.01.2003"_s},
        {"a text with line breaks made a memo", str(u"x\r\ny"_s), toMemo, u"x\r\ny"_s, u"x|y"_s},
        {"a text without made a memo", str(u"xy"_s), toMemo, u"xy"_s, u"xy"_s},
    };
    for (const Case& c : cases) {
        TVarValue older = c.value;
        TqOrVarValue younger = newer(c.value);
        EXPECT_EQ(c.read(older), c.older) << c.what;
        EXPECT_EQ(c.read(younger), c.newer) << c.what;
    }
}

// The day, month and year keep their order and digits and only the separator changes; the time of
// day is left out.
TEST_F(Values100a, TheDateTakesTheSystemSeparator) {
    rtl::formatSettings().dateSeparator = u'/';
    EXPECT_EQ(newer(dateTime(37622.5)).RAsString(), u"01/01/2003"_s);
}

TEST_F(Values100a, AMemoIsStoredWithoutItsFinalLineBreakAndReadInEitherForm) {
    // The type byte and the 0x10000 marker are the same in both forms, so they differ only in the
    // length, 4 or 6, and the closing line break.
    const QByteArray head = QByteArray(1, char(typMemo)) + le32(0x10000);
    EXPECT_EQ(streamed(newer(memo({"a", "b"}))), head + le32(4) + "a\r\nb");
    EXPECT_EQ(streamed(memo({"a", "b"})), head + le32(6) + "a\r\nb\r\n");
    // The closing break of the longer form must not turn into an empty third line.
    for (const QByteArray& bytes : {head + le32(4) + "a\r\nb", head + le32(6) + "a\r\nb\r\n"})
        EXPECT_EQ(linesOf(readBack(bytes)), QStringList({"a", "b"}));
}

// The operators are logical, not bitwise: 2 and "3" gives 1, where a bitwise result would be 2.
// The outcome is an integer even if the operand was a text, while negation keeps the number's own
// type.
TEST_F(Values100a, LogicalOperatorsLeaveAnInteger) {
    struct Case {
        const char* what;
        TqOrVarValue value;
        std::function<void(TqOrVarValue&)> step;
        QString expected;  // type:text
    };
    const Case cases[] = {
        {"\"0\" and 5", str(u"0"_s), [](TqOrVarValue& v) { v.vAnd(integer(5)); }, u"1:0"_s},
        {"\"0\" or 5", str(u"0"_s), [](TqOrVarValue& v) { v.vOr(integer(5)); }, u"1:1"_s},
        {"2 and \"3\"", integer(2), [](TqOrVarValue& v) { v.vAnd(str(u"3"_s)); }, u"1:1"_s},
        {"0 or 0.0", integer(0), [](TqOrVarValue& v) { v.vOr(flt(0)); }, u"1:0"_s},
        {"not 0", integer(0), [](TqOrVarValue& v) { v.vNot(); }, u"1:1"_s},
        {"not \"4\"", str(u"4"_s), [](TqOrVarValue& v) { v.vNot(); }, u"1:0"_s},
        {"minus a float", flt(2.5), [](TqOrVarValue& v) { v.vNeg(); }, u"2:-2.5"_s},
        {"minus an integer", integer(7), [](TqOrVarValue& v) { v.vNeg(); }, u"1:-7"_s},
    };
    for (const Case& c : cases) {
        TqOrVarValue v = c.value;
        c.step(v);
        // The type number is compared along with the text because "1" looks the same as an integer
        // and as a string.
        EXPECT_EQ(QString::number(int(v.VarType())) + u':' + v.RAsString(), c.expected) << c.what;
    }
    // Negating a text raises, names the operand's type by its number, here 0, and leaves the text
    // in place.
    TqOrVarValue s = str(u"x"_s);
    EXPECT_EQ(messageOf([&] { s.vNeg(); }), u"унарный минус не применим к операнду типа #0"_s);
    EXPECT_EQ(s.RAsString(), u"x"_s);
}

// After a conversion the accessor of the former type returns null, so a caller must check the
// pointer or the type before using it.
TEST_F(Values100a, MemoAndBytesAreGoneOnceTheTypeChanged) {
    TqOrVarValue m = memo({"a"});
    TqOrVarValue b = binary("ab");
    m.Convert(typString);
    b.Convert(typInteger);
    EXPECT_EQ(m.RASMemo(), nullptr);
    EXPECT_EQ(b.RAsBinary(), nullptr);
    EXPECT_EQ(m.RAsString(), u"a"_s);
}

namespace {

class TTestColumn : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Width MEMBER Width)
  public:
    int Width = 64;
};

// Covers what the newer paths add: a list of objects reached by index, a set and an enumeration
// written by name, and a plain integer that must refuse an index.
class TTestGrid : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObjectList Columns READ Columns)
    Q_PROPERTY(TOptions Options READ GetOptions WRITE SetOptions)
    Q_PROPERTY(TAlign Align READ GetAlign WRITE SetAlign)
    Q_PROPERTY(int Tag MEMBER Tag)
  public:
    enum TOption { a = 1, b = 2, c = 4 };
    Q_DECLARE_FLAGS(TOptions, TOption)
    Q_FLAG(TOptions)
    enum TAlign { alNone, alTop, alClient };
    Q_ENUM(TAlign)

    TTestGrid() {
        for (int i = 0; i < 3; ++i)
            columns_ << new TTestColumn;
        // Makes the grid the parent of each column, so Qt deletes them together with it.
        for (QObject* c : columns_)
            c->setParent(this);
    }
    // The list is returned by value but holds pointers, so a write through a path reaches the
    // grid's own columns.
    QObjectList Columns() const { return columns_; }
    TOptions GetOptions() const { return Options; }
    void SetOptions(TOptions o) { Options = o; }
    TAlign GetAlign() const { return Align; }
    void SetAlign(TAlign a) { Align = a; }

    TOptions Options = TOption::a;
    TAlign Align = alNone;
    int Tag = 5;

  private:
    QObjectList columns_;
};

}  // namespace

TEST_F(Values100a, PropertiesWithCollectionItemsSetsAndNames) {
    TTestGrid grid;
    TqOrVarValue width = integer(120);
    width.SetProperty(&grid, u"Columns[2].Width"_s);
    EXPECT_EQ(qobject_cast<TTestColumn*>(grid.Columns()[2])->Width, 120);
    // Index and names work for reading too, again without regard to case.
    EXPECT_EQ(TqOrVarValue(&grid, u"columns[2].width"_s).RAsInteger(), 120);
    EXPECT_EQ(TqOrVarValue(&grid, u"Columns[0].Width"_s).RAsInteger(), 64);
    // There are three columns, so 3 is the first index out of range.
    EXPECT_EQ(messageOf([&] { width.SetProperty(&grid, u"Columns[3].Width"_s); }),
              u"List index out of bounds (3)"_s);
    EXPECT_EQ(messageOf([&] { width.SetProperty(&grid, u"Tag[0].Width"_s); }),
              u"Свойство \"Tag\" не является коллекцией"_s);

    for (const QString& text : {u"a,b"_s, u"[a,b]"_s}) {
        // Starts from a flag that is not in the text. The result must be a and b only, 3, which
        // shows that the set is replaced; merging would give 7.
        grid.Options = TTestGrid::c;
        newer(str(text)).SetProperty(&grid, u"Options"_s);
        EXPECT_EQ(int(grid.Options), TTestGrid::a | TTestGrid::b) << text.toStdString();
    }
    TqOrVarValue set = newer(str(QString()));
    set.GetProperty(&grid, u"Options"_s);
    // Read back into a string, the set comes without brackets, though both spellings are accepted
    // on writing.
    EXPECT_EQ(set.RAsString(), u"a,b"_s);
    // One unknown name makes the whole text fail, and the known one must not be applied; the last
    // table still finds a,b.
    EXPECT_EQ(messageOf([&] { newer(str(u"a,x"_s)).SetProperty(&grid, u"Options"_s); }),
              u"Значение \"a,x\" не подходит для свойства \"Options\""_s);

    newer(str(u"alClient"_s)).SetProperty(&grid, u"Align"_s);
    EXPECT_EQ(grid.Align, TTestGrid::alClient);
    TqOrVarValue name = newer(str(QString()));
    name.GetProperty(&grid, u"Align"_s);
    EXPECT_EQ(name.RAsString(), u"alClient"_s);

    struct Created {
        const char* path;
        QString expected;  // type:text
    };
    // Here a set and an enumeration are created as strings holding names, where the older
    // TVarValue constructor makes integers of them; a plain integer stays an integer. The expected
    // texts depend on the state the steps above left in the grid.
    for (const Created& c :
         {Created{"Options", u"0:a,b"_s}, Created{"Align", u"0:alClient"_s}, Created{"Tag", u"1:5"_s}}) {
        const TqOrVarValue v(&grid, QString::fromLatin1(c.path));
        EXPECT_EQ(QString::number(int(v.VarType())) + u':' + v.RAsString(), c.expected) << c.path;
    }
}

#include "UqOrVarTest.moc"
