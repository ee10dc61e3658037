/*
 * Runs the dialog in which a user browses component libraries, edits their pages and takes one
 * page as the parent of a new field. SelectLib and SelectDoc are the centre: tabs, list, previews
 * and buttons lead to them, and they keep libraryIndex_ and pageIndex_ in step with the widgets
 * and the design tool. The same page number serves the document, the list row and the preview. The
 * tool works on a live preview, so it is stopped before pages are replaced or freed. The ways out
 * differ in whether changes are saved, kept or reverted, and the result is left in resultField_.
 */
#include "framework/document/handlers/Fchilib.h"

#include "framework/document/handlers/Uchilib.h"
#include "framework/render/page/Udetool.h"
#include "framework/render/page/Uprv.h"
#include "framework/render/page/Uprvl.h"
#include "framework/values/Fresour.h"
#include "framework/values/Uresour.h"
#include "platform/widgets/SelectDir.h"

#include "platform/rtl/Questions.h"
#include "platform/rtl/TextCompare.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"
#include "platform/win/PathResolver.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qor {

namespace {

const QString kIni = QStringLiteral("DADID.ini");
const QString kSection = QStringLiteral("Library");
const QString kKey = QStringLiteral("Path");

QString FolderOf(const QString& file) {
    return QDir::cleanPath(QFileInfo(file).absolutePath());
}

// Anything but OK, closing the question included, counts as a refusal.
bool Confirmed(const QString& text) {
    return rtl::ask(rtl::DlgKind::Confirmation, QString(), text, rtl::mbOK | rtl::mbCancel) == rtl::mrOk;
}

QToolButton* Button(QWidget* owner, const QString& text, QLayout* layout) {
    auto* b = new QToolButton(owner);
    b->setText(text);
    layout->addWidget(b);
    return b;
}

}  // namespace

TChildLibraryForm::TChildLibraryForm(QWidget* Owner)
    : QDialog(Owner),
      tool_(std::make_unique<TDesignTool>()),
      childSet_(new QTabBar(this)),
      compList_(new QListWidget(this)),
      previewList_(new TPreviewList(this)),
      sizeStrip_(new QWidget(this)),
      fPanel_(new QWidget(this)),
      btnEdit_(new QToolButton(this)) {
    setObjectName(QStringLiteral("TChildLibraryForm"));
    setWindowTitle(QStringLiteral("Библиотекарь компонентов"));
    auto* top = new QHBoxLayout;
    auto* open = Button(this, QStringLiteral("Открыть"), top);
    auto* create = Button(this, QStringLiteral("Создать"), top);
    auto* shut = Button(this, QStringLiteral("Закрыть"), top);
    btnEdit_->setText(QStringLiteral("Правка"));
    btnEdit_->setCheckable(true);
    top->addWidget(btnEdit_);
    auto* folder = Button(this, QStringLiteral("@"), top);
    auto* add = Button(this, QStringLiteral("Добавить"), top);
    auto* sub = Button(this, QStringLiteral("Удалить"), top);
    top->addStretch();
    auto* saveTake = Button(this, QStringLiteral("Сохранить и взять"), top);
    auto* cancel = Button(this, QStringLiteral("Отмена"), top);
    auto* take = Button(this, QStringLiteral("Взять"), top);
    saveTake->setObjectName(QStringLiteral("SpeedButton7"));
    cancel->setObjectName(QStringLiteral("SpeedButton5"));
    take->setObjectName(QStringLiteral("SpeedButton6"));
    btnEdit_->setObjectName(QStringLiteral("btnEdit"));
    childSet_->setObjectName(QStringLiteral("ChildSet"));
    compList_->setObjectName(QStringLiteral("CompList"));
    sizeStrip_->setObjectName(QStringLiteral("PaintBox1"));
    sizeStrip_->setFixedWidth(12);
    // The strip is a plain QWidget without a class of its own; its painting and mouse handling are
    // done in eventFilter.
    sizeStrip_->installEventFilter(this);
    auto* body = new QHBoxLayout;
    body->addWidget(compList_, 1);
    body->addWidget(sizeStrip_);
    body->addWidget(previewList_, 3);
    body->addWidget(fPanel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(childSet_);
    layout->addLayout(body, 1);

    tool_->SetEditPanel(fPanel_);
    tool_->OnModified = [this](QObject*) { DocModified(); };
    // A click on a preview and a row change in the list both end in SelectDoc, which blocks the
    // list's signals while it sets the row, so the two do not call each other in a circle.
    previewList_->OnSelect = [this](QObject*, int i) { SelectDoc(i); };
    previewList_->OnScroll = [this](QObject*) { sizeStrip_->update(); };
    connect(childSet_, &QTabBar::currentChanged, this, [this](int i) { SelectLib(i); });
    connect(compList_, &QListWidget::currentRowChanged, this, [this](int i) { SelectDoc(i); });
    connect(open, &QToolButton::clicked, this, [this] { OpenLib(); });
    connect(create, &QToolButton::clicked, this, [this] { NewLib(); });
    connect(shut, &QToolButton::clicked, this, [this] { ShutLib(); });
    connect(btnEdit_, &QToolButton::toggled, this, [this](bool down) { SetEditing(down); });
    connect(folder, &QToolButton::clicked, this, [this] { ChooseFolder(); });
    connect(add, &QToolButton::clicked, this, [this] { AddPage(); });
    connect(sub, &QToolButton::clicked, this, [this] { SubPage(); });
    connect(saveTake, &QToolButton::clicked, this, [this] { SaveAndTake(); });
    connect(take, &QToolButton::clicked, this, [this] { TakeWithoutSaving(); });
    connect(cancel, &QToolButton::clicked, this, [this] { CancelAll(); });
    LibraryFolder = win::IniFile(kIni).readString(kSection, kKey, QString());
}

// The folder outlives the dialog through the ini file that the constructor reads. The tool is
// stopped here while the widgets it works on still exist, as Qt deletes the children only after
// this body.
TChildLibraryForm::~TChildLibraryForm() {
    tool_->Stop();
    win::IniFile(kIni).writeString(kSection, kKey, LibraryFolder);
}

// Previews and tool must know the library before SelectLib hands them pages of it. A null Library
// is allowed and leads to an empty dialog.
void TChildLibraryForm::SetCL(TChildLibrary* Library) {
    childLibrary_ = Library;
    previewList_->SetChildLibrary(Library);
    tool_->SetChildLibrary(Library);
    UpdateChildList();
    SelectLib(0);
}

void TChildLibraryForm::SetFL(TFldHandlerLibrary* Library) {
    fldLibrary_ = Library;
    previewList_->SetFldLibrary(Library);
    tool_->SetFldLibrary(Library);
}

// Opens the dialog on a given component. A page name that is not found gives index -1, and
// SelectDoc then leaves nothing selected.
void TChildLibraryForm::SelectEdit(const QString& Reference, const QString& PageName) {
    if (!childLibrary_)
        return;
    SelectLib(childLibrary_->IndexOf(Reference));
    if (TMultiDoc* doc = childLibrary_->GetMultiDocs(libraryIndex_))
        SelectDoc(int(doc->PageNames().indexOf(PageName)));
}

void TChildLibraryForm::UpdateChildList() {
    // Removing and adding tabs changes the current one; unblocked, each change would run SelectLib
    // in the middle of the rebuild.
    const QSignalBlocker block(childSet_);
    while (childSet_->count() > 0)
        childSet_->removeTab(0);
    if (!childLibrary_)
        return;
    // The folder as stored (a Windows path) against the libraries' real files.
    const QString folder = rtl::upperCase(
        QDir::cleanPath(QString::fromStdString(win::resolvePath(LibraryFolder.toStdString()))));
    for (int i = 0; i < childLibrary_->GetCount(); ++i) {
        const QString file = GetResource(childLibrary_->GetReference(i));
        // Libraries in the chosen folder are shown by file name alone, others by full path. Both
        // sides are upper-cased, so a difference in case does not matter.
        const bool here = !LibraryFolder.isEmpty() && rtl::upperCase(FolderOf(file)) == folder;
        childSet_->addTab(here ? QFileInfo(file).fileName() : file);
    }
}

// Selects a library and its first page. When there is no document for Index, it empties previews
// and list and sets both indexes to -1, which the other methods test before they act.
void TChildLibraryForm::SelectLib(int Index) {
    TMultiDoc* doc = childLibrary_ ? childLibrary_->GetMultiDocs(Index) : nullptr;
    if (!doc) {
        libraryIndex_ = -1;
        tool_->Stop();
        previewList_->SetMultiDoc(nullptr);
        const QSignalBlocker block(compList_);
        compList_->clear();
        SelectDoc(-1);
        return;
    }
    libraryIndex_ = Index;
    {
        // Without the block, setting the tab would call SelectLib again through currentChanged.
        const QSignalBlocker block(childSet_);
        childSet_->setCurrentIndex(Index);
    }
    tool_->Stop();
    previewList_->SetMultiDoc(doc);
    {
        const QSignalBlocker block(compList_);
        compList_->clear();
        compList_->addItems(doc->PageNames());
    }
    SelectDoc(0);
}

// Moves the selection to a page; an index outside the document means no selection. The tool is
// stopped, given the new preview and started again, in that order, so it never runs across a
// change of page.
void TChildLibraryForm::SelectDoc(int Index) {
    TMultiDoc* doc = childLibrary_ ? childLibrary_->GetMultiDocs(libraryIndex_) : nullptr;
    const QSignalBlocker block(compList_);
    if (Index < 0 || !doc || Index >= doc->GetCount()) {
        tool_->Stop();
        pageIndex_ = -1;
        compList_->setCurrentRow(-1);
    } else {
        pageIndex_ = Index;
        if (isVisible())
            previewList_->Select(Index);
        tool_->Stop();
        tool_->SetPreview(previewList_->GetPreviews(Index));
        tool_->Run();
        compList_->setCurrentRow(Index);
    }
    sizeStrip_->update();
}

// Builds the result: "Parent" holds the library's reference, a colon and the page name, and
// InheritChild then completes the field. It is cleared first, so with no page selected the result
// is empty.
void TChildLibraryForm::MakeChildFld() {
    resultField_.Clear();
    TMultiDoc* doc = childLibrary_ ? childLibrary_->GetMultiDocs(libraryIndex_) : nullptr;
    if (!doc || pageIndex_ < 0)
        return;
    resultField_.CreateString(QStringLiteral("Parent"), childLibrary_->GetReference(libraryIndex_) + u':' +
                                                            doc->PageNames().value(pageIndex_));
    childLibrary_->InheritChild(resultField_, libraryIndex_, pageIndex_);
}

// Does the work without a file dialog, so it can also be called with a known name. Returns false,
// with nothing changed, when there is no library set, no name, or the user refuses to replace an
// existing file.
bool TChildLibraryForm::NewLib(const QString& FileName) {
    if (!childLibrary_ || FileName.isEmpty())
        return false;
    if (QFileInfo::exists(FileName) &&
        !Confirmed(QStringLiteral("Создать чистую библиотеку поверх ") + FileName + u'?'))
        return false;
    const int index = childLibrary_->NewDoc(MakeResource(FileName));
    UpdateChildList();
    SelectLib(index);
    return true;
}

void TChildLibraryForm::NewLib() {
    QFileDialog dialog(this, QStringLiteral("Создание библиотеки"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The overwrite question is the librarian's own.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(QStringLiteral("Библиотеки (*.ppl)"));
    dialog.setDefaultSuffix(QStringLiteral("ppl"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Сохранить"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    if (!LibraryFolder.isEmpty())
        dialog.setDirectory(QString::fromStdString(win::resolvePath(LibraryFolder.toStdString())));
    vcl::DialogRecord record;
    record.sort = QStringLiteral("save");
    record.title = dialog.windowTitle();
    if (vcl::execDialog(dialog, record) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString file = dialog.selectedFiles().first();
    // The suffix is added before the other NewLib looks for an existing file, so its question is
    // about the real name: "parts" becomes "parts.ppl", while a name with another suffix is kept.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".ppl");
    NewLib(file);
}

void TChildLibraryForm::OpenLib() {
    if (!childLibrary_)
        return;
    if (!LibraryFolder.isEmpty())
        LastResourcePath() = LibraryFolder;
    const QString reference = AddResource(QStringLiteral("ppl"), QStringLiteral("Библиотека"));
    // An empty reference means nothing was chosen; the present selection stays.
    if (reference.isEmpty())
        return;
    const int index = childLibrary_->LoadDoc(reference);
    UpdateChildList();
    SelectLib(index);
}

void TChildLibraryForm::ShutLib() {
    if (!childLibrary_ || libraryIndex_ < 0)
        return;
    // A changed library is closed only after saving. Refusing the question leaves it open and
    // selected.
    if (childLibrary_->GetModified(libraryIndex_)) {
        const QString file = GetResource(childLibrary_->GetReference(libraryIndex_));
        if (!Confirmed(QStringLiteral("Сохранить изменения в библиотеке ") + file + u'?'))
            return;
        childLibrary_->GetMultiDocs(libraryIndex_)->Save(file);
    }
    // Tool and previews let go of the document before ShutDoc closes it. The tabs are rebuilt
    // next, since tab numbers must equal library indexes.
    tool_->Stop();
    previewList_->SetMultiDoc(nullptr);
    childLibrary_->ShutDoc(libraryIndex_);
    UpdateChildList();
    SelectLib(0);
}

void TChildLibraryForm::AddPage() {
    TMultiDoc* doc = childLibrary_ ? childLibrary_->GetMultiDocs(libraryIndex_) : nullptr;
    if (!doc)
        return;
    tool_->Stop();
    // The current count makes the name: with three pages present, the new one is asked for as
    // "Компонент3". The list shows the name read back from the document.
    const int index = doc->AddDoc(QStringLiteral("Компонент") + QString::number(doc->GetCount()));
    // Added components are changes of the library, to be saved or asked about like any edit.
    childLibrary_->SetModified(libraryIndex_, true);
    {
        const QSignalBlocker block(compList_);
        compList_->addItem(doc->PageNames().value(index));
    }
    // The previews are made anew before SelectDoc, which needs one at the new index.
    previewList_->SetMultiDoc(doc);
    SelectDoc(index);
}

void TChildLibraryForm::SubPage() {
    TMultiDoc* doc = childLibrary_ ? childLibrary_->GetMultiDocs(libraryIndex_) : nullptr;
    if (!doc || pageIndex_ < 0)
        return;
    // The index is kept in a local, since the calls that follow may change the selection.
    const int index = pageIndex_;
    tool_->Stop();
    childLibrary_->Child = nullptr;
    doc->SubDoc(index);
    childLibrary_->SetModified(libraryIndex_, true);
    {
        const QSignalBlocker block(compList_);
        // takeItem hands the item over to the caller, so it must be deleted here.
        delete compList_->takeItem(index);
    }
    // Removing a page may free the document's other pages: the previews are made again over what is left.
    previewList_->SetMultiDoc(doc);
    // The next page moves up into the selection; after the last page the one before it is taken.
    // Removing page 2 of pages 0 to 2 selects 1, and removing the sole page gives -1, no
    // selection.
    SelectDoc(std::min(index, doc->GetCount() - 1));
}

// Refusing the question skips only the saving: the page is still taken, and the changes stay in
// memory, neither written nor reverted.
void TChildLibraryForm::SaveAndTake() {
    if (childLibrary_ && Confirmed(QStringLiteral("Сохранить все изменения в библиотеках?")))
        childLibrary_->SaveChanges();
    MakeChildFld();
    accept();
}

void TChildLibraryForm::TakeWithoutSaving() {
    // The field must be built before the revert, while the pages on screen are still loaded.
    MakeChildFld();
    RevertLibraries();
    accept();
}

void TChildLibraryForm::CancelAll() {
    resultField_.Clear();
    RevertLibraries();
    reject();
}

void TChildLibraryForm::RevertLibraries() {
    // Reloading frees the pages the previews and the tool are on.
    tool_->Stop();
    previewList_->SetMultiDoc(nullptr);
    if (childLibrary_)
        childLibrary_->CancelChanges();
}

void TChildLibraryForm::ChooseFolder() {
    // The tab captions depend on the folder, so they are made again when it changes.
    if (SelectDirectoryDlg(QString(), LibraryFolder, sdAllowCreate, 0))
        UpdateChildList();
}

void TChildLibraryForm::SetEditing(bool Down) {
    tool_->SetEnabled(Down);
}

void TChildLibraryForm::DocModified() {
    if (childLibrary_)
        childLibrary_->SetModified(libraryIndex_, true);
}

// True means one of the two take buttons closed the dialog; after a cancel resultField_ is empty.
bool TChildLibraryForm::Execute() {
    vcl::DialogRecord record;
    record.sort = objectName();
    record.title = windowTitle();
    return vcl::execDialog(*this, record) == QDialog::Accepted;
}

void TChildLibraryForm::PaintStrip() {
    QPainter p(sizeStrip_);
    p.fillRect(sizeStrip_->rect(), QColor(192, 192, 192));
    for (int i = 0; i < previewList_->Count(); ++i) {
        const QWidget* preview = previewList_->GetPreviews(i);
        // Strip and previews have different parents, so both positions are brought into the
        // dialog's coordinates and subtracted: a preview at 130 beside a strip at 90 is framed
        // from y = 40.
        const int top = preview->mapTo(this, QPoint(0, 0)).y() - sizeStrip_->mapTo(this, QPoint(0, 0)).y();
        const QRect frame(0, top, sizeStrip_->width() - 1, preview->height() - 1);
        const bool selected = i == pageIndex_;
        // For the selected page the pen has the strip's own background colour, so its frame
        // disappears while the others look raised.
        p.setPen(selected ? QColor(192, 192, 192) : QColor(Qt::white));
        p.drawLine(frame.topLeft(), frame.topRight());
        p.drawLine(frame.topLeft(), frame.bottomLeft());
        p.setPen(selected ? QColor(192, 192, 192) : QColor(128, 128, 128));
        p.drawLine(frame.bottomLeft(), frame.bottomRight());
        p.drawLine(frame.topRight(), frame.bottomRight());
    }
}

bool TChildLibraryForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != sizeStrip_)
        return QDialog::eventFilter(Watched, Event);
    switch (Event->type()) {
        case QEvent::Paint:
            // Qt allows painting on a widget only during its paint event, so PaintStrip must be
            // called from here; elsewhere update() asks for a repaint.
            PaintStrip();
            return true;
        case QEvent::MouseButtonPress:
            lastY_ = static_cast<QMouseEvent*>(Event)->position().toPoint().y();
            return true;
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(Event);
            if (mouse->buttons() & Qt::LeftButton && pageIndex_ >= 0) {
                const int y = mouse->position().toPoint().y();
                // Each move passes on just the step since the previous one: a press at 50 followed
                // by moves to 55 and 62 changes the height by 5, then 7. It is the selected page
                // that is resized, wherever on the strip the drag began.
                previewList_->SetPreviewSizes(pageIndex_, 0, y - lastY_);
                lastY_ = y;
            }
            sizeStrip_->update();
            return true;
        }
        case QEvent::MouseButtonRelease:
            sizeStrip_->update();
            return true;
        default:
            return QDialog::eventFilter(Watched, Event);
    }
}

}  // namespace qor
