// Band layout: a report is rolled onto the pages band by band. Each band goes under the last one on the
// current page; one that would reach into the footers closes the page (its footers pasted at its foot)
// and starts the next one with its headers. Heights are the drawer's measure of a band, in pixels.
#include "framework/multidoc/MultiDoc.h"

#include "framework/render/page/Udocdraw.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace qor {

namespace {

const QString kCaption = QStringLiteral("Caption");

}  // namespace

// The measurer is lent the band only for the call; clearing Doc afterwards keeps it from holding a
// pointer to a band that may soon be destroyed.
int TMultiDoc::Measure(TDoc& band) {
    measurer_->Doc = &band;
    const int height = measurer_->GetHeight();
    measurer_->Doc = nullptr;
    return height;
}

// Starts one page before startPage with newPage_ set, so the first CommitRoll steps onto startPage
// itself and pastes the headers there. Until that happens currentPage_ stays below startPage_,
// which is how EndRoll knows that nothing was rolled.
void TMultiDoc::BeginRoll(const QString& rollName, int startPage, bool relative) {
    rollName_ = rollName;
    startPage_ = startPage;
    relative_ = relative;
    topBands_.Clear();
    bottomBands_.Clear();
    topBandHeight_ = bottomBandHeight_ = 0;
    currentPage_ = startPage - 1;
    newPage_ = true;
    currentOffset_ = 0;
    pasteCounter_ = 0;
}

// The bands are copied because NumberRoll writes captions into them, and the caller's documents
// must not change. A null list leaves the set empty with height 0.
int TMultiDoc::SetBands(TBandList& own, const TBandList* bands) {
    own.Clear();
    if (!bands)
        return 0;
    int height = 0;
    for (const auto& e : bands->Entries()) {
        auto copy = std::make_unique<TDoc>();
        copy->CopyFromDoc(*e.Object);
        height += Measure(*copy);
        own.Add(e.Name, std::move(copy));
    }
    return height;
}

void TMultiDoc::SetTopBands(const TBandList* bands) {
    topBandHeight_ = SetBands(topBands_, bands);
}

void TMultiDoc::SetBottomBands(const TBandList* bands) {
    bottomBandHeight_ = SetBands(bottomBands_, bands);
}

// Measures the band and closes the page if it does not fit. With a page of 1000, footers of 100,
// an offset of 850 and no gap, a band of 50 stays and one of 51 breaks. The height is kept in
// lastBandHeight_, which CommitRoll adds to the offset, so this must run first for the same band.
void TMultiDoc::PrepareRoll(TDoc* band, int /*x*/, int yGap) {
    if (!band)
        return;
    lastBandHeight_ = Measure(*band);
    // A band that ends exactly at the footers still fits.
    if (currentOffset_ + lastBandHeight_ + bottomBandHeight_ + yGap > pageHeight_)
        RollBreak();
}

// Appends the suffix until the name is free: with "Roll1" and "Roll1r" taken, suffix "r" gives
// "Roll1rr".
QString TMultiDoc::UniquePageName(QString name, const QString& suffix) const {
    while (IndexOf(name) >= 0)
        name += suffix;
    return name;
}

void TMultiDoc::CommitRoll(TDoc* band, int xShift, int yGap) {
    if (!band)
        return;
    if (newPage_)
        ++currentPage_;
    // Filler pages bring the document up to startPage_. With startPage_ 2 and an empty document,
    // pages "0" and "1" are added here, and the loop below adds the roll's first page, numbered 1
    // when relative_ is set and 2 otherwise. A page that already exists at currentPage_ is reused,
    // and the band goes onto it.
    while (GetCount() < startPage_)
        AddDoc(UniquePageName(QString::number(GetCount()), QStringLiteral("a")));
    while (GetCount() <= currentPage_) {
        const int number = relative_ ? currentPage_ - startPage_ + 1 : currentPage_;
        AddDoc(UniquePageName(rollName_ + QString::number(number), QStringLiteral("r")));
    }
    // The headers need the page to exist, and they set currentOffset_ to their foot, so they come
    // before the band is pasted.
    if (newPage_)
        TopBand();
    PasteDocToPage(currentPage_, xShift, *band, yGap + currentOffset_);
    currentOffset_ += yGap + lastBandHeight_;
}

void TMultiDoc::Roll(TDoc* band, int xShift, int yGap) {
    PrepareRoll(band, xShift, yGap);
    CommitRoll(band, xShift, yGap);
}

// Numbers count from the roll's first page. With Start at 1 the first page (d = 0) is left blank
// and the second shows "2", not "1".
void TMultiDoc::NumberRoll(TDoc& band) {
    TDocFld* number = band.GetDocFld(QStringLiteral("RollNumber"));
    if (!number)
        return;
    const int d = currentPage_ - startPage_;
    number->CreateString(
        kCaption, d < number->GetInteger(QStringLiteral("Start"), 0) ? QString() : QString::number(d + 1));
}

void TMultiDoc::TopBand() {
    currentOffset_ = 0;
    for (const auto& e : topBands_.Entries()) {
        // Numbered before it is measured, so the height is that of the band as pasted.
        NumberRoll(*e.Object);
        PasteDocToPage(currentPage_, 0, *e.Object, currentOffset_);
        currentOffset_ += Measure(*e.Object);
    }
    newPage_ = false;
}

void TMultiDoc::BottomBand() {
    // Footers stack upwards: the first sits at the foot of the page.
    bottomBandHeight_ = 0;
    // With a page height of 1000 and footers of 40 and 30, the first goes to 958 and the second to
    // 928. The sum is measured anew here and is what PrepareRoll reserves on the next page.
    for (const auto& e : bottomBands_.Entries()) {
        NumberRoll(*e.Object);
        bottomBandHeight_ += Measure(*e.Object);
        PasteDocToPage(currentPage_, 0, *e.Object, pageHeight_ - bottomBandHeight_ - 2);
    }
}

// The next page is only marked here; CommitRoll creates it when a band arrives.
void TMultiDoc::RollBreak() {
    BottomBand();
    currentOffset_ = 0;
    newPage_ = true;
}

// No break closes the last page, so its footers are pasted here.
void TMultiDoc::EndRoll() {
    if (currentPage_ >= startPage_)
        BottomBand();
    topBands_.Clear();
    bottomBands_.Clear();
}

// Field names get the paste's number, so one band can go onto a page many times: "Sum" in paste 7
// becomes "Sum7", or "rSum7" if that is taken.
void TMultiDoc::PasteDocToPage(int pageIndex, int xShift, const TDoc& band, int y) {
    TDoc* page = GetDocs(pageIndex);
    if (!page)
        return;
    const QString counter = QString::number(pasteCounter_);
    for (int i = 0; i < band.cmdDFC(); ++i) {
        QString name = band.cmdDFN(i) + counter;
        while (page->GetDocFld(name))
            name.prepend(u'r');
        TDocFld& copy = *page->GetDocFlds(page->cmdHCDF(name, -1));
        copy.CopyFromFld(*band.GetDocFlds(i));
        if (copy.GetFldPrp(QStringLiteral("Left")))
            copy.SetInteger(QStringLiteral("Left"), copy.GetInteger(QStringLiteral("Left"), 0) + xShift);
        if (copy.GetFldPrp(QStringLiteral("Top")))
            copy.SetInteger(QStringLiteral("Top"), copy.GetInteger(QStringLiteral("Top"), 0) + y);
        // The group gets the same number as the names, so fields of one paste stay together and
        // apart from the groups of other pastes.
        if (copy.GetFldPrp(QStringLiteral("AutoGroup")))
            copy.SetString(QStringLiteral("AutoGroup"),
                           copy.GetString(QStringLiteral("AutoGroup"), QString()) + counter);
    }
    ++pasteCounter_;
}

// Needs the finished document, since the total is the page count at the time of the call. Pages
// before firstIndex get empty captions but still count: with firstIndex 1 and three pages, the
// second shows 2 of 3.
void TMultiDoc::SignPages(int firstIndex) {
    const int count = GetCount();
    for (int p = 0; p < count; ++p) {
        TDoc* page = GetDocs(p);
        const bool blank = p < firstIndex;
        for (int f = 0; f < page->cmdDFC(); ++f) {
            const QString name = page->cmdDFN(f);
            TDocFld& fld = *page->GetDocFlds(f);
            // Matched by part of the name, because PasteDocToPage adds a number behind it and
            // sometimes an "r" in front.
            if (name.contains(QStringLiteral("PageNumber"))) {
                QString text;
                if (!blank) {
                    try {
                        text = rtl::format(fld.GetString(QStringLiteral("PrintFormat"), QStringLiteral("%d")),
                                           {p + 1, count});
                    } catch (const rtl::ConvertError& e) {
                        // The format comes from the document: say which field holds it.
                        throw rtl::ConvertError(QStringLiteral("Поле \"%1\": %2").arg(name, e.message()));
                    }
                }
                fld.CreateString(kCaption, text);
            }
            if (name.contains(QStringLiteral("TotalPages")))
                fld.CreateString(kCaption, blank ? QString() : QString::number(count));
            if (name.contains(QStringLiteral("CurrentDateTime")))
                fld.CreateString(kCaption,
                                 blank ? QString()
                                       : rtl::formatDateTime(
                                             fld.GetString(QStringLiteral("PrintFormat"), QString()), Now()));
        }
    }
}

}  // namespace qor
