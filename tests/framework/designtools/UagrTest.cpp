/*
 * Checks the aggregate that stands for several selected fields of a page. Select merges the fields
 * into one set of properties, Commit writes changes of that set back into the fields, and the
 * group operations move the page fields directly. The order of the selection matters throughout:
 * its first name supplies the property order and values, and is the reference for alignment. The
 * tests build a page with IntFld or from a table, select by name, run one operation and read the
 * page fields again.
 */
#include "framework/designtools/Uagr.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using qor::TAgregator;
using qor::TDoc;
using qor::TDocFld;

namespace {

using Props = std::initializer_list<std::pair<const char*, int>>;

// A field of integer properties on the page.
TDocFld& IntFld(TDoc& doc, const QString& name, Props props) {
    // cmdHCDF gives the index of the named field, creating it if needed. Tests keep the returned
    // reference while they add further fields, so the page must not move the fields it already
    // has.
    TDocFld& fld = *doc.GetDocFlds(doc.cmdHCDF(name, -1));
    for (const auto& [prop, value] : props)
        fld.CreateInteger(QString::fromLatin1(prop), value);
    return fld;
}

qor::TSelection Selected(const QStringList& names) {
    qor::TSelection s;
    for (const QString& n : names)
        s.add(n);
    return s;
}

QStringList Names(const TDocFld& fld) {
    QStringList names;
    for (int i = 0; i < fld.cmdFPC(); ++i)
        names << fld.cmdFPN(i);
    return names;
}

// The aggregate works on pointers to the page and the selection, so both are declared before it
// and outlive it. Assigning a new selection keeps its address. Both pointers are set again on each
// select, which also undoes a null set by a test.
struct Aggregate {
    TDoc doc;
    qor::TSelection selection;
    TAgregator agr;
    void select(const QStringList& names) {
        selection = Selected(names);
        agr.SetDoc(&doc);
        agr.SetSelection(&selection);
        agr.Select();
    }
};

}  // namespace

TEST(TAgregator, SelectKeepsWhatBothFieldsHaveWithTheSameTypeInTheFirstOrder) {
    Aggregate a;
    TDocFld& caption = IntFld(a.doc, "Caption1", {{"Type", 0}, {"Left", 10}, {"Top", 20}, {"Font", 1}});
    caption.CreateString("Caption", "Итого");
    caption.CreateString("Size", "12");  // a string here, an integer in the text field
    TDocFld& text = IntFld(a.doc, "Text1", {{"Font", 0}, {"Top", 5}, {"Type", 1}, {"Size", 12}, {"Left", 7}});
    text.CreateString("Caption", "другой");
    a.select({"Caption1", "Text1"});
    // Size drops out because its type differs, while Font stays although its values differ, 1 and
    // 0. Order and values come from Caption1, so Left is 10 and not 7.
    EXPECT_EQ(Names(a.agr), QStringList({"Type", "Left", "Top", "Font", "Caption"}));
    EXPECT_EQ(a.agr.GetInteger("Left", -1), 10);
    EXPECT_EQ(a.agr.GetString("Caption", ""), "Итого");
    EXPECT_EQ(a.agr.GetInteger("Font", -1), 1);

    // A name the page lacks is passed over, wherever it stands.
    a.select({"Gone", "Text1", "Nobody"});
    EXPECT_EQ(Names(a.agr), Names(text));
}

TEST(TAgregator, SelectWithoutPageOrSelectionGivesAnEmptyAggregate) {
    Aggregate a;
    IntFld(a.doc, "F", {{"Left", 1}});
    a.select({"F"});
    // The aggregate must hold something first, or the empty result of the next selection would
    // prove nothing.
    ASSERT_EQ(a.agr.cmdFPC(), 1);
    a.select({});
    EXPECT_EQ(a.agr.cmdFPC(), 0);
    a.select({"F"});
    a.agr.SetSelection(nullptr);
    a.agr.Select();
    EXPECT_EQ(a.agr.cmdFPC(), 0);
    a.agr.SetSelection(&a.selection);
    a.agr.SetDoc(nullptr);
    a.agr.Select();
    EXPECT_EQ(a.agr.cmdFPC(), 0);
}

TEST(TAgregator, CommitWritesChangedOrNamedPropertiesIntoEverySelectedField) {
    Aggregate a;
    TDocFld& f1 = IntFld(a.doc, "F1", {{"Left", 10}, {"Top", 1}, {"Width", 5}});
    TDocFld& f2 = IntFld(a.doc, "F2", {{"Left", 20}, {"Top", 2}, {"Width", 6}, {"Height", 3}});
    a.select({"F1", "F2"});

    // "*": the page fields were already changed; nothing is written.
    a.agr.SetInteger("Top", 99);
    a.agr.Commit({"*", "Top"});
    EXPECT_EQ(f1.GetInteger("Top", 0), 1);
    EXPECT_EQ(f2.GetInteger("Top", 0), 2);

    // "": only what differs from the first field's text; Left stays each field's own.
    a.agr.Commit({""});
    EXPECT_EQ(f1.GetInteger("Top", 0), 99);
    EXPECT_EQ(f2.GetInteger("Top", 0), 99);
    // The aggregate's Left is 10, the same as in F1, so it does not count as changed and F2 keeps
    // its 20.
    EXPECT_EQ(f2.GetInteger("Left", 0), 20);

    // Named: overwritten, created where missing, deleted where the aggregate has it no more.
    a.agr.SetInteger("Left", 7);
    // F1 has no Height, so the aggregate had none either. Committing it by name creates it in F1
    // and replaces the 3 in F2.
    a.agr.CreateInteger("Height", 4);
    a.agr.cmdDFP("Width");
    a.agr.Commit({"Left", "Height", "Width"});
    for (const TDocFld* f : {&f1, &f2}) {
        EXPECT_EQ(f->GetInteger("Left", 0), 7);
        EXPECT_EQ(f->GetInteger("Height", 0), 4);
        EXPECT_EQ(f->GetFldPrp("Width"), nullptr);
    }
}

namespace {

using Layout = void (TAgregator::*)(QObject*);

// One row of the layout table. The expected values follow the order of flds, not of the selection,
// so a row can select the fields in another order than the page has them.
struct LayoutCase {
    const char* what;
    Layout op;
    const char* prop;  // the property the expectation lists
    std::vector<std::pair<QString, std::vector<std::pair<const char*, int>>>> flds;
    QStringList selection;
    std::vector<int> expected;  // prop of each field in flds' order
};

// Each value fits an int but their distance, 4000000000, does not, so the spreading must calculate
// in a wider type.
const int kMin = -2000000000, kMax = 2000000000;

}  // namespace

// Spreading runs from the smallest to the largest position and hands the places out in selection
// order. With Left 10, 40 and 100 and the selection C, A, B the step is (100 - 10) / 2 = 45, so C
// gets 10, A 55 and B 100. Rounding applies to the final position: 1 + 1.5 = 2.5 gives 2, where
// rounding the step first would give 3.
TEST(TAgregator, GroupLayoutMovesTheOtherFieldsOnTheFirst) {
    // Aligning right edges puts F at 10 + 50 - 20 = 40, and G stays at 3 because it has no Width.
    // Centring down gives 10 + 10 - 3 = 17. Centring across meets 2.5 and expects 3, so halves do
    // not go to the even neighbour there. A reference that lacks a needed property or is not on
    // the page counts as 0, which gives 0 - 20 = -20 for the right edge and 0 - 10 = -10 for the
    // centre.
    const std::vector<LayoutCase> cases = {
        {"single field: nothing", &TAgregator::AllHEq, "Left", {{"A", {{"Left", 5}}}}, {"A"}, {5}},
        {"single field right: nothing",
         &TAgregator::AllRight,
         "Left",
         {{"A", {{"Left", 5}, {"Width", 3}}}},
         {"A"},
         {5}},
        {"spread across in selection order",
         &TAgregator::AllHEq,
         "Left",
         {{"A", {{"Left", 10}}}, {"B", {{"Left", 40}}}, {"C", {{"Left", 100}}}},
         {"C", "A", "B"},
         {55, 100, 10}},
        {"spread down",
         &TAgregator::AllVEq,
         "Top",
         {{"A", {{"Top", 0}}}, {"B", {{"Top", 9}}}, {"C", {{"Top", 3}}}, {"D", {{"Top", 1}}}},
         {"A", "B", "C", "D"},
         {0, 3, 6, 9}},
        {"half goes to the even neighbour: 2.5 gives 2",
         &TAgregator::AllHEq,
         "Left",
         {{"A", {{"Left", 0}}}, {"B", {{"Left", 1}}}, {"C", {{"Left", 5}}}},
         {"A", "B", "C"},
         {0, 2, 5}},
        {"half goes to the even neighbour: 3.5 gives 4",
         &TAgregator::AllHEq,
         "Left",
         {{"A", {{"Left", 0}}}, {"B", {{"Left", 1}}}, {"C", {{"Left", 7}}}},
         {"A", "B", "C"},
         {0, 4, 7}},
        {"the whole value is rounded: 1 + 1.5 gives 2",
         &TAgregator::AllHEq,
         "Left",
         {{"A", {{"Left", 1}}}, {"B", {{"Left", 2}}}, {"C", {{"Left", 4}}}},
         {"A", "B", "C"},
         {1, 2, 4}},
        {"span times count past 32 bits",
         &TAgregator::AllHEq,
         "Left",
         {{"A", {{"Left", kMin}}}, {"B", {{"Left", 0}}}, {"C", {{"Left", 5}}}, {"D", {{"Left", kMax}}}},
         {"A", "B", "C", "D"},
         {kMin, -666666667, 666666667, kMax}},
        {"centre across: width 5 on a reference 10 wide at 0",
         &TAgregator::AllHC,
         "Left",
         {{"R", {{"Left", 0}, {"Width", 10}}}, {"F", {{"Left", 40}, {"Width", 5}}}},
         {"R", "F"},
         {0, 3}},
        {"centre down",
         &TAgregator::AllVC,
         "Top",
         {{"R", {{"Top", 10}, {"Height", 20}}}, {"F", {{"Top", 0}, {"Height", 6}}}},
         {"R", "F"},
         {10, 17}},
        {"right edges",
         &TAgregator::AllRight,
         "Left",
         {{"R", {{"Left", 10}, {"Width", 50}}}, {"F", {{"Left", 0}, {"Width", 20}}}, {"G", {{"Left", 3}}}},
         {"R", "F", "G", "Gone"},
         {10, 40, 3}},
        {"bottom edges",
         &TAgregator::AllDown,
         "Top",
         {{"R", {{"Top", 10}, {"Height", 50}}}, {"F", {{"Top", 0}, {"Height", 20}}}},
         {"R", "F"},
         {10, 40}},
        {"reference without the properties: R = 0",
         &TAgregator::AllRight,
         "Left",
         {{"R", {{"Left", 10}}}, {"F", {{"Left", 0}, {"Width", 20}}}},
         {"R", "F"},
         {10, -20}},
        {"reference not on the page: R = 0",
         &TAgregator::AllHC,
         "Left",
         {{"F", {{"Left", 0}, {"Width", 20}}}},
         {"Gone", "F"},
         {-10}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new page and aggregate for each row, so no field or selection carries over.
        Aggregate a;
        for (const auto& [name, props] : c.flds) {
            TDocFld& f = *a.doc.GetDocFlds(a.doc.cmdHCDF(name, -1));
            for (const auto& [prop, value] : props)
                f.CreateInteger(QString::fromLatin1(prop), value);
        }
        a.select(c.selection);
        (a.agr.*c.op)(nullptr);
        // The default -12345 is no row's expected value, so a property that got lost shows up as a
        // difference.
        std::vector<int> got;
        for (const auto& fld : c.flds)
            got.push_back(a.doc.GetDocFld(fld.first)->GetInteger(QString::fromLatin1(c.prop), -12345));
        EXPECT_EQ(got, c.expected);
        // No property is created.
        for (const auto& [name, props] : c.flds)
            EXPECT_EQ(a.doc.GetDocFld(name)->cmdFPC(), int(props.size()));
    }
}
