// The inspector's controls: the header, the console page with its panels and the grid page.
#include "framework/designtools/Fprpctrl.h"

#include "framework/designer/DesignerControls.h"
#include "framework/tools/Uhandy.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using designer::Named;

namespace {

// The format shows no decimals, so the edits made here display whole numbers.
THandy* Number(QWidget* owner, const char* name, double min, double max) {
    return designer::NumberEdit(owner, name, QStringLiteral("%.0f"), min, max, 1);
}

QWidget* Panel(QWidget* owner, const char* name) {
    return Named(new QWidget(owner), name);
}

QHBoxLayout* Row(QWidget* panel) {
    // Giving the panel to the constructor installs the layout on it and hands over ownership. A
    // widget can hold one layout, so call Row once per panel.
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    return row;
}

// A kind picture: the kind's letter in a small square.
QLabel* Picture(QWidget* owner, const char* name, const QString& letter) {
    auto* label = Named(new QLabel(letter, owner), name);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    // The fixed size keeps the pictures alike whatever the width of the letter.
    label->setFixedSize(20, 20);
    return label;
}

// The bound of the number edits in both directions: each takes -1000000 to 1000000, so a field may
// have a negative position.
const double kFar = 1000000;

}  // namespace

// Only creates the header's widgets as children of the form; the constructor puts them into a row
// afterwards.
void TPropertyControlForm::CreateHeader() {
    LCaption = Named(new QLabel(QStringLiteral("Свойства"), this), "LCaption");
    BAddPrp = NewButton(this, "BAddPrp", QStringLiteral("+"), QStringLiteral("Добавить свойство"));
    BDelPrp = NewButton(this, "BDelPrp", QStringLiteral("-"), QStringLiteral("Удалить свойство"));
    BPage = NewButton(this, "BPage", QStringLiteral("≡"), QStringLiteral("Пульт / Cвойства"), true);
}

// Builds the page from the outside in: a panel first, then its controls with that panel as parent,
// then the row that arranges them. Nothing is connected here, and the values come later from the
// Display methods. The pointers are members because the display, menu and action code reaches the
// controls through them.
void TPropertyControlForm::CreateConsole() {
    ConsolePage = Panel(this, "ConsolePage");

    TypePanel = Panel(ConsolePage, "TypePanel");
    LType = Named(new QLabel(TypePanel), "LType");
    ImgCaption = Picture(TypePanel, "ImgCaption", QStringLiteral("S"));
    ImgText = Picture(TypePanel, "ImgText", QStringLiteral("T"));
    ImgShape = Picture(TypePanel, "ImgShape", QStringLiteral("□"));
    ImgBitmap = Picture(TypePanel, "ImgBitmap", QStringLiteral("▣"));
    QHBoxLayout* typeRow = Row(TypePanel);
    // The stretch gives the kind's name all the spare width, so the pictures sit at the right
    // edge. DisplayTypePanel shows at most one of them, and hidden widgets take no room in a Qt
    // layout.
    typeRow->addWidget(LType, 1);
    for (QLabel* img : {ImgCaption, ImgText, ImgShape, ImgBitmap})
        typeRow->addWidget(img);

    EnablePanel = Panel(ConsolePage, "EnablePanel");
    BEnable =
        NewButton(EnablePanel, "BEnable", QStringLiteral("Активно"), QStringLiteral("Поле активно"), true);
    BMenu = NewButton(EnablePanel, "BMenu", QStringLiteral("Меню"), QStringLiteral("Меню поля"));
    QHBoxLayout* enableRow = Row(EnablePanel);
    enableRow->addWidget(BEnable);
    // The stretch between the two buttons keeps BEnable at the left edge and BMenu at the right.
    enableRow->addStretch();
    enableRow->addWidget(BMenu);

    PrpPanel = Panel(ConsolePage, "PrpPanel");
    BLink = NewButton(PrpPanel, "BLink", QStringLiteral("@"), QStringLiteral("Ссылка с поля..."));
    BFramePen = NewButton(PrpPanel, "BFramePen", QStringLiteral("К"), QStringLiteral("Контур рамки..."));
    BFrameBrush = NewButton(PrpPanel, "BFrameBrush", QStringLiteral("Ф"), QStringLiteral("Фон рамки..."));
    // The only checkable button in this row: it shows the state of the Frame property, while its
    // neighbours are plain push buttons.
    BFrame = NewButton(PrpPanel, "BFrame", QStringLiteral("▭"), QStringLiteral("Рисовать рамку вокруг поля"),
                       true);
    BApplyStyle =
        NewButton(PrpPanel, "BApplyStyle", QStringLiteral("С"), QStringLiteral("Применить к полю стиль..."));
    BSaveStyle = NewButton(PrpPanel, "BSaveStyle", QStringLiteral("С+"),
                           QStringLiteral("Создать по полю новый стиль..."));
    BContainer =
        NewButton(PrpPanel, "BContainer", QStringLiteral("▤"), QStringLiteral("Настроить контейнер..."));
    QHBoxLayout* prpRow = Row(PrpPanel);
    for (QToolButton* b : {BLink, BFramePen, BFrameBrush, BFrame, BApplyStyle, BSaveStyle, BContainer})
        prpRow->addWidget(b);
    prpRow->addStretch();

    PosPanel = Panel(ConsolePage, "PosPanel");
    HLeft = Number(PosPanel, "HLeft", -kFar, kFar);
    HTop = Number(PosPanel, "HTop", -kFar, kFar);
    HWidth = Number(PosPanel, "HWidth", -kFar, kFar);
    HHeight = Number(PosPanel, "HHeight", -kFar, kFar);
    // These four belong to the edits above one by one. DisplayCommonPanel enables each together
    // with its edit, so a property the field lacks cannot be used from either.
    BAllLeft = NewButton(PosPanel, "BAllLeft", QStringLiteral("⇇"), QStringLiteral("по левому краю"));
    BAllTop = NewButton(PosPanel, "BAllTop", QStringLiteral("⇈"), QStringLiteral("по верхнему краю"));
    BAllWidth = NewButton(PosPanel, "BAllWidth", QStringLiteral("↔"), QStringLiteral("по ширине"));
    BAllHeight = NewButton(PosPanel, "BAllHeight", QStringLiteral("↕"), QStringLiteral("по высоте"));
    BAllRight = NewButton(PosPanel, "BAllRight", QStringLiteral("⇉"), QStringLiteral("по правому краю"));
    BAllDown = NewButton(PosPanel, "BAllDown", QStringLiteral("⇊"), QStringLiteral("по нижнему краю"));
    BAllHC = NewButton(PosPanel, "BAllHC", QStringLiteral("X"), QStringLiteral("по центру X"));
    BAllVC = NewButton(PosPanel, "BAllVC", QStringLiteral("Y"), QStringLiteral("по середине Y"));
    BAllHEq =
        NewButton(PosPanel, "BAllHEq", QStringLiteral("=X"), QStringLiteral("на равных расстояниях по X"));
    BAllVEq =
        NewButton(PosPanel, "BAllVEq", QStringLiteral("=Y"), QStringLiteral("на равных расстояниях по Y"));
    auto* pos = new QGridLayout(PosPanel);
    pos->setContentsMargins(2, 1, 2, 1);
    pos->setSpacing(1);
    const QString captions[] = {QStringLiteral("Л"), QStringLiteral("В"), QStringLiteral("Ш"),
                                QStringLiteral("Выс")};
    // Captions, edits and buttons are walked with one index, so the arrays must keep the same
    // order. Row 2, for example, gets the caption "Ш", HWidth and BAllWidth.
    THandy* const edits[] = {HLeft, HTop, HWidth, HHeight};
    QToolButton* const all[] = {BAllLeft, BAllTop, BAllWidth, BAllHeight};
    QToolButton* const group[] = {BAllRight, BAllDown, BAllHC, BAllVC, BAllHEq, BAllVEq};
    for (int i = 0; i < 4; ++i) {
        pos->addWidget(new QLabel(captions[i], PosPanel), i, 0);
        pos->addWidget(edits[i], i, 1);
        pos->addWidget(all[i], i, 2);
    }
    // The six remaining buttons fill two columns to the right of the edits, row by row: i = 3
    // gives row 1, column 4. They take rows 0 to 2, so the height row has none.
    for (int i = 0; i < 6; ++i)
        pos->addWidget(group[i], i / 2, 3 + i % 2);

    // Gets no layout of its own. LayoutKindPanels sets the geometry of its children and its
    // height, and a layout added here would move them again.
    KindPanels = Panel(ConsolePage, "KindPanels");

    CaptionTextPanel = Panel(KindPanels, "CaptionTextPanel");
    BFont = NewButton(CaptionTextPanel, "BFont", QStringLiteral("Ш"), QStringLiteral("Шрифт..."));
    // The three alignment buttons are checkable but form no exclusive group here. PressOnly sets
    // all of them in one pass, which also allows the state where none is pressed.
    BHLeft =
        NewButton(CaptionTextPanel, "BHLeft", QStringLiteral("◧"), QStringLiteral("по левому краю"), true);
    BHCenter =
        NewButton(CaptionTextPanel, "BHCenter", QStringLiteral("◫"), QStringLiteral("по центру"), true);
    BHRight =
        NewButton(CaptionTextPanel, "BHRight", QStringLiteral("◨"), QStringLiteral("по правому краю"), true);
    BBack = NewButton(CaptionTextPanel, "BBack", QStringLiteral("▦"), QStringLiteral("Рисовать фон"), true);
    BBackColor =
        NewButton(CaptionTextPanel, "BBackColor", QStringLiteral("Ц"), QStringLiteral("Цвет фона..."));
    BFocus = NewButton(CaptionTextPanel, "BFocus", QStringLiteral("F"),
                       QStringLiteral("Фокус в режиме просмотра"), true);
    BFixed =
        NewButton(CaptionTextPanel, "BFixed", QStringLiteral("M"), QStringLiteral("Фиксированный шаг"), true);
    // Goes with BFixed: the display code puts 0 here whenever that button is released.
    HDX = Number(CaptionTextPanel, "HDX", -kFar, kFar);
    QHBoxLayout* ctRow = Row(CaptionTextPanel);
    // The element type is spelled out because the list mixes QToolButton and THandy pointers, and
    // a bare braced list of different types does not compile in a range for.
    for (QWidget* w : std::initializer_list<QWidget*>{BFont, BHLeft, BHCenter, BHRight, BBack, BBackColor,
                                                      BFocus, BFixed, HDX})
        ctRow->addWidget(w);
    ctRow->addStretch();

    CaptionPanel = Panel(KindPanels, "CaptionPanel");
    // Top, middle, bottom is also the numbering 0, 1, 2 that DisplayCaptionPanel presses by and
    // the caption menu passes to VAlign.
    BVTop = NewButton(CaptionPanel, "BVTop", QStringLiteral("⊤"), QStringLiteral("по верхнему краю"), true);
    BVMiddle = NewButton(CaptionPanel, "BVMiddle", QStringLiteral("≡"), QStringLiteral("по середине"), true);
    BVBottom =
        NewButton(CaptionPanel, "BVBottom", QStringLiteral("⊥"), QStringLiteral("по нижнему краю"), true);
    QHBoxLayout* cRow = Row(CaptionPanel);
    for (QToolButton* b : {BVTop, BVMiddle, BVBottom})
        cRow->addWidget(b);
    cRow->addStretch();

    TextPanel = Panel(KindPanels, "TextPanel");
    HDY = Number(TextPanel, "HDY", -kFar, kFar);
    EDelimiters = Named(new QLineEdit(TextPanel), "EDelimiters");
    QHBoxLayout* tRow = Row(TextPanel);
    tRow->addWidget(new QLabel(QStringLiteral("Межстрочный"), TextPanel));
    tRow->addWidget(HDY);
    tRow->addWidget(new QLabel(QStringLiteral("Разделители"), TextPanel));
    // The delimiters edit takes all the width left over, so this row needs no closing stretch.
    tRow->addWidget(EDelimiters, 1);

    ShapePanel = Panel(KindPanels, "ShapePanel");
    // Only the rectangle and the ellipse can stay pressed. A line is the state with both released,
    // and the two line buttons further on are plain push buttons.
    BRect = NewButton(ShapePanel, "BRect", QStringLiteral("□"), QStringLiteral("прямоугольник"), true);
    BEllipse = NewButton(ShapePanel, "BEllipse", QStringLiteral("○"), QStringLiteral("круг"), true);
    BPen = NewButton(ShapePanel, "BPen", QStringLiteral("К"), QStringLiteral("Цвет контура..."));
    BBrush = NewButton(ShapePanel, "BBrush", QStringLiteral("З"), QStringLiteral("Цвет закраски..."));
    BHLine = NewButton(ShapePanel, "BHLine", QStringLiteral("—"), QStringLiteral("Линия горизонтально"));
    BVLine = NewButton(ShapePanel, "BVLine", QStringLiteral("|"), QStringLiteral("Линия вертикально"));
    BFromArrow =
        NewButton(ShapePanel, "BFromArrow", QStringLiteral("←"), QStringLiteral("Стрелка в начале"), true);
    BToArrow =
        NewButton(ShapePanel, "BToArrow", QStringLiteral("→"), QStringLiteral("Стрелка в конце"), true);
    BArrows = NewButton(ShapePanel, "BArrows", QStringLiteral("⇄"), QStringLiteral("Свойства стрелок..."));
    QHBoxLayout* sRow = Row(ShapePanel);
    for (QToolButton* b : {BRect, BEllipse, BPen, BBrush, BHLine, BVLine, BFromArrow, BToArrow, BArrows})
        sRow->addWidget(b);
    sRow->addStretch();

    PicturePanel = Panel(KindPanels, "PicturePanel");
    // Has to run before the loop below, which takes the panel's height from its size hint;
    // controls added later would not be counted.
    CreatePicturePanel();
    ExtEditPanel = Panel(ConsolePage, "ExtEditPanel");

    // The kind panels are placed by hand (LayoutKindPanels); each keeps the height its row needs.
    for (QWidget* p : {CaptionTextPanel, CaptionPanel, TextPanel, ShapePanel, PicturePanel}) {
        // The size hint comes from the row layout, so every row must be filled by now.
        // LayoutKindPanels later reads this fixed height through height() and stacks the panels by
        // it.
        p->setFixedHeight(p->sizeHint().height());
        // Hidden explicitly, so that isHidden() is true for a panel until DisplayTypePanel shows
        // it.
        p->hide();
    }
    auto* console = new QVBoxLayout(ConsolePage);
    console->setContentsMargins(0, 0, 0, 0);
    console->setSpacing(1);
    for (QWidget* w : {TypePanel, EnablePanel, PrpPanel, PosPanel, KindPanels})
        console->addWidget(w);
    // The stretch gives this panel all the height left over, which keeps the panels above packed
    // at the top.
    console->addWidget(ExtEditPanel, 1);
}

void TPropertyControlForm::CreateGrid() {
    GridPage = Panel(this, "GridPage");
    // Starts with two columns and no rows.
    PrpGrid = Named(new QTableWidget(0, 2, GridPage), "PrpGrid");
    PrpGrid->horizontalHeader()->hide();
    PrpGrid->verticalHeader()->hide();
    // Lowers the smallest permitted row height first, so that the 16 pixel rows set next do not
    // depend on the style's own minimum.
    PrpGrid->verticalHeader()->setMinimumSectionSize(1);
    PrpGrid->verticalHeader()->setDefaultSectionSize(16);
    // The second column fills whatever width the first leaves.
    PrpGrid->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(GridPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PrpGrid);
}

// Sets only the look and the behaviour of the button; the caller places it in a layout and the
// clicks are wired elsewhere.
QToolButton* TPropertyControlForm::NewButton(QWidget* Owner, const char* Name, const QString& Text,
                                             const QString& Hint, bool Checkable) {
    auto* b = Named(new QToolButton(Owner), Name);
    b->setText(Text);
    // An empty hint falls back to the button's text, so the tooltip is not blank. With a hint the
    // two differ: BFont shows "Ш" and its tooltip says "Шрифт...".
    b->setToolTip(Hint.isEmpty() ? Text : Hint);
    b->setCheckable(Checkable);
    b->setAutoRaise(true);
    return b;
}

// The order of the steps matters. The three Create calls fill the member pointers that the layouts
// below use, the menus come after the controls they act on, and ConnectActions runs last, when
// buttons and menus exist.
TPropertyControlForm::TPropertyControlForm(QWidget* Owner) : QWidget(Owner) {
    setObjectName(QStringLiteral("PropertyControlForm"));
    setWindowTitle(QStringLiteral("Свойства"));
    CreateHeader();
    CreateConsole();
    CreateGrid();
    Pages = Named(new QStackedWidget(this), "Pages");
    // The stack takes over both pages as its children. The first one added becomes the current
    // page, so the form opens on the console at index 0 and the grid is index 1.
    Pages->addWidget(ConsolePage);
    Pages->addWidget(GridPage);
    // Made without a parent; addLayout below passes it to the form's own layout. The stretch on
    // the caption pushes the three buttons to the right.
    auto* header = new QHBoxLayout;
    header->addWidget(LCaption, 1);
    header->addWidget(BAddPrp);
    header->addWidget(BDelPrp);
    header->addWidget(BPage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addLayout(header);
    layout->addWidget(Pages, 1);
    CreateMenus();
    ConnectActions();
}

// The widgets and layouts made here are deleted by their Qt parents, so nothing is released by
// hand.
TPropertyControlForm::~TPropertyControlForm() = default;
