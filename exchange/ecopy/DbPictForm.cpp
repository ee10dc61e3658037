/*
 * Shows one declaration's pictures in a modal window and lets the user add and delete them.
 * Prepare has to run before Execute: it opens the table, filters it by the key and attaches the
 * grid, after which a change of the grid's record runs ShowCurrent to refresh the picture and the
 * open zoom window. An added file is encoded first and then stored as a record, its picture bytes
 * going straight to the engine. A deletion is remembered in a flag, and done() detaches the grid,
 * packs the table when the flag is set and closes it.
 */
#include "exchange/ecopy/DbPictForm.h"

#include "core/data/Souz.h"
#include "core/text/DocNumber.h"
#include "core/text/PathText.h"
#include "core/ui/Win95Gauge.h"
#include "exchange/ecopy/ViewForm.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Field.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "ui/kit/FormStorage.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSection = u"DbPict"_s;
const QString kPictureWidth = u"PictureWidth"_s;
constexpr int kPanelWidths[4] = {250, 100, 200, 50};

// The program's day number of a Julian day; 0 stays no date.
rtl::DateTime programDate(int64_t julian) {
    // Zero must be caught before the calendar conversion, which would make a real date of it.
    // Julian day 2451545, for example, passes through as 2000, 1, 1.
    if (julian == 0)
        return 0;
    const QDate date = QDate::fromJulianDay(julian);
    return rtl::encodeDate(date.year(), date.month(), date.day());
}

// Selects the dataset's work area for direct engine calls and the one before again afterwards.
class AreaOf {
  public:
    // sx_Select answers the area selected before, which the destructor selects again, also when an
    // exception leaves the scope.
    explicit AreaOf(const TSouz& table) : before_(sx_Select(table.workArea())) {}
    ~AreaOf() { sx_Select(before_); }
    // A copy would restore the earlier area a second time, perhaps in the middle of other work.
    AreaOf(const AreaOf&) = delete;
    AreaOf& operator=(const AreaOf&) = delete;

  private:
    int before_;
};

void errorBox(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

}  // namespace

TfrmDbPict::TfrmDbPict(QWidget* owner, TJpegEncoder encoder)
    : QDialog(owner), szImages(std::make_unique<TSouz>()), encoder_(std::move(encoder)) {
    setObjectName(u"frmDbPict"_s);
    szImages->setObjectName(u"szImages"_s);
    resize(750, 450);
    buildControls();
}

// The table is a member and is freed before the base class deletes the child widgets, so the grid
// must let go of it here or it would outlive its table.
TfrmDbPict::~TfrmDbPict() {
    if (DBGrid)
        DBGrid->SetTable(nullptr);
}

void TfrmDbPict::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Adding the action to the window itself, besides menu and toolbar, ties its shortcut to the
    // whole window, whichever control has the focus.
    const auto action = [this](QAction*& a, const char* name, const QString& caption, QKeySequence key) {
        a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    };
    action(actAdd, "actAdd", u"Добавить"_s, QKeySequence(Qt::Key_Insert));
    action(actDelete, "actDelete", u"Удалить"_s, QKeySequence(Qt::Key_Delete));
    action(actExit, "actExit", u"Выход"_s, QKeySequence(Qt::Key_Escape));
    action(actStretch, "actStretch", u"Растянуть"_s, {});
    action(actZoomWindow, "actZoomWindow", u"В отдельном окне"_s, {});
    actStretch->setCheckable(true);
    actZoomWindow->setCheckable(true);

    auto* menuBar = new QMenuBar(this);
    mnuPicture = menuBar->addMenu(u"Изображение"_s);
    mnuPicture->setObjectName(u"mnuPicture"_s);
    mnuPicture->addActions({actAdd, actDelete});
    mnuPicture->addSeparator();
    mnuPicture->addActions({actStretch, actZoomWindow});
    mnuPicture->addSeparator();
    mnuPicture->addAction(actExit);
    layout->setMenuBar(menuBar);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(u"ToolBar"_s);
    ToolBar->addAction(actAdd);
    ToolBar->addAction(actDelete);
    // The stretching space puts "Выход" at the right end.
    auto* spacer = new QWidget(ToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar->addWidget(spacer);
    ToolBar->addAction(actExit);
    layout->addWidget(ToolBar);

    Splitter = new QSplitter(Qt::Horizontal, this);
    DBGrid = new TApolloGrid(Splitter);
    DBGrid->setObjectName(u"DBGrid"_s);
    imPicture = new QLabel(Splitter);
    imPicture->setObjectName(u"imPicture"_s);
    imPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imPicture->setMinimumWidth(50);
    // A label has no double-click signal, so eventFilter catches the event to switch the zoom
    // window.
    imPicture->installEventFilter(this);
    imPicture->setContextMenuPolicy(Qt::CustomContextMenu);
    pmPicture = new QMenu(this);
    pmPicture->setObjectName(u"pmPicture"_s);
    pmPicture->addActions({actStretch, actZoomWindow});
    connect(imPicture, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmPicture->popup(imPicture->mapToGlobal(at)); });
    layout->addWidget(Splitter, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(u"StatusBar"_s);
    StatusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(StatusBar);
        panels_[i]->setObjectName(u"Panel"_s + QString::number(i + 1));
        panels_[i]->setFixedWidth(kPanelWidths[i]);
        StatusBar->addWidget(panels_[i]);
    }
    // The gauge is a child of the third panel but in no layout, so placeProgressBar has to size it
    // by hand.
    ProgressBar = new TWin95Gauge(panels_[2]);
    ProgressBar->setObjectName(u"ProgressBar"_s);
    ProgressBar->SetMinValue(0);
    ProgressBar->SetMaxValue(100);
    ProgressBar->hide();
    layout->addWidget(StatusBar);

    connect(actAdd, &QAction::triggered, this, [this] { AddClick(); });
    connect(actDelete, &QAction::triggered, this, [this] { DeleteClick(); });
    // Closing a visible dialog goes through reject() to done(), so this way out also saves the
    // placement and closes the table.
    connect(actExit, &QAction::triggered, this, &QWidget::close);
    // The toggled signal, unlike triggered, also fires when code changes the check mark, which
    // SetStretch and SetZoomWindow count on.
    connect(actStretch, &QAction::toggled, this, [this](bool on) { SetStretch(on); });
    connect(actZoomWindow, &QAction::toggled, this, [this](bool on) { SetZoomWindow(on); });
    DBGrid->OnChangeCurRec = [this](TApolloGrid*, uint32_t) { ShowCurrent(); };
}

// Opens the table for one declaration. The order matters: the table is made if missing, then
// opened, then filtered, and only then moved to its first record, which is thus the first of this
// declaration.
void TfrmDbPict::Prepare(const QString& key, const QString& folder) {
    key_ = ParsePictureKey(key);
    folder_ = AddBackslash(folder);
    setWindowTitle(u"Изображения к ГТД № "_s +
                   FormatDocNumber(key_.Office, key_.Number, programDate(key_.Date)));
    szImages->disableControls();
    // Turns the controls on again on each way out, including the exceptions thrown below.
    struct Enable {
        TSouz& table;
        ~Enable() { table.enableControls(); }
    } enable{*szImages};
    EnsurePictureTable(folder_);
    szImages->SetNormalName(folder_ + u"DCLPICT.DBF"_s);
    if (szImages->OpenWithRetry() != 1 || !szImages->active())
        throw rtl::Exception(u"Невозможно открыть базу изображений!"_s);
    szImages->setFilter(PictureFilter(key_));
    szImages->first();
    setupColumns();
}

void TfrmDbPict::setupColumns() {
    for (int i = 0; i < szImages->fieldCount(); ++i)
        szImages->field(i)->setVisible(false);
    szImages->fieldByName(u"G071"_s).setVisible(true);
    szImages->fieldByName(u"DESCR"_s).setVisible(true);
    // Cleared first, so that another call does not double the columns.
    DBGrid->Columns().Clear();
    // DTOS gives YYYYMMDD, and the pieces are taken as day, month and year: 20240315 becomes
    // 150324. An empty date is replaced by six spaces, so the number after it keeps its place.
    TColumnInf* number = DBGrid->Columns().AddColumn(
        u"G071"_s, u"Номер ГТД"_s,
        u"G071+\"/\"+IIF(EMPTY(G072),\"      \",SUBSTR(DTOS(G072),7,2)+SUBSTR(DTOS(G072),5,2)+"
        u"SUBSTR(DTOS(G072),3,2))+\"/\"+G073"_s);
    number->DisplayWidth = 23;
    DBGrid->Columns().AddColumn(u"DESCR"_s, u"Описание"_s)->DisplayWidth = 50;
    DBGrid->SetTable(szImages.get());
    // Called directly so that the picture and the delete action are right from the start, without
    // waiting for a record change in the grid.
    ShowCurrent();
}

int TfrmDbPict::Execute() {
    return vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}});
}

// Restores the window's placement before dividing the splitter, whose width is read for the split.
void TfrmDbPict::showEvent(QShowEvent* event) {
    const TFormStorage storage(kSection);
    storage.RestorePlacement(this);
    if (const auto width = storage.ReadInteger(kPictureWidth); width && *width > 0) {
        // The picture gets its saved width and the grid the rest, at least 50: of 750 with a saved
        // 300 the grid takes 450, of 300 with 280 it takes 50. The splitter scales the two to the
        // space it really has.
        const int total = Splitter->width();
        Splitter->setSizes({std::max(total - *width, 50), *width});
    }
    QDialog::showEvent(event);
    placeProgressBar();
}

void TfrmDbPict::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeProgressBar();
}

void TfrmDbPict::placeProgressBar() {
    // Inside the third panel, a frame's width off its edges.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    QLabel* panel = panels_[2];
    // With a frame of 2, a panel 200 wide gives a gauge 196 wide; the lower bound of 0 keeps a
    // tiny panel from giving a negative size.
    ProgressBar->setGeometry(frame, frame, std::max(panel->width() - 2 * frame, 0),
                             std::max(panel->height() - 2 * frame, 0));
}

// Does the closing work once, however often it is called. closed_ is not reset, so a window object
// serves one showing.
void TfrmDbPict::done(int result) {
    if (!closed_) {
        closed_ = true;
        const TFormStorage storage(kSection);
        storage.SavePlacement(this);
        storage.WriteInteger(kPictureWidth, imPicture->width());
        if (zoom_)
            zoom_->close();
        // The grid lets go before the table is packed and closed, so it cannot read records while
        // they move or after they are gone.
        DBGrid->SetTable(nullptr);
        // Deleted pictures leave the file only now, with the table to ourselves.
        if (deleted_ && szImages->active())
            szImages->Pack();
        szImages->close();
    }
    QDialog::done(result);
}

bool TfrmDbPict::eventFilter(QObject* watched, QEvent* event) {
    // Answering true stops the event here; toggling the action, not the window, keeps the menu's
    // check mark in step.
    if (watched == imPicture && event->type() == QEvent::MouseButtonDblClick) {
        actZoomWindow->toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QByteArray TfrmDbPict::currentPicture() const {
    if (!szImages->active() || szImages->isEmpty() || szImages->eof())
        return {};
    // The memo call takes no table and reads from the selected work area, so this table's area
    // must be selected around it.
    const AreaOf area(*szImages);
    const std::string bytes = sx_GetMemoBytes("PICT");
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Brings the label, the delete action and the visible zoom window in line with the current record.
// With no record the pixmap stays null, which empties the label.
void TfrmDbPict::ShowCurrent() {
    const bool any = szImages->active() && !szImages->isEmpty();
    actDelete->setEnabled(any);
    QPixmap picture;
    QString description;
    if (any) {
        description = szImages->FieldAsTrimString(u"DESCR"_s);
        try {
            const QByteArray bytes = currentPicture();
            // A record typed JPG is decoded as such; for other types Qt finds the format from the
            // data.
            if (szImages->FieldAsTrimString(u"TYPE"_s) == u"JPG"_s)
                picture.loadFromData(bytes, "JPG");
            else
                picture.loadFromData(bytes);
        } catch (const std::exception&) {
            // A field that holds no picture shows none.
            picture = QPixmap();
        }
    }
    imPicture->setPixmap(picture);
    if (zoom_ && zoom_->isVisible())
        zoom_->ShowPicture(picture, description);
}

void TfrmDbPict::SetStretch(bool on) {
    // Called from code, this first moves the check mark, whose signal calls back in here; the
    // states then agree, so the recursion ends after one step.
    if (actStretch->isChecked() != on)
        actStretch->setChecked(on);
    imPicture->setScaledContents(on);
}

void TfrmDbPict::SetZoomWindow(bool on) {
    if (actZoomWindow->isChecked() != on) {
        // The signal from setChecked has already run this method with matching states and done the
        // work, hence the return.
        actZoomWindow->setChecked(on);
        return;
    }
    if (on) {
        // The zoom window is made at first use and then reused; the QPointer turns null should it
        // be deleted.
        if (!zoom_) {
            zoom_ = new TViewForm(this);
            // When the user closes the zoom window itself, the check mark is taken off; the
            // visibility test below keeps a window already hidden from being closed again.
            zoom_->OnClosed = [this] { actZoomWindow->setChecked(false); };
        }
        // Shown first, because ShowCurrent passes the picture on only to a visible zoom window.
        zoom_->show();
        ShowCurrent();
    } else if (zoom_ && zoom_->isVisible()) {
        zoom_->close();
    }
}

QStringList TfrmDbPict::ChoosePictureFiles() {
    QFileDialog dialog(this, u"Укажите файлы с изображениями"_s);
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDirectory(RealPath(folder_));
    dialog.setNameFilters({u"Изображения (*.jpg *.jpeg *.bmp)"_s, u"Все файлы (*)"_s});
    const vcl::DialogRecord record{u"file"_s, dialog.windowTitle(), folder_, {}, QString(), {}};
    // A cancelled dialog gives an empty list, for which AddPictures does nothing.
    if (vcl::execDialog(dialog, record) != QDialog::Accepted)
        return {};
    QStringList files;
    for (const QString& file : dialog.selectedFiles())
        files << StoredPath(file);
    return files;
}

void TfrmDbPict::AddClick() {
    AddPictures(ChoosePictureFiles());
}

void TfrmDbPict::setStatus(const QString& text) {
    // An empty text ends the progress display: it clears the file name in the first panel as well
    // as the step in the second.
    if (text.isEmpty()) {
        for (QLabel* panel : panels_)
            panel->clear();
        ProgressBar->hide();
        return;
    }
    panels_[1]->setText(text);
    // The writer reports no steps of its own: the bar shows the start of each encoding.
    ProgressBar->SetProgress(0);
    ProgressBar->show();
}

void TfrmDbPict::AddPictures(const QStringList& files) {
    // Files a, b, c are stored as c, b, a. A file that is refused, or whose description is
    // cancelled, is passed over and the loop goes on; an exception ends it, with the pictures
    // stored before it kept.
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        const QString& file = files[i];
        QByteArray stream;
        int64_t size = 0;
        TPictureLoad load;
        panels_[0]->setText(u"Загрузка "_s + file);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            load = LoadPictureForStore(
                file, stream, encoder_, [this](const QString& text) { setStatus(text); }, size);
        } catch (...) {
            // The override cursor is stacked, so it must be taken off on this path too before the
            // exception goes on; otherwise the wait cursor would stay.
            setStatus({});
            QApplication::restoreOverrideCursor();
            throw;
        }
        setStatus({});
        QApplication::restoreOverrideCursor();
        switch (load) {
            case TPictureLoad::NotAPicture:
                errorBox(u"Неудача загрузки рисунка "_s + file);
                break;
            case TPictureLoad::TooLarge:
                errorBox(u"Картинка %1 слишком большая для передачи в ЦО (%2 байт)"_s.arg(file).arg(size));
                break;
            case TPictureLoad::Stored: {
                rtl::InputRequest request;
                request.title = u"Ввод изображения из "_s + file;
                request.prompt = u"Введите описание изображения"_s;
                // The file's path is offered as the description; storePicture keeps its first 50
                // characters.
                request.value = file;
                if (const std::optional<QString> description = rtl::questioner().input(request))
                    storePicture(*description, stream);
                break;
            }
        }
    }
}

// Works in two steps: the text fields are posted as a new record, then the same record is edited
// to take the picture bytes.
void TfrmDbPict::storePicture(const QString& description, const QByteArray& stream) {
    szImages->append();
    szImages->fieldByName(u"G071"_s).setAsString(key_.Office);
    // Without a date the field is left unset, and the grid's number column then shows spaces in
    // its place.
    if (key_.Date != 0)
        szImages->fieldByName(u"G072"_s).setAsDate(int64_t(programDate(key_.Date)));
    szImages->fieldByName(u"G073"_s).setAsString(key_.Number);
    szImages->fieldByName(u"DESCR"_s).setAsString(description.left(50));
    szImages->fieldByName(u"TYPE"_s).setAsString(u"JPG"_s);
    szImages->post();
    // The bytes go past the dataset, which reads memos as text.
    try {
        szImages->edit();
        {
            // The inner block gives the earlier work area back before the post below.
            const AreaOf area(*szImages);
            sx_PutMemoBytes("PICT", std::string_view(stream.constData(), size_t(stream.size())));
        }
        szImages->post();
    } catch (...) {
        // No record without its picture.
        if (szImages->state() != vcl::DatasetState::Browse)
            szImages->cancel();
        szImages->deleteRecord();
        DBGrid->RefreshView();
        throw;
    }
    DBGrid->RefreshView();
    // Moves the grid to the new record, so the picture just added is the one shown.
    DBGrid->GotoRecord(szImages->recNo());
    ShowCurrent();
}

void TfrmDbPict::DeleteClick() {
    if (!szImages->active() || szImages->eof() || szImages->isEmpty())
        return;
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Вы действительно хотите удалить рисунок?"_s,
                 rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    szImages->deleteRecord();
    DBGrid->RefreshView();
    // Tells done() to pack the table; without the flag the deleted record would stay in the file.
    deleted_ = true;
    ShowCurrent();
}

// An exception from Prepare leaves before Execute, so the window never appears without its table.
void ShowDeclarationPictures(const QString& key, const QString& folder, const TJpegEncoder& encoder) {
    TfrmDbPict window(QApplication::activeWindow(), encoder);
    window.Prepare(key, folder);
    window.Execute();
}

// The hook is created empty at the first call and shared from then on, so installing it and
// calling it reach the same object.
TShowDeclarationPicturesHook& DeclarationPicturesHook() {
    static TShowDeclarationPicturesHook hook;
    return hook;
}

void InstallDeclarationPictures() {
    // The hook's signature has no encoder, so pictures added this way use the default EncodeJpeg.
    DeclarationPicturesHook() = [](const QString& key, const QString& folder) {
        ShowDeclarationPictures(key, folder);
    };
}
