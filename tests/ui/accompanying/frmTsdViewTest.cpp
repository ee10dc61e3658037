// The TSD window: the exporter from the domestic organisations, the recipient from every foreign one,
// and box 3, which follows the recipient's country, drawn again after each choice that may change it.
#include "GoodsGridTestSupport.h"

#include "model/boxes/Country.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/Value.h"
#include "ui/books/Sprav.h"

#include <gtest/gtest.h>

namespace {

using namespace gridtest;

using TsdViewTest = GridWindowTest<Tsd>;

TEST_F(TsdViewTest, TheExporterComesFromTheDomesticBookAndTheRecipientFromAllForeignOnes) {
    auto* tsd = openWindow(0);
    tsd->tzGR01->Inn->SetText(u"7701000001"_s);
    QStringList books;
    DclPartyBooks().DomesticFirm = [&books](TDocShowForm&, TFirmLabel* block) {
        books << u"domestic "_s + static_cast<TGraphParent*>(block)->Name();
        return false;
    };
    DclPartyBooks().ForeignFirm = [&books](TDocShowForm& form, TFirmLabel* block, const QString& inn) {
        books << u"foreign "_s + static_cast<TGraphParent*>(block)->Name() + u" ["_s + inn + u']';
        block->Name->SetText(u"PARTNER GMBH"_s);
        block->Country->NameValue()->SetText(u"ГЕРМАНИЯ"_s);
        form.RebindNode(block);
        return true;
    };
    press(u"abtnFV1A"_s);
    press(u"abtnFV2C"_s);
    EXPECT_EQ(books, (QStringList{u"domestic tzGR01"_s, u"foreign tzGR02 []"_s}));
    EXPECT_EQ(shown(u"FV2C"_s), u"PARTNER GMBH"_s);
    EXPECT_EQ(shown(u"FV03"_s), u"ГЕРМАНИЯ"_s);
}

TEST_F(TsdViewTest, ACountryButtonFillsItsBoxAndBox3IsDrawnAgain) {
    auto* tsd = openWindow(0);
    const struct {
        const char16_t* button;
        uint32_t record;  // of the country book: 1 РОССИЯ, 2 КИТАЙ
        TCountry* country;
        const char16_t* box3;
    } cases[] = {{u"abtnFV1F", 2, tsd->tzGR01->Country, u""},
                 {u"abtnFV2F", 2, tsd->tzGR02->Country, u"КИТАЙ"},
                 {u"abtnFV03", 1, tsd->tzGR03, u"РОССИЯ"}};
    for (const auto& c : cases) {
        const QString button = QString::fromUtf16(c.button);
        QString title;
        onShow([&title, &c](TfrmSprav& book) {
            title = book.windowTitle();
            choose(book, c.record);
        });
        press(button);
        EXPECT_EQ(c.country->NameValue()->GetText().trimmed(), c.record == 1 ? u"РОССИЯ"_s : u"КИТАЙ"_s)
            << button.toStdString();
        EXPECT_EQ(title, child<QWidget>(button)->toolTip());
        EXPECT_EQ(shown(u"FV03"_s), QString::fromUtf16(c.box3)) << button.toStdString();
    }
}

}  // namespace
