// The procedure box: a code split into its three parts, copies that tell of every part, and the parts
// loaded and saved in order.
#include "model/boxes/Procs.h"

#include "DealBoxesTestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace dealtest;

namespace {

const QStringList kFields = {u"FV37A"_s, u"FV37B"_s, u"FV37C"_s};

// A tree root that records which values told it of a change.
class ListeningRoot : public TGraphParent {
  public:
    ListeningRoot() : TGraphParent(QStringLiteral("root"), nullptr) {}
    // Names are kept in the order they arrive, so comparing the list checks the order of the
    // notifications as well as their number.
    void ChildChanged(TGraphParent* changed) override { heard << changed->Name(); }
    QStringList heard;
};

// Parts are counted from 1, not from 0.
QStringList parts(const TProcs& box) {
    return {box.SubSection(1)->GetText(), box.SubSection(2)->GetText(), box.SubSection(3)->GetText()};
}

using ProcsTest = ArchiveRecordTest;

TEST_F(ProcsTest, SetFromCode_TwoCharactersAPartWithNotification) {
    // A part is told of only when its text changes. For "40" the second part was empty and stays
    // empty, so it is silent, while the third goes from "xx" to empty and is heard. A short code
    // leaves a short or empty last part, and characters after the sixth are dropped.
    const struct Case {
        QString code;
        QStringList parts;
        QStringList told;  // the third part held "xx" before
    } cases[] = {
        {u"400000"_s, {u"40"_s, u"00"_s, u"00"_s}, {u"SubSection1"_s, u"SubSection2"_s, u"SubSection3"_s}},
        {u"40001"_s, {u"40"_s, u"00"_s, u"1"_s}, {u"SubSection1"_s, u"SubSection2"_s, u"SubSection3"_s}},
        {u"40"_s, {u"40"_s, QString(), QString()}, {u"SubSection1"_s, u"SubSection3"_s}},
        {u"4"_s, {u"4"_s, QString(), QString()}, {u"SubSection1"_s, u"SubSection3"_s}},
        {QString(), {QString(), QString(), QString()}, {u"SubSection3"_s}},
        {u"4000000"_s, {u"40"_s, u"00"_s, u"00"_s}, {u"SubSection1"_s, u"SubSection2"_s, u"SubSection3"_s}},
    };
    for (const Case& c : cases) {
        ListeningRoot root;
        TProcs box(u"tzGR37"_s, &root, kFields);
        box.SubSection(3)->SetText(u"xx"_s);
        // Putting "xx" in notified the root as well; that entry must go before the call under
        // test.
        root.heard.clear();
        box.SetFromCode(c.code);
        EXPECT_EQ(parts(box), c.parts) << c.code.toStdString();
        EXPECT_EQ(root.heard, c.told) << c.code.toStdString();
    }
}

TEST_F(ProcsTest, Assign_SetsEveryPartWithNotification) {
    ListeningRoot root;
    // The source hangs on the document, not on the listening root, so only changes of the target
    // are heard.
    TProcs source(u"a"_s, &doc, kFields);
    TProcs box(u"b"_s, &root, kFields);
    source.SetFromCode(u"100021"_s);
    box.Assign(&source);
    EXPECT_EQ(parts(box), (QStringList{u"10"_s, u"00"_s, u"21"_s}));
    EXPECT_EQ(root.heard, (QStringList{u"SubSection1"_s, u"SubSection2"_s, u"SubSection3"_s}));
    // A null source is accepted and leaves the parts as they were.
    box.Assign(nullptr);
    EXPECT_EQ(parts(box), (QStringList{u"10"_s, u"00"_s, u"21"_s}));
}

TEST_F(ProcsTest, Values_LoadSaveClearAndFindInOrder) {
    // The third value has three characters on purpose: a load takes the field whole, without the
    // cut to two that SetFromCode makes.
    openArchive({"FV37A", "FV37B", "FV37C"}, {{u"40"_s, u"00"_s, u"000"_s}, {}});
    TProcs box(u"tzGR37"_s, &doc, kFields);
    box.LoadValues(area, 0, 0);
    EXPECT_EQ(parts(box), (QStringList{u"40"_s, u"00"_s, u"000"_s}));
    EXPECT_EQ(box.FindValue(u"FV37B"_s, 5), box.SubSection(2));
    // The second record starts empty, so it can match the first only through the save.
    go(2);
    box.SaveValues(area);
    expectSecondLikeFirst({"FV37A", "FV37B", "FV37C"});
    box.ClearValues();
    EXPECT_EQ(parts(box), (QStringList{QString(), QString(), QString()}));
}

}  // namespace
