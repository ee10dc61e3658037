// Writing the edited back-side rows back on OK: the stored rows of the kind are deleted for every goods
// number of the window, the rows carried over to the front, the document's back-sheet table of the box
// loaded from them, and the rows appended to the back table in the stored record forms.
#include "ui/backside/BackSideHooks.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "model/boxes/Back40Table.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackRows.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/MemoValue.h"
#include "platform/xbase/Sx.h"
#include "ui/backside/FrmBackGtd.h"

#include <QApplication>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// A memo field's text as it is stored: no trailing blanks, empty lines or blanks of its last line.
QString storedMemoText(QString text) {
    while (!text.isEmpty() && (text.back().isSpace()))
        text.chop(1);
    return text;
}

// The document's back-sheet table that mirrors the kind's rows for goods item (or document) `goods`.
TBackTable* modelTableOf(TArcDocument* document, int kind, int goods) {
    auto* dcl = dynamic_cast<TDclTypeDocument*>(document);
    auto* item = document ? dynamic_cast<TAdditionList*>(document->Item(goods)) : nullptr;
    switch (kind) {
        case 0:
            return dcl ? dcl->tzGR18Back : nullptr;
        case 1:
            return dcl ? dcl->tzGR21Back : nullptr;
        case 2:
            return dcl ? dcl->tzGR29Back : nullptr;
        case 3:
            return item ? item->CarBackSide() : nullptr;
        case 6:
            return item ? item->Back40() : nullptr;
        case 7:
        case 11:
            return item ? item->Back44() : nullptr;
        case 8:
            return dcl ? dcl->tzGR53BackSite : nullptr;
        default:
            return nullptr;
    }
}

void writeKeys(TLTable& back, int kind, int goods, TArcDocument* document) {
    if (document) {
        WriteBackRowKeysOfTable(back, kind, goods, *document);
        return;
    }
    int box = 0;
    QChar letter;
    BackBoxInfo(kind, box, letter, goods);
    back.Replace(u"PR_GR"_s, xbase::kReplaceText, u"%1"_s.arg(box, 2, 10, QChar(u'0')));
    back.Replace(u"D_GR"_s, xbase::kReplaceText, QString(letter));
    back.Replace(u"N_TOV"_s, xbase::kReplaceInteger, int32_t(goods));
    back.Replace(u"FNZ"_s, xbase::kReplaceText, u"0"_s);
}

void appendRows(TFrmBackGtd& editor, TLTable& back, int kind, int goods) {
    TSouz& temp = *editor.Temp();
    const bool backHasSkip = back.FieldNum(u"SKIP_PRT"_s) > 0;
    for (temp.first(); !temp.eof(); temp.next()) {
        QString block;
        bool anyField = false;
        for (int i = 0; i < temp.fieldCount(); ++i) {
            vcl::Field* f = temp.field(i);
            const QString name = f->fieldName();
            if (name.compare(u"SKIP_PRT"_s, Qt::CaseInsensitive) == 0)
                continue;
            if (f->dataType() == 'M') {
                const QString text = storedMemoText(f->text());
                if (text.isEmpty())
                    continue;
                back.AppendBlank();
                writeKeys(back, kind, goods, editor.Document());
                back.Replace(u"FIELD_NAME"_s, xbase::kReplaceText, name);
                back.Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo, text);
                back.Replace(u"FIELD_LAST"_s, xbase::kReplaceLogical, true);
                back.Commit();
                continue;
            }
            anyField = true;
            QString value = f->dataType() == 'D' && f->asDate() == 0 ? QString() : RowFieldText(f);
            if (kind == 11 && name == u"K32"_s && editor.CorrectedGoodsNumber != 0)
                value = QString::number(editor.CorrectedGoodsNumber);
            const bool keepEmpty = name == u"G4401"_s || name == u"G4402"_s || name == u"K4401"_s || name == u"K4402"_s;
            // The line and sub-line numbers keep their line even when blank.
            if (value.isEmpty() && keepEmpty)
                value = f->text();
            block = SetLineValue(block, name, value);
        }
        if (!anyField || block.isEmpty())
            continue;
        back.AppendBlank();
        writeKeys(back, kind, goods, editor.Document());
        back.Replace(u"FIELD_NAME"_s, xbase::kReplaceText, u"---"_s);
        back.Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo, block);
        back.Replace(u"FIELD_LAST"_s, xbase::kReplaceLogical, true);
        if (backHasSkip)
            back.Replace(u"SKIP_PRT"_s, xbase::kReplaceLogical,
                         kind == 11 || temp.fieldByName(u"SKIP_PRT"_s).asBoolean());
        back.Commit();
    }
}

}  // namespace

uint8_t SaveBackSide(TFrmBackGtd& editor, TLTable& back) {
    TSouz& temp = *editor.Temp();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    TArcDocument* document = editor.Document();
    if (document)
        document->SetModified(true);
    const int kind = editor.Kind();
    editor.KindsToSave = {kind};
    if (temp.state() == vcl::DatasetState::Edit || temp.state() == vcl::DatasetState::Insert)
        temp.post();
    editor.DeleteEmptyRows();
    QList<int> goodsNumbers;
    for (const int goods : editor.GoodsList) {
        const int key = BackSideKind(kind).perGoods ? goods : 0;
        if (!goodsNumbers.contains(key))
            goodsNumbers << key;
    }
    for (const int goods : goodsNumbers)
        DeleteBackRowsOfKind(back, goods, kind);
    back.SetScope(QString(), QString());

    const bool rebuilt = editor.TransferToFront(kind);
    for (const int goods : goodsNumbers) {
        if (TBackTable* table = modelTableOf(document, kind, goods)) {
            temp.first();
            table->LoadFromTable(int16_t(temp.workArea()));
            if ((kind == 0 || kind == 1))
                if (auto* dcl = dynamic_cast<TDclTypeDocument*>(document);
                    dcl && dcl->tzGR19 && dcl->tzGR19->GetState() != 1 && table->DataItem(1))
                    table->DataItem(1)->SetField(u"G19"_s, dcl->tzGR19->GetText());
            if (kind == 3)
                if (auto* cars = dynamic_cast<TBack31Car*>(table))
                    cars->ApplyCarList(true);
        }
        appendRows(editor, back, kind, goods);
    }
    // The printed image of the back side: what the user left in it, composed or changed by hand.
    if (editor.PrintedImage && !editor.memBackPrint->isHidden()) {
        editor.PrintedImage->SetText(editor.memBackPrint->toPlainText());
        if (QObject* form = document ? document->GetBoundForm() : nullptr)
            editor.PrintedImage->BindControls(form);
    }
    return rebuilt ? 1 : 0;
}
