// Bands rolled onto the pages of a multi-page document, and the pages signed with their numbers, the
// total and the date. A page's layout is shown as its name and its fields name@left,top (=caption).
#include "MultiDocSupport.h"

#include "platform/rtl/FormatSettings.h"

using namespace Qt::Literals::StringLiterals;
using namespace docsupport;
using namespace multidoctest;
using qor::TBandList;
using qor::TDoc;
using qor::TMultiDoc;

namespace {

// One field of the name from the band's top down, measured as the height given (the drawer leaves the
// last two pixels of a field off the band's height).
std::unique_ptr<TDoc> band(const QString& field, int height, std::vector<Prop> more = {}) {
    auto doc = std::make_unique<TDoc>();
    // The field is created first and its handle reused below, so every property lands on this one
    // field.
    const int h = doc->cmdHCDF(field, -1);
    // The geometry goes in front of the caller's extras, so an extra property is applied after it.
    // A height of 10 becomes a field Height of 12, which the two pixels left off by the drawer
    // bring back to a band of 10.
    more.insert(more.begin(), {{u"Left"_s, integer(0)},
                               {u"Top"_s, integer(0)},
                               {u"Width"_s, integer(10)},
                               {u"Height"_s, integer(height + 2)}});
    for (const Prop& p : more)
        doc->cmdHCFP(h, p.name, p.value.VarType(), &p.value);
    return doc;
}

// Each band is named after its one field, and bands keep the order of the list, which decides how
// headers and footers stack.
TBandList bands(std::initializer_list<std::pair<QString, int>> list) {
    TBandList out;
    for (const auto& [name, height] : list)
        out.Add(name, band(name, height));
    return out;
}

QString pageLayout(TMultiDoc& doc, int index) {
    TDoc* page = doc.GetDocs(index);
    QStringList flds;
    for (int f = 0; f < page->cmdDFC(); ++f) {
        const qor::TDocFld& fld = *page->GetDocFlds(f);
        // A position the field does not have shows as -1, so it can be told from a real 0.
        QString text = page->cmdDFN(f) +
                       u"@%1,%2"_s.arg(fld.GetInteger(u"Left"_s, -1)).arg(fld.GetInteger(u"Top"_s, -1));
        // The text gets its '=' when the property exists, even if it is empty: "N=" is an empty
        // caption, a bare "N" has no Caption at all.
        if (fld.GetFldPrp(u"Caption"_s))
            text += u'=' + fld.GetString(u"Caption"_s, QString());
        flds << text;
    }
    return doc.PageName(index) + u'[' + flds.join(u' ') + u']';
}

QString layout(TMultiDoc& doc) {
    QStringList pages;
    for (int i = 0; i < doc.GetCount(); ++i)
        pages << pageLayout(doc, i);
    return pages.join(u' ');
}

using Roll = MultiDocTest;

}  // namespace

TEST_F(Roll, BandsFillPagesWithHeadersAndFooters) {
    const auto b = [](int h) { return band(u"B"_s, h); };
    const TBandList foot = bands({{u"Foot"_s, 20}});
    const auto numbered = [] {
        TBandList out;
        out.Add(u"N"_s, band(u"RollNumber"_s, 10, {{u"Start"_s, integer(1)}}));
        return out;
    };
    struct Case {
        const char* what;
        std::function<void(TMultiDoc&)> steps;
        QString pages;
    };
    const Case cases[] = {
        {"start page 2, numbered from it",
         [&](TMultiDoc& d) {
             // Starting at page 2 of an empty document first adds pages 0 and 1, named by their
             // index. Numbered from the start page, index 2 is the roll's first page and is called
             // R1; the next case passes false and gets R2 from the index.
             d.BeginRoll(u"R"_s, 2, true);
             d.Roll(b(10).get(), 0, 0);
             d.EndRoll();
         },
         u"0[] 1[] R1[B0@0,0]"_s},
        {"start page 2, numbered by index",
         [&](TMultiDoc& d) {
             d.BeginRoll(u"R"_s, 2, false);
             d.Roll(b(10).get(), 0, 0);
             d.EndRoll();
         },
         u"0[] 1[] R2[B0@0,0]"_s},
        {"a second roll of the same name",
         [&](TMultiDoc& d) {
             // Both rolls want the name R1 for their first page. The name is taken the second
             // time, so a trailing r makes it unique, while field numbers begin at 0 again with
             // each BeginRoll.
             d.BeginRoll(u"R"_s, 0, true);
             d.Roll(b(10).get(), 0, 0);
             d.EndRoll();
             d.BeginRoll(u"R"_s, 1, true);
             d.Roll(b(10).get(), 0, 0);
             d.EndRoll();
         },
         u"R1[B0@0,0] R1r[B0@0,0]"_s},
        {"a band that ends at the footers stays; one more pixel breaks",
         [&](TMultiDoc& d) {
             // The footer of 20 leaves 80 of the 100 pixels. B and C fill exactly 30 + 50 = 80 and
             // stay; D needs one more and opens P2. The field numbers run on over both pages, and
             // Foot2 comes after C1 because a footer is placed when its page ends.
             d.BeginRoll(u"P"_s, 0, true);
             d.SetBottomBands(&foot);
             d.Roll(band(u"B"_s, 30).get(), 0, 0);
             d.Roll(band(u"C"_s, 50).get(), 0, 0);
             d.Roll(band(u"D"_s, 1).get(), 0, 0);
             d.EndRoll();
         },
         u"P1[B0@0,0 C1@0,30 Foot2@0,78] P2[D3@0,0 Foot4@0,78]"_s},
        {"gaps and shifts",
         [&](TMultiDoc& d) {
             // The second argument shifts the band sideways and the third leaves a gap above it. B
             // starts at 5 and ends at 15, so C with its own gap of 5 starts at 20.
             d.BeginRoll(u"R"_s, 0, false);
             d.Roll(b(10).get(), 7, 5);
             d.Roll(band(u"C"_s, 10).get(), 0, 5);
             d.EndRoll();
         },
         u"R0[B0@7,5 C1@0,20]"_s},
        {"RollNumber with Start 1 in the headers and the footers",
         [&](TMultiDoc& d) {
             // This replaces the height of 100 set by the loop. Header and footer take 10 each and
             // leave 30, so the second band of 25 goes to a new page. With Start 1 the number is
             // empty on the first page and 2 on the second.
             d.SetPageHeight(50);
             d.BeginRoll(u"N"_s, 0, true);
             const TBandList top = numbered(), bottom = numbered();
             d.SetTopBands(&top);
             d.SetBottomBands(&bottom);
             d.Roll(b(25).get(), 0, 0);
             d.Roll(b(25).get(), 0, 0);
             d.EndRoll();
         },
         u"N1[RollNumber0@0,0= B1@0,10 RollNumber2@0,38=] N2[RollNumber3@0,0=2 B4@0,10 RollNumber5@0,38=2]"_s},
        {"EndRoll right after BeginRoll",
         [&](TMultiDoc& d) {
             // Pages are made by the bands rolled, not by BeginRoll, so a roll without bands
             // leaves no page behind, not even one for its footer.
             d.BeginRoll(u"R"_s, 0, true);
             d.SetBottomBands(&foot);
             d.EndRoll();
         },
         QString()},
        {"footers stack upwards from the foot",
         [&](TMultiDoc& d) {
             d.BeginRoll(u"R"_s, 0, true);
             // Footers are laid from two pixels above the page's end: Foot gets 98 - 10 = 88, and
             // Sole goes above it at 88 - 20 = 68.
             const TBandList two = bands({{u"Foot"_s, 10}, {u"Sole"_s, 20}});
             d.SetBottomBands(&two);
             d.Roll(b(5).get(), 0, 0);
             d.EndRoll();
         },
         u"R1[B0@0,0 Foot1@0,88 Sole2@0,68]"_s},
        {"a band taller than a page takes a fresh page and overflows it",
         [&](TMultiDoc& d) {
             d.BeginRoll(u"R"_s, 0, true);
             // B makes page R1 non-empty, so C has to move on. At 150 pixels C cannot fit R2
             // either, but it is placed there rather than breaking again, and D then finds no room
             // and opens R3. The null band adds nothing.
             d.Roll(b(30).get(), 0, 0);
             d.Roll(band(u"C"_s, 150).get(), 0, 0);
             d.Roll(band(u"D"_s, 10).get(), 0, 0);
             d.Roll(nullptr, 0, 0);
             d.EndRoll();
         },
         u"R1[B0@0,0] R2[C1@0,0] R3[D2@0,0]"_s},
    };
    // The cases share the fixture's document. Clear and the page height start each one afresh, and
    // the expected layouts also need the bands of one case to be gone in the next: "gaps and
    // shifts" follows a footer case and shows no footer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.Clear();
        doc.SetPageHeight(100);
        c.steps(doc);
        EXPECT_EQ(layout(doc), c.pages);
    }
}

TEST_F(Roll, BandListsAreOwnedCopies) {
    {
        // The list dies at the closing brace, before anything is rolled, so the document must hold
        // bands of its own by then.
        const TBandList two = bands({{u"A"_s, 10}, {u"B"_s, 15}});
        doc.BeginRoll(u"R"_s, 0, true);
        doc.SetTopBands(&two);
        doc.SetBottomBands(&two);
    }
    EXPECT_EQ(doc.TopBandHeight(), 25);
    EXPECT_EQ(doc.BottomBandHeight(), 25);
    doc.SetPageHeight(100);
    doc.Roll(band(u"C"_s, 5).get(), 0, 0);
    doc.EndRoll();
    // The headers take 10 + 15 = 25, which is where C starts. The same two bands as footers stand
    // at 98 - 10 = 88 and 88 - 15 = 73, with numbers that follow on from C2.
    EXPECT_EQ(layout(doc), u"R1[A0@0,0 B1@0,10 C2@0,25 A3@0,88 B4@0,73]"_s);
    doc.SetTopBands(nullptr);
    EXPECT_EQ(doc.TopBandHeight(), 0);
}

TEST_F(Roll, PastedNamesAreUniqueAndGroupsStayWithinAPlacement) {
    // The page already has a field F1, the very name the second paste below would give to F.
    doc.AppendDoc(u"P"_s, makeDoc({{u"F1"_s, {}}}));
    const auto row =
        makeDoc({{u"F"_s, {{u"Left"_s, integer(1)}, {u"AutoGroup"_s, str(u"G"_s)}}}, {u"H"_s, {}}});
    doc.PasteDocToPage(0, 3, *row, 10);
    doc.PasteDocToPage(0, 3, *row, 10);
    TDoc* page = doc.GetDocs(0);
    QStringList names;
    for (int i = 0; i < page->cmdDFC(); ++i)
        names << page->cmdDFN(i);
    // One number serves a whole placement: the first gives F0 and H0, the second F1 and H1. F1 is
    // taken, so that field gets an r in front, whereas a page name gets it at the end.
    EXPECT_EQ(names, QStringList({u"F1"_s, u"F0"_s, u"H0"_s, u"rF1"_s, u"H1"_s}));
    // The group takes the number of the placement and not the changed field name, so fields pasted
    // together stay grouped and two pastes of one row do not mix.
    EXPECT_EQ(page->GetDocFld(u"rF1"_s)->GetString(u"AutoGroup"_s, QString()), u"G1"_s);
    EXPECT_EQ(page->GetDocFld(u"F0"_s)->GetString(u"AutoGroup"_s, QString()), u"G0"_s);
    EXPECT_EQ(page->GetDocFld(u"F0"_s)->GetInteger(u"Left"_s, 0), 4);
    EXPECT_EQ(page->GetDocFld(u"H0"_s)->GetFldPrp(u"Top"_s), nullptr) << "only positions that are there move";
}

TEST_F(Roll, SignPagesFromTheFirstIndex) {
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().shortDateFormat = u"dd.mm.yyyy"_s;
    rtl::formatSettings().longTimeFormat = u"hh:nn:ss"_s;
    // A fixed clock makes the signed date and time predictable.
    doc.Now = [] { return rtl::encodeDate(2024, 3, 5) + rtl::encodeTime(9, 7, 30, 0); };
    for (int i = 0; i < 3; ++i)
        doc.AppendDoc(QString::number(i),
                      makeDoc({{u"PageNumber"_s, {}},
                               {u"xPageNumberOf"_s, {{u"PrintFormat"_s, str(u"%d из %d"_s)}}},
                               {u"TotalPages"_s, {}},
                               {u"CurrentDateTime"_s, {{u"PrintFormat"_s, str(u"dd.mm.yyyy hh:nn"_s)}}},
                               {u"CurrentDateTime2"_s, {}},
                               {u"PageNumber_TotalPages"_s, {}},
                               {u"xPagenumber"_s, {}}}));
    doc.SignPages(1);
    // Pages before the first index are not skipped: their signing fields get an empty caption. The
    // field xPagenumber has none because the name is matched by case.
    const QString blank =
        u"0[PageNumber@-1,-1= xPageNumberOf@-1,-1= TotalPages@-1,-1= CurrentDateTime@-1,-1= "
        u"CurrentDateTime2@-1,-1= PageNumber_TotalPages@-1,-1= xPagenumber@-1,-1]"_s;
    // Index 1 is signed 2, its place in the document and not in the signed range, and the total
    // counts page 0 too. PageNumber_TotalPages contains both names and shows the total. Without a
    // PrintFormat the date uses the global formats set above, seconds included.
    const QString signed1 =
        u"1[PageNumber@-1,-1=2 xPageNumberOf@-1,-1=2 из 3 TotalPages@-1,-1=3 "
        u"CurrentDateTime@-1,-1=05.03.2024 09:07 CurrentDateTime2@-1,-1=05.03.2024 09:07:30 "
        u"PageNumber_TotalPages@-1,-1=3 xPagenumber@-1,-1]"_s;
    EXPECT_EQ(pageLayout(doc, 0), blank);
    EXPECT_EQ(pageLayout(doc, 1), signed1);

    // Neither format fits the numbers on offer: one asks for a string, the other for three values.
    // Signing must fail with a message that names the field.
    for (const char* format : {"%s", "%d %d %d"}) {
        doc.GetDocs(2)->cmdCFP(u"PageNumber"_s, u"PrintFormat"_s, typString, nullptr);
        doc.GetDocs(2)->cmdSFP(u"PageNumber"_s, u"PrintFormat"_s, str(QString::fromUtf8(format)));
        EXPECT_TRUE(messageOf([&] { doc.SignPages(0); }).startsWith(u"Поле \"PageNumber\": "_s)) << format;
    }
}
