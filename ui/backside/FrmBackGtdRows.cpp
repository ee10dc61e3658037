// The row list of the back-side editor: the commands on the rows of the grid, their enabling, the
// skip-print flag, the printed image of the back side, the protected box 44 row and the keys.
#include "ui/backside/FrmBackGtd.h"

#include "core/data/EngineText.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/BackRows.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/widgets/ApolloGrid.h"
#include "ui/backside/BackSideHooks.h"
#include "ui/rates/RollUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

bool inEditState(const TSouz* table) {
    return table && (table->state() == vcl::DatasetState::Edit || table->state() == vcl::DatasetState::Insert);
}

QString trimmedEnd(QString text) {
    while (!text.isEmpty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' '))
        text.chop(1);
    return text;
}

int numberOr(const QString& text, int otherwise) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : otherwise;
}

}  // namespace

void TFrmBackGtd::refreshGrid(uint32_t target) {
    if (grdTemp && szTemp && szTemp->active()) {
        // The grid walks the table's area itself: the row the command left is made current again.
        const uint32_t at = target != 0 ? target : szTemp->recNo();
        grdTemp->RefreshView();
        if (at > 0 && !(szTemp->recordCount() == 0)) {
            grdTemp->GotoRecord(at);
            szTemp->go(at);
        }
    }
    UpdateCommands();
}

void TFrmBackGtd::UpdateCommands() {
    if (!szTemp || !szTemp->active())
        return;
    const int n = int(szTemp->recordCount());
    bool editable = n > 0;
    if (kind_ == 4 && n > 0)
        if (vcl::Field* type = szTemp->findField(u"TYP_NGR"_s)) {
            const QString text = type->text().trimmed();
            editable = text.isEmpty() || numberOr(text, 3) == 3;
        }
    btnEdit->setEnabled(editable);
    btnDouble->setEnabled(n > 0);
    btnDelete->setEnabled(n > 0);
    const int position = n > 0 ? std::min<int>(int(szTemp->recNo()), n) : 0;
    lblRecord->setText(u"%1 из %2"_s.arg(position).arg(n));
    btnUp->setEnabled(position > 1);
    btnDown->setEnabled(position > 0 && position < n);
}

QString TFrmBackGtd::CommonVehicleKind() {
    QString result;
    if (szTemp && szTemp->active() && szTemp->findField(u"VIDTRANS"_s)) {
        const uint32_t at = szTemp->recNo();
        szTemp->disableControls();
        for (szTemp->first(); !szTemp->eof(); szTemp->next()) {
            const QString value = szTemp->fieldByName(u"VIDTRANS"_s).text().trimmed().left(2);
            if (result.isEmpty()) {
                result = value;
                continue;
            }
            // A later row of another kind, an empty one too, makes the kinds mixed.
            if (value != result) {
                result = u"00"_s;
                break;
            }
        }
        if (at > 0)
            szTemp->go(at);
        szTemp->enableControls();
    }
    if (result.trimmed().isEmpty())
        result = DefaultVehicleKind;
    CommonKind = result;
    return result;
}

void TFrmBackGtd::SetSkipPrintQuietly(bool value) {
    const bool before = quiet_;
    quiet_ = true;
    cbSKIP_PRT->setChecked(value);
    quiet_ = before;
}

int TFrmBackGtd::FindCertificationRow() {
    if (kind_ != 7)
        return 0;
    if (!szTemp->findField(u"G441A"_s) || !szTemp->findField(u"G44CODE"_s))
        return -1;
    const uint32_t at = szTemp->recNo();
    int found = -1;
    szTemp->disableControls();
    for (szTemp->first(); !szTemp->eof(); szTemp->next())
        if (szTemp->fieldByName(u"G441A"_s).text().trimmed() == u"**"_s &&
            szTemp->fieldByName(u"G44CODE"_s).text().trimmed() == u"0800003"_s) {
            found = int(szTemp->recNo());
            break;
        }
    if (at > 0)
        szTemp->go(at);
    szTemp->enableControls();
    return found;
}

TControlsOff::TControlsOff(TSouz& table) : table_(table) {
    table_.disableControls();
}

TControlsOff::~TControlsOff() {
    table_.enableControls();
}

bool TFrmBackGtd::newRowSkipFlag() const {
    const uint32_t rows = szTemp->recordCount();
    switch (kind_) {
        case 0:
        case 1:
        case 8: {
            // A railway first row goes on the back; any other first row stands on the front.
            const int common = numberOr(CommonKind, 0);
            return rows == 0 && common != 12 && common != 20;
        }
        case 2:
            return rows == 0;
        case 6:
            return rows < 2;
        default:
            return false;
    }
}

void TFrmBackGtd::packTemp() {
    // The grid keeps record numbers of its rows: it lets go of the table while the file is rewritten.
    grdTemp->SetTable(nullptr);
    szTemp->pack();
    grdTemp->SetTable(szTemp);
}

void TFrmBackGtd::New() {
    btnNew->setFocus();
    if (kind_ == 0 || kind_ == 1 || kind_ == 8)
        CommonVehicleKind();
    if (kind_ == 7 || kind_ == 11) {
        NewBox44Row(document_ ? document_->GetDocKind() : 0);
        if (!inEditState(szTemp))
            refreshGrid();
        return;
    }
    const bool skip = newRowSkipFlag();
    if (kind_ == 14) {
        cbSKIP_PRT->show();
        SetSkipPrintQuietly(false);
        cbSKIP_PRT->setEnabled(false);
    } else {
        SetSkipPrintQuietly(skip);
    }
    szTemp->append();
    try {
        const auto set = [this](const QString& field, const QString& value) {
            if (vcl::Field* f = szTemp->findField(field))
                f->setAsString(value);
        };
        switch (kind_) {
            case 0:
            case 1:
            case 8: {
                if (CommonKind != u"00"_s && !CommonKind.trimmed().isEmpty())
                    set(u"VIDTRANS"_s, CommonKind);
                set(u"G19"_s, DefaultContainer);
                if (kind_ == 8)
                    set(u"G19"_s, QString());
                if (document_)
                    if (auto* box29 = dynamic_cast<TValue*>(document_->FindValue(u"FV29B"_s, 5));
                        box29 && !box29->GetText().trimmed().isEmpty())
                        set(u"G531"_s, box29->GetText().trimmed() + u'/');
                break;
            }
            case 15:
                set(u"NGR"_s, u"31"_s);
                break;
            case 16:
                set(u"G4401"_s, u"2"_s);
                break;
            default:
                break;
        }
        szTemp->fieldByName(u"SKIP_PRT"_s).setAsBoolean(kind_ == 14 ? false : skip);
    } catch (const std::exception&) {
        // The row stays in edit with the panel refreshed; the error is the user's to see.
        LoadRowIntoPanel();
        Prepare();
        SetMode(1);
        throw;
    }
    LoadRowIntoPanel();
    if (kind_ == 0 || kind_ == 1 || kind_ == 8) {
        // The container flag is the box's when the document gives one.
        if (QWidget* g19 = panelControl(u"edFld"_s, u"G19"_s)) {
            bool grey = !DefaultContainer.trimmed().isEmpty();
            if (!grey)
                if (auto* dcl = dynamic_cast<TDclTypeDocument*>(document_); dcl && dcl->tzGR19)
                    grey = dcl->tzGR19->GetState() == 1;
            grey ? DisableControl(g19) : EnableControl(g19);
        }
    }
    if (kind_ == 4) {
        for (const auto& [field, value] : {std::pair{u"NGR"_s, u"31"_s}, std::pair{u"TYP_NGR"_s, u"03"_s}})
            if (QWidget* w = panelControl(u"edFld"_s, field)) {
                if (auto* edit = qobject_cast<QLineEdit*>(w))
                    edit->setText(value);
                DisableControl(w);
            }
    }
    Prepare();
    if (CorrectionForm() && CorrectedGoodsNumber != 0 && szTemp->findField(u"K32"_s)) {
        szTemp->fieldByName(u"K32"_s).setAsInteger(CorrectedGoodsNumber);
        if (QWidget* w = panelControl(u"edFld"_s, u"K32"_s)) {
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setText(QString::number(CorrectedGoodsNumber));
            DisableControl(w);
        }
    }
    if (inEditState(szTemp)) {
        SetMode(1);
        btnSort->hide();
    }
}

void TFrmBackGtd::Edit() {
    if ((szTemp->recordCount() == 0))
        return;
    if (FindCertificationRow() == int(szTemp->recNo()) && kind_ == 7) {
        ShowMessageForm(QString(), mtInformation, {u"Текущую строку редактировать запрещено."_s},
                        ButtonMask(bkOk));
        return;
    }
    if (kind_ == 7 || kind_ == 11) {
        EditBox44Row(document_ ? document_->GetDocKind() : 0);
        if (!inEditState(szTemp))
            refreshGrid();
        return;
    }
    if (kind_ == 14) {
        cbSKIP_PRT->show();
        SetSkipPrintQuietly(false);
        cbSKIP_PRT->setEnabled(false);
    }
    if (kind_ == 4)
        if (vcl::Field* type = szTemp->findField(u"TYP_NGR"_s)) {
            const QString text = type->text().trimmed();
            if (!text.isEmpty() && numberOr(text, 3) != 3)
                return;
        }
    if (!inEditState(szTemp)) {
        if (kind_ == 0 || kind_ == 1 || kind_ == 8)
            CommonVehicleKind();
        szTemp->edit();
    }
    LoadRowIntoPanel();
    SetMode(1);
    btnSort->hide();
}

void TFrmBackGtd::Save() {
    if (inEditState(szTemp)) {
        if (ModeAllowed(0))
            StoreRowFromPanel();
        szTemp->post();
    }
    if (ModeAllowed(0)) {
        SetMode(0);
        refreshGrid();
    } else {
        done(1);
    }
    if (kind_ == 0 || kind_ == 1)
        btnSort->show();
}

void TFrmBackGtd::Ignore() {
    if (inEditState(szTemp))
        szTemp->cancel();
    if (ModeAllowed(0)) {
        SetMode(0);
        EnableAllControls();
        refreshGrid();
    } else {
        done(2);
    }
    if (kind_ == 0 || kind_ == 1)
        btnSort->show();
}

void TFrmBackGtd::swapRecords(uint32_t a, uint32_t b) {
    szTemp->go(a);
    const QByteArray first = szTemp->recordBuffer();
    szTemp->go(b);
    const QByteArray second = szTemp->recordBuffer();
    szTemp->edit();
    szTemp->putRecordBuffer(first);
    szTemp->post();
    szTemp->go(a);
    szTemp->edit();
    szTemp->putRecordBuffer(second);
    szTemp->post();
}

void TFrmBackGtd::Copy() {
    if ((szTemp->recordCount() == 0))
        return;
    if (kind_ == 7 && FindCertificationRow() == int(szTemp->recNo())) {
        ShowMessageForm(QString(), mtInformation, {u"Текущую строку копировать запрещено."_s}, ButtonMask(bkOk));
        return;
    }
    const uint32_t n = szTemp->recordCount();
    const uint32_t current = szTemp->recNo();
    std::optional<bool> flag;
    if (kind_ == 0 || kind_ == 1 || kind_ == 2 || kind_ == 8)
        flag = false;
    else if (kind_ == 6 || kind_ == 14)
        flag = n < 2;
    {
        TControlsOff quiet(*szTemp);
        szTemp->append();
        szTemp->post();
        for (uint32_t r = n; r >= current && r > 0; --r) {
            szTemp->go(r);
            const QByteArray record = szTemp->recordBuffer();
            szTemp->go(r + 1);
            szTemp->edit();
            szTemp->putRecordBuffer(record);
            szTemp->post();
        }
        szTemp->go(current + 1);
        if (flag && szTemp->fieldByName(u"SKIP_PRT"_s).asBoolean() != *flag) {
            szTemp->edit();
            szTemp->fieldByName(u"SKIP_PRT"_s).setAsBoolean(*flag);
            szTemp->post();
        }
    }
    refreshGrid();
    if (!memBackPrint->isHidden())
        RefreshBackPrint(false, false);
}

void TFrmBackGtd::Delete() {
    if ((szTemp->recordCount() == 0))
        return;
    if (kind_ == 7 && FindCertificationRow() == int(szTemp->recNo())) {
        ShowMessageForm(QString(), mtInformation, {u"Текущую строку удалять запрещено."_s}, ButtonMask(bkOk));
        return;
    }
    if (ShowMessageForm(QString(), mtConfirmation, {u"Удалить текущую строку?"_s}, mbmYesNo) != 6)
        return;
    const uint32_t at = szTemp->recNo();
    grdTemp->SetTable(nullptr);
    szTemp->deleteRecord();
    szTemp->pack();
    const uint32_t n = szTemp->recordCount();
    if (n == 0)
        SideChosen = false;
    else
        szTemp->go(std::min(at, n));
    grdTemp->SetTable(szTemp);
    refreshGrid();
    grdTemp->setFocus();
    if (!memBackPrint->isHidden())
        RefreshBackPrint(false, false);
}

void TFrmBackGtd::MoveRow(bool up) {
    const uint32_t at = szTemp->recNo();
    const uint32_t n = szTemp->recordCount();
    if (at == 0 || (up && at <= 1) || (!up && at >= n))
        return;
    const uint32_t other = up ? at - 1 : at + 1;
    szTemp->disableControls();
    swapRecords(at, other);
    szTemp->go(other);
    szTemp->enableControls();
    refreshGrid();
    grdTemp->setFocus();
}

void TFrmBackGtd::Sort() {
    if (!szTemp->findField(u"NTRANS"_s) || (szTemp->recordCount() == 0))
        return;
    const uint32_t at = szTemp->recNo();
    const uint32_t n = szTemp->recordCount();
    grdTemp->SetTable(nullptr);
    szTemp->disableControls();
    // The byte order of the stored code page, blanks padded to the width: digits, Latin, Cyrillic.
    const auto key = [this](uint32_t rec) {
        szTemp->go(rec);
        return ToEngineText(szTemp->fieldByName(u"NTRANS"_s).text());
    };
    try {
        for (uint32_t i = 1; i < n; ++i) {
            std::string smallest = key(i);
            for (uint32_t j = i + 1; j <= n; ++j) {
                const std::string candidate = key(j);
                if (candidate < smallest) {
                    swapRecords(i, j);
                    smallest = candidate;
                }
            }
        }
    } catch (...) {
        szTemp->enableControls();
        grdTemp->SetTable(szTemp);
        throw;
    }
    szTemp->go(std::min(at, n));
    szTemp->enableControls();
    grdTemp->SetTable(szTemp);
    refreshGrid();
    RefreshBackPrint(false, false);
    grdTemp->setFocus();
}

void TFrmBackGtd::ToggleSkipPrint() {
    if ((szTemp->recordCount() == 0))
        return;
    if (!inEditState(szTemp))
        szTemp->edit();
    vcl::Field& skip = szTemp->fieldByName(u"SKIP_PRT"_s);
    skip.setAsBoolean(!skip.asBoolean());
    szTemp->post();
    SideChosen = true;
    refreshGrid();
    if (!memBackPrint->isHidden())
        RefreshBackPrint(false, false);
}

bool TFrmBackGtd::isEmptyRow() {
    const auto blank = [this](const char* field) {
        vcl::Field* f = szTemp->findField(QString::fromLatin1(field));
        return !f || f->text().trimmed().isEmpty();
    };
    switch (kind_) {
        case 0:
        case 1:
            return blank("VIDTRANS") && blank("NTRANS");
        case 8:
            return blank("G531");
        case 7:
            return blank("G4401") && blank("G4402");
        case 11:
            return blank("K4401") && blank("K4402");
        default:
            return false;
    }
}

void TFrmBackGtd::DeleteEmptyRows() {
    if (!szTemp || !szTemp->active())
        return;
    if (inEditState(szTemp))
        szTemp->post();
    bool deleted = false;
    szTemp->disableControls();
    for (szTemp->first(); !szTemp->eof(); szTemp->next())
        if (isEmptyRow()) {
            szTemp->deleteRecord();
            deleted = true;
        }
    if (deleted) {
        packTemp();
    }
    szTemp->first();
    szTemp->enableControls();
    refreshGrid();
}

void TFrmBackGtd::RefreshBackPrint(bool force, bool silent) {
    if (!szTemp || !szTemp->active() || !PrintedImage)
        return;
    const auto replace = [this](const QString& text) {
        const bool before = quiet_;
        quiet_ = true;
        memBackPrint->setPlainText(text);
        quiet_ = before;
        PrintedImageEdited = false;
    };
    const auto ask = [this] {
        QStringList lines;
        if (kind_ == 3)
            lines = {u"Вы корректировали печатный образ вручную, после чего изменяли данные об автомобилях."_s,
                     u"Переформировать печатный образ?"_s};
        else if (kind_ == 8)
            lines = {u"Вы корректировали печатный образ вручную,"_s,
                     u"после чего изменяли данные о документах графы 53."_s, u"Переформировать печатный образ?"_s};
        else
            lines = {u"Вы корректировали печатный образ вручную,"_s,
                     u"после чего изменяли данные о транспортных средствах."_s, u"Переформировать печатный образ?"_s};
        return ShowMessageForm(QString(), mtConfirmation, lines, mbmYesNo) == 6;
    };
    const uint32_t at = szTemp->recNo();
    if (!(szTemp->recordCount() == 0)) {
        const bool detailed = kind_ == 3 && (szTemp->recordCount() == 1 ||
                                              (Settings() && Settings()->SetSpecial->FullCopyAvto->Value));
        lblBackPrint->setText(detailed ? u"&2. Описание товара, сформированное по данным АВТО"_s
                                       : u"&2. Вид оборотной стороны на печати"_s);
        QString code;
        if (document_ && document_->CurrentItem())
            if (auto* value = dynamic_cast<TValue*>(document_->CurrentItem()->FindValue(u"FV33"_s, 5)))
                code = value->GetText().trimmed();
        const QString composed = ComposeVehicleDescription(*szTemp, goodsNumber_, code, 1, kind_).value_or(QString());
        if (at > 0)
            szTemp->go(at);
        if (trimmedEnd(composed) != trimmedEnd(memBackPrint->toPlainText()) &&
            (force || !PrintedImageEdited || (!silent && ask())))
            replace(composed);
    } else if (!memBackPrint->toPlainText().isEmpty() && (force || !PrintedImageEdited || (!silent && ask()))) {
        replace(QString());
    }
}

bool TFrmBackGtd::handleGridKey(QKeyEvent* event) {
    if (mode_ != 0)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
        case Qt::Key_Insert:
            if (btnNew->isEnabled()) {
                if (mods == Qt::NoModifier)
                    New();
                else if (mods == Qt::ShiftModifier)
                    PasteFromClipboard();
            }
            return true;
        case Qt::Key_Delete:
            if (btnDelete->isEnabled())
                Delete();
            return true;
        case Qt::Key_F2:
            if (!btnGr1821->isHidden())
                btnGr1821->click();
            return true;
        case Qt::Key_F4:
            if (btnEdit->isEnabled())
                Edit();
            return true;
        case Qt::Key_F5:
            if (btnDouble->isEnabled())
                Copy();
            return true;
        case Qt::Key_F9:
            // Worked once: the field navigation has nothing of its own for F9.
            ToggleSkipPrint();
            return true;
        default:
            return false;
    }
}

void TFrmBackGtd::HandleNavigationKey(QKeyEvent* key, bool& handled) {
    if (key->key() == Qt::Key_F7 && key->modifiers() == Qt::NoModifier) {
        // The desk calculator, bound to the control that has the focus.
        ShowCalculator(QApplication::focusWidget(), true);
        handled = true;
        return;
    }
    if (handleGridKey(key)) {
        handled = true;
        return;
    }
    TGetForm::HandleNavigationKey(key, handled);
}

void TFrmBackGtd::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F7 && event->modifiers() == Qt::NoModifier) {
        ShowCalculator(QApplication::focusWidget(), true);
        return;
    }
    if (TGetForm::ActiveKeyForm() != this && handleGridKey(event))
        return;
    TGetForm::keyPressEvent(event);
}

bool TFrmBackGtd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdTemp && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier)
            return true;
        // While the form's key filter is in force it has worked the key already.
        if (TGetForm::ActiveKeyForm() != this && handleGridKey(key))
            return true;
    } else if (watched == grdTemp && event->type() == QEvent::MouseButtonDblClick) {
        if (btnEdit->isEnabled())
            Edit();
        return true;
    } else if (watched == grdTemp && event->type() == QEvent::FocusOut && (kind_ == 0 || kind_ == 1)) {
        if (szTemp && szTemp->active() && !(szTemp->recordCount() == 0) && !inEditState(szTemp) &&
            !szTemp->fieldByName(u"VIDTRANS"_s).text().trimmed().isEmpty()) {
            szTemp->edit();
            szTemp->post();
        }
    } else if ((watched == lbCopy || watched == lb_SortG44) && event->type() == QEvent::MouseButtonRelease) {
        // A click on the label works its check box, as on the box itself.
        QCheckBox* box = watched == lbCopy ? chkCopy : cbSortG44;
        if (box->isEnabled())
            box->click();
        return true;
    } else if (watched == memBackPrint && (kind_ == 0 || kind_ == 1)) {
        if (event->type() == QEvent::FocusIn)
            memBackPrint->setReadOnly(true);
        else if (event->type() == QEvent::FocusOut)
            memBackPrint->setReadOnly(false);
    }
    return TGetForm::eventFilter(watched, event);
}

void TFrmBackGtd::setupGridColumns() {
    if (!szTemp || !szTemp->active())
        return;
    TColumnsInf& columns = grdTemp->Columns();
    if (columns.Count() == 0)
        for (const TAvailField& f : FieldList) {
            if (!szTemp->findField(f.Name))
                continue;
            TColumnInf* column = columns.AddColumn(f.Name, QString(f.Caption).replace(u'|', u' '));
            column->EditMask = szTemp->fieldByName(f.Name).editMask();
        }
    const QString p = CorrectionForm() ? u"K"_s : u"G"_s;
    const QList<std::pair<QString, int>> widths = {
        {p + u"4401"_s, 30}, {p + u"4402"_s, 30}, {p + u"444"_s, 120}, {p + u"441A"_s, 30}, {p + u"441"_s, 30},
        {p + u"44KV"_s, 30}, {p + u"440"_s, 30},  {p + u"442"_s, 80},  {p + u"443"_s, 70},  {p + u"446"_s, 70},
        {p + u"445"_s, 120}, {u"VIDTRANS"_s, 30}, {u"NTRANS"_s, 120},  {u"G212"_s, 50},     {u"G531"_s, 120},
        {u"G532D"_s, 70},    {u"G19"_s, 30},      {u"G533"_s, 80},     {u"G534"_s, 60}};
    for (const auto& [name, width] : widths)
        if (const int i = columns.IndexOf(name); i >= 0 && grdTemp->ColCount() > i + 1)
            grdTemp->SetColWidth(i + 1, width);
    if (kind_ == 7 || kind_ == 11 || kind_ == 13)
        grdTemp->OnCanEditField = [](TApolloGrid*, uint32_t, TColumnInf*, TEditField) { return false; };
}
