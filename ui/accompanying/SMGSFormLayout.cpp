// The pages and menus of the railway waybill's window, as tables for the box page builder, and the
// window around them: the menu bar, the tool bar on the left, the notebook of four pages with its tabs.
#include "ui/accompanying/SMGSForm.h"

#include "core/ui/ExtLabelVar.h"
#include "core/ui/Status.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each item of a row is one control, its parts set off by marks: the kind before a colon, the
// name, # and the tag, > and the handler, ~ and the hint, ' and the caption. So
// abtnG25_1#251>abtnG25_1Click is a button with tag 251. The buttons tagged 251, 252, 31, 82 and
// 83 share abtnG25_1Click, and pickerOfTag tells them apart by the tag, so a tag changed here must
// change there too.
const TBoxRow kSmgsPage1[] = {
    {u"25 Отправка №",
     u"dbeDOC_N|dbeG25_1|abtnG25_1#251>abtnG25_1Click~Классификатор железных дорог|dbeG25_2|"
     u"abtnG25_2#252>abtnG25_1Click~Классификатор железнодорожных "
     u"станций|radio:dbeIMPORT>dbeIMPORTClick'Импорт|"
     u"radio:dbe_IMPORT>dbeIMPORTClick'Экспорт"},
    {u"2 Договор №", u"dbeG2"},
    {u"3 Станция отправления", u"dbeG3|dbeG3_1|abtnG3#31>abtnG25_1Click~Классификатор железных дорог"},
    {u"4 Особые заявления отправителя", u"memo:dbeG4"},
    {u"27 - 31 Вагоны", u"grid:dbeWAGONS"},
    {u"   Дорожная ведомость", u"lab:LRoadSheet'   Дорожная ведомость"},
    {u"1 Отправитель",
     u"lab:LG1_1'Название|dbeG1_1|abtnG1_1>abtnG1Click~Классификатор организаций|lab:LG1_2C'Адрес|dbeG1_2C|"
     u"lab:LG1_2A'Страна|dbeG1_2A|abtnG1_2A>abtnG1_2AClick~Классификатор стран|lab:lbG1_INN'ИНН|dbeG1_3"},
    {u"5 Получатель",
     u"lab:LG5_1'Название|dbeG5_1|abtnG5_1>abtnG1Click~Классификатор организаций|lab:LG5_2C'Адрес|dbeG5_2C|"
     u"lab:LG5_2A'Страна|dbeG5_2A|abtnG5_2A~Классификатор "
     u"стран|lab:lbG5_INN'ИНН|dbeG5_3!Have=dbeG5_3HaveChanged"},
    {u"6 Отметки, необязательные для железной дороги", u"memo:dbeG6"},
    {u"7 Пограничные станции перехода", u"grid:dbeG07TABLE"},
    {u"8 Дорога и станция назначения",
     u"dbeG8_1|abtnG8_2#82>abtnG25_1Click~Классификатор железных дорог|dbeG8_1A|dbeG8_2|"
     u"abtnG8_3#83>abtnG25_1Click~Классификатор железнодорожных станций|dbeG8_2A"},
};

// The boxes after pnl:Panel14 become the panel's own children. buildLayout looks for them inside
// the panel by these names, so a renamed control would simply not be placed.
const TBoxRow kSmgsPage2[] = {
    {u"9 - 13, 32 Груз", u"grid:dbeGOODS"},
    {u"14, 15",
     u"pnl:Panel14|lab:LG14'14 Итого мест прописью|dbeG14|abtnG14>abtnG14Click~Гр. 14 - Расчитать "
     u"автоматически|"
     u"lab:LG15'15 Итого вес прописью|dbeG15|abtnG15>abtnG15Click~Гр. 15 - Расчитать автоматически"},
};

// The radio buttons of boxes 21 and 22 share dbeG21Click and number their choices from 0. Tag 1
// occurs in both boxes (мелкая in 21, железной дорогой in 22), so the handler needs the sender
// itself and not just its tag.
const TBoxRow kSmgsPage3[] = {
    {u"17. Обменные поддоны", u"dbeG17_1|lab:LG17_2'Количество|dbeG17_2"},
    {u"Контейнер / Перевозочные средства",
     u"lab:LG18'18. Вид / Категория|dbeG18|lab:LG19'19. Владелец и №|dbeG19"},
    {u"20", u"memo:dbeG20"},
    {u"23. Документы, приложенные отправителем", u"dbeG23|grid:dbeDOCUMS"},
    {u"24. Объявленная ценность груза", u"dbeG24"},
    {u"45. Пломбы", u"dbeG45|grid:dbePLOMBS"},
    {u"33 - 44",
     u"lab:LG33'33|dbeG33|lab:LG34'34|dbeG34|lab:LG35'35|dbeG35|lab:LG36'36|dbeG36|lab:LG37'37|dbeG37|"
     u"lab:LG38'38|dbeG38|lab:LG39'39|dbeG39|lab:LG40'40|dbeG40|lab:LG41'41|dbeG41|lab:LG42'42|dbeG42|"
     u"lab:LG43'43|dbeG43|lab:LG44'44|dbeG44"},
    {u"48. Способ определения веса", u"dbeG48"},
    {u"21. Род отправки",
     u"radio:dbeG21#0>dbeG21Click'повагонная|radio:dbe_1G21#1>dbeG21Click'мелкая|"
     u"radio:dbe_2G21#2>dbeG21Click'крупнотоннажного контейнера"},
    {u"22. Погружено",
     u"radio:dbeG22#0>dbeG21Click'отправителем|radio:dbe_1G22#1>dbeG21Click'железной дорогой"},
};

// Everything in the last box after the six buttons exists once and serves whichever section is
// chosen, whereas the boxes above it belong to the whole back side. The tags 54 to 59 repeat the
// section numbers, and buildLayout relies on the names sbtn54 to sbtn59 to find the buttons.
const TBoxRow kSmgsPage4[] = {
    {u" 53. Сообщение", u"dbeG53_1|abtnG53_1|dbeG53_2|abtnG53_2|memo:dbeG53"},
    {u"60 - 63, 68 - 73",
     u"lab:LG60'60. № позиции|lab:LG62'62. Ставка|lab:LG68'68. Расчеты с отправителем|"
     u"lab:LG69'69. Расчеты с получателем|lab:LG70'70. Сумма в|dbeG70|lab:LG71'71. Сумма в|dbeG71|"
     u"lab:LG72'72. Сумма в|dbeG72|lab:LG73'73. Сумма в|dbeG73"},
    {u" 90. Курс пересчета",
     u"lab:LG90_1' дороги отправления|dbeG90_1|lab:LG90_2' дороги назначения|dbeG90_2"},
    {u"91. Отметки о расчетах платежей", u"memo:dbeG91"},
    {u"86 - 89, 92",
     u"lab:LG86'86.|dbeG86|lab:LG87'87. Всего взыскать с отправителя "
     u"(прописью)|dbeG87_1|dbeG87_2|lab:LG88'88.|"
     u"dbeG88|lab:LG89'89. Всего взыскать с получателя (прописью)|dbeG89_1|dbeG89_2|"
     u"lab:LG92'92. Дополнительно взыскать с отправителя за|dbeG92_1|dbeG92_2"},
    {u"Раздел ",
     u"sbtn54#54>sbtn54Click'54|sbtn55#55>sbtn54Click'55|sbtn56#56>sbtn54Click'56|sbtn57#57>sbtn54Click'57|"
     u"sbtn58#58>sbtn54Click'58|sbtn59#59>sbtn54Click'59|"
     u"lab:LStFrom'Провозная плата от|dbeSTFROM|lab:LStTo'до|dbeSTTO|"
     u"dbeG60_1|dbeG60_2|dbeG60_3|dbeG61_1|dbeG61_2|dbeG61_3|dbeG62_1|dbeG62_2|dbeG62_3|dbeG63_1|dbeG63_2|"
     u"dbeG63_3|"
     u"lab:LG64'64.|dbeG64_1|dbeG64_2|lab:LG65'65.|dbeG65_1|dbeG65_2|lab:LG66'66.км|dbeG66|lab:LG67'67.Тариф|"
     u"dbeG67|"
     u"lab:LG74'74.|dbeG74|dbeG74_1|dbeG74_2|dbeG74_3|lab:LG75'75.|dbeG75|dbeG75_1|dbeG75_2|dbeG75_3|"
     u"lab:LG76'76.|dbeG76|dbeG76_1|dbeG76_2|dbeG76_3|lab:LG77'77.|dbeG77|dbeG77_1|dbeG77_2|dbeG77_3|"
     u"lab:LG78'78.|dbeG78|lab:LG79'79.|dbeG79|lab:LG80'80.|dbeG80|lab:LG81'81.|dbeG81|"
     u"dbeSBCODE1|lab:LSB1' = |dbeSBSUM1|dbeSBCODE2|lab:LSB2' = |dbeSBSUM2|dbeSBCODE3|lab:LSB3' = |dbeSBSUM3|"
     u"dbeSBCODE4|lab:LSB4' = |dbeSBSUM4|dbeSBCODE5|lab:LSB5' = |dbeSBSUM5|"
     u"lab:LItogo'Итого|dbeG82|dbeG83|dbeG84|dbeG85"},
};

const TBoxPageRows kSmgsPages[] = {
    {u"Организации, ж/д данные", kSmgsPage1, std::size(kSmgsPage1)},
    {u"Товары", kSmgsPage2, std::size(kSmgsPage2)},
    {u"Тара, платежи, документы", kSmgsPage3, std::size(kSmgsPage3)},
    {u"Оборотная сторона", kSmgsPage4, std::size(kSmgsPage4)},
};

// A name ending in { opens a menu and a lone } closes it, so the two must stay paired. Only
// mnuDebug names a handler.
const TBoxMenuRow kSmgsMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuDebug0{", u"Отладка", 0, nullptr},
    {u"mnuDebug", u"Отладка", 0, u"mnuDebugClick"},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

void TSMGSForm::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"MainMenu"_s);
    layout->setMenuBar(menuBar);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    layout->addLayout(body, 1);
    auto* speedBar = new QToolBar(this);
    speedBar->setObjectName(u"SpeedBar"_s);
    speedBar->setOrientation(Qt::Vertical);
    body->addWidget(speedBar);
    auto* pages = new QVBoxLayout;
    body->addLayout(pages, 1);
    auto* tabs = new QTabBar(this);
    tabs->setObjectName(u"tabPages"_s);
    tabs->setExpanding(false);
    pages->addWidget(tabs);
    auto* notebook = new QStackedWidget(this);
    notebook->setObjectName(u"OvcNotebook"_s);
    pages->addWidget(notebook, 1);
    layout->addWidget(FStatusBar);

    // Controls keep only a handler's name and reach it through RunHandler when an event comes, so
    // the Handlers table need not be filled before the pages are built.
    TBoxPageBuilder builder(this, [this](const QString& h, const TDclEvent& e) { RunHandler(h, e); });
    builder.BuildPages(notebook, kSmgsPages, std::size(kSmgsPages));
    builder.BuildMenus(kSmgsMenu, std::size(kSmgsMenu), menuBar);
    // Taken after both the pages and the menus are built, so that the list holds the names from
    // both.
    handlerNames_.append(builder.HandlerNames());
    LinkPageTabs(this, tabs, notebook);

    // One picker button serves the station's name and its code in box 3; in box 8 the buttons stand
    // after the boxes they serve.
    const auto addButton = [this](const char16_t* box, const char16_t* button) {
        if (auto* label = findChild<TExtLabelVar*>(QString::fromUtf16(box)))
            label->SetAddButton(findChild<QWidget*>(QString::fromUtf16(button)));
    };
    // Box and button numbers do not match in box 8: the road box dbeG8_1 gets abtnG8_2 (tag 82),
    // and the station box dbeG8_2 gets abtnG8_3 (tag 83).
    addButton(u"dbeG3_1", u"abtnG3");
    addButton(u"dbeG8_1", u"abtnG8_2");
    addButton(u"dbeG8_2", u"abtnG8_3");

    // The section buttons: one of the six always down, 54 at first.
    sections_ = new QButtonGroup(this);
    sections_->setExclusive(true);
    for (int n = 54; n <= 59; ++n)
        if (auto* button = findChild<QAbstractButton*>(u"sbtn"_s + QString::number(n))) {
            // Must come before setChecked, which has no effect on a button that is not checkable.
            button->setCheckable(true);
            button->setChecked(n == 54);
            // The id in the group is the section number itself, so the group's checkedId gives 54
            // to 59 directly.
            sections_->addButton(button, n);
        }

    // Boxes 14 and 15 are placed by the panel's width, not by a layout.
    if (auto* panel = findChild<QWidget*>(u"Panel14"_s)) {
        // The builder's layout has to go first, or it would move the controls again after
        // setGeometry. Deleting a layout leaves its widgets alive, and a null layout is harmless
        // here.
        delete panel->layout();
        int height = 0;
        const QString names[] = {u"LG14"_s, u"dbeG14"_s, u"abtnG14"_s, u"LG15"_s, u"dbeG15"_s, u"abtnG15"_s};
        for (int i = 0; i < 6; ++i)
            if (auto* w = panel->findChild<QWidget*>(names[i])) {
                const QSize size = w->sizeHint().expandedTo(w->minimumSize());
                // The label with its button on one line, the box below it.
                const int top = names[i].startsWith(u"dbe"_s) ? 22 : 2;
                // Only the tops and sizes are final. All six start at x = 8, so the two halves
                // overlap until Panel14Layout spreads them by width: by its rule a panel 600 wide
                // has its divider at 300, box 15 at 308 and both boxes 300 - 16 = 284 wide.
                w->setGeometry(8, top, size.width(), names[i].startsWith(u"abtn"_s) ? 18 : size.height());
                // The geometry is read back because setGeometry keeps to the widget's minimum and
                // maximum size. QRect::bottom is the last row inside the rectangle: a box at 22
                // and 24 high ends at 45, which gives 49 and leaves three free rows below it.
                height = std::max(height, w->geometry().bottom() + 4);
            }
        panel->setMinimumHeight(height);
        // The panel has no resize handler of its own, so its events reach the window's
        // eventFilter, where a change of width can be noticed.
        panel->installEventFilter(this);
    }
}
