// The party panels of the declaration window: rolled out when one of their boxes is entered and in when
// the user leaves for another panel of the page, their containers grown and given back their first
// height, the box 28 panel growing upwards, the animated steps, a close asked mid-roll, and the head
// organisation buttons.
#include "DclFormFixture.h"

#include "core/settings/SetGroupsDecl.h"
#include "core/ui/ExtLabelVar.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/StrHolder.h"
#include "support/FormScript.h"
#include "ui/declaration/DclParties.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

class FormDclViewPanels : public dcltest::DclFormFixture {
  protected:
    void SetUp() override {
        DclFormFixture::SetUp();
        open(0);
        Settings()->SetGlobal->VisualEffects->Value = false;
    }
    QWidget* panel(const QString& name) const { return child(name); }
    QStringList heights() const { return child<TStrHolder>(u"slPnlHeights"_s)->Strings(); }
    static int bevel(QWidget* w) { return static_cast<QFrame*>(w)->lineWidth(); }
};

// Notes a widget's height each time the window lets events run, running a function at the first
// change.
struct THeightWatch {
    explicit THeightWatch(QWidget* w) : widget(w) {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (!heights.isEmpty() && heights.last() == widget->height())
                return;
            heights << widget->height();
            if (heights.size() == 2 && AtFirst)
                AtFirst();
        });
        heights << w->height();
        timer.start();
    }
    QWidget* widget;
    QTimer timer;
    QList<int> heights;
    std::function<void()> AtFirst;
};

// Refuses the window's close, noting it.
struct TCloseWatch : QObject {
    int Closes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Close)
            return false;
        ++Closes;
        e->ignore();
        return true;
    }
};

TEST_F(FormDclViewPanels, BoxChangesRollThePanelsOfThePage) {
    QWidget* seller = panel(u"pnlG02"_s);
    QWidget* buyer = panel(u"pnlG08"_s);
    const int sellerHeight = seller->height();
    PartyBoxChange(*form, nullptr, child(u"dbeFV2C"_s));
    EXPECT_EQ(vcl::tag(seller), 1);
    EXPECT_EQ(bevel(seller), 3);
    EXPECT_GT(seller->height(), sellerHeight);
    EXPECT_TRUE(form->RolledPanels.contains(u"pnlG02"_s));
    EXPECT_TRUE(heights().contains(u"pnlG02="_s + QString::number(sellerHeight)));
    const int rolledOut = seller->height();

    // Inside one panel nothing moves.
    PartyBoxChange(*form, child(u"dbeFV2C"_s), child(u"dbeFV2E"_s));
    EXPECT_EQ(seller->height(), rolledOut);
    EXPECT_EQ(vcl::tag(seller), 1);

    // Seller to buyer: one in, the other out.
    PartyBoxChange(*form, child(u"dbeFV2E"_s), child(u"dbeFV8C"_s));
    EXPECT_EQ(vcl::tag(seller), 0);
    EXPECT_EQ(bevel(seller), 1);
    EXPECT_EQ(seller->height(), sellerHeight);
    EXPECT_FALSE(form->RolledPanels.contains(u"pnlG02"_s));
    EXPECT_EQ(vcl::tag(buyer), 1);

    // A panel on another page: what was left out on the first page rolls in.
    QWidget* box50 = panel(u"pnlG50"_s);
    ASSERT_NE(form->PageOfControl(box50), form->PageOfControl(buyer));
    PartyBoxChange(*form, child(u"dbeFV8C"_s), child(u"dbeFV50A"_s));
    EXPECT_EQ(vcl::tag(box50), 1);
    EXPECT_EQ(vcl::tag(buyer), 0);
    EXPECT_EQ(form->RolledPanels.keys(), QList<QString>{u"pnlG50"_s});
    // The first height seen stays stored.
    PartyBoxChange(*form, nullptr, child(u"dbeFV2C"_s));
    EXPECT_EQ(heights().filter(u"pnlG02="_s), QStringList{u"pnlG02="_s + QString::number(sellerHeight)});

    // A click rolls a panel out at tag 0 and in at tag 1; the box change before editing does the same.
    QWidget* box9 = panel(u"pnlG09"_s);
    form->RunHandler(u"pnlFirmaClick"_s, box9);
    EXPECT_EQ(vcl::tag(box9), 1);
    form->RunHandler(u"pnlFirmaClick"_s, box9);
    EXPECT_EQ(vcl::tag(box9), 0);
    form->FLastEditedBox = child(u"dbeFV2C"_s);
    form->RunHandler(u"PartyPanelBeforeEdit"_s, child(u"dbeFV9B"_s));
    EXPECT_EQ(vcl::tag(box9), 1);
    EXPECT_EQ(vcl::tag(seller), 0);
}

TEST_F(FormDclViewPanels, ContainersGrowAndTheUnderscorePanelGrowsUpwards) {
    QWidget host;
    auto* container = new QFrame(&host);
    container->setObjectName(u"pnlHolder"_s);
    container->setGeometry(0, 0, 200, 60);
    const auto makePanel = [&](const QString& name) {
        auto* p = new QFrame(container);
        p->setObjectName(name);
        p->setGeometry(0, 40, 200, 20);
        auto* inner = new QLabel(u"x"_s, p);
        inner->setGeometry(0, 0, 50, 50);
        return p;
    };
    // Downwards: the container is made tall enough and shrinks back; a kept control keeps it.
    QFrame* down = makePanel(u"pnlG02"_s);
    ExpandPartyPanel(*form, down);
    EXPECT_EQ(down->height(), 55);  // its own 20, the 50 of its contents less its 20, and 5
    EXPECT_EQ(container->height(), 95);
    EXPECT_EQ(heights(), (QStringList{u"pnlHolder=60"_s, u"pnlG02=20"_s}));
    CollapsePartyPanel(*form, down, down);
    EXPECT_EQ(container->height(), 95);
    EXPECT_EQ(down->height(), 20);
    ExpandPartyPanel(*form, down);
    CollapsePartyPanel(*form, down, nullptr);
    EXPECT_EQ(container->height(), 60);
    EXPECT_EQ(down->height(), 20);
    delete down;

    // Upwards: the bottom edge stays, the container is left alone.
    QFrame* up = makePanel(u"pnlG28_"_s);
    ExpandPartyPanel(*form, up);
    EXPECT_EQ(up->height(), 55);
    EXPECT_EQ(up->geometry().bottom(), 59);
    EXPECT_EQ(container->height(), 60);
    EXPECT_TRUE(heights().contains(u"pnlG28_=-20"_s));
    CollapsePartyPanel(*form, up, nullptr);
    EXPECT_EQ(up->height(), 20);
    EXPECT_EQ(up->y(), 40);
}

TEST_F(FormDclViewPanels, AnimatedRollsStepAndACloseWaitsForTheOutermost) {
    Settings()->SetGlobal->VisualEffects->Value = true;
    form->FOpened = true;
    QWidget* seller = panel(u"pnlG02"_s);
    ASSERT_EQ(form->FNotebook->currentIndex(), form->PageOfControl(seller));
    const int before = seller->height();
    {
        THeightWatch steps(seller);
        ExpandPartyPanel(*form, seller);
        const int grown = seller->height() - before;
        ASSERT_GT(grown, 5);
        EXPECT_EQ(steps.heights.size(), 1 + (grown + 4) / 5);
        for (int i = 1; i < steps.heights.size(); ++i)
            EXPECT_LE(steps.heights[i] - steps.heights[i - 1], 5);
    }
    CollapsePartyPanel(*form, seller, nullptr);
    EXPECT_EQ(seller->height(), before);

    // A close asked during the first step stops the roll and happens when it has ended.
    TCloseWatch closes;
    form->installEventFilter(&closes);
    THeightWatch once(seller);
    once.AtFirst = [&] { EXPECT_FALSE(form->FormCloseQuery()); };
    ExpandPartyPanel(*form, seller);
    once.timer.stop();
    form->removeEventFilter(&closes);
    EXPECT_EQ(once.heights, (QList<int>{before, before + 5}));
    EXPECT_EQ(vcl::tag(seller), 0);
    EXPECT_EQ(closes.Closes, 1);
    EXPECT_EQ(form->RollDepth, 0);
    EXPECT_FALSE(form->CloseRequested);
}

TEST_F(FormDclViewPanels, HeadOrganisationButtonsBoldWhileNamed) {
    auto* seller = child<QAbstractButton>(u"sbtnFV2HD_1"_s);
    auto* name = child<TExtLabelVar>(u"dbeFV2HD_1"_s);
    name->SetTextValue(u"  ООО Головная"_s);
    name->OnHaveChanged(name);
    EXPECT_TRUE(seller->font().bold());
    name->SetTextValue(u"   "_s);
    name->OnHaveChanged(name);
    EXPECT_FALSE(seller->font().bold());
    // The buyer's also follows its eighth head box.
    auto* buyer = child<QAbstractButton>(u"sbtnFV8HD_1"_s);
    child<TExtLabelVar>(u"dbeFV8HD_1"_s)->SetTextValue(u"ООО Другая"_s);
    auto* eighth = child<TExtLabelVar>(u"dbeFV8HD_8"_s);
    eighth->OnHaveChanged(eighth);
    EXPECT_TRUE(buyer->font().bold());
}

TEST_F(FormDclViewPanels, HeadPanelSlidesInAndGivesTheFocusBack) {
    auto* button = child<QAbstractButton>(u"sbtnFV2HD_1"_s);
    QWidget* sub = form->findChild<QWidget*>(u"pnlFV2HD_1"_s);
    // With no control remembered the focus goes on to the next box, whose page tells of the assortment
    // table this folder lacks.
    form_script::FormScript messages;
    messages.act([](QDialog& d) { d.reject(); });
    ASSERT_NE(sub, nullptr);
    button->click();  // down
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(vcl::ownVisible(sub));
    EXPECT_EQ(sub->x(), 2);
    button->click();  // up
    EXPECT_FALSE(vcl::ownVisible(sub));
    EXPECT_EQ(sub->x(), 2);
    EXPECT_EQ(vcl::tag(sub), 0);

    // Leaving the sub-panel releases its button.
    button->click();
    PartyBoxChange(*form, child(u"dbeFV2HD_3"_s), child(u"dbeFV8C"_s));
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(vcl::ownVisible(sub));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(u"USERBACK"_s)) << messages.texts()[0].toStdString();
}

}  // namespace
