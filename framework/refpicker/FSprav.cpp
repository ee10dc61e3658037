/*
 * Builds and runs a modal-style dialog for picking one record from a table shown in a grid. The
 * constructor creates the title panel, search bar, grid and button row, and wires them up; the
 * work of sorting and of setting up the grid's view is handed to the callbacks OnSortOrder and
 * OnSetViewGrid. The choice itself is the dialog's result: the apply button, a double click or
 * Enter in the grid accepts, while cancel and the close image reject. The picked record is then
 * the one the grid's table stands on. Having no system caption, the window is dragged by its title
 * label through the event filter.
 */
#include "framework/refpicker/FSprav.h"

#include "framework/appframe/UqOrSkinImage.h"
#include "framework/gridviews/dxDBGrid.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/Dataset.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The picker's colours as the class library stores them.
constexpr vcl::Color kFocusedCellText = 255;
constexpr vcl::Color kFocusedCellBack = 14737632;
constexpr vcl::Color kFocusedRowText = 13133316;
constexpr vcl::Color kFocusedRowBack = 15658734;
constexpr vcl::Color kOddRowBack = 16382457;

// Hands back the same pointer with its own type, so a widget or action can be created, named and
// stored in one expression.
template <class T>
T* named(T* object, const char* name) {
    object->setObjectName(QLatin1String(name));
    return object;
}

}  // namespace

// Widgets are created with a parent, and actions belong to the bar or menu that made them, so Qt
// deletes them with the dialog and the destructor has nothing to do.
TSpravForm::TSpravForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SpravForm"));
    setWindowTitle(QStringLiteral("Выбор из справочника"));
    // The title panel stands for the caption bar; a thin margin frames the panels.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMinimumSize(200, 100);
    // This height still includes a caption bar; the first showEvent takes it off.
    resize(433, 303);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    TopPanel = named(new QWidget(this), "TopPanel");
    auto* top = new QHBoxLayout(TopPanel);
    top->setContentsMargins(2, 2, 2, 2);
    SkinImage = named(new TqOrSkinImage(TopPanel), "SkinImage");
    TitleLabel = named(new QLabel(QStringLiteral("Выбор из справочника"), TopPanel), "TitleLabel");
    CloseImage = named(new TqOrSkinImage(TopPanel), "CloseImage");
    CloseImage->setToolTip(QStringLiteral("Закрыть"));
    CloseImage->Active = true;
    top->addWidget(SkinImage);
    // The stretch gives the label the width the images leave, which is also the area the window
    // can be dragged by.
    top->addWidget(TitleLabel, 1);
    top->addWidget(CloseImage);
    layout->addWidget(TopPanel);

    SearchBar = named(new QToolBar(QStringLiteral("Панель поиска"), this), "SearchBar");
    SortCombo = named(new QComboBox(SearchBar), "SortCombo");
    // A widget in a toolbar is shown and hidden through its action, so the action is kept for
    // SetSortOrdersList.
    SortComboAction = SearchBar->addWidget(SortCombo);
    btnField = named(SearchBar->addAction(QStringLiteral("Выберите поле поиска")), "btnField");
    ESearch = named(new QLineEdit(SearchBar), "ESearch");
    ESearch->setToolTip(QStringLiteral("Введите условие поиска"));
    SearchBar->addWidget(ESearch);
    btnFirst = named(SearchBar->addAction(QStringLiteral("Первая строка")), "btnFirst");
    btnNext = named(SearchBar->addAction(QStringLiteral("Следующая строка")), "btnNext");
    btnFilter = named(SearchBar->addAction(QStringLiteral("Фильтр")), "btnFilter");
    btnFilter->setCheckable(true);
    layout->addWidget(SearchBar);

    DataSource = named(new vcl::DataSource(this), "DataSource");
    Grid = named(new TdxDBGrid(this), "Grid");
    Grid->SetDataSource(DataSource);
    // Both the grid and its inner view may receive the right click, so both ask for the custom
    // menu signal, and both are connected below.
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    Grid->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Grid, 1);
    GridMenu = named(new QMenu(this), "GridMenu");
    SetupViewItem = named(GridMenu->addAction(QStringLiteral("Настроить вид таблицы")), "SetupViewItem");

    auto* bottom = named(new QWidget(this), "BottomPanel");
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(4, 2, 4, 2);
    RecCountLabel = named(new QLabel(bottom), "RecCountLabel");
    OKBtn = named(new QPushButton(QStringLiteral("Применить"), bottom), "OKBtn");
    CancelBtn = named(new QPushButton(QStringLiteral("Отмена"), bottom), "CancelBtn");
    row->addWidget(RecCountLabel, 1);
    row->addWidget(OKBtn);
    row->addWidget(CancelBtn);
    layout->addWidget(bottom);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(CloseImage, &TqOrSkinImage::clicked, this, &QDialog::reject);
    // The callback is tested at the moment of the click, so it may be set after construction or
    // left empty.
    connect(SetupViewItem, &QAction::triggered, this, [this] {
        if (OnSetViewGrid)
            OnSetViewGrid();
    });
    // The position arrives in the coordinates of the widget that sent it, so each connection maps
    // it through its own w.
    for (QWidget* w : {static_cast<QWidget*>(Grid), static_cast<QWidget*>(Grid->View())})
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { GridMenu->popup(w->mapToGlobal(at)); });
    // The signal comes for changes made in code as well as by the user; filling_ holds it back
    // while the list is being replaced.
    connect(SortCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && OnSortOrder)
            OnSortOrder(index);
    });
    Grid->OnCustomDrawCell = [this](TdxDBGridColumn* column, int r, bool focusedRow, bool focusedCell,
                                    QColor& background, QColor& text) {
        GridCustomDrawCell(column, r, focusedRow, focusedCell, background, text);
    };
    // The filter takes dragging from the label, and double clicks and Enter from the view.
    TitleLabel->installEventFilter(this);
    Grid->View()->installEventFilter(this);
}

TSpravForm::~TSpravForm() = default;

int TSpravForm::CaptionBarHeight() {
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

void TSpravForm::SetRecCount(int count) {
    RecCountLabel->setText(QStringLiteral("Количество записей : ") + QString::number(count));
}

// Clearing and filling the combo move its index, and adding to an empty one selects the first
// item; filling_ keeps these steps from reaching OnSortOrder. Afterwards no order is selected, so
// GetSortOrder returns -1 until one is chosen. An empty list hides the combo.
void TSpravForm::SetSortOrdersList(const QStringList& captions) {
    filling_ = true;
    SortCombo->clear();
    SortCombo->addItems(captions);
    SortCombo->setCurrentIndex(-1);
    filling_ = false;
    SortComboAction->setVisible(!captions.isEmpty());
}

// Not muted by filling_: a new index calls OnSortOrder just as a user's choice does, while the
// index already selected raises no signal. Indexes outside the list are ignored.
void TSpravForm::SetupOrder(int i) {
    if (i >= 0 && i < SortCombo->count())
        SortCombo->setCurrentIndex(i);
}

int TSpravForm::GetSortOrder() const {
    return SortCombo->currentIndex();
}

// The first match wins: focused cell, then focused row, then striping. Rows count from 0, so row 1
// gets the odd background and rows 0 and 2 keep the colours passed in; striping leaves the text
// colour alone.
void TSpravForm::GridCustomDrawCell(TdxDBGridColumn* column, int row, bool focusedRow, bool focusedCell,
                                    QColor& background, QColor& text) const {
    (void)column;
    if (focusedRow && focusedCell) {
        text = vcl::toQColor(kFocusedCellText);
        background = vcl::toQColor(kFocusedCellBack);
    } else if (focusedRow) {
        text = vcl::toQColor(kFocusedRowText);
        background = vcl::toQColor(kFocusedRowBack);
    } else if (row % 2 == 1) {
        background = vcl::toQColor(kOddRowBack);
    }
}

bool TSpravForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid->View()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            accept();
            // Returning true ends the event here, so the view does not also act on the click that
            // closed the dialog.
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Qt has separate codes for the main key and the one on the numeric keypad.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                accept();
                return true;
            }
        }
    } else if (watched == TitleLabel) {
        // Every event of the label passes here, so the pointer may be used only in the cases below
        // where the event is known to be a mouse event.
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (mouse->button() == Qt::LeftButton) {
                    dragging_ = true;
                    // The grip is kept as an offset from the window's corner. Pressed at (500,
                    // 300) with the window at (450, 280) it is (50, 20); a move to (510, 310) then
                    // puts the window at (460, 290).
                    dragFrom_ = mouse->globalPosition().toPoint() - pos();
                }
                break;
            case QEvent::MouseMove:
                if (dragging_)
                    move(mouse->globalPosition().toPoint() - dragFrom_);
                break;
            case QEvent::MouseButtonRelease:
                dragging_ = false;
                break;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSpravForm::showEvent(QShowEvent* event) {
    // Done on the first show only, or each reopening would lower the window again: with a 30-pixel
    // caption, 303 becomes 273 once and stays so.
    if (!captionRemoved_) {
        // Sized and placed with a caption bar, the window goes without one: it is lower by its height.
        captionRemoved_ = true;
        resize(width(), height() - CaptionBarHeight());
    }
    QDialog::showEvent(event);
    // The grid fills its rows from the top of the table: it focuses the record the table stands on (the
    // one located), and the table stays there, as the rows read on the way moved it.
    if (vcl::TableDataset* table = Grid->DataSet(); table && table->active() && !table->eof()) {
        // Read before GotoRecord, which may move the table; the number is then used to bring it
        // back. A table at its end has no record to focus and is left alone.
        const uint32_t rec = table->recNo();
        Grid->View()->GotoRecord(rec);
        if (table->recNo() != rec)
            table->go(rec);
    }
}
