/*
 * Lets the user change a block of cells: its sheet, edges, reading order, repeat count and
 * anchors. The constructor builds and connects the controls; Fill copies the range into them and
 * Apply copies them back. In between, a changed edge goes through applyCoordinateRule, which may
 * switch radio buttons, and a switched button goes through repaintSample to the small picture.
 * EditRange builds the form, places it near a given cell and runs it.
 */
#include "importscheme/ui/FrmEditRange.h"

#include "importscheme/RawData.h"
#include "importscheme/ui/Placement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

TReadOrderSample::TReadOrderSample(QWidget* parent) : QWidget(parent) {
    setToolTip(QStringLiteral("Данные из области будуть прочитаны по стрелке"));
    setFixedSize(sizeHint());
}

void TReadOrderSample::SetOrder(TReadOrder order, THrzReadDirection hrz, TVrtReadDirection vrt) {
    order_ = order;
    hrz_ = hrz;
    vrt_ = vrt;
    update();
}

// The outer loop runs over the slow axis and the inner one over the axis read without a break; a
// reversed direction mirrors the index, so 0 becomes 2. Rows, right to left, top to bottom gives
// (2,0), (1,0), (0,0), (2,1) and so on. The result has nine cells for every setting, which
// paintEvent relies on when it takes the first and the last two.
QList<QPoint> TReadOrderSample::Path(TReadOrder order, THrzReadDirection hrz, TVrtReadDirection vrt) {
    auto col = [hrz](int i) { return hrz == rdhLeftToRight ? i : 2 - i; };
    auto row = [vrt](int i) { return vrt == rdvTopToBottom ? i : 2 - i; };
    QList<QPoint> path;
    for (int outer = 0; outer < 3; ++outer)
        for (int inner = 0; inner < 3; ++inner)
            path << (order == rdbRows ? QPoint(col(inner), row(outer)) : QPoint(col(outer), row(inner)));
    return path;
}

void TReadOrderSample::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An outline drawn with a one-pixel pen covers one pixel more than its width, so that pixel is
    // taken off first: (97 - 1) / 4 = 24 per cell.
    const int w = (width() - 1) / 4;
    const int h = (height() - 1) / 4;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const QRect cell(c * w, r * h, w, h);
            p.fillRect(cell, r == 0 || c == 0 ? palette().color(QPalette::Button) : QColor(Qt::white));
            p.setPen(Qt::gray);
            p.drawRect(cell);
        }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, 4 * w, 4 * h);

    p.setRenderHint(QPainter::Antialiasing);
    const QList<QPoint> path = Path(order_, hrz_, vrt_);
    // One cell is added for the header row and column and half a cell to reach the middle: with
    // 24-pixel cells, data cell (0, 0) has its centre at (36, 36).
    auto centre = [w, h](QPoint cell) { return QPointF((cell.x() + 1.5) * w, (cell.y() + 1.5) * h); };
    QPainterPath line(centre(path.first()));
    for (const QPoint& cell : path)
        line.lineTo(centre(cell));
    const QColor green(0, 160, 0);
    p.setPen(QPen(green, 2));
    p.drawPath(line);
    // The brush is set only now because drawPath fills as well as strokes; a green brush set
    // earlier would fill the areas between the turns of the line.
    p.setBrush(green);
    p.drawEllipse(centre(path.first()), 3, 3);
    // the arrowhead points from the last but one cell to the last
    const QPointF tip = centre(path.last());
    const QPointF from = centre(path[path.size() - 2]);
    const double angle = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    const double size = 7;
    QPolygonF head;
    head << tip << tip - QPointF(size * std::cos(angle - 0.5), size * std::sin(angle - 0.5))
         << tip - QPointF(size * std::cos(angle + 0.5), size * std::sin(angle + 0.5));
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
}

namespace {

// Edges count from 1. The range also lifts a new box from Qt's default 0 to 1, the value all four
// edges hold until Fill.
QSpinBox* coordinate(const char* name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, 65535);
    return box;
}

// The group decides which buttons exclude each other. Without it Qt would treat all six buttons
// under one parent as a single choice.
QRadioButton* radio(const QString& caption, const char* name, QButtonGroup* group, QWidget* parent) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    group->addButton(b);
    return b;
}

QCheckBox* check(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

TfrmEditRange::TfrmEditRange(TRange* range, TRawData* raw, bool isNew, TSchemeChanged changed,
                             QWidget* parent)
    : TfrmBaseEditRange(range, raw, std::move(changed), parent) {
    setObjectName(QStringLiteral("frmEditRange"));
    if (isNew)
        setWindowTitle(QStringLiteral("Новая область"));

    auto* source = new QWidget(pnlOptions);
    auto* sourceForm = new QFormLayout(source);
    sourceForm->setContentsMargins(0, 0, 0, 0);
    cbSource = new QComboBox(source);
    cbSource->setObjectName(QStringLiteral("cbSource"));
    sourceForm->addRow(QStringLiteral("Источник"), cbSource);
    options()->addWidget(source);

    auto* coords = new QGroupBox(QStringLiteral(" Координаты  "), pnlOptions);
    auto* coordsGrid = new QGridLayout(coords);
    edtLeft = coordinate("edtLeft", coords);
    edtRight = coordinate("edtRight", coords);
    edtTop = coordinate("edtTop", coords);
    edtBottom = coordinate("edtBottom", coords);
    coordsGrid->addWidget(new QLabel(QStringLiteral("левый столбец"), coords), 0, 0);
    coordsGrid->addWidget(edtLeft, 0, 1);
    coordsGrid->addWidget(new QLabel(QStringLiteral("правый столбец"), coords), 0, 2);
    coordsGrid->addWidget(edtRight, 0, 3);
    coordsGrid->addWidget(new QLabel(QStringLiteral("верхняя строка"), coords), 1, 0);
    coordsGrid->addWidget(edtTop, 1, 1);
    coordsGrid->addWidget(new QLabel(QStringLiteral("нижняя строка"), coords), 1, 2);
    coordsGrid->addWidget(edtBottom, 1, 3);
    options()->addWidget(coords);

    auto* order = new QGroupBox(QStringLiteral(" Порядок чтения данных из области "), pnlOptions);
    auto* orderGrid = new QGridLayout(order);
    auto* byOrder = new QButtonGroup(order);
    auto* byHrz = new QButtonGroup(order);
    auto* byVrt = new QButtonGroup(order);
    rbByColumns = radio(QStringLiteral("по столбцам"), "rbByColumns", byOrder, order);
    rbByRows = radio(QStringLiteral("по строкам"), "rbByRows", byOrder, order);
    rbLeftToRight = radio(QStringLiteral("слева направо"), "rbLeftToRight", byHrz, order);
    rbRightToLeft = radio(QStringLiteral("справа налево"), "rbRightToLeft", byHrz, order);
    rbTopToBottom = radio(QStringLiteral("сверху вниз"), "rbTopToBottom", byVrt, order);
    rbBottomToTop = radio(QStringLiteral("снизу вверх"), "rbBottomToTop", byVrt, order);
    orderGrid->addWidget(rbByColumns, 0, 0);
    orderGrid->addWidget(rbByRows, 1, 0);
    orderGrid->addWidget(rbLeftToRight, 2, 0);
    orderGrid->addWidget(rbRightToLeft, 3, 0);
    orderGrid->addWidget(rbTopToBottom, 4, 0);
    orderGrid->addWidget(rbBottomToTop, 5, 0);
    orderGrid->addWidget(new QLabel(QStringLiteral("пример"), order), 0, 1);
    pbSample = new TReadOrderSample(order);
    pbSample->setObjectName(QStringLiteral("pbSample"));
    orderGrid->addWidget(pbSample, 1, 1, 5, 1);
    options()->addWidget(order);

    auto* anchors = new QGroupBox(QStringLiteral(" Якорь "), pnlOptions);
    auto* anchorsGrid = new QGridLayout(anchors);
    chkAnchorLeft = check(QStringLiteral("слева"), "chkAnchorLeft", anchors);
    chkAnchorRight = check(QStringLiteral("справа"), "chkAnchorRight", anchors);
    chkAnchorTop = check(QStringLiteral("сверху"), "chkAnchorTop", anchors);
    chkAnchorBottom = check(QStringLiteral("снизу"), "chkAnchorBottom", anchors);
    anchorsGrid->addWidget(chkAnchorLeft, 0, 0);
    anchorsGrid->addWidget(chkAnchorRight, 0, 1);
    anchorsGrid->addWidget(chkAnchorTop, 1, 0);
    anchorsGrid->addWidget(chkAnchorBottom, 1, 1);
    options()->addWidget(anchors);

    for (QSpinBox* box : {edtLeft, edtRight, edtTop, edtBottom})
        connect(box, &QSpinBox::valueChanged, this, &TfrmEditRange::applyCoordinateRule);
    for (QButtonGroup* group : {byOrder, byHrz, byVrt})
        connect(group, &QButtonGroup::buttonToggled, this, &TfrmEditRange::repaintSample);
}

void TfrmEditRange::Fill() {
    FillBase();
    cbSource->clear();
    if (raw_)
        for (int i = 0; i < raw_->DataSets().Count(); ++i)
            cbSource->addItem(raw_->DataSets().Sheets(i)->Name());
    // A name that is not in the list gives -1 and clears the selection. The combo box selects the
    // first sheet by itself when it is added, so without this line Apply would move the range to
    // that sheet.
    cbSource->setCurrentIndex(cbSource->findText(range_->SourceDataSetName()));
    // The edges go in before the radio buttons, because each box that changes runs
    // applyCoordinateRule on a half-filled form. While top and bottom are both still 1, setting
    // the left edge to 3 looks like a one-row block and forces reading by rows, top to bottom. The
    // buttons set afterwards put the stored order back.
    edtLeft->setValue(range_->Left());
    edtRight->setValue(range_->Right());
    edtTop->setValue(range_->Top());
    edtBottom->setValue(range_->Bottom());
    (range_->ReadOrder() == rdbRows ? rbByRows : rbByColumns)->setChecked(true);
    (range_->HrzReadDirection() == rdhRightToLeft ? rbRightToLeft : rbLeftToRight)->setChecked(true);
    (range_->VrtReadDirection() == rdvBottomToTop ? rbBottomToTop : rbTopToBottom)->setChecked(true);
    edtRepeatCount->setValue(range_->RepeatCount());
    const TAnchors a = range_->Anchors();
    chkAnchorLeft->setChecked(a & anchor(akLeft));
    chkAnchorRight->setChecked(a & anchor(akRight));
    chkAnchorTop->setChecked(a & anchor(akTop));
    chkAnchorBottom->setChecked(a & anchor(akBottom));
    // Signals come only for values that changed, so a range that matches the untouched boxes would
    // otherwise leave the buttons and the picture unadjusted.
    applyCoordinateRule();
    repaintSample();
}

// Keeps the reading order possible for the current edges. A choice it forces is not remembered:
// widening the block enables the buttons again but leaves the forced ones checked.
void TfrmEditRange::applyCoordinateRule() {
    const bool oneRow = edtTop->value() == edtBottom->value();
    for (QRadioButton* b : {rbBottomToTop, rbTopToBottom, rbByColumns})
        b->setEnabled(!oneRow);
    if (oneRow) {
        rbByRows->setChecked(true);
        rbTopToBottom->setChecked(true);
    }
    const bool oneColumn = edtLeft->value() == edtRight->value();
    for (QRadioButton* b : {rbRightToLeft, rbLeftToRight, rbByRows})
        b->setEnabled(!oneColumn);
    // For a single cell both blocks run and this one has the last word: all six buttons are
    // disabled and the order ends as by columns, left to right, top to bottom.
    if (oneColumn) {
        rbLeftToRight->setChecked(true);
        rbByColumns->setChecked(true);
    }
}

void TfrmEditRange::repaintSample() {
    pbSample->SetOrder(rbByRows->isChecked() ? rdbRows : rdbColumns,
                       rbRightToLeft->isChecked() ? rdhRightToLeft : rdhLeftToRight,
                       rbBottomToTop->isChecked() ? rdvBottomToTop : rdvTopToBottom);
}

void TfrmEditRange::Apply() {
    // Without a selection, as when the stored sheet is not in the list, the range keeps the name
    // it has.
    if (cbSource->currentIndex() >= 0)
        range_->SetSourceDataSetName(cbSource->currentText());
    range_->SetBounds(edtLeft->value(), edtTop->value(), edtRight->value(), edtBottom->value());
    range_->SetReadOrder(rbByRows->isChecked() ? rdbRows : rdbColumns);
    range_->SetHrzReadDirection(rbRightToLeft->isChecked() ? rdhRightToLeft : rdhLeftToRight);
    range_->SetVrtReadDirection(rbBottomToTop->isChecked() ? rdvBottomToTop : rdvTopToBottom);
    // Starts from an empty set and adds the checked sides, so a side whose box was cleared is
    // dropped.
    range_->SetAnchors(0);
    const std::pair<QCheckBox*, TAnchorKind> checks[] = {{chkAnchorLeft, akLeft},
                                                         {chkAnchorTop, akTop},
                                                         {chkAnchorRight, akRight},
                                                         {chkAnchorBottom, akBottom}};
    for (const auto& [box, kind] : checks)
        if (box->isChecked())
            range_->SetAnchors(range_->Anchors() | anchor(kind));
    range_->SetRepeatCount(edtRepeatCount->value());
    ApplyBase();
}

bool EditRange(TRange* range, TRawData* raw, bool isNew, const QRect& firstCell,
               const TSchemeChanged& changed, QWidget* parent) {
    TfrmEditRange form(range, raw, isNew, changed, parent);
    if (!firstCell.isEmpty()) {
        // The position is worked out from the form's size, so the layout has to settle that size
        // first. An empty firstCell skips all this and leaves the placing to Qt.
        form.adjustSize();
        QScreen* screen = QApplication::screenAt(firstCell.center());
        // screenAt gives null when the point lies on no screen; the primary screen is used then,
        // and if there is none either, the form is not moved.
        if (!screen)
            screen = QApplication::primaryScreen();
        if (screen)
            form.move(PlaceNear(form.frameGeometry().size(), firstCell, screen->availableGeometry()));
    }
    return form.Run();
}
