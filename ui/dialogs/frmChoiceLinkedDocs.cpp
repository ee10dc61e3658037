/*
 * Shows the gathered documents as ticked lines and settles, on closing, which of them go on and
 * where their copy is written. The tick of a row is mirrored into the identity at the same index
 * of idents_, so rows and identities must stay in step. ShowModal ticks the lines and runs the
 * window; the drive and folder buttons check the place, set OutputFolder and then call done. In
 * mode 0 done lets CheckDuplicates hold the window open or, through closeWithCancel_, turn the
 * acceptance into a rejection, and it stores the settings before the window closes.
 */
#include "ui/dialogs/frmChoiceLinkedDocs.h"

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "core/ui/MessageDialogEx.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/SelectDir.h"
#include "platform/win/DriveTypes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// A line whose text starts with this mark belongs to the nearest line above that lacks it.
// CheckDuplicates cuts the list into declarations by it, so callers of AddLine must put it at the
// very start of the text.
const QString kLinkedMark = u" ... "_s;

QString slotTitle(int slot) {
    TArchSlot s;
    ArchiveSlots().GetSlot(slot, s);
    return s.Title;
}

// A drive letter's folder is usable when it lies on a drive that exists here (mapped in the registry
// store) and has a disk in it.
bool driveUsable(QChar letter) {
    return CheckDriveValid(QString(letter), false);
}

// The letter counts only with a colon after it: "a:\copy" gives true, while "C:\A" and a bare "A"
// give false.
bool onFloppyDrive(const QString& folder) {
    const QString f = folder.trimmed().toUpper();
    return f.size() >= 2 && f[1] == u':' && (f[0] == u'A' || f[0] == u'B');
}

}  // namespace

// Pass 1 of CheckDuplicates skips these slots. Pass 2 does not, so even a repeatable kind is
// questioned when the same record number comes twice.
const QList<int>& TfrmChoiceLinkedDocs::RepeatableSlots() {
    static const QList<int> slots_{14, 42, 49, 56, 63, 98, 112, 126, 133, 147, 154};
    return slots_;
}

// The positions in Strings matter: 0 is passed to the folder choice, 3 to 5 are the button texts
// of the first duplicate question and 6 to 9 those of the second. A string inserted in the middle
// would shift the texts onto the wrong buttons.
TfrmChoiceLinkedDocs::TfrmChoiceLinkedDocs(QWidget* parent)
    : QDialog(parent),
      Strings{
          u"Сохранить электронную копию в каталоге"_s,
          u"Дискета не вставлена в дисковод."_s,
          u"Убедитесь, что исправная дискета находится в дисководе и нажмите клавишу \"Повторить\", иначе нажмите \"Отмена\"."_s,
          u"YES|Выбрать верный|документ"_s,
          u"NO|Не исправлять|(оставить как есть)"_s,
          u"CANCEL|Отказ от конвертации"_s,
          u"YES|Исправить|Автоматически"_s,
          u"NO|Исправить|вручную"_s,
          u"CANCEL|Отказ от конвертации"_s,
          u"IGNORE|Не исправлять|(оставить как есть)"_s} {
    setObjectName(u"frmChoiceLinkedDocs"_s);
    auto* layout = new QVBoxLayout(this);
    cListDocs = new QListWidget(this);
    cListDocs->setObjectName(u"cListDocs"_s);
    layout->addWidget(cListDocs);

    pnlConvert = new QWidget(this);
    pnlConvert->setObjectName(u"pnlConvert"_s);
    auto* convert = new QVBoxLayout(pnlConvert);
    auto* drives = new QHBoxLayout;
    const auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, pnlConvert);
        b->setObjectName(name);
        return b;
    };
    btnDiskA = button(u"btnDiskA"_s, u"Диск &A"_s);
    // The tag is the letter's character code, 65 for A and 66 for B; DriveClick turns it back into
    // the drive.
    vcl::setTag(btnDiskA, 65);
    btnDiskB = button(u"btnDiskB"_s, u"Диск &B"_s);
    vcl::setTag(btnDiskB, 66);
    btnAnyDisk = button(u"btnAnyDisk"_s, u"Произвольный &диск"_s);
    bnCancelConvert = button(u"bnCancelConvert"_s, u"&Отмена"_s);
    for (QPushButton* b : {btnDiskA, btnDiskB, btnAnyDisk, bnCancelConvert})
        drives->addWidget(b);
    convert->addLayout(drives);
    lblAfter = new QLabel(u"после конвертации"_s, pnlConvert);
    lblAfter->setObjectName(u"lblAfter"_s);
    cbShowECopy = new QCheckBox(u" Показать электронную копию"_s, pnlConvert);
    cbShowECopy->setObjectName(u"cbShowECopy"_s);
    auto* after = new QHBoxLayout;
    after->addWidget(cbShowECopy);
    after->addWidget(lblAfter);
    after->addStretch();
    convert->addLayout(after);
    layout->addWidget(pnlConvert);
    connect(btnDiskA, &QPushButton::clicked, this, [this] { DriveClick(btnDiskA); });
    connect(btnDiskB, &QPushButton::clicked, this, [this] { DriveClick(btnDiskB); });
    connect(btnAnyDisk, &QPushButton::clicked, this, &TfrmChoiceLinkedDocs::AnyDriveClick);
    connect(bnCancelConvert, &QPushButton::clicked, this, &QDialog::reject);

    pnlOther = new QWidget(this);
    pnlOther->setObjectName(u"pnlOther"_s);
    auto* buttons = new QHBoxLayout(pnlOther);
    buttons->setContentsMargins(0, 0, 0, 0);
    bnConvert = new QPushButton(u"OK"_s, pnlOther);
    bnConvert->setObjectName(u"bnConvert"_s);
    bnCancel = new QPushButton(u"Отмена"_s, pnlOther);
    bnCancel->setObjectName(u"bnCancel"_s);
    buttons->addWidget(bnConvert);
    buttons->addWidget(bnCancel);
    layout->addWidget(pnlOther);
    connect(bnConvert, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The row test matters while AddLine sets up an item: the item is in the list before its
    // identity is in idents_, so the signals of its first state find no identity and are passed
    // over.
    connect(cListDocs, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = cListDocs->row(item);
        if (row >= 0 && row < idents_.size())
            idents_[row]->Ticked = item->checkState() == Qt::Checked;
    });
    if (Settings() && Settings()->SetConvert)
        OutputFolder = Settings()->SetConvert->SetConvDefPath->Value;
    // Comes last because SetMode works on the panels and buttons created above.
    SetMode(0);
}

// The drives are tested when mode 0 is set, not when the window opens, so a drive that becomes
// usable later keeps its button disabled until the mode is set again.
void TfrmChoiceLinkedDocs::SetMode(int mode) {
    mode_ = mode;
    pnlConvert->setVisible(mode == 0);
    pnlOther->setVisible(mode != 0);
    bnConvert->setVisible(mode == 1);
    bnCancel->setVisible(mode == 1);
    if (mode == 0) {
        btnDiskA->setEnabled(driveUsable(u'A'));
        btnDiskB->setEnabled(driveUsable(u'B'));
    }
}

void TfrmChoiceLinkedDocs::AddLine(const QString& text, const TIdentPtr& ident) {
    auto* item = new QListWidgetItem(text, cListDocs);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    idents_.append(ident);
}

int TfrmChoiceLinkedDocs::ShowModal() {
    // Ticking goes through itemChanged, so this also sets Ticked in the identities; ticks from an
    // earlier run are not kept.
    for (int i = 0; i < cListDocs->count(); ++i)
        cListDocs->item(i)->setCheckState(Qt::Checked);
    cbShowECopy->setChecked(Settings() && Settings()->SetConvert && Settings()->SetConvert->ShowECopy->Value);
    QStringList lines;
    for (int i = 0; i < cListDocs->count(); ++i)
        lines << cListDocs->item(i)->text();
    QStringList captions;
    if (mode_ == 0) {
        // With no usable floppy drive the focus lands on the choice of any folder.
        for (QPushButton* b : {btnDiskA, btnDiskB, btnAnyDisk})
            if (b->isEnabled()) {
                b->setFocus();
                break;
            }
        for (QPushButton* b : {btnDiskA, btnDiskB, btnAnyDisk, bnCancelConvert})
            captions << vcl::plainCaption(b->text());
    } else {
        bnConvert->setFocus();
        captions = {bnConvert->text(), bnCancel->text()};
    }
    closeWithCancel_ = false;
    return vcl::execDialog(*this,
                           {u"TfrmChoiceLinkedDocs"_s, windowTitle(), lines.join(u'\n'), captions, {}, {}});
}

// QDialog's accept and reject both end here, so this is the place that can hold the window open. A
// failed check returns without closing, unless the user chose to give up the conversion; then the
// result becomes Rejected.
void TfrmChoiceLinkedDocs::done(int result) {
    closeWithCancel_ = false;
    if (result == QDialog::Accepted && mode_ == 0 && !CheckDuplicates()) {
        if (!closeWithCancel_)
            return;
        result = QDialog::Rejected;
    }
    // Runs after a cancel as well, so the tick for showing the copy is remembered even when
    // nothing is converted.
    if (Settings() && Settings()->SetConvert) {
        Settings()->SetConvert->ShowECopy->Value = cbShowECopy->isChecked();
        if (mode_ == 0 && Settings()->Profile)
            Settings()->SetConvert->SaveToProfile(*Settings()->Profile);
    }
    QDialog::done(result);
}

bool TfrmChoiceLinkedDocs::CheckDuplicates() {
    const auto ticked = [this](int row) { return cListDocs->item(row)->checkState() == Qt::Checked; };
    const auto linkedLine = [this](int row) { return cListDocs->item(row)->text().startsWith(kLinkedMark); };
    const QString title = u"Повтор документа"_s;
    bool mayClose = true;
    // Pass 1: a kind that may come once under a declaration.
    bool asked = false;
    // A group is one line and the marked lines that follow it. With "D1", " ... X", " ... Y", "D2"
    // the first group is rows 0 to 2 and the next starts at row 3. The first question ends the
    // whole pass.
    for (int start = 0; start < cListDocs->count() && !asked;) {
        int end = start + 1;
        while (end < cListDocs->count() && linkedLine(end))
            ++end;
        QStringList seen;
        for (int row = start + 1; row < end && !asked; ++row) {
            const int slot = idents_.value(row) ? idents_[row]->DocType : -1;
            if (!ticked(row) || RepeatableSlots().contains(slot))
                continue;
            const QString caption = slotTitle(slot);
            // Kinds are compared by title, not by slot number, so two slots with the same title
            // count as one kind.
            if (!seen.contains(caption)) {
                seen << caption;
                continue;
            }
            asked = true;
            cListDocs->setCurrentRow(start + 1);
            cListDocs->setFocus();
            const int answer = MessageDialogButtons(
                caption + u" не может встречаться дважды\rЖелаете исправить?"_s, mdtConfirmation,
                rtl::mbYes | rtl::mbNo | rtl::mbCancel, 0, title, Strings.mid(3, 3));
            // Yes leaves the window open for the user to correct the ticks; No accepts the repeat
            // and goes on to pass 2.
            if (answer == rtl::mrYes)
                return false;
            if (answer == rtl::mrCancel) {
                closeWithCancel_ = true;
                return false;
            }
        }
        start = end;
    }
    // Pass 2: one document asked twice.
    for (int row = 0; row < cListDocs->count(); ++row) {
        if (!ticked(row) || !idents_.value(row))
            continue;
        const TIdent& ident = *idents_[row];
        bool repeated = false;
        // Looks back over the whole list, across declarations, at ticked rows only. With the same
        // record in rows 1, 4 and 6, a Yes at row 4 unticks it, and row 6 is still caught against
        // row 1.
        for (int before = 0; before < row && !repeated; ++before)
            repeated = ticked(before) && idents_.value(before) && idents_[before]->DocType == ident.DocType &&
                       idents_[before]->RecordNo == ident.RecordNo;
        if (!repeated)
            continue;
        cListDocs->setCurrentRow(row);
        const int answer = MessageDialogButtons(
            u"Дважды указан "_s + slotTitle(ident.DocType) + u", запись № "_s +
                QString::number(ident.RecordNo) + u"\rЖелаете отменить повторный запрос?"_s,
            mdtConfirmation, rtl::mbYes | rtl::mbNo | rtl::mbCancel | rtl::mbIgnore, 0, title,
            Strings.mid(6, 4));
        // Yes drops the repeat and goes on; No keeps the window open once the pass is over; Cancel
        // ends at once; Ignore lets the repeat stand without hindering the close.
        if (answer == rtl::mrYes) {
            cListDocs->item(row)->setCheckState(Qt::Unchecked);
        } else if (answer == rtl::mrNo) {
            mayClose = false;
        } else if (answer == rtl::mrCancel) {
            closeWithCancel_ = true;
            return false;
        }
    }
    return mayClose;
}

void TfrmChoiceLinkedDocs::DriveClick(QPushButton* button) {
    const QChar letter(char16_t(vcl::tag(button)));
    const QString drive = QString(letter) + u':';
    // The tests stop at the first that fails, and the window then stays open with OutputFolder
    // unchanged. For tag 65 the drive is "A:" and the folder becomes "A:\".
    if (!driveUsable(letter) || !CheckDiskReady(drive, true) || !CheckDirWritable(drive + u'\\', true))
        return;
    OutputFolder = drive + u'\\';
    done(QDialog::Accepted);
}

void TfrmChoiceLinkedDocs::AnyDriveClick() {
    QString folder = OutputFolder.trimmed().isEmpty() ? WorkDir : OutputFolder;
    // The choice starts from WorkDir when the last folder was on a floppy or its drive cannot be
    // used now.
    if (onFloppyDrive(folder) || !CheckDriveValid(folder, false) || !CheckDiskReady(folder, false))
        folder = WorkDir;
    if (!SelectDirectoryDlg(Strings[0], folder, 0, 0))
        return;
    // A removable disk passes without a question. The root of a fixed or network drive needs a
    // Yes, because the user is told that the folder is emptied before the export; a subfolder
    // there does not. Other kinds of drive are refused.
    switch (DriveTypeOf(folder)) {
        case TDriveType::Removable:
            break;
        case TDriveType::Fixed:
        case TDriveType::Remote:
            if (IsDriveRoot(folder) &&
                rtl::ask(
                    rtl::DlgKind::Warning, QString(),
                    u"Вы указали в качестве выходного\r\nкорневой каталог фиксированного диска.\r\nПеред "
                    u"выгрузкой каталог будет очищен.\r\nПродолжить выгрузку?"_s,
                    rtl::mbYes | rtl::mbNo) != rtl::mrYes)
                return;
            break;
        default:
            rtl::ask(rtl::DlgKind::Error, QString(),
                     u"Выгрузка элетронной копии на\r\nуказанное устройство невозможно!"_s, rtl::mbOK);
            return;
    }
    if (!CheckDirWritable(folder, true))
        return;
    OutputFolder = AddBackslash(folder);
    done(QDialog::Accepted);
}
