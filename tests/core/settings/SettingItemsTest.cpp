/*
 * Runs single setting items, and a group of them, through INI files, a registry history and Qt
 * forms built in code. A value goes from the file into an item with LoadFromProfile, to a control
 * with ToForm, back with FromForm and out with SaveToProfile, and the tests check stretches of
 * that path. Items find their controls by object name, "set" plus the item's key, so the names in
 * the forms must agree with the keys given to Init. FromForm returns whether the form agrees with
 * the value, and its second argument decides whether the form's content is taken.
 */
#include "core/settings/SettingItems.h"

#include "SettingsTestSupport.h"
#include "core/settings/Profile.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StrHolder.h"
#include "core/ui/ExtCheckBox.h"
#include "core/ui/VersionCombo.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QWidget>

using settings_tests::Folder;

namespace {

// A group of one item of each kind, as the real groups are built.
class TTestGroup : public TSettingGroup {
  public:
    explicit TTestGroup(QObject* owner = nullptr) : TSettingGroup(owner, QStringLiteral("Test")) {
        Flag = new TBoolean(this);
        Time31 = new TBoolean(this);
        Text = Texts.Add<TString>();
        // The width of 3 shapes the expected values below: "x" is padded to "x  " and "abcdef" is
        // cut to "abc".
        Fixed = Texts.Add<TFixedString>(3);
        Texts.LoadOrder = {Text, Fixed};
        Flag->Init(true, QStringLiteral("Flag"), 7);
        // With a false default, the true that the load test finds on this item cannot have come
        // from the default.
        Time31->Init(false, QStringLiteral("Time31"), 45);
        Text->Init(QStringLiteral("dflt"), QStringLiteral("Text"), 0);
        Fixed->Init(QStringLiteral("x"), QStringLiteral("Fixed"), 0);
    }
    TBoolean* Flag;
    TBoolean* Time31;
    TString* Text;
    TFixedString* Fixed;
};

// A profile over the file (its section is set by whoever loads).
struct Profile : TProfile {
    explicit Profile(const QString& file) { SetFileName(file); }
};

}  // namespace

// Loading also writes, so each row checks both the items and the file afterwards. An absent key
// gets its default written. An empty key counts as present for the texts and stays empty, while an
// empty or "none" boolean falls back to the default, here true, and is rewritten as "True". A
// value such as "no", "yes" or "2" stays in the file as it was; "2" reads as false although the
// default is true.
TEST(SettingItems, LoadKeepsEmptiedTextsAndWritesDefaultsOfMissingKeys) {
    struct Case {
        const char* stored;  // the section's lines; "-" means the key is absent
        const char* text;
        const char* fixed;
        bool flag;
        const char* flagInFile;  // what the file holds afterwards
        const char* textInFile;
    } cases[] = {
        {"-", "dflt", "x  ", true, "True", "dflt"},
        {"Text=\r\nFixed=\r\nFlag=\r\n", "", "   ", true, "True", ""},
        {"Text=none\r\nFixed=none\r\nFlag=none\r\n", "none", "non", true, "True", "none"},
        {"Text=abc\r\nFixed=abcdef\r\nFlag=no\r\n", "abc", "abc", false, "no", "abc"},
        {"Text= a b \r\nFixed=a\r\nFlag=yes\r\n", "a b", "a  ", true, "yes", "a b"},
        {"Flag=2\r\nTime31=False\r\n", "dflt", "x  ", false, "2", "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Folder f;
        // The "-" row leaves the bare section header, so the section exists but none of its keys
        // do.
        f.write("T.INI", QByteArray("[Test]\r\n") + (c.stored[0] == '-' ? "" : c.stored));
        TTestGroup g;
        Profile p(f.file("T.INI"));
        g.LoadFromProfile(p);
        // The test never sets a section itself; the group's load does it, with the name passed to
        // its constructor.
        EXPECT_EQ(p.Section(), QStringLiteral("Test"));
        EXPECT_EQ(g.Text->Value, QString::fromUtf8(c.text));
        EXPECT_EQ(g.Fixed->Value, QString::fromUtf8(c.fixed));
        EXPECT_EQ(g.Flag->Value, c.flag);
        EXPECT_TRUE(g.Time31->Value) << "the time mark is on after every load";
        // No save has run by now, so a default found in the file was written by the load.
        EXPECT_EQ(f.value("T.INI", "Test", "Flag"), QString::fromUtf8(c.flagInFile));
        EXPECT_EQ(f.value("T.INI", "Test", "Text"), QString::fromUtf8(c.textInFile));
    }
}

TEST(SettingItems, SaveWritesBooleansAsWordsAndTextsTrimmed) {
    Folder f;
    // Nothing is loaded first: Time31 keeps its initial false here and is saved as "False",
    // although a load would have switched it on.
    TTestGroup g;
    g.Flag->Value = false;
    g.Text->Value = QStringLiteral("  two words ");
    g.Fixed->Value = QStringLiteral(" ");
    Profile p(f.file("T.INI"));
    g.SaveToProfile(p);
    EXPECT_EQ(f.value("T.INI", "Test", "Flag"), QStringLiteral("False"));
    EXPECT_EQ(f.value("T.INI", "Test", "Time31"), QStringLiteral("False"));
    EXPECT_EQ(f.value("T.INI", "Test", "Text"), QStringLiteral("two words"));
    // A one-space fixed text is stored empty and loads back as the space.
    EXPECT_EQ(f.value("T.INI", "Test", "Fixed"), QString());
    // A new group starts from the defaults true and "x", so the false and the three blanks found
    // below must come from the file. The empty key counts as present and is padded to the width
    // instead of giving "x".
    TTestGroup back;
    back.LoadFromProfile(p);
    EXPECT_EQ(back.Fixed->Value, QStringLiteral("   "));
    EXPECT_FALSE(back.Flag->Value);
}

TEST(SettingItems, TextReadersFallBackAsTheirRulesSay) {
    // The integer reader tries the value, then the default, then gives 0: "abc" with default "12"
    // reads 12, with default "x" it reads 0, and "7" is taken without looking at the default.
    TString s;
    s.Init(QStringLiteral("12"), QStringLiteral("K"), 0);
    s.Value = QStringLiteral("abc");
    EXPECT_EQ(s.GetAsInteger(), 12);
    s.Default = QStringLiteral("x");
    EXPECT_EQ(s.GetAsInteger(), 0);
    s.Value = QStringLiteral("7");
    EXPECT_EQ(s.GetAsInteger(), 7);

    // The first word ends at the first blank, and the date is read from the end of the same text.
    // With a leading blank there is no first word to cut, so the whole value comes back unchanged.
    s.Value = QStringLiteral("848 от 14.08.2003");
    EXPECT_EQ(s.GetFirstWord(), QStringLiteral("848"));
    EXPECT_EQ(s.GetAsFloat(), rtl::encodeDate(2003, 8, 14));
    s.Value = QStringLiteral(" 848 от 14.08.2003");
    EXPECT_EQ(s.GetFirstWord(), s.Value);

    // Both "от" and "с" may stand before the date. A text with a number but no date gives 0, which
    // callers have to treat as "no date" and not as a day.
    EXPECT_EQ(DateOfVersionText(QStringLiteral("1.0 от 01.01.2004")), rtl::encodeDate(2004, 1, 1));
    EXPECT_EQ(DateOfVersionText(QStringLiteral("1.0 с 01.01.2004")), rtl::encodeDate(2004, 1, 1));
    EXPECT_EQ(DateOfVersionText(QStringLiteral("5.01")), 0);
    EXPECT_EQ(DateOfVersionText(QStringLiteral("848")), 0);

    TDblString d;
    // The number at the start of the text counts and what follows is ignored, so "12.5руб" reads
    // 12.5; with no number at the start the result is 0.
    for (auto [text, number] : {std::pair{"100.00", 100.0}, {"12.5руб", 12.5}, {"abc", 0.0}, {"-3", -3.0}}) {
        d.Value = QString::fromUtf8(text);
        EXPECT_EQ(d.GetValue(), number) << text;
    }
    d.SetValue(0.1);
    EXPECT_EQ(d.Value, QStringLiteral("0.1"));

    // Init was not called on this item, and GetChar must still have a character to give.
    TFixedString fixed(2);
    EXPECT_EQ(fixed.GetChar(), u' ');
}

// A version passes when its number is in the list and its date, if it has one, is in the range.
// "2.0" fails on the list, "5.01 от 28.04.2002" fails by one day against 29.04.2002, and "5.1"
// passes without a date. "5." must equal a whole entry between bars, so being the start of "5.0"
// does not help it.
TEST(SettingItems, VersionIsValidByNumberListAndDateRange) {
    TVerString v;
    v.Init(QStringLiteral("1.0 от 01.01.2004"), QStringLiteral("VerDostT"),
           QStringLiteral("|5.0|5.01|5.1|1.0|"), rtl::encodeDate(2002, 4, 29), 0, 87);
    struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"1.0 от 01.01.2004", true},
        {"2.0 от 01.01.2004", false},
        {"5.01 от 28.04.2002", false},
        {"5.1", true},
        {"5.", false},
    };
    for (auto c : cases)
        EXPECT_EQ(v.IsValid(QString::fromUtf8(c.text)), c.valid) << c.text;
    // Until now no upper limit was in force and a date in 2004 passed; the same text fails once
    // Latest is in 2003.
    v.Latest = rtl::encodeDate(2003, 1, 1);
    EXPECT_FALSE(v.IsValid(QStringLiteral("1.0 от 01.01.2004")));
    v.Value = QStringLiteral("5.0 от 01.06.2002");
    EXPECT_TRUE(v.IsValid()) << "the value is tested when no candidate is given";
}

TEST(SettingItems, HistoryKeepsTwentyFoldersOnceAndNeverTheCurrentOne) {
    Folder f;
    win::RegistryIniFile reg(win::RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\Test\\TALVIR.ini"));
    SetHistoryIni(&reg);
    // These 25 folders and the entry below make 26. Loading drops just the one equal to the
    // current folder, which leaves 25: the limit of twenty is not applied on load.
    for (int i = 0; i < 25; ++i)
        reg.writeString(QStringLiteral("ArchDir.History"), QString::number(i),
                        QStringLiteral("C:\\A%1\\").arg(i));
    reg.writeString(QStringLiteral("ArchDir.History"), QStringLiteral("x"), QStringLiteral("c:\\cur\\"));
    f.write("T.INI", "[G]\r\nArchDir=C:\\CUR\\\r\n");

    THistoryString h;
    h.Init(QString(), QStringLiteral("ArchDir"), 0);
    Profile p(f.file("T.INI"));
    // An item loaded on its own has no group to choose the section, so it must be set before the
    // load.
    p.SetSection(QStringLiteral("G"));
    h.LoadFromProfile(p);
    EXPECT_EQ(h.Value, QStringLiteral("C:\\CUR\\"));
    EXPECT_EQ(h.History.size(), 25);
    EXPECT_FALSE(h.History.contains(QStringLiteral("c:\\cur\\"))) << "the same folder in other case goes";

    h.SaveToProfile(p);
    const QStringList stored = reg.readSectionValues(QStringLiteral("ArchDir.History"));
    ASSERT_EQ(stored.size(), 20);
    EXPECT_EQ(stored.first(), QStringLiteral("00=C:\\CUR\\"));
    EXPECT_EQ(stored.at(1), QStringLiteral("01=C:\\A0\\"));
    EXPECT_EQ(h.History.size(), 19);
    EXPECT_NE(h.History.first(), h.Value);

    // Taking a new folder from the form puts the old one first.
    QWidget form;
    auto* edit = vcl::create<QLineEdit>(&form, &form, QStringLiteral("setArchDir"));
    edit->setText(QStringLiteral("C:\\A5\\"));
    EXPECT_FALSE(h.FromForm(&form, true));
    EXPECT_EQ(h.Value, QStringLiteral("C:\\A5\\"));
    EXPECT_EQ(h.History.first(), QStringLiteral("C:\\CUR\\"));
    EXPECT_EQ(h.History.count(QStringLiteral("C:\\A5\\")), 1)
        << "FromForm keeps the value until the next save";

    // The history needs two more controls named after the key: a holder with the prefix "hset" and
    // a button with "sbh".
    auto* holder =
        vcl::create<TStrHolder>(&form, static_cast<QObject*>(&form), QStringLiteral("hsetArchDir"));
    auto* button = vcl::create<QWidget>(&form, &form, QStringLiteral("sbhArchDir"));
    // The button starts disabled so that finding it enabled shows that ToFormWithHistory did it.
    button->setEnabled(false);
    h.ToFormWithHistory(&form);
    EXPECT_EQ(holder->Strings(), h.History);
    EXPECT_TRUE(button->isEnabled());
    // The pointer leads to the local reg, so it is cleared before reg goes out of scope.
    SetHistoryIni(nullptr);
}

namespace {

// A settings form built in code, one control of each kind.
struct Form {
    // Most items use one control, but two keys are spread over several: Mode has a radio button
    // for each number, "setMode1" to "setMode3", and Order has a pair of lists ending in "From"
    // and "To". The leading digit of a list line is what the Order value is made of.
    Form() {
        ext = add<TExtCheckBox>("setFlag");
        plain = add<QCheckBox>("setPlain");
        pair = add<TRadioGroup>("setPair");
        pair->SetItems({QStringLiteral("нет"), QStringLiteral("да")});
        numbered = add<QComboBox>("setNumbered");
        numbered->addItems({"a", "b", "c"});
        editable = add<QComboBox>("setEditable");
        editable->setEditable(true);
        editable->addItems({"x", "y"});
        version = add<TVersionCombo>("setVersion");
        version->addItems({"0", "1", "2"});
        font = add<QFontComboBox>("setFont");
        quad = add<TRadioGroup>("setQuad");
        quad->SetItems({"0", "1", "2", "3"});
        line = add<QLineEdit>("setLine");
        for (int i = 1; i <= 3; ++i)
            radios[i - 1] = add<QRadioButton>(("setMode" + QString::number(i)).toUtf8().constData());
        from = add<QListWidget>("setOrderFrom");
        from->addItems({"1 - one", "2 - two", "3 - three"});
        to = add<QListWidget>("setOrderTo");
    }
    template <class T>
    T* add(const char* name) {
        return vcl::create<T>(&widget, &widget, QString::fromUtf8(name));
    }
    QWidget widget;
    TExtCheckBox* ext;
    QCheckBox* plain;
    TRadioGroup* pair;
    QComboBox* numbered;
    QComboBox* editable;
    TVersionCombo* version;
    QFontComboBox* font;
    TRadioGroup* quad;
    QLineEdit* line;
    QRadioButton* radios[3];
    QListWidget* from;
    QListWidget* to;
};

// The value goes in as the default, and the tests show it without any load, which relies on Init
// making the default the current value as well.
TString text(const char* key, const char* value) {
    TString s;
    s.Init(QString::fromUtf8(value), QString::fromUtf8(key), 0);
    return s;
}

}  // namespace

TEST(SettingItems, BooleansBindToTheProgramsCheckBoxAndTwoItemRadioGroups) {
    Form form;
    TBoolean flag, plain, pair;
    flag.Init(true, QStringLiteral("Flag"), 0);
    plain.Init(true, QStringLiteral("Plain"), 0);
    pair.Init(true, QStringLiteral("Pair"), 0);
    for (TBoolean* b : {&flag, &plain, &pair})
        b->ToForm(&form.widget);
    EXPECT_TRUE(form.ext->isChecked());
    EXPECT_FALSE(form.plain->isChecked()) << "other check boxes are not bound";
    // Index 1 of the two items, "да", stands for true and index 0, "нет", for false.
    EXPECT_EQ(form.pair->ItemIndex(), 1);
    // The plain box is unchecked while its item is true, and the answer is still true: an item
    // without a bound control counts as unchanged.
    for (TBoolean* b : {&flag, &plain, &pair})
        EXPECT_TRUE(b->FromForm(&form.widget, false));

    form.ext->setChecked(false);
    form.pair->SetItemIndex(0);
    EXPECT_FALSE(flag.FromForm(&form.widget, false));
    EXPECT_TRUE(flag.Value) << "nothing is stored without store";
    // The comparison is with the value before storing, so the call that takes a change returns
    // false; the same question asked again below returns true.
    EXPECT_FALSE(flag.FromForm(&form.widget, true));
    EXPECT_FALSE(pair.FromForm(&form.widget, true));
    EXPECT_FALSE(flag.Value);
    EXPECT_FALSE(pair.Value);
    EXPECT_TRUE(flag.FromForm(&form.widget, false));
}

TEST(SettingItems, TextsShowInEachControlKindAndComeBackUnchanged) {
    struct Case {
        const char* key;
        const char* value;
        const char* storedAfterChange;  // what the control gives after the change below
    } cases[] = {
        {"Numbered", "2", "3"}, {"Editable", "free", "y"}, {"Version", "1", "2"}, {"Font", "Arial Cyr", ""},
        {"Quad", "2", "3"},     {"Line", "text", "new"},   {"Mode", "2", "4"},    {"Order", "31", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // A new form for each row keeps one row's change from reaching the next.
        Form form;
        TString s = text(c.key, c.value);
        s.ToForm(&form.widget);
        EXPECT_TRUE(s.FromForm(&form.widget, false)) << "an unchanged form shows the value";
        s.FromForm(&form.widget, true);
        EXPECT_EQ(s.Value, QString::fromUtf8(c.value)) << "taking an unchanged form keeps the value";

        // Each change leads to the third column. Index 2 of Numbered gives "3" as it counts from
        // 1, while Version gives the item's text, "2". The line edit's text is trimmed to "new".
        // With no radio button checked Mode gives "4", one past the three; auto exclusion is
        // turned off first because Qt would otherwise keep the button checked. Removing the second
        // line of the right list turns "31" into "3".
        const QString key = QString::fromUtf8(c.key);
        if (key == u"Numbered")
            form.numbered->setCurrentIndex(2);
        else if (key == u"Editable")
            form.editable->setCurrentIndex(1);
        else if (key == u"Version")
            form.version->setCurrentIndex(2);
        else if (key == u"Font")
            continue;
        else if (key == u"Quad")
            form.quad->SetItemIndex(3);
        else if (key == u"Line")
            form.line->setText(QStringLiteral("  new "));
        else if (key == u"Mode")
            form.radios[1]->setAutoExclusive(false), form.radios[1]->setChecked(false);
        else if (key == u"Order")
            delete form.to->takeItem(1);
        EXPECT_FALSE(s.FromForm(&form.widget, true));
        EXPECT_EQ(s.Value, QString::fromUtf8(c.storedAfterChange));
    }
}

TEST(SettingItems, ControlsShowTheValueAsTheirKindSays) {
    Form form;
    text("Numbered", "2").ToForm(&form.widget);
    EXPECT_EQ(form.numbered->currentIndex(), 1) << "numbers count from 1";
    text("Editable", "free").ToForm(&form.widget);
    EXPECT_EQ(form.editable->currentText(), QStringLiteral("free"));
    text("Version", "9").ToForm(&form.widget);
    EXPECT_EQ(form.version->currentIndex(), 0) << "a version not in the list selects the first";
    text("Font", "Arial Cyr").ToForm(&form.widget);
    EXPECT_EQ(form.font->currentText(), QStringLiteral("Arial Cyr")) << "a missing font keeps its name";
    // The group has four items and nothing was selected before, so the index stays at -1.
    text("Quad", "7").ToForm(&form.widget);
    EXPECT_EQ(form.quad->ItemIndex(), -1) << "an index outside the items changes nothing";
    text("Mode", "3").ToForm(&form.widget);
    EXPECT_TRUE(form.radios[2]->isChecked());
    // The digits choose lines by their leading digit and also set their order: "31" moves "3 -
    // three" and then "1 - one", and "2 - two" stays on the left.
    text("Order", "31").ToForm(&form.widget);
    ASSERT_EQ(form.to->count(), 2);
    EXPECT_EQ(form.to->item(0)->text(), QStringLiteral("3 - three"));
    EXPECT_EQ(form.to->item(1)->text(), QStringLiteral("1 - one"));
    ASSERT_EQ(form.from->count(), 1);
    EXPECT_EQ(form.from->item(0)->text(), QStringLiteral("2 - two"));
}

TEST(SettingItems, PairedListsOfItemsAndPictureFieldsRoundTrip) {
    QWidget form;
    auto* from = vcl::create<QListWidget>(&form, &form, QStringLiteral("setPacketListFrom"));
    auto* to = vcl::create<QListWidget>(&form, &form, QStringLiteral("setPacketListTo"));
    from->addItems({"A", "B", "C"});
    // Items are whole texts ended by semicolons here, not single digits.
    TListIIString list;
    list.Init(QStringLiteral("C;A;;B;"), QStringLiteral("PacketList"), 0);
    list.ToForm(&form);
    ASSERT_EQ(to->count(), 2) << "cutting stops at the first blank item";
    EXPECT_EQ(to->item(0)->text(), QStringLiteral("C"));
    EXPECT_EQ(from->count(), 1);
    // B was never moved to the right list, so the value rebuilt from it is "C;A;", which differs
    // from the text it came from and replaces it.
    EXPECT_FALSE(list.FromForm(&form, true));
    EXPECT_EQ(list.Value, QStringLiteral("C;A;"));

    auto* number = vcl::create<vcl::PictureEdit>(&form, &form, QStringLiteral("setMrot"));
    number->setDataType(vcl::PictureType::Double);
    number->setPictureMask(QStringLiteral("#######,##"));
    TDblString mrot;
    mrot.Init(QStringLiteral("100.00"), QStringLiteral("Mrot"), 108);
    // Showing the number also changes the control, whose mask gets a point in place of the comma.
    mrot.ToForm(&form);
    EXPECT_EQ(number->pictureMask(), QStringLiteral("#######.##"));
    // Numbers are compared as numbers, so 100.00 equals 100 and the answer is true, yet storing
    // still rewrites the text. True therefore does not promise that Value keeps its spelling.
    EXPECT_TRUE(mrot.FromForm(&form, true));
    EXPECT_EQ(mrot.Value, QStringLiteral("100")) << "a number taken is written shortest";

    auto* mask = vcl::create<vcl::PictureEdit>(&form, &form, QStringLiteral("setNDMask"));
    mask->setPictureMask(QStringLiteral("XXXXXXXX/XXXXXX"));
    TString nd;
    nd.Init(QString(), QStringLiteral("NDMask"), 0);
    // The empty value must compare equal too, although the mask has a fixed slash in it.
    for (const char* value : {"10130000/123456", ""}) {
        nd.Value = QString::fromUtf8(value);
        nd.ToForm(&form);
        EXPECT_TRUE(nd.FromForm(&form, false)) << value << " shows as " << mask->value().toStdString();
    }

    auto* delim = vcl::create<vcl::MaskEdit>(&form, &form, QStringLiteral("setDelim"));
    TFixedString d(1);
    d.Init(QStringLiteral(" "), QStringLiteral("Delim"), 0);
    d.ToForm(&form);
    EXPECT_TRUE(d.FromForm(&form, false)) << "a fixed text compares padded to its width";
    delim->setValue(QStringLiteral(","));
    d.FromForm(&form, true);
    EXPECT_EQ(d.Value, QStringLiteral(","));
}

TEST(SettingItems, GroupWalkStopsAtTheFirstDifferenceOnlyWithoutStore) {
    Form form;
    TTestGroup g;
    // Form already has a control for Flag; these two add Time31 and Text. Fixed gets none, which
    // must not make the group differ.
    auto* check = form.add<TExtCheckBox>("setTime31");
    auto* line = form.add<QLineEdit>("setText");
    g.ToForm(&form.widget);
    EXPECT_TRUE(form.ext->isChecked());
    EXPECT_EQ(line->text(), QStringLiteral("dflt"));
    EXPECT_TRUE(g.FromForm(&form.widget, false));

    form.ext->setChecked(false);
    check->setChecked(true);
    line->setText(QStringLiteral("changed"));
    EXPECT_FALSE(g.FromForm(&form.widget, false));
    EXPECT_TRUE(g.Flag->Value);
    EXPECT_EQ(g.Text->Value, QStringLiteral("dflt"));
    // The answer is false again, but with store the walk must go on past the first difference, or
    // the items after Flag would lose what was entered.
    EXPECT_FALSE(g.FromForm(&form.widget, true));
    EXPECT_FALSE(g.Flag->Value);
    EXPECT_TRUE(g.Time31->Value);
    EXPECT_EQ(g.Text->Value, QStringLiteral("changed")) << "store visits every item";
    EXPECT_TRUE(g.FromForm(&form.widget, false));
}
