/*
 * Edits the properties of one chart field through an axis page and a graph page. SetFld binds the
 * field, has a chooser name the object of an empty one and fills the matching page; SaveFld
 * carries the controls back. The style dialogs, the file buttons and the test data write to the
 * field directly, without passing through the page's controls. Tick compares the whole field with
 * the copy in applied_, so such direct writes are noticed along with edits of the controls. Until
 * SetFld has bound a field, saving, ticking and those buttons do nothing.
 */
#include "framework/modules/Fhist.h"

#include "framework/designer/DesignerControls.h"
#include "framework/designer/FontDialogForm.h"
#include "framework/designer/PenDialog.h"
#include "framework/document/Ugrtool.h"
#include "framework/modules/Fmaster.h"
#include "framework/modules/HistSeries.h"
#include "framework/tools/Uhandy.h"
#include "framework/values/Fresour.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/GraphicTools.h"
#include "platform/vcl/RadioGroup.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>
#include <type_traits>

using designer::Named;

namespace {

// The value doubles as the page index in nbSubType: 0 is the axis page and 1 the graph page.
// THistMasterForm writes the same property and DrawChartFld chooses the drawing by it, so the
// numbers must agree in all three places.
const QString kSubType = QStringLiteral("SubType");

// A new QSpinBox spans 0 to 99 and setValue clamps to the range, so the range is set here, before
// a load puts a value in.
QSpinBox* Spin(QWidget* owner, const char* name, int min, int max) {
    auto* s = Named(new QSpinBox(owner), name);
    s->setRange(min, max);
    return s;
}

// An empty memo gives no lines at all, while a lone line break gives one empty line. Just one
// trailing break is dropped: "a\nb\n" gives a and b, but "a\n\n" gives a and an empty line.
QStringList MemoLines(const QPlainTextEdit& memo) {
    QString text = memo.toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

// A check box and its value: the property is written when checked and deleted otherwise.
void LoadChecked(const qor::TDocFld& f, const char* name, QCheckBox* check, THandy* edit, double noValue) {
    const QString n = QString::fromLatin1(name);
    // A property that holds noValue counts as absent: the box is cleared and the edit shows 0.
    // When noValue is NaN the comparison always comes out unequal, so presence alone decides.
    const bool present = f.GetFldPrp(n) && f.GetFloat(n, 0) != noValue;
    check->setChecked(present);
    edit->SetNumber(present ? f.GetFloat(n, 0) : 0);
}

// The type of value picks the kind of property at compile time: an int, such as a spin box value
// or the 1 stored for "Line", becomes an integer property, and a non-integral type becomes a float
// one.
template <class T>
void SaveChecked(qor::TDocFld& f, const char* name, const QCheckBox* check, T value) {
    const QString n = QString::fromLatin1(name);
    if (!check->isChecked())
        f.cmdDFP(n);
    else if constexpr (std::is_integral_v<T>)
        f.CreateInteger(n, value);
    else
        f.CreateFloat(n, value);
}

// The field's stream form: two fields are the same when these are, binary values too.
QByteArray Image(const qor::TDocFld& f) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    try {
        f.SaveToStream(buffer);
    } catch (...) {
        // An empty result stands for a field that could not be streamed. Tick takes it as a
        // change, so a failure here leads to one notification too many rather than a lost one.
        return {};
    }
    return buffer.data();
}

}  // namespace

// Both pages are built whatever the field's sub type will be, so the control pointers of the
// hidden page are valid too.
THistForm::THistForm(QWidget* Owner)
    : QDialog(Owner),
      nbSubType(Named(new QStackedWidget(this), "nbSubType")),
      BApply(Named(new QPushButton(QStringLiteral("Применить"), this), "BApply")),
      BCancel(Named(new QPushButton(QStringLiteral("Отменить"), this), "BCancel")),
      Timer(new QTimer(this)) {
    setObjectName(QStringLiteral("HistForm"));
    setWindowTitle(QStringLiteral("Графики"));
    setWindowFlag(Qt::Tool);
    // The order of these two calls fixes the page numbers. SaveFld stores the current index as the
    // sub type, so swapping them would turn stored axes into graphs.
    nbSubType->addWidget(AxisPage());
    nbSubType->addWidget(GraphPage());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BApply);
    buttons->addWidget(BCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nbSubType);
    layout->addLayout(buttons);
    // Saving comes first: if SaveFld throws, accept is not reached and the window does not close
    // as applied.
    connect(BApply, &QPushButton::clicked, this, [this] {
        SaveFld();
        accept();
    });
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &THistForm::Tick);
    // The timer starts before a field is bound; Tick returns at once until both OnApply and the
    // field are set.
    Timer->start();
}

// The controls and the timer are children of the form, and Qt deletes them with it. The field is
// only borrowed: it must outlive the form or be unbound first with SetFld(nullptr).
THistForm::~THistForm() = default;

QWidget* THistForm::AxisPage() {
    auto* page = new QWidget(this);
    constexpr double limit = 10000000000.0;
    rgOrientation = Named(new TRadioGroup(page), "rgOrientation");
    // The item order is the stored "Orientation": 0 is horizontal and 1 vertical.
    rgOrientation->SetItems({QStringLiteral("Горизонтально"), QStringLiteral("Вертикально")});
    HMin = designer::NumberEdit(page, "HMin", QStringLiteral("%.2f"), -limit, limit, 1);
    HMax = designer::NumberEdit(page, "HMax", QStringLiteral("%.2f"), -limit, limit, 1);
    // Room kept for the labels: DrawAxis sets the axis line this far in from the left edge when
    // vertical, or up from the bottom edge when horizontal.
    SETextBand = Spin(page, "SETextBand", -10000, 10000);
    HTextDelta = designer::NumberEdit(page, "HTextDelta", QStringLiteral("%.2f"), -limit, limit, 1);
    ETextFormat = Named(new QLineEdit(page), "ETextFormat");
    // DrawAxis applies this offset across the axis, between the line and the text, in both
    // orientations.
    SETextXOffset = Spin(page, "SETextXOffset", -10000, 10000);
    // This offset runs along the axis. A negative value is a mode, not a distance: it centres the
    // label on its position.
    SETextYOffset = Spin(page, "SETextYOffset", -10000, 10000);
    HTrickDelta = designer::NumberEdit(page, "HTrickDelta", QStringLiteral("%.2f"), -limit, limit, 1);
    SETrickLen = Spin(page, "SETrickLen", -10000, 10000);
    HMarkupDelta = designer::NumberEdit(page, "HMarkupDelta", QStringLiteral("%.2f"), -limit, limit, 1);
    // One label per line, used in order in place of the formatted numbers.
    MItems = Named(new QPlainTextEdit(page), "MItems");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Минимум"), HMin);
    form->addRow(QStringLiteral("Максимум"), HMax);
    form->addRow(QStringLiteral("Поле подписей"), SETextBand);
    form->addRow(QStringLiteral("Шаг подписей"), HTextDelta);
    form->addRow(QStringLiteral("Формат"), ETextFormat);
    form->addRow(QStringLiteral("Отступ подписей"), SETextXOffset);
    form->addRow(QStringLiteral("Сдвиг подписей"), SETextYOffset);
    form->addRow(QStringLiteral("Шаг засечек"), HTrickDelta);
    form->addRow(QStringLiteral("Длина засечек"), SETrickLen);
    form->addRow(QStringLiteral("Шаг сетки"), HMarkupDelta);
    form->addRow(QStringLiteral("Подписи"), MItems);
    auto* styles = new QHBoxLayout;
    styles->addWidget(StyleButton(page, "BAxePen", QStringLiteral("Ось"), 'p', QStringLiteral("Axe")));
    styles->addWidget(StyleButton(page, "BTextFont", QStringLiteral("Шрифт"), 'f', QStringLiteral("Text")));
    styles->addWidget(StyleButton(page, "BTextBrush", QStringLiteral("Фон"), 'b', QStringLiteral("Text")));
    styles->addWidget(
        StyleButton(page, "BTrickPen", QStringLiteral("Засечки"), 'p', QStringLiteral("Trick")));
    styles->addWidget(
        StyleButton(page, "BMarkupPen", QStringLiteral("Сетка"), 'p', QStringLiteral("Markup")));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(rgOrientation);
    layout->addLayout(form);
    layout->addLayout(styles);
    return page;
}

QWidget* THistForm::GraphPage() {
    auto* page = new QWidget(this);
    constexpr double low = -1000000000.0, high = 10000000000.0;
    const auto number = [&](QWidget* owner, const char* name) {
        return designer::NumberEdit(owner, name, QStringLiteral("%.3f"), low, high, 1);
    };
    tsGraph = Named(new QTabBar(page), "tsGraph");
    tsGraph->addTab(QStringLiteral("Элементы"));
    tsGraph->addTab(QStringLiteral("Данные"));
    nbGraph = Named(new QStackedWidget(page), "nbGraph");
    // Tabs and pages are paired by index alone, so the pages must be added below in the order of
    // the tabs: elements, then data.
    connect(tsGraph, &QTabBar::currentChanged, nbGraph, &QStackedWidget::setCurrentIndex);

    auto* elements = new QWidget(nbGraph);
    ChkMin = Named(new QCheckBox(QStringLiteral("Минимум"), elements), "ChkMin");
    HGMin = number(elements, "HGMin");
    ChkMax = Named(new QCheckBox(QStringLiteral("Максимум"), elements), "ChkMax");
    HGMax = number(elements, "HGMax");
    ChkMinX = Named(new QCheckBox(QStringLiteral("Минимум X"), elements), "ChkMinX");
    HMinX = number(elements, "HMinX");
    ChkMaxX = Named(new QCheckBox(QStringLiteral("Максимум X"), elements), "ChkMaxX");
    HMaxX = number(elements, "HMaxX");
    ChkBoxLevel = Named(new QCheckBox(QStringLiteral("Уровень"), elements), "ChkBoxLevel");
    HBoxLevel = number(elements, "HBoxLevel");
    ChkBox = Named(new QCheckBox(QStringLiteral("Столбики"), elements), "ChkBox");
    // A positive number is the width of a column; a negative one divides the room each point has,
    // so -1 takes all of it and -2 half.
    SEBox = Spin(elements, "SEBox", -10000, 10000);
    ChkLine = Named(new QCheckBox(QStringLiteral("Линии"), elements), "ChkLine");
    ChkDot = Named(new QCheckBox(QStringLiteral("Точки"), elements), "ChkDot");
    SEDot = Spin(elements, "SEDot", 0, 10000);
    ChkText = Named(new QCheckBox(QStringLiteral("Подписи"), elements), "ChkText");
    // This is the distance from one labelled point to the next, not a size: 10 labels points 0,
    // 10, 20 and so on, and 0 labels none.
    SEText = Spin(elements, "SEText", 0, 10000);
    EGTextFormat = Named(new QLineEdit(elements), "EGTextFormat");
    SEGTextXOffset = Spin(elements, "SEGTextXOffset", -10000, 10000);
    auto* grid = new QGridLayout(elements);
    int row = 0;
    // Fills one grid row and moves on to the next. A null b leaves column 1 empty instead of
    // shifting the rest, so the style buttons stay aligned in columns 2 and 3, as in the row of
    // ChkLine.
    const auto put = [&](QWidget* a, QWidget* b, QWidget* c = nullptr, QWidget* d = nullptr) {
        grid->addWidget(a, row, 0);
        if (b)
            grid->addWidget(b, row, 1);
        if (c)
            grid->addWidget(c, row, 2);
        if (d)
            grid->addWidget(d, row, 3);
        ++row;
    };
    put(ChkMin, HGMin);
    put(ChkMax, HGMax);
    put(ChkMinX, HMinX);
    put(ChkMaxX, HMaxX);
    put(ChkBoxLevel, HBoxLevel);
    put(ChkBox, SEBox, StyleButton(elements, "BBoxPen", QStringLiteral("Контур"), 'p', QStringLiteral("Box")),
        StyleButton(elements, "BBoxBrush", QStringLiteral("Заливка"), 'b', QStringLiteral("Box")));
    put(ChkLine, nullptr,
        StyleButton(elements, "BLinePen", QStringLiteral("Линия"), 'p', QStringLiteral("Line")));
    put(ChkDot, SEDot, StyleButton(elements, "BDotPen", QStringLiteral("Контур"), 'p', QStringLiteral("Dot")),
        StyleButton(elements, "BDotBrush", QStringLiteral("Заливка"), 'b', QStringLiteral("Dot")));
    put(ChkText, SEText,
        StyleButton(elements, "BGTextFont", QStringLiteral("Шрифт"), 'f', QStringLiteral("Text")),
        StyleButton(elements, "BGTextBrush", QStringLiteral("Фон"), 'b', QStringLiteral("Text")));
    put(EGTextFormat, SEGTextXOffset);

    auto* data = new QWidget(nbGraph);
    rgDataType = Named(new TRadioGroup(data), "rgDataType");
    rgDataType->setTitle(QStringLiteral("Расположение"));
    // The item order is the stored "DataType". TestData depends on item 2 being the data kept
    // inside the document.
    rgDataType->SetItems({QStringLiteral("В текстовом файле"), QStringLiteral("В двоичном файле"),
                          QStringLiteral("Внутри документа")});
    BY = Named(new QPushButton(QStringLiteral("Y"), data), "BY");
    BX = Named(new QPushButton(QStringLiteral("X"), data), "BX");
    BS = Named(new QPushButton(QStringLiteral("S"), data), "BS");
    BTest = Named(new QPushButton(QStringLiteral("Test"), data), "BTest");
    connect(BY, &QPushButton::clicked, this, [this] { ChooseFile(QStringLiteral("DataFile")); });
    connect(BX, &QPushButton::clicked, this, [this] { ChooseFile(QStringLiteral("XDataFile")); });
    connect(BS, &QPushButton::clicked, this, [this] { ChooseFile(QStringLiteral("SigmaFile")); });
    connect(BTest, &QPushButton::clicked, this, &THistForm::TestData);
    auto* files = new QHBoxLayout;
    for (QPushButton* b : {BY, BX, BS, BTest})
        files->addWidget(b);
    auto* dataLayout = new QVBoxLayout(data);
    dataLayout->addWidget(rgDataType);
    dataLayout->addLayout(files);

    nbGraph->addWidget(elements);
    nbGraph->addWidget(data);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(tsGraph);
    layout->addWidget(nbGraph);
    return page;
}

// Tool is 'p' for a pen and 'b' for a brush; EditStyle takes any other letter as a font. Tool and
// Group are captured by value because the click comes long after this call has returned.
QPushButton* THistForm::StyleButton(QWidget* Owner, const char* Name, const QString& Caption, char Tool,
                                    const QString& Group) {
    auto* b = Named(new QPushButton(Caption, Owner), Name);
    connect(b, &QPushButton::clicked, this, [this, Tool, Group] { EditStyle(Tool, Group); });
    return b;
}

// The dialog works on the field itself and writes back only when accepted. Nothing is reported
// from here: the next Tick finds the difference and calls OnApply.
void THistForm::EditStyle(char Tool, const QString& Group) {
    if (!fld_)
        return;
    if (Tool == 'p') {
        TPenDialog dialog(this);
        dialog.LoadFromFld(*fld_, Group);
        if (dialog.Execute())
            dialog.SaveToFld(*fld_, Group);
    } else if (Tool == 'b') {
        TBrushDialog dialog(this);
        dialog.LoadFromFld(*fld_, Group);
        if (dialog.Execute())
            dialog.SaveToFld(*fld_, Group);
    } else {
        TFontDialogForm dialog(this);
        // The dialog's own font is the starting value that Fld2Font works on, and the result goes
        // back into the dialog before it is shown.
        vcl::Font font = dialog.GetFont();
        qor::grtool::Fld2Font(*fld_, font, Group);
        dialog.SetFont(font);
        dialog.SetExample(QStringLiteral("12.345"));
        if (dialog.Execute())
            qor::grtool::Font2Fld(dialog.GetFont(), *fld_, Group);
    }
}

void THistForm::SetFld(qor::TDocFld* Fld) {
    fld_ = Fld;
    if (!fld_)
        return;
    // A field without properties has no sub type yet. If the chooser is cancelled it still has
    // none, and the default of 0 below opens the axis page.
    if (fld_->cmdFPC() == 0) {
        THistMasterForm master(this);
        master.SetFld(fld_);
        master.Execute();
    }
    // The copy is taken after the chooser but before the controls are written back, so defaults
    // that the first Tick adds to the field count as a change.
    applied_.Clear();
    applied_.CopyFromFld(*fld_);
    if (fld_->GetInteger(kSubType, 0) == 1) {
        nbSubType->setCurrentIndex(1);
        LoadGraph();
    } else {
        nbSubType->setCurrentIndex(0);
        LoadAxis();
    }
}

// A missing property shows the default given here. SaveAxis writes the numbers and the format back
// unconditionally, so after one save these defaults are stored in the field.
void THistForm::LoadAxis() {
    const qor::TDocFld& f = *fld_;
    rgOrientation->SetItemIndex(f.GetInteger(QStringLiteral("Orientation"), 0) == 1 ? 1 : 0);
    HMin->SetNumber(f.GetFloat(QStringLiteral("Min"), 0));
    HMax->SetNumber(f.GetFloat(QStringLiteral("Max"), 0));
    SETextBand->setValue(f.GetInteger(QStringLiteral("TextBand"), 20));
    HTextDelta->SetNumber(f.GetFloat(QStringLiteral("TextDelta"), 0));
    ETextFormat->setText(f.GetString(QStringLiteral("TextFormat"), QStringLiteral("%.2f")));
    SETextXOffset->setValue(f.GetInteger(QStringLiteral("TextXOffset"), 0));
    SETextYOffset->setValue(f.GetInteger(QStringLiteral("TextYOffset"), -1));
    HTrickDelta->SetNumber(f.GetFloat(QStringLiteral("TrickDelta"), 0));
    SETrickLen->setValue(f.GetInteger(QStringLiteral("TrickLen"), 0));
    HMarkupDelta->SetNumber(f.GetFloat(QStringLiteral("MarkupDelta"), 0));
    MItems->setPlainText(hist::ItemLines(f).join(u'\n'));
}

void THistForm::LoadGraph() {
    const qor::TDocFld& f = *fld_;
    // The group has three items, so a stored number outside 0 to 2 is pulled to the nearest one: 7
    // selects item 2 and -1 selects item 0.
    rgDataType->SetItemIndex(std::clamp(f.GetInteger(QStringLiteral("DataType"), 0), 0, 2));
    // The marker values have to match kNoMin and kNoMax of the drawing code; otherwise the window
    // would show a limit that DrawGraph ignores.
    LoadChecked(f, "Min", ChkMin, HGMin, 2147483647.0);
    LoadChecked(f, "Max", ChkMax, HGMax, -2147483647.0);
    LoadChecked(f, "MinX", ChkMinX, HMinX, 2147483647.0);
    LoadChecked(f, "MaxX", ChkMaxX, HMaxX, -2147483647.0);
    LoadChecked(f, "BoxLevel", ChkBoxLevel, HBoxLevel, std::nan(""));
    // "Box", "Dot" and "Text" are checked by mere presence because their value is a setting of its
    // own, while "Line" holds just a flag and is checked by its value.
    ChkBox->setChecked(f.GetFldPrp(QStringLiteral("Box")) != nullptr);
    SEBox->setValue(f.GetInteger(QStringLiteral("Box"), -1));
    ChkLine->setChecked(f.GetInteger(QStringLiteral("Line"), 0) != 0);
    ChkDot->setChecked(f.GetFldPrp(QStringLiteral("Dot")) != nullptr);
    SEDot->setValue(f.GetInteger(QStringLiteral("Dot"), 1));
    ChkText->setChecked(f.GetFldPrp(QStringLiteral("Text")) != nullptr);
    SEText->setValue(f.GetInteger(QStringLiteral("Text"), 1));
    EGTextFormat->setText(f.GetString(QStringLiteral("TextFormat"), QStringLiteral("%.2f")));
    SEGTextXOffset->setValue(f.GetInteger(QStringLiteral("TextXOffset"), 1));
}

void THistForm::SaveFld() {
    if (!fld_)
        return;
    // Only the visible page is saved. The hidden page was never loaded from this field, and both
    // pages use names such as "Min" and "TextFormat", so saving both would overwrite good values.
    fld_->CreateInteger(kSubType, nbSubType->currentIndex());
    nbSubType->currentIndex() == 1 ? SaveGraph() : SaveAxis();
}

void THistForm::SaveAxis() {
    qor::TDocFld& f = *fld_;
    // The lines are encoded first: a text the document cannot hold writes nothing at all.
    const QStringList items = MemoLines(*MItems);
    const QByteArray itemBytes = hist::ItemBytes(items);
    f.CreateInteger(QStringLiteral("Orientation"), rgOrientation->ItemIndex() == 1 ? 1 : 0);
    f.CreateFloat(QStringLiteral("Min"), HMin->Number());
    f.CreateFloat(QStringLiteral("Max"), HMax->Number());
    f.CreateInteger(QStringLiteral("TextBand"), SETextBand->value());
    f.CreateFloat(QStringLiteral("TextDelta"), HTextDelta->Number());
    f.CreateString(QStringLiteral("TextFormat"), ETextFormat->text());
    f.CreateInteger(QStringLiteral("TextXOffset"), SETextXOffset->value());
    f.CreateInteger(QStringLiteral("TextYOffset"), SETextYOffset->value());
    f.CreateFloat(QStringLiteral("TrickDelta"), HTrickDelta->Number());
    f.CreateInteger(QStringLiteral("TrickLen"), SETrickLen->value());
    f.CreateFloat(QStringLiteral("MarkupDelta"), HMarkupDelta->Number());
    // DrawAxis prefers labels to numbers as soon as "Items" exists, so an empty memo has to delete
    // the property for the formatted numbers to come back.
    if (items.isEmpty())
        f.cmdDFP(QStringLiteral("Items"));
    else
        hist::SetBinary(f, QStringLiteral("Items"), itemBytes);
}

void THistForm::SaveGraph() {
    qor::TDocFld& f = *fld_;
    f.CreateInteger(QStringLiteral("DataType"), rgDataType->ItemIndex());
    f.CreateString(QStringLiteral("TextFormat"), EGTextFormat->text());
    f.CreateInteger(QStringLiteral("TextXOffset"), SEGTextXOffset->value());
    // Without the property DrawGraph takes the limit from the data. A cleared box therefore
    // deletes it; storing 0 would set a real limit of 0.
    SaveChecked(f, "Min", ChkMin, HGMin->Number());
    SaveChecked(f, "Max", ChkMax, HGMax->Number());
    SaveChecked(f, "MinX", ChkMinX, HMinX->Number());
    SaveChecked(f, "MaxX", ChkMaxX, HMaxX->Number());
    SaveChecked(f, "BoxLevel", ChkBoxLevel, HBoxLevel->Number());
    SaveChecked(f, "Box", ChkBox, SEBox->value());
    SaveChecked(f, "Line", ChkLine, 1);
    SaveChecked(f, "Dot", ChkDot, SEDot->value());
    SaveChecked(f, "Text", ChkText, SEText->value());
}

bool THistForm::Execute() {
    // A tool window over the page: centred on the window it belongs to.
    if (const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
        // The size must be settled before centring, since the corner is derived from it: a window
        // 400 wide over a main window 1000 wide starts 300 in from its left edge.
        adjustSize();
        QRect frame = frameGeometry();
        frame.moveCenter(main->frameGeometry().center());
        move(frame.topLeft());
    }
    return designer::ExecuteForm(*this, {BApply->text(), BCancel->text()});
}

void THistForm::Tick() {
    if (!OnApply || !fld_)
        return;
    // What cannot be saved now is told when the user applies, not once a second.
    try {
        SaveFld();
    } catch (const std::exception&) {
        // applied_ keeps its old state here, so the pending change is still found by a later Tick
        // once saving succeeds.
        return;
    }
    // The field has already been written at this point; the comparison decides only whether
    // OnApply is told. An empty image cannot be compared and passes as changed.
    const QByteArray now = Image(*fld_);
    if (!now.isEmpty() && now == Image(applied_))
        return;
    // The copy is renewed before the callback, so a Tick that runs while OnApply is still busy
    // compares with the new state.
    applied_.Clear();
    applied_.CopyFromFld(*fld_);
    OnApply(this);
}

// Property names the series: "DataFile", "XDataFile" or "SigmaFile". An empty answer leaves the
// stored name as it was.
void THistForm::ChooseFile(const QString& Property) {
    if (!fld_)
        return;
    const QString chosen = ReplaceResource(fld_->GetString(Property, QString()), QStringLiteral("dat"),
                                           QStringLiteral("Данные"));
    if (!chosen.isEmpty())
        fld_->CreateString(Property, chosen);
}

void THistForm::TestData() {
    if (!fld_)
        return;
    // This sets just the control; "DataType" reaches the field with the next SaveFld, while the
    // series below are stored at once.
    rgDataType->SetItemIndex(2);
    const auto confirmed = [](const char* text) {
        return rtl::ask(rtl::DlgKind::Confirmation, QString(), QString::fromLatin1(text),
                        rtl::mbOK | rtl::mbCancel) == rtl::mrOk;
    };
    const int n = confirmed("Small Data?") ? 30 : 300;
    constexpr double pi = std::numbers::pi;
    const double shift = vcl::nearest(n / 30.0);
    // Both ends are included, so n = 30 gives 31 points. The index is passed as a double, which
    // makes i / n in the formulas a real division.
    const auto series = [n](const auto& value) {
        hist::Series s(size_t(n) + 1);
        for (int i = 0; i <= n; ++i)
            s[size_t(i)] = value(double(i));
        return hist::SeriesBytes(s);
    };
    // For n = 300 the shift is 10 and yPeriod is 285. Being a little shorter than the series, the
    // period keeps the second wave out of step with the first.
    const double yPeriod = vcl::nearest(n - n / 20.0), xPeriod = vcl::nearest(n / 2.0 - n / 40.0);
    // The first sine makes three full cycles over the n steps; the second makes two over yPeriod
    // steps.
    hist::SetBinary(*fld_, QStringLiteral("Data"), series([&](double i) {
        return std::sin(i / n * pi * 6) + std::sin((i + shift) / yPeriod * pi * 4);
    }));
    // X swings back and forth, six cycles of the cosine over the series, so the plot is a curve
    // that crosses itself in X order and not a function of X.
    if (confirmed("Test X-Y plot?"))
        hist::SetBinary(*fld_, QStringLiteral("XData"), series([&](double i) {
            return std::cos(i / (n / 2.0) * pi * 6) + std::sin((i + shift) / xPeriod * pi * 4);
        }));
    if (confirmed("Test Sigma plot?"))
        hist::SetBinary(*fld_, QStringLiteral("Sigma"), series([&](double i) {
            // The random factor lies from 0 up to but not including 1, so after halving and taking
            // the absolute value each error is at least 0 and below 0.5.
            const double r = QRandomGenerator::global()->generateDouble();
            return std::abs(r * std::cos(i / (n / 2.0) * pi * 6) / 2);
        }));
}
