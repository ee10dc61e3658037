/*
 * Lets the user pick tables from the catalogue and builds their indexes again. RunIndexDialog()
 * prepares everything before the window appears: it rebuilds and opens both catalogues and fills
 * the list, each row holding the record number of its table. BitBtn1Click() then walks the
 * selected rows, moves szBases to the stored record and re-indexes the copies asked for, clearing
 * each row as it is finished. In a non-interactive run a timer presses the start button once the
 * window is shown, and the window closes itself after success. While busy_ is set the window
 * cannot be closed.
 */
#include "core/data/frmIndex.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Catalogues.h"
#include "core/data/EngineText.h"
#include "core/data/Reindex.h"
#include "core/data/Souz.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/Win95Gauge.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/StoredPath.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 50;

template <class T>
T* named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    return named(new QPushButton(caption, parent), name);
}

void showError(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK, rtl::mrOk);
}

bool catalogueMissing(const QString& name) {
    const QString full = CatalogueFileName(name);
    // True means the caller has to stop; the user has already been told which catalogue is
    // missing.
    if (QFile::exists(RealPath(full)))
        return false;
    showError(QStringLiteral(
                  "В данном каталоге не существует оглавления индексов %1\rУбедитесь в правильности путей!")
                  .arg(name));
    return true;
}

}  // namespace

TfrmIndex::TfrmIndex(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmIndex"));
    setWindowTitle(QStringLiteral("Индексация баз"));
    if (!AppFont.isEmpty())
        setFont(QFont(AppFont));
    auto* layout = new QVBoxLayout(this);
    Panel1 = named(new QLabel(QStringLiteral("Базы для индексации"), this), "Panel1");
    lbBases = named(new QListWidget(this), "lbBases");
    // In this mode a click switches one row on or off and leaves the others alone, which suits a
    // list that starts fully selected.
    lbBases->setSelectionMode(QAbstractItemView::MultiSelection);
    pnlSelect = named(new QWidget(this), "pnlSelect");
    auto* select = new QHBoxLayout(pnlSelect);
    select->addWidget(new QLabel(QStringLiteral("Провести индексацию:"), pnlSelect));
    rbtnAll = named(new QRadioButton(QStringLiteral("Всех баз"), pnlSelect), "rbtnAll");
    rbtnUserOnly =
        named(new QRadioButton(QStringLiteral("Пользовательских файлов"), pnlSelect), "rbtnUserOnly");
    // The choice also matters when RunIndexDialog() hides this panel: rbtnUserOnly then stays
    // unchecked and the data, backup and user copies are all re-indexed.
    rbtnAll->setChecked(true);
    select->addWidget(rbtnAll);
    select->addWidget(rbtnUserOnly);
    IndexPanel = named(new QWidget(this), "IndexPanel");
    auto* gauge = new QHBoxLayout(IndexPanel);
    IndexGauge = named(new TWin95Gauge(IndexPanel), "IndexGauge");
    gauge->addWidget(IndexGauge);
    IndexPanel->hide();
    auto* buttons = new QHBoxLayout;
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("&Индексировать"));
    btnSelectAll = button(this, "btnSelectAll", QStringLiteral("&Выделить"));
    BitBtn4 = button(this, "BitBtn4", QStringLiteral("&Очистить"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("&Закрыть"));
    btnHelp = button(this, "btnHelp", QStringLiteral("Справка"));
    for (QPushButton* b : {BitBtn1, btnSelectAll, BitBtn4, BitBtn2, btnHelp}) {
        // Push buttons in a QDialog are auto-default, so Enter pressed in the list would otherwise
        // start one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addWidget(Panel1);
    layout->addWidget(lbBases);
    layout->addWidget(pnlSelect);
    layout->addWidget(IndexPanel);
    layout->addLayout(buttons);

    szBases = named(new TSouz(this), "szBases");
    szIndexes = named(new TSouz(this), "szIndexes");
    szToIndex = named(new TSouz(this), "szToIndex");
    szBases->SetNormalName(CatalogueFileName(QStringLiteral("DBNAMES.DBF")));
    szIndexes->SetNormalName(CatalogueFileName(QStringLiteral("INDEXES.DBF")));
    MyTimer = named(new QTimer(this), "MyTimer");
    // Fires once, just after the event loop takes over, so an unattended run starts with the
    // window already on the screen.
    MyTimer->setSingleShot(true);
    MyTimer->setInterval(1);
    setProperty("helpContext", kHelpContext);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(MyTimer, &QTimer::timeout, this, [this] {
        MyTimer->stop();
        BitBtn1->click();
    });
}

TfrmIndex::~TfrmIndex() = default;

void TfrmIndex::selectAll(bool on) {
    for (int i = 0; i < lbBases->count(); ++i)
        lbBases->item(i)->setSelected(on);
}

void TfrmIndex::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Everything is selected at each showing, so an unattended run covers the whole list and a
    // user only has to take rows out.
    selectAll(true);
    if (!Interactive)
        MyTimer->start();
}

void TfrmIndex::keyPressEvent(QKeyEvent* e) {
    if (IsProgressKeyCode(e->key())) {
        // The code carries the progress of a single operation, which OverallReindexPercent() turns
        // into the figure for the gauge. Events are processed at once because the re-index holds
        // the GUI thread.
        IndexGauge->SetProgress(OverallReindexPercent(ProgressOfKeyCode(e->key())));
        ProcessPendingEvents();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmIndex::closeEvent(QCloseEvent* e) {
    // Events are processed in the middle of a re-index, so a request to close can arrive while the
    // tables are in use.
    if (busy_)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void TfrmIndex::reject() {
    // Escape comes this way without a close event, so it needs its own guard.
    if (!busy_)
        QDialog::reject();
}

void TfrmIndex::setWorking(bool on) {
    // Disabling the start button also prevents a second run from being started by a click that
    // arrives while the first processes events.
    for (QWidget* w :
         std::initializer_list<QWidget*>{BitBtn1, btnSelectAll, BitBtn4, BitBtn2, rbtnAll, rbtnUserOnly})
        w->setEnabled(!on);
    BitBtn2->setVisible(!on);
    btnHelp->setVisible(!on);
    busy_ = on;
    if (on) {
        // Qt keeps override cursors on a stack, so each setWorking(true) needs exactly one
        // setWorking(false), on the error path too.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
        Panel1->setText(QStringLiteral("Базы для индексации"));
        IndexPanel->hide();
    }
}

void TfrmIndex::BitBtn1Click() {
    setWorking(true);
    // Used for its width only; szIndexes must already be open, which RunIndexDialog() sees to.
    const vcl::Field* key = szIndexes->findField(QStringLiteral("DBNAME"));
    try {
        for (int i = 0; i < lbBases->count(); ++i) {
            QListWidgetItem* item = lbBases->item(i);
            if (!item->isSelected())
                continue;
            // NoUpdate moves the current row, and the view with it, without changing the selection
            // that the loop is still reading.
            lbBases->setCurrentRow(i, QItemSelectionModel::NoUpdate);
            szBases->go(item->data(Qt::UserRole).toUInt());
            const QString name = CatalogText(*szBases, QStringLiteral("DBNAME"));
            // The name is padded with blanks to the full width of the field, so that "DOC" does
            // not stop at "DOC1". A table with no entry in the index catalogue has nothing to
            // build and is merely deselected.
            if (szIndexes->seek(name.leftJustified(key ? key->size() : name.size(), u' '))) {
                Panel1->setText(item->text());
                IndexPanel->show();
                // The user's copy is re-indexed in both settings; the data table and its backup
                // only if the user has not limited the run.
                if (!rbtnUserOnly->isChecked()) {
                    ReindexByCatalog(*szBases, *szIndexes, trData, this);
                    ReindexByCatalog(*szBases, *szIndexes, trBackup, this);
                }
                ReindexByCatalog(*szBases, *szIndexes, trUser, this);
            }
            item->setSelected(false);
        }
    } catch (const std::exception& e) {
        // The loop ends here; the tables not done keep their selection.
        setWorking(false);
        showError(EngineMessage(e));
        return;
    }
    setWorking(false);
    if (Interactive)
        rtl::ask(rtl::DlgKind::Information, QString(), QStringLiteral("Индексирование файлов завершено"),
                 rtl::mbOK, rtl::mrOk);
    else
        BitBtn2->click();
}

void TfrmIndex::BitBtn2Click() {
    szBases->close();
    szIndexes->close();
    szToIndex->close();
    // Ends the dialog directly through done(), past the guard in reject(); the button is disabled
    // during a run, so busy_ is not set here.
    done(rtl::mrOk);
}

void RunIndexDialog(bool allBases, bool commonSet, bool interactive) {
    TfrmIndex dialog;
    dialog.lbBases->clear();
    if (catalogueMissing(QStringLiteral("DBNAMES.DBF")))
        return;
    // The index is built again before the catalogue is opened for reading. If either fails, the
    // dialog is not shown.
    if (!RebuildCatalogueIndex(*dialog.szBases, false) || OpenCatalogue(*dialog.szBases) != orDone)
        return;
    // In xBase "$" tests whether the left text occurs in the right one, so the common set takes
    // the records whose PLACE is U, N or C, and the other set those with A.
    dialog.szBases->setFilter(commonSet ? QStringLiteral("PLACE $ \"UNC\"")
                                        : QStringLiteral("PLACE = \"A\""));
    dialog.pnlSelect->setVisible(!commonSet);
    for (dialog.szBases->first(); !dialog.szBases->eof(); dialog.szBases->next()) {
        if (!allBases && !CatalogFlag(*dialog.szBases, QStringLiteral("USERONLY")))
            continue;
        // The name and its colon are padded to 12 characters so the descriptions line up: "DOC:"
        // is followed by 8 blanks.
        const QString text =
            (CatalogText(*dialog.szBases, QStringLiteral("DBNAME")) + u':').leftJustified(12, u' ') +
            CatalogText(*dialog.szBases, QStringLiteral("DBDESC"));
        auto* item = new QListWidgetItem(text, dialog.lbBases);
        // BitBtn1Click() returns to the table by this number, so the row text is free to be for
        // display only.
        item->setData(Qt::UserRole, dialog.szBases->recNo());
    }
    if (catalogueMissing(QStringLiteral("INDEXES.DBF")))
        return;
    if (!RebuildCatalogueIndex(*dialog.szIndexes, true) || OpenCatalogue(*dialog.szIndexes) != orDone) {
        dialog.szBases->close();
        return;
    }
    // Has to be set before the dialog is shown, because showEvent() reads it to decide whether to
    // start the timer.
    dialog.Interactive = interactive;
    vcl::DialogRecord record;
    record.sort = QStringLiteral("TfrmIndex");
    record.title = dialog.windowTitle();
    for (QPushButton* b :
         {dialog.BitBtn1, dialog.btnSelectAll, dialog.BitBtn4, dialog.BitBtn2, dialog.btnHelp})
        record.buttons << vcl::plainCaption(b->text());
    // Filled after the list is complete, so that the record holds the same rows as the window.
    for (int i = 0; i < dialog.lbBases->count(); ++i)
        record.items << dialog.lbBases->item(i)->text();
    vcl::execDialog(dialog, record);
    // Escape or the window's close button ends the dialog without BitBtn2Click(), so the
    // catalogues are closed here as well.
    dialog.szBases->close();
    dialog.szIndexes->close();
}
