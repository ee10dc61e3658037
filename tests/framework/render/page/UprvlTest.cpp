/*
 * Checks a list that stacks page previews one below the other. Each preview takes its height from
 * its document, and the next one starts one pixel below it, so adding, removing, exchanging or
 * resizing one moves those after it. The tests build pages of chosen heights and compare the tops
 * of the previews, then look at settings handed on to previews added later, and at selection and
 * scrolling.
 */
#include "PreviewFixture.h"

#include "framework/render/page/Uprvl.h"

#include <QScrollBar>

using namespace pagetest;

namespace {

class PreviewList : public ::testing::Test {
  protected:
    PreviewList() { vcl::setPixelsPerInch(96); }
    ~PreviewList() override { vcl::setPixelsPerInch(0); }
    // A page whose drawer reports the height (one field from the top down, less the two the drawer
    // leaves off the bottom).
    qor::TDoc* Page(int height) {
        pages.push_back(makeDoc({{"F", At(0, 0, 10, height + 2)}}));
        return pages.back().get();
    }
    // Takes the heights the previews should have. A preview is 3 higher than its page, so 100 asks
    // for a page of 97. Names start at P0 again on each call, so tests that call this twice find
    // previews by index.
    void Heights(std::initializer_list<int> heights) {
        int n = 0;
        for (int h : heights)
            list.AddDoc(QString("P%1").arg(n++), Page(h - 3));
    }
    std::vector<int> Tops() const {
        std::vector<int> tops;
        for (int i = 0; i < list.Count(); ++i)
            tops.push_back(list.GetPreviews(i)->y());
        return tops;
    }

    // Declared before the list, so the pages are destroyed after it and the previews never outlive
    // their documents.
    std::vector<std::unique_ptr<qor::TDoc>> pages;
    qor::TPreviewList list;
};

TEST_F(PreviewList, AddDocSizesEachPreviewToItsDocument) {
    Heights({100, 50});
    qor::TDoc empty;
    list.AddDoc("E", &empty);
    const qor::TPPUPreview* first = list.GetPreviews(0);
    EXPECT_EQ(std::tuple(first->width(), first->height()), std::tuple(2003, 100));
    EXPECT_EQ(std::tuple(first->Printer->width(), first->Printer->height()), std::tuple(2001, 98));
    EXPECT_EQ(list.GetPreviews(2)->height(), 52);
    // Heights of 100 and 50 with one pixel between previews give the tops 0, 101 and 152.
    EXPECT_EQ(Tops(), std::vector<int>({0, 101, 152}));
    EXPECT_EQ(list.GetPreview("e"), list.GetPreviews(2));
    EXPECT_EQ(list.GetPreviews(3), nullptr);
    // The empty document is local and goes before the fixture's list does, so its preview is
    // removed first.
    list.Sub(2);
}

TEST_F(PreviewList, SubExchangeAndSizesMoveTheOthers) {
    Heights({100, 50, 70});
    list.Sub(0);
    EXPECT_EQ(Tops(), std::vector<int>({0, 51}));
    list.Sub(5);
    list.Sub(-1);
    EXPECT_EQ(list.Count(), 2);
    // The pointers are taken before the exchange, because afterwards the same indexes name the
    // other preview.
    qor::TPPUPreview* upper = list.GetPreviews(0);
    qor::TPPUPreview* lower = list.GetPreviews(1);
    list.Exchange(1, 0);
    EXPECT_EQ(lower->y(), 0);
    EXPECT_EQ(upper->y(), 71);
    EXPECT_EQ(list.GetPreviews(0), lower);
    // The numbers are added to the present size, not set: 2003 + 10 wide and 70 + 5 high. The
    // lower neighbour moves from 71 to 76.
    list.SetPreviewSizes(0, 10, 5);
    EXPECT_EQ(std::tuple(lower->width(), lower->height(), lower->Printer->height()),
              std::tuple(2013, 75, 73));
    EXPECT_EQ(upper->y(), 76);
    list.SetPreviewSizes(7, 10, 5);
    list.Exchange(0, 9);
    EXPECT_EQ(upper->y(), 76);
}

TEST_F(PreviewList, GridLibrariesFocusAndScrolling) {
    Heights({100});
    list.SetGridWidth(4);
    list.SetGridWidth(0);
    EXPECT_EQ(list.GetPreviews(0)->GridWidth(), 4);
    DrawnFields library;
    list.SetFldLibrary(&library);
    Heights({600, 600});
    EXPECT_EQ(list.GetPreviews(2)->FldLibrary(), &library);
    EXPECT_EQ(list.GetPreviews(2)->GridWidth(), 4);
    std::vector<int> entered;
    list.OnSelect = [&](QObject*, int i) { entered.push_back(i); };
    list.resize(300, 200);
    list.show();
    QApplication::setActiveWindow(&list);
    // Showing and activating the window may already report a selection, so the record starts
    // afresh before Select.
    entered.clear();
    list.Select(1);
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_EQ(entered, std::vector<int>({1}));
    int scrolls = 0;
    list.OnScroll = [&](QObject*) { ++scrolls; };
    list.verticalScrollBar()->setValue(50);
    EXPECT_EQ(scrolls, 1);
}

}  // namespace
