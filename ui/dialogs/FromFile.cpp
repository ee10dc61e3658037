#include "ui/dialogs/FromFile.h"

#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/Cursors.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "refdata/assortment/MPSaver.h"

#include <QAction>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString reserveInfo(const win::IniFile& ini, const QString& key) {
    return ini.value(u"INFO"_s, key).value_or(u"?"_s);
}

}  // namespace

TfrmFromFile::TfrmFromFile(QWidget* owner, const QString& baseFolder, int goodsNumber, int declarationNumber)
    : QDialog(owner),
      baseFolder_(baseFolder),
      declarationNumber_(declarationNumber),
      goodsNumber_(goodsNumber) {
    setObjectName(u"frmFromFile"_s);
    setWindowTitle(u"Загрузка ассортимента товара из резервного архива..."_s);
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    TMPSaver(goodsNumber, nullptr, baseFolder, declarationNumber).GetFolder(folder_);

    auto* layout = new QVBoxLayout(this);
    auto* titles = new QLabel(u"Дата          Время      № ГТД      № товара      Кол-во записей"_s, this);
    layout->addWidget(titles);
    lbxFiles = new QListWidget(this);
    lbxFiles->setObjectName(u"lbxFiles"_s);
    lbxFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbxFiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* del = new QAction(u"Удалить файл(ы)          Del"_s, lbxFiles);
    del->setObjectName(u"Del1"_s);
    lbxFiles->addAction(del);
    lbxFiles->installEventFilter(this);
    layout->addWidget(lbxFiles, 1);

    auto* details = new QGridLayout;
    const auto addDetail = [&](int column, const QString& caption, QLabel*& value, const QString& name) {
        details->addWidget(new QLabel(caption, this), 0, column * 2);
        value = new QLabel(this);
        value->setObjectName(name);
        details->addWidget(value, 0, column * 2 + 1);
    };
    addDetail(0, u"Дата:"_s, lblDate, u"lblDate"_s);
    addDetail(1, u"№ ГТД:"_s, lblNGTD, u"lblNGTD"_s);
    addDetail(2, u"№ товара:"_s, lblNTOV, u"lblNTOV"_s);
    addDetail(3, u"Кол-во записей:"_s, lblNUMREC, u"lblNUMREC"_s);
    layout->addLayout(details);
    layout->addWidget(new QLabel(u"Ассортимент данных"_s, this));
    strGrid = new QTableWidget(this);
    strGrid->setObjectName(u"strGrid"_s);
    strGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(strGrid, 2);

    auto* buttons = new QHBoxLayout;
    btnLoad = new QPushButton(u"Загрузить"_s, this);
    btnLoad->setObjectName(u"btnLoad"_s);
    btnAppend = new QPushButton(u"Добавить"_s, this);
    btnAppend->setObjectName(u"btnAppend"_s);
    btnCancel = new QPushButton(u"отмена"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    buttons->addStretch(1);
    for (QPushButton* b : {btnLoad, btnAppend, btnCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(lbxFiles, &QListWidget::currentRowChanged, this, &TfrmFromFile::ShowFile);
    connect(del, &QAction::triggered, this, &TfrmFromFile::DeleteSelected);
    connect(btnLoad, &QPushButton::clicked, this, [this] {
        load_ = true;
        accept();
    });
    connect(btnAppend, &QPushButton::clicked, this, [this] {
        load_ = true;
        append_ = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmFromFile::~TfrmFromFile() = default;

void TfrmFromFile::SetColumns(const QStringList& columns) {
    columns_ = columns;
    fillGrid();
}

void TfrmFromFile::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FillWindow();
}

void TfrmFromFile::FillWindow() {
    files_ = TMPSaver(goodsNumber_, nullptr, baseFolder_, declarationNumber_).ListFiles();
    std::sort(files_.begin(), files_.end());
    std::reverse(files_.begin(), files_.end());
    for (QLabel* l : {lblDate, lblNGTD, lblNTOV, lblNUMREC})
        l->clear();
    btnLoad->setEnabled(false);
    btnAppend->setEnabled(false);
    preview_ = std::make_unique<TMemTable>();
    MakeAssortmentStructure(*preview_);
    const QSignalBlocker quiet(lbxFiles);
    lbxFiles->clear();
    for (const QString& file : files_) {
        const win::IniFile ini(folder_ + file);
        lbxFiles->addItem(reserveInfo(ini, u"date"_s) + reserveInfo(ini, u"time"_s).rightJustified(9) +
                          reserveInfo(ini, u"declNo"_s).rightJustified(9) +
                          reserveInfo(ini, u"tovNo"_s).rightJustified(13) +
                          reserveInfo(ini, u"recCount"_s).rightJustified(17));
    }
    fillGrid();
}

void TfrmFromFile::ShowFile(int row) {
    if (row < 0 || row >= files_.size())
        return;
    const win::IniFile ini(folder_ + files_[row]);
    lblDate->setText(reserveInfo(ini, u"date"_s) + u"  "_s + reserveInfo(ini, u"time"_s));
    lblNGTD->setText(reserveInfo(ini, u"declNo"_s));
    lblNTOV->setText(reserveInfo(ini, u"tovNo"_s));
    lblNUMREC->setText(reserveInfo(ini, u"recCount"_s));
    btnLoad->setEnabled(false);
    btnAppend->setEnabled(false);
    {
        vcl::BusyCursor busy;
        TMPSaver(goodsNumber_, nullptr, baseFolder_, declarationNumber_)
            .LoadCopy(folder_ + files_[row], *preview_);
    }
    fillGrid();
    const bool any = !preview_->IsEmpty();
    btnLoad->setEnabled(any);
    btnAppend->setEnabled(any);
}

void TfrmFromFile::fillGrid() {
    if (!preview_)
        return;
    QStringList fields;
    QStringList captions;
    for (const QString& column : columns_) {
        fields << column.section(u'=', 0, 0).trimmed();
        captions << (column.contains(u'=') ? column.section(u'=', 1) : column.trimmed());
    }
    if (fields.isEmpty()) {
        fields = preview_->FieldNames();
        captions = fields;
    }
    strGrid->clear();
    strGrid->setColumnCount(int(fields.size()));
    strGrid->setHorizontalHeaderLabels(captions);
    strGrid->setRowCount(preview_->RecordCount());
    const int current = preview_->RecNo();
    int row = 0;
    for (preview_->First(); !preview_->Eof(); preview_->Next(), ++row)
        for (int c = 0; c < fields.size(); ++c)
            strGrid->setItem(row, c, new QTableWidgetItem(preview_->FieldText(fields[c])));
    preview_->Go(current);
}

void TfrmFromFile::DeleteSelected() {
    QStringList chosen;
    for (const QListWidgetItem* item : lbxFiles->selectedItems())
        if (const int row = lbxFiles->row(item); row >= 0 && row < files_.size())
            chosen << files_[row];
    if (chosen.isEmpty())
        return;
    // Only a plain Yes deletes: Escape or closing the question keeps the files.
    if (MessageDlgText(QString(),
                       u"Выбрано для удаления "_s + QString::number(chosen.size()) + u" файлов. Удалить ?"_s,
                       mtConfirmation, mbmYesNo) != ButtonKindResult(bkYes))
        return;
    for (const QString& file : chosen)
        QFile::remove(RealPath(folder_ + file));
    FillWindow();
}

bool TfrmFromFile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbxFiles && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
