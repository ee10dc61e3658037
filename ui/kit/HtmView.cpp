/*
 * Shows report files in a text browser and keeps them in two parallel lists, history_ and the
 * items of cbHistory, which must match index for index. Reports come in through ShowHtmlReport and
 * AddReport, and a clicked link goes through FollowLink back to ShowHtmlReport. A selection in
 * either combo box ends in loadCurrent, which reads the file again from disk, so a file has to
 * stay there as long as its entry does. The toolbarDisabled_ flag silences historyChosen while the
 * two lists are being changed.
 */
#include "ui/kit/HtmView.h"

#include "core/base/ProgramPaths.h"
#include "core/ui/FormFont.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"
#include "platform/zip/UnzipFiles.h"
#include "ui/kit/ApplicationHelp.h"
#include "ui/kit/FormStorage.h"
#include "ui/kit/SearchDislog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Closing deletes the window, and the guarded pointer then turns null by itself, which makes the
// next ShowHtmlReport create a new one.
QPointer<TfrmHtmView> viewWindow;

// A longer selection may not reach the clipboard whole, so the user is asked first.
constexpr int kCopyWithoutAsking = 32000;
constexpr int kLastPrintPage = 9999;
const QString kPlacementSection = u"TfrmHtmView"_s;

// The folder part of a stored or real path, with its separator; empty for a bare name.
QString folderPart(const QString& path) {
    // Either separator may come last. With none, both searches give -1, so cut + 1 is 0 and the
    // result is empty.
    const int cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.left(cut + 1);
}

QString namePart(const QString& path) {
    return path.mid(folderPart(path).size());
}

bool fileExists(const QString& storedPath) {
    return QFileInfo(RealPath(storedPath)).isFile();
}

}  // namespace

TfrmHtmView::TfrmHtmView(const QString& reportsFolder, const QString& workFolder, QWidget* parent)
    : QDialog(parent, Qt::Window), reportsFolder_(reportsFolder), workFolder_(workFolder),
      printer_(std::make_unique<QPrinter>()) {
    setObjectName(u"frmHtmView"_s);
    // Deletion on close runs the destructor, which removes the report files still in the history.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Отчеты"_s);
    setMinimumSize(270, 230);
    ApplyAppFont(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    actPrint_ = new QAction(u"&Печать..."_s, this);
    auto* actCloseReport = new QAction(u"Закрыть"_s, this);
    auto* actExit = new QAction(u"&Выход"_s, this);
    actFind_ = new QAction(u"&Найти в тексте"_s, this);
    actCopy_ = new QAction(u"&Копировать"_s, this);
    actSelectAll_ = new QAction(u"&Выделить все"_s, this);
    auto* actAbout = new QAction(u"Об отчетах ..."_s, this);
    connect(actPrint_, &QAction::triggered, this, &TfrmHtmView::Print);
    connect(actCloseReport, &QAction::triggered, this, &TfrmHtmView::CloseReport);
    connect(actExit, &QAction::triggered, this, &QWidget::close);
    connect(actFind_, &QAction::triggered, this, &TfrmHtmView::Find);
    connect(actCopy_, &QAction::triggered, this, &TfrmHtmView::Copy);
    connect(actSelectAll_, &QAction::triggered, this, &TfrmHtmView::SelectAll);
    connect(actAbout, &QAction::triggered, this, &TfrmHtmView::ShowHelp);

    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(u"&Файл"_s);
    file->addActions({actPrint_, actCloseReport, actExit});
    QMenu* edit = MainMenu->addMenu(u"&Редактирование"_s);
    edit->addActions({actFind_, actCopy_, actSelectAll_});
    MainMenu->addMenu(u"Помощь"_s)->addAction(actAbout);
    layout->setMenuBar(MainMenu);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(u"ToolBar"_s);
    auto* actPrev = new QAction(this);
    connect(actPrev, &QAction::triggered, this, &TfrmHtmView::Previous);
    // Sections "Файл", "Редактирование" and "Помощь", parted by separators.
    btnExit = addButton(u"btnExit"_s, u"Закрыть окно"_s, actExit);
    btnPrint = addButton(u"btnPrint"_s, u"Печатать документ"_s, actPrint_);
    btnClose = addButton(u"btnClose"_s, u"Закрыть отчет"_s, actCloseReport);
    btnPrev = addButton(u"btnPrev"_s, u"Предыдущий документ"_s, actPrev);
    ToolBar->addSeparator();
    btnFind = addButton(u"btnFind"_s, u"Найти строку"_s, actFind_);
    btnSelectAll = addButton(u"btnSelectAll"_s, u"Выделить весь текст"_s, actSelectAll_);
    btnCopy = addButton(u"btnCopy"_s, u"Копировать в буфер"_s, actCopy_);
    ToolBar->addSeparator();
    btnHelp = addButton(u"btnHelp"_s, u"Помощь по отчетам"_s, actAbout);
    btnPrev->setEnabled(false);
    layout->addWidget(ToolBar);

    auto* choices = new QWidget(this);
    auto* choicesLayout = new QHBoxLayout(choices);
    choicesLayout->setContentsMargins(2, 2, 2, 2);
    cbHistory = new QComboBox(choices);
    cbHistory->setObjectName(u"cbHistory"_s);
    cbHistory->setToolTip(u"Выбор документа"_s);
    cbHistory->setStatusTip(cbHistory->toolTip());
    cbSize = new QComboBox(choices);
    cbSize->setObjectName(u"cbSize"_s);
    cbSize->setToolTip(u"Выбор размера"_s);
    cbSize->setStatusTip(cbSize->toolTip());
    // Gives 50%, 75%, 100%, 125% and 150%. applySize reads the number back from this text, so an
    // item must stay digits followed by one character.
    for (int i = 1; i <= 5; ++i)
        cbSize->addItem(QString::number(i * 25 + 25) + u'%');
    choicesLayout->addWidget(cbHistory, 1);
    choicesLayout->addWidget(cbSize);
    layout->addWidget(choices);

    Viewer = new QTextBrowser(this);
    Viewer->setObjectName(u"Viewer"_s);
    // The browser must not open links itself: their targets name a page inside an archive, which
    // linkClicked has to resolve first.
    Viewer->setOpenLinks(false);
    Viewer->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    const QString face = AppFont.isEmpty() ? u"Times New Roman"_s : AppFont;
    const QString fixedFace = AppFont.isEmpty() ? u"Courier New"_s : AppFont;
    QFont viewerFont(face);
    Viewer->setFont(viewerFont);
    Viewer->document()->setDefaultStyleSheet(u"pre, tt, code { font-family: '%1'; }"_s.arg(fixedFace));
    layout->addWidget(Viewer, 1);

    pnlStatus = new QLabel(this);
    pnlStatus->setObjectName(u"pnlStatus"_s);
    pnlStatus->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(pnlStatus);

    FindDialog = new TSearchDislog(this);
    FindDialog->Caption = u"Найти строку"_s;
    FindDialog->OnFind = [this](QObject*) { findNext(); };

    // Connected only after cbSize is filled, because its first item changes the current index and
    // would start applySize before the window is complete.
    connect(cbHistory, &QComboBox::currentIndexChanged, this, &TfrmHtmView::historyChosen);
    connect(cbSize, &QComboBox::currentIndexChanged, this, &TfrmHtmView::applySize);
    connect(Viewer, &QTextBrowser::anchorClicked, this, &TfrmHtmView::linkClicked);
    connect(Viewer, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, [this](const QUrl& url) {
        pnlStatus->setText(url.isEmpty() ? QString() : u"Нажмите левую клавишу мыши для просмотра документа"_s);
    });
    connect(Viewer, &QTextBrowser::copyAvailable, actCopy_, &QAction::setEnabled);

    actCopy_->setEnabled(false);
    setPageActions(false);
    // Moves the index from 0 to 1, so applySize runs and sets 75%; with no history yet,
    // loadCurrent just clears the viewer.
    SetSizeIndex(1);
    restorePlacement();
}

// Files of reports closed earlier are already gone, since CloseReport removes the file together
// with its entry.
TfrmHtmView::~TfrmHtmView() {
    for (const THtmFile& entry : history_)
        QFile::remove(RealPath(entry.Path));
}

QToolButton* TfrmHtmView::addButton(const QString& name, const QString& hint, QAction* action) {
    auto* button = new QToolButton(ToolBar);
    button->setObjectName(name);
    button->setDefaultAction(action);
    // These follow setDefaultAction because it copies the action's own text and tips onto the
    // button, which would overwrite the hint.
    button->setText(hint);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    ToolBar->addWidget(button);
    return button;
}

int TfrmHtmView::CurrentIndex() const {
    return cbHistory->currentIndex();
}

// The combo box sends no signal when the index stays the same, so in that case the handler is
// called directly and the report is still loaded again.
void TfrmHtmView::SelectHistory(int index) {
    if (index == cbHistory->currentIndex())
        historyChosen(index);
    else
        cbHistory->setCurrentIndex(index);
}

void TfrmHtmView::historyChosen(int index) {
    if (toolbarDisabled_ || index < 0)
        return;
    loadCurrent(false);
    updatePrev();
    Viewer->setFocus();
}

bool TfrmHtmView::AddReport(const QString& name, const QString& file) {
    // Name and file must both match, as pages from one archive share a name. A known report is
    // selected instead of added, so no second entry depends on a file that closing the first would
    // delete; this works even when the history is full.
    for (size_t i = 0; i < history_.size(); ++i) {
        if (history_[i].Name == name && history_[i].Path == file) {
            SelectHistory(int(i));
            ToolBar->setEnabled(true);
            return true;
        }
    }
    if (int(history_.size()) >= MaxPages) {
        rtl::ask(rtl::DlgKind::Warning, QString(), u"Слишком много открытых страниц!"_s, rtl::mbOK);
        return false;
    }
    // The flag keeps the combo box signals below from loading the page, so it is loaded once, by
    // the explicit call. history_ is extended first because loadCurrent looks up the combo box
    // index in it.
    toolbarDisabled_ = true;
    ToolBar->setEnabled(false);
    history_.insert(history_.begin(), THtmFile{name, file});
    cbHistory->insertItem(0, QString());
    cbHistory->setCurrentIndex(0);
    loadCurrent(false);
    // The title is known only after the page is loaded, hence the empty item inserted above and
    // renamed here.
    const QString title = Viewer->documentTitle().trimmed();
    cbHistory->setItemText(0, title.isEmpty() ? u"ДОКУМЕНТ"_s : title);
    toolbarDisabled_ = false;
    updatePrev();
    ToolBar->setEnabled(true);
    return true;
}

void TfrmHtmView::loadCurrent(bool keepScroll) {
    const int index = cbHistory->currentIndex();
    // Read before the new text goes in, since setHtml puts the view back to the top.
    const int scroll = Viewer->verticalScrollBar()->value();
    // Page commands stay off unless the file could be read; a file that fails to open shows an
    // empty page.
    setPageActions(false);
    bool loaded = false;
    if (index >= 0 && index < int(history_.size())) {
        const QString path = RealPath(history_[size_t(index)].Path);
        QFile f(path);
        QString html;
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            html = QString::fromStdString(win::toUtf8(std::string_view(bytes.constData(), size_t(bytes.size())),
                                                      win::CodePage::Cp1251));
            loaded = true;
        }
        // Pictures of a report lie beside it.
        Viewer->setSearchPaths({QFileInfo(path).absolutePath()});
        Viewer->setHtml(html);
    } else {
        Viewer->clear();
    }
    if (keepScroll)
        Viewer->verticalScrollBar()->setValue(scroll);
    setPageActions(loaded);
    actCopy_->setEnabled(Viewer->textCursor().hasSelection());
}

void TfrmHtmView::setPageActions(bool enabled) {
    for (QAction* a : {actPrint_, actFind_, actSelectAll_})
        a->setEnabled(enabled);
}

// Newest comes first, so the previous document has the higher index: with three reports the button
// works at 0 and 1 and is off at 2.
void TfrmHtmView::updatePrev() {
    const int index = cbHistory->currentIndex();
    btnPrev->setEnabled(index >= 0 && index < cbHistory->count() - 1);
}

void TfrmHtmView::Previous() {
    const int index = cbHistory->currentIndex();
    if (index + 1 < cbHistory->count())
        SelectHistory(index + 1);
}

void TfrmHtmView::CloseReport() {
    const int index = cbHistory->currentIndex();
    if (index < 0)
        return;
    QFile::remove(RealPath(history_[size_t(index)].Path));
    history_.erase(history_.begin() + index);
    // Removing the item makes the combo box choose another by itself; the flag keeps that choice
    // from loading a page, and SelectHistory below makes the real one.
    toolbarDisabled_ = true;
    cbHistory->removeItem(index);
    toolbarDisabled_ = false;
    if (history_.empty()) {
        close();
        return;
    }
    // Goes to the next newer report: closing index 2 shows 1. Closing 0 shows the entry that has
    // just moved up to 0.
    SelectHistory(index == 0 ? 0 : index - 1);
}

void TfrmHtmView::SetSizeIndex(int index) {
    if (cbSize->currentIndex() == index)
        applySize(index);
    else
        cbSize->setCurrentIndex(index);
}

void TfrmHtmView::applySize(int index) {
    if (index < 0 || index >= cbSize->count())
        return;
    // "75%" loses its last character and becomes 75, and 75 * 12 / 100 gives 9 points; 100% is 12
    // points. The page is then loaded again at the same scroll value.
    const int percent = cbSize->itemText(index).chopped(1).toInt();
    QFont f = Viewer->font();
    f.setPointSize(percent * 12 / 100);
    Viewer->setFont(f);
    loadCurrent(true);
}

void TfrmHtmView::Find() {
    FindDialog->Execute();
}

void TfrmHtmView::findNext() {
    const QString text = FindDialog->FindText;
    // The search starts at the text cursor and selects what it finds, so repeated calls walk on
    // through the document.
    if (Viewer->find(text))
        return;
    FindDialog->CloseDialog();
    rtl::ask(rtl::DlgKind::Information, QString(), u"Не найдено \""_s + text + u'"', rtl::mbOK);
}

void TfrmHtmView::Copy() {
    const QString selection = Viewer->textCursor().selectedText();
    if (selection.size() > kCopyWithoutAsking &&
        rtl::ask(rtl::DlgKind::Warning, QString(), u"Выделение слишком большое и может быть обрезано!"_s,
                 rtl::mbOK | rtl::mbCancel) != rtl::mrOk)
        return;
    Viewer->copy();
}

void TfrmHtmView::SelectAll() {
    Viewer->selectAll();
    actCopy_->setEnabled(Viewer->textCursor().hasSelection());
}

void TfrmHtmView::Print() {
    QPrintDialog dialog(printer_.get(), this);
    dialog.setMinMax(1, kLastPrintPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (vcl::execDialog(dialog, {u"print"_s, windowTitle(), {}, {}, {}, {}}) == QDialog::Accepted) {
        // printer_ outlives the dialog, so any choice other than a page range is set to pages 1 to
        // 9999 and an earlier range does not carry over.
        if (printer_->printRange() != QPrinter::PageRange)
            printer_->setFromTo(1, kLastPrintPage);
        Viewer->document()->print(printer_.get());
    }
    raise();
    activateWindow();
}

void TfrmHtmView::ShowHelp() {
    ApplicationHelpContext(HelpTopic);
}

void TfrmHtmView::linkClicked(const QUrl& url) {
    // Only a bare path is followed. It is decoded in full because FollowLink cuts at a backslash,
    // which a URL may carry as %5C. A link with nothing but a fragment scrolls within the page.
    if (url.scheme().isEmpty() && url.host().isEmpty() && !url.path().isEmpty())
        FollowLink(url.path(QUrl::FullyDecoded));
    else if (url.path().isEmpty() && url.hasFragment())
        Viewer->scrollToAnchor(url.fragment());
}

void TfrmHtmView::FollowLink(const QString& target) {
    // The first backslash cuts: "A\b\c.htm" gives archive "A" and page "b\c.htm". The archive part
    // therefore holds no backslash, and only "/" is left to test for below.
    const int cut = target.indexOf(u'\\');
    if (cut < 0)
        return;
    const QString archive = target.left(cut);
    const QString page = target.mid(cut + 1);
    // Both come from the page: the archive must be a plain name in the reports folder and the page a
    // path that stays inside the work folder.
    if (!IsInsideFolderPath(archive) || archive.contains(u'/') || !IsInsideFolderPath(page))
        return;
    const QString zipName = archive + u".ZIP"_s;
    const QString pagePath = workFolder_ + page;
    // A page already in the work folder is not unpacked again. One whose report was closed has
    // been deleted, so following its link unpacks it anew.
    if (!fileExists(pagePath) && !UnzipFiles(reportsFolder_ + zipName, workFolder_, true, {page}))
        return;
    if (fileExists(pagePath))
        ShowHtmlReport(reportsFolder_ + zipName, pagePath, false);
}

bool TfrmHtmView::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        // Hints of buttons and combo boxes arrive as status tips; returning true ends them here in
        // pnlStatus.
        pnlStatus->setText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QDialog::event(e);
}

void TfrmHtmView::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        setWindowTitle(u"Отчеты новые"_s);
    QDialog::changeEvent(e);
}

void TfrmHtmView::keyPressEvent(QKeyEvent* e) {
    // Escape with a modifier is swallowed, and plain Escape uses close() so that closeEvent saves
    // the placement. QDialog's own Escape handling sees neither.
    if (e->key() == Qt::Key_Escape) {
        if (e->modifiers() == Qt::NoModifier)
            close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmHtmView::closeEvent(QCloseEvent* e) {
    savePlacement();
    FindDialog->CloseDialog();
    QDialog::closeEvent(e);
}

void TfrmHtmView::restorePlacement() {
    TFormStorage(kPlacementSection).RestorePlacement(this);
}

void TfrmHtmView::savePlacement() {
    TFormStorage(kPlacementSection).SavePlacement(this);
}

TfrmHtmView* HtmView() {
    return viewWindow;
}

void ShowHtmlReport(const QString& label, const QString& file, bool modal) {
    // The folders are taken from the report that creates the window; later reports leave them
    // unchanged, and links keep resolving against the first ones.
    if (!viewWindow)
        viewWindow = new TfrmHtmView(folderPart(label), folderPart(file));
    TfrmHtmView* view = viewWindow;
    // With a full history the window is neither shown nor raised.
    if (!view->AddReport(namePart(label), file))
        return;
    if (modal) {
        vcl::execDialog(*view, {u"frmHtmView"_s, view->windowTitle(), {}, {}, {}, {}});
        return;
    }
    // show() alone would leave a minimized window minimized.
    if (view->isMinimized())
        view->showNormal();
    else
        view->show();
    view->raise();
    view->activateWindow();
}
