/*
 * Moves values into and out of Qt properties found by a text path. A name is looked up without
 * regard to case, a dot steps into an object property, and the last name is converted between the
 * value's type and the property's. Two small QObject classes supply the properties; since they are
 * defined in this source file, the moc output has to be included at its end.
 */
#include "framework/ValueSupport.h"

#include "platform/rtl/Exceptions.h"

#include <QObject>

namespace {

// Gives the path "Font.Size" something to step into; the starting 8 is expected by the creation
// table below.
class TestFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Size MEMBER size)
  public:
    int size = 8;
};

// Holds one property for each kind of conversion, and its initial values are themselves expected
// results, such as Left 10 and Accel 'A', read as 65. Changing a default here breaks the creation
// test.
class TestControl : public QObject {
    Q_OBJECT
  public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    // Registers the enumerator names with the meta-object, which is what lets the text "taCenter"
    // be matched to ordinal 2.
    Q_ENUM(TAlignment)
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

  private:
    // The private section does not hide these: properties are reached through the meta-object,
    // whatever the access level. Those without WRITE or MEMBER, such as Count, are read-only.
    Q_PROPERTY(int Left MEMBER left)
    Q_PROPERTY(TAlignment Alignment MEMBER alignment)
    Q_PROPERTY(TFontStyles Style READ getStyle WRITE setStyle)
    Q_PROPERTY(double Zoom MEMBER zoom)
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(bool Visible MEMBER visible)
    Q_PROPERTY(QChar Accel MEMBER accel)
    Q_PROPERTY(QObject* Font READ font)
    Q_PROPERTY(QObject* Empty READ empty)
    Q_PROPERTY(QStringList Lines MEMBER lines)
    Q_PROPERTY(int Count READ count)

  public:
    // The getter is const but the property type is a plain QObject*, and the tests write Size
    // through the returned pointer. The font stays owned by the control as a member.
    QObject* font() const { return const_cast<TestFont*>(&font_); }
    // Lets a path run into a null object, so "Empty.Size" has to end in an error and not in a
    // dereference.
    QObject* empty() const { return nullptr; }
    int count() const { return 3; }
    TFontStyles getStyle() const { return style; }
    void setStyle(TFontStyles s) { style = s; }

    int left = 10;
    TAlignment alignment = taLeftJustify;
    TFontStyles style;
    double zoom = 1;
    QString caption = "Итог";
    bool visible = true;
    QChar accel = u'A';
    QStringList lines;
    TestFont font_;
};

using Properties = ProgramSettings;

}  // namespace

// The steps share one control, and the reads in the second half rely on what the writes left
// behind, such as 25 in Left and 12 in Font.Size.
TEST_F(Properties, ValuesToAndFromPublishedProperties) {
    TestControl c;
    integer(25).SetProperty(&c, "left");  // names without regard to case
    EXPECT_EQ(c.left, 25);
    str("taCenter").SetProperty(&c, "Alignment");
    EXPECT_EQ(c.alignment, TestControl::taCenter);
    str("TARIGHTJUSTIFY").SetProperty(&c, "Alignment");
    EXPECT_EQ(c.alignment, TestControl::taRightJustify);
    integer(0).SetProperty(&c, "Alignment");  // other types give the ordinal
    EXPECT_EQ(c.alignment, TestControl::taLeftJustify);
    // 5 is 1 + 4, so fsBold and fsUnderline together.
    integer(5).SetProperty(&c, "Style");
    EXPECT_EQ(int(c.style), 5);
    str("2.5").SetProperty(&c, "Zoom");
    EXPECT_EQ(c.zoom, 2.5);
    integer(12).SetProperty(&c, "Caption");
    EXPECT_EQ(c.caption, "12");
    str("false").SetProperty(&c, "Visible");
    EXPECT_FALSE(c.visible);
    // An integer is taken as a character code: 66 is 'B'.
    integer(66).SetProperty(&c, "Accel");
    EXPECT_EQ(c.accel, u'B');
    // 11.5 becomes 12, and 12.5 would give 12 as well.
    flt(11.5).SetProperty(&c, "Font.Size");
    EXPECT_EQ(c.font_.size, 12);           // halves to even
    memo({"a"}).SetProperty(&c, "Lines");  // a kind values do not reach
    EXPECT_TRUE(c.lines.isEmpty());

    c.alignment = TestControl::taCenter;
    // GetProperty keeps the type the receiving value already has, so the same enumeration comes
    // out as its name in a string and as 2 in an integer.
    TVarValue name(typString);
    name.GetProperty(&c, "Alignment");
    EXPECT_EQ(name.RAsString(), "taCenter");
    TVarValue ordinal(typInteger);
    ordinal.GetProperty(&c, "Alignment");
    EXPECT_EQ(ordinal.RAsInteger(), 2);
    TVarValue text(typString);
    text.GetProperty(&c, "Left");
    EXPECT_EQ(text.RAsString(), "25");
    TVarValue size(typFloat);
    size.GetProperty(&c, "FONT.SIZE");
    EXPECT_EQ(size.RAsFloat(), 12);
    text.GetProperty(&c, "Visible");
    EXPECT_EQ(text.RAsString(), "False");
    text.GetProperty(&c, "Style");
    EXPECT_EQ(text.RAsString(), "5");
}

// Unlike GetProperty, the constructor takes its type from the property. Enumerations, flags,
// characters and booleans all become integers, and a kind that values do not support becomes an
// empty string.
TEST_F(Properties, CreateTakesThePropertysType) {
    TestControl c;
    c.alignment = TestControl::taCenter;
    const struct {
        const char* path;
        TVarType type;
        const char* text;
    } cases[] = {
        {"Left", typInteger, "10"},     {"Alignment", typInteger, "2"}, {"Style", typInteger, "0"},
        {"Zoom", typFloat, "1"},        {"Caption", typString, "Итог"}, {"Accel", typInteger, "65"},
        {"Font.Size", typInteger, "8"}, {"Lines", typString, ""},       {"Visible", typInteger, "1"},
    };
    for (const auto& cs : cases) {
        const TVarValue v(&c, cs.path);
        EXPECT_EQ(v.VarType(), cs.type) << cs.path;
        EXPECT_EQ(v.RAsString(), QString::fromUtf8(cs.text)) << cs.path;
    }
}

// The whole message is compared because it must name the part of the path that failed:
// "Font.Weight" reports "Weight", and a null object reports the name that follows it.
TEST_F(Properties, MissingPropertiesAndBadValuesAreNamed) {
    TestControl c;
    const struct {
        std::function<void()> step;
        const char* message;
    } cases[] = {
        {[&] { integer(1).SetProperty(&c, "X"); }, "Свойство \"X\" отсутствует"},
        {[&] {
             TVarValue v(typInteger);
             v.GetProperty(&c, "Font.Weight");
         },
         "Свойство \"Weight\" отсутствует"},
        // An object property with no rest of path looks up the empty name.
        {[&] { integer(1).SetProperty(&c, "Font"); }, "Свойство \"\" отсутствует"},
        {[&] { TVarValue v(&c, "Font"); }, "Свойство \"\" отсутствует"},
        {[&] { integer(1).SetProperty(&c, "Empty.Size"); }, "Свойство \"Size\" отсутствует"},
        {[&] { str("taNowhere").SetProperty(&c, "Alignment"); },
         "Значение \"taNowhere\" не подходит для свойства \"Alignment\""},
        {[&] { integer(1).SetProperty(&c, "Count"); }, "Свойство \"Count\" только для чтения"},
        {[&] { str("abc").SetProperty(&c, "Left"); }, "'abc' is not a valid integer value"},
    };
    for (const auto& cs : cases)
        EXPECT_EQ(messageOf(cs.step), QString::fromUtf8(cs.message));
    // The last row failed while converting "abc" for Left, so the property must still hold its
    // initial 10.
    EXPECT_EQ(c.left, 10);
}

#include "VarPropertyTest.moc"
