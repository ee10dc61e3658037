// Writing the edited back-side rows back on OK: the kinds to save (the edited one and the copy targets the
// user accepts), the stored rows of those kinds deleted for every goods number of the window, each kind
// carried over to the front, the document's back-sheet table of the box loaded from the rows, and the rows
// appended to the back table in the stored record forms, under the progress window. An error midway puts
// the stored rows back.
#include "ui/backside/BackSideHooks.h"

#include "core/base/LongProcess.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ChoiceDialogs.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/Back40Table.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/Box44Text.h"
#include "model/boxes/BackRows.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/GoodsDescription.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/InfoDoc.h"
#include "model/documents/BackMemValue.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/MemoValue.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "ui/backside/FrmBackGtd.h"

#include <QApplication>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// A memo field's text as it is stored: no trailing blanks, empty lines or blanks of its last line.
QString storedMemoText(QString text) {
    // isSpace also covers line breaks, so trailing empty lines go as well, while blanks at the
    // start stay. A memo of blanks only becomes empty, and appendRows then writes no record for
    // it.
    while (!text.isEmpty() && (text.back().isSpace()))
        text.chop(1);
    return text;
}

// The goods numbers a kind's rows go under: the window's list, all 0 for a kind not per goods.
QList<int> goodsNumbersOf(const TFrmBackGtd& editor, int kind) {
    // With the goods list {3, 5} a kind kept per goods item gives {3, 5}, and any other kind gives
    // a single 0, because repeated keys are dropped. Without that its rows would be written once
    // per goods item.
    QList<int> numbers;
    for (const int goods : editor.GoodsList) {
        const int key = BackSideKind(kind).perGoods ? goods : 0;
        if (!numbers.contains(key))
            numbers << key;
    }
    // An empty window list falls back to the editor's own goods number, so the result has at least
    // one entry and each kind is saved at least once.
    if (numbers.isEmpty())
        numbers << (BackSideKind(kind).perGoods ? editor.GoodsNumber() : 0);
    return numbers;
}

// The node goes to the document's queue of nodes the window shows again.
void queueRedisplay(TArcDocument* document, TGraphParent* node) {
    // A node stands in the queue once, at the place of its first change; a null document or node
    // is ignored, which lets callers pass optional members unchecked.
    if (document && node &&
        std::find(document->RedisplayQueue.begin(), document->RedisplayQueue.end(), node) ==
            document->RedisplayQueue.end())
        document->RedisplayQueue.push_back(node);
}

// The usual way to change a document text during the save: it sets the text and queues the node,
// so the window shows it when BindRedisplayQueue empties the queue.
void putMemo(TArcDocument* document, TMemValue* memo, const QString& text) {
    if (!memo)
        return;
    memo->SetText(text);
    queueRedisplay(document, memo);
}

// The document's box 31 goods description and the car rows of goods item `goods` after a save of kind 3.
void composeCarTexts(TFrmBackGtd& editor, int goods, bool rebuilt, bool imageShown) {
    TArcDocument* document = editor.Document();
    auto* item = document ? dynamic_cast<TAdditionList*>(document->Item(goods)) : nullptr;
    if (!item)
        return;
    const QString image = editor.memBackPrint->toPlainText();
    // Emptied before the cases are told apart, so the back-side text stays empty unless a branch
    // below puts the printed image there.
    putMemo(document, item->CarBackMemo(), QString());
    TMemValue* description = item->Description() ? item->Description()->GoodDesc() : nullptr;
    const TSettings* settings = Settings();
    const bool fullCopy = settings && settings->SetSpecial->FullCopyAvto->Value;
    QString code;
    if (auto* value = dynamic_cast<TValue*>(item->FindValue(u"FV33"_s, 5)))
        code = value->GetText().trimmed();
    TBack31Car* cars = item->CarBackSide();
    // detail goes straight to the composer: 1 for the short case below, 0 for several vehicles. No
    // table or no composed text gives an empty string.
    const auto composed = [&](int detail) {
        return cars ? ComposeVehicleDescription(*cars, goods, code, detail, 3).value_or(QString()) : QString();
    };
    // With fewer than two vehicle rows, or with the full copy setting on, no question is asked. A
    // rebuilt front is composed again only when no image is shown; with an image its present text
    // is merely redisplayed. If the front was not rebuilt, a shown image goes to the back-side
    // memo.
    if (editor.Temp()->recordCount() < 2 || fullCopy) {
        if (rebuilt) {
            if (!imageShown)
                putMemo(document, description, composed(1));
            else
                queueRedisplay(document, description);
        } else if (imageShown) {
            putMemo(document, item->CarBackMemo(), image);
        }
        return;
    }
    if (imageShown)
        putMemo(document, item->CarBackMemo(), image);
    const bool empty = !description || description->GetText().trimmed().isEmpty();
    // A rebuilt front with an empty description is filled without asking, since nothing can be
    // lost. In the other cases the user decides, and only answer 6, Yes, replaces the text.
    if (description && ((rebuilt && empty) ||
                        ShowMessageForm(u"Формировать лицевую и оборотную стороны ?"_s, mtConfirmation,
                                        {u"Лицевая сторона графы уже заполнена."_s,
                                         u"При ответе \"Да\"  данные на лицевой и оборотной сторонах будут "
                                         u"перезаписаны в соответствии с данными, внесенными на обороте."_s,
                                         u"\"Нет\" - данные на лицевой и оборотной сторонах останутся без изменений"_s},
                                        mbmYesNo) == 6))
        putMemo(document, description, composed(0));
}

// The document's back-sheet table that mirrors the kind's rows for goods item (or document) `goods`.
TBackTable* modelTableOf(TArcDocument* document, int kind, int goods) {
    // Either cast may give null: the document may not be a declaration, or the number may have no
    // goods item. A null result is normal and means that the kind's rows go to the back table
    // only. Kinds 7 and 11 share the box 44 table of the item.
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

// Writes to the current record, so it must follow AppendBlank directly. With a document its own
// routine sets the keys; without one they are made here, the box number padded to two digits, so
// that 8 becomes 08.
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

// What one save did to the back table, so that an error midway can put the stored rows back.
struct TBackSaveUndo {
    // Record numbers, not copies of rows: this works because deleting only marks a record, which
    // can be recalled later. DeleteBackRowsOfKind fills the first list, appendRows the second.
    QList<uint32_t> deleted;
    QList<uint32_t> appended;

    void rollback(TLTable& back) {
        if (!back.GetActive())
            return;
        // Has to live through both loops, as they step onto records that are marked deleted.
        DeletedVisible shown;
        // The new records are marked deleted and the old ones recalled, each after a look at its
        // present mark, so records already in the wanted state are left alone. A closed table ends
        // the method before this.
        for (const uint32_t rec : appended) {
            back.Go(rec);
            if (!back.IsDeleted())
                back.Delete();
        }
        for (const uint32_t rec : deleted) {
            back.Go(rec);
            if (back.IsDeleted())
                back.Recall(false);
        }
        back.Commit();
    }
};

// Kinds 17 and 18 keep the vehicle kinds of the transport rows only, each once.
bool vehicleKindsOnly(int kind, int editedKind, const TArcDocument* document) {
    // Applies only when 17 or 18 is saved along with an edited kind 0 or 1 of a declaration. When
    // 17 or 18 is itself the edited kind, its rows are stored in full.
    return (kind == 17 || kind == 18) && (editedKind == 0 || editedKind == 1) &&
           dynamic_cast<const TDclTypeDocument*>(document);
}

// Stores each row of the editor in two forms: every filled memo field gets a record of its own
// under its field name, and the remaining fields are gathered as lines of one block in a record
// named "---". The memo records of a row come before its block. A non-null vehicleKinds reduces
// the rows to their vehicle kind.
void appendRows(TFrmBackGtd& editor, TLTable& back, int kind, int goods, TBackSaveUndo& undo,
                QStringList* vehicleKinds) {
    TSouz& temp = *editor.Temp();
    const bool backHasSkip = back.FieldNum(u"SKIP_PRT"_s) > 0;
    const bool intoTransitList = editor.Kind() == 9 && kind == 16;
    for (temp.first(); !temp.eof(); temp.next()) {
        QString block;
        bool anyField = false;
        // The list comes from the caller and lasts across calls, so a kind written for an earlier
        // goods number is not written again. Rows with a blank kind are passed over.
        if (vehicleKinds) {
            const QString vid = temp.findField(u"VIDTRANS"_s) ? RowFieldText(temp.findField(u"VIDTRANS"_s)) : QString();
            if (vid.isEmpty() || vehicleKinds->contains(vid))
                continue;
            *vehicleKinds << vid;
        }
        for (int i = 0; i < temp.fieldCount(); ++i) {
            vcl::Field* f = temp.field(i);
            const QString name = f->fieldName();
            // This flag is no part of the block; it goes to its own column when the record is
            // written.
            if (name.compare(u"SKIP_PRT"_s, Qt::CaseInsensitive) == 0)
                continue;
            if (vehicleKinds && name.compare(u"VIDTRANS"_s, Qt::CaseInsensitive) != 0)
                continue;
            StepLongProcess();
            if (f->dataType() == 'M') {
                const QString text = storedMemoText(f->text());
                if (text.isEmpty())
                    continue;
                back.AppendBlank();
                // Noted straight after the append, before any field is written, so that an error
                // in the following lines still finds the record in the undo list.
                undo.appended << back.RecNo();
                writeKeys(back, kind, goods, editor.Document());
                back.Replace(u"FIELD_NAME"_s, xbase::kReplaceText, name);
                back.Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo, text);
                back.Replace(u"FIELD_LAST"_s, xbase::kReplaceLogical, true);
                back.Commit();
                continue;
            }
            anyField = true;
            // A date of zero is an unset date and is stored as empty text.
            QString value = f->dataType() == 'D' && f->asDate() == 0 ? QString() : RowFieldText(f);
            // In the rows of kind 11 the goods number of the corrected declaration takes the place
            // of the row's own value; 0 means it is unknown and the row's value stays.
            if (kind == 11 && name == u"K32"_s && editor.CorrectedGoodsNumber != 0)
                value = QString::number(editor.CorrectedGoodsNumber);
            const bool keepEmpty = name == u"G4401"_s || name == u"G4402"_s || name == u"K4401"_s || name == u"K4402"_s;
            // The line and sub-line numbers keep their line even when blank.
            if (value.isEmpty() && keepEmpty)
                value = f->text();
            block = SetLineValue(block, name, value);
        }
        if (intoTransitList && anyField) {
            block = SetLineValue(block, u"G4401"_s, u"2"_s);
            block = SetLineValue(block, u"G4402"_s, u"0"_s);
        }
        // A row that produced no lines gets no block record; its memo records, if it had some, are
        // already written.
        if (!anyField || block.isEmpty())
            continue;
        back.AppendBlank();
        undo.appended << back.RecNo();
        writeKeys(back, kind, goods, editor.Document());
        back.Replace(u"FIELD_NAME"_s, xbase::kReplaceText, u"---"_s);
        back.Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo, block);
        back.Replace(u"FIELD_LAST"_s, xbase::kReplaceLogical, true);
        // The column is written only if this back table has it. Kind 11 rows are marked in every
        // case, the others by the flag of their own row.
        if (backHasSkip)
            back.Replace(u"SKIP_PRT"_s, xbase::kReplaceLogical,
                         kind == 11 || temp.fieldByName(u"SKIP_PRT"_s).asBoolean());
        back.Commit();
    }
}

}  // namespace

// Each node is taken off the queue before it is bound, so nodes queued during the binding are
// handled in the same run. Without a form the queue is just emptied.
void BindRedisplayQueue(TArcDocument* document, QObject* form) {
    while (document && !document->RedisplayQueue.empty()) {
        TGraphParent* node = document->RedisplayQueue.front();
        document->RedisplayQueue.erase(document->RedisplayQueue.begin());
        if (form)
            node->BindControls(form);
    }
}

// Returns the kinds to save in ascending order, with the edited one present whatever the user
// answers. One possible target is a yes or no question, several are a check list.
QList<int> TFrmBackGtd::AskCopyTargets() {
    QList<int> kinds = {kind_};
    const QList<int>& candidates = BackSideKind(kind_).copyTargets;
    if (candidates.size() == 1) {
        // The first three characters of the caption are dropped so that the rest can continue the
        // sentence of the question.
        const QString caption = BackSideKind(candidates[0]).copyCaption;
        if (ShowMessageForm(QString(), mtConfirmation, {u"Копировать данные"_s + caption.mid(3) + u'?'}, mbmYesNo) == 6)
            kinds << candidates[0];
    } else if (candidates.size() > 1) {
        QStringList items;
        for (const int k : candidates)
            items << BackSideKind(k).copyCaption;
        // One character per target, 1 for ticked; the boxes start ticked except for kind 8. Answer
        // 1 takes the ticked targets, answer 8 takes all of them, and other answers add none.
        QString marks(items.size(), kind_ == 8 ? u' ' : u'1');
        const int answer = AskCheckList(u"Копировать даные..."_s, items, marks);
        if (answer == 1 || answer == 8)
            for (int i = 0; i < candidates.size(); ++i)
                if (answer == 8 || (i < marks.size() && marks[i] == u'1'))
                    kinds << candidates[i];
    }
    // Boxes 26 and 25 follow boxes 18 and 21.
    if (kinds.contains(0) && !kinds.contains(18))
        kinds << 18;
    if (kinds.contains(1) && !kinds.contains(17))
        kinds << 17;
    // Editing kind 0 and accepting 1 gives {0, 1, 17, 18}: the transport boxes are saved before
    // the kinds that are derived from them.
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

// Works in a fixed order: choose the kinds, post and tidy the edited rows, mark the stored rows
// deleted, then for each kind carry to the front, load the document's tables, compose the texts
// and append the rows. 0 is returned as well when the back table cannot be used or the save fails.
uint8_t SaveBackSide(TFrmBackGtd& editor, TLTable& back) {
    TSouz& temp = *editor.Temp();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, the early return included.
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    TArcDocument* document = editor.Document();
    if (document)
        document->SetModified(true);
    const int edited = editor.Kind();
    // Document kind 182 saves an edited kind 0 alone and without a question, so kind 18, which
    // AskCopyTargets would add, is left out too.
    editor.KindsToSave = document && document->GetDocKind() == 182 && edited == 0 ? QList<int>{0} : editor.AskCopyTargets();
    const QList<int> kinds = editor.KindsToSave;
    // The open edit has to be posted first; the steps below walk the rows and would otherwise meet
    // a row still being edited.
    if (temp.state() == vcl::DatasetState::Edit || temp.state() == vcl::DatasetState::Insert)
        temp.post();
    editor.DeleteEmptyRows();
    // Checked before anything is deleted, so a table that is closed or lacks its tags leaves the
    // stored rows as they were.
    if (!back.GetActive() || !EnsureBackSideTags(back))
        return 0;

    // The stored rows of every kind and goods number are marked deleted; which ones, the undo keeps.
    TBackSaveUndo undo;
    for (const int kind : kinds)
        for (const int goods : goodsNumbersOf(editor, kind))
            DeleteBackRowsOfKind(back, goods, kind, &undo.deleted);
    back.SetScope(QString(), QString());

    TControlsOff frozen(temp);
    TLongProcess& progress = LongProcess();
    // Ends the progress window on every exit. After an error the handler has already called Finish
    // before its message, so there it runs twice.
    struct ProgressEnd {
        TLongProcess& p;
        ~ProgressEnd() { p.Finish(); }
    } progressEnd{progress};
    progress.StartStepped(u"Ждите....."_s, u"Идет перенос данных оборота"_s, 1);
    int goodsCount = 0;
    for (const int kind : kinds)
        goodsCount = std::max(goodsCount, int(goodsNumbersOf(editor, kind).size()));
    // An upper bound on the field steps of appendRows: 10 fields, 2 goods numbers, 3 kinds and 4
    // rows give 240. Fields and rows passed over take no step; the floor of 1 covers an empty
    // table.
    progress.SetMaxValue(std::max(1, temp.fieldCount() * goodsCount * int(kinds.size()) * int(temp.recordCount())));

    auto* dcl = dynamic_cast<TDclTypeDocument*>(document);
    const bool imageShown = editor.PrintedImage && !editor.memBackPrint->isHidden();
    const TSettings* settings = Settings();
    uint8_t result = 0;
    try {
        for (const int kind : kinds) {
            progress.SetVisible(false);
            // Runs once per kind, ahead of the goods loop; its answer steers the texts composed
            // below for each goods number of that kind.
            const bool rebuilt = editor.TransferToFront(kind);
            result = rebuilt ? 1 : 0;
            progress.SetVisible(true);
            progress.SetHint(u"Сохраняется оборот графы "_s + QString::number(BackSideKind(kind).box));
            const bool vehicleKinds = vehicleKindsOnly(kind, edited, document);
            QStringList vids;
            for (const int goods : goodsNumbersOf(editor, kind)) {
                if (TBackTable* table = vehicleKinds ? nullptr : modelTableOf(document, kind, goods)) {
                    // The loader reads the rows through their work area, so the row pointer is put
                    // at the start first. Whatever is composed from the table below depends on
                    // this load.
                    temp.first();
                    table->LoadFromTable(int16_t(temp.workArea()));
                    // Box 19 is not taken from the rows: its value is put into the first row after
                    // the load, which would otherwise overwrite it. State 1 and an empty table are
                    // left out.
                    if ((kind == 0 || kind == 1) && dcl && dcl->tzGR19 && dcl->tzGR19->GetState() != 1 &&
                        table->DataItem(1))
                        table->DataItem(1)->SetField(u"G19"_s, dcl->tzGR19->GetText());
                    if (kind == 3)
                        if (auto* cars = dynamic_cast<TBack31Car*>(table))
                            cars->ApplyCarList(true);
                }
                if ((kind == 0 || kind == 1) && dcl && imageShown) {
                    TMemValue* own = kind == 0 ? dcl->tzGR18BMemo : dcl->tzGR21BMemo;
                    if (kind == edited) {
                        // What the user wrote by hand stays; otherwise the image is composed again.
                        QString text = editor.memBackPrint->toPlainText();
                        // Composing uses the table loaded just above, so the text matches the rows
                        // being saved and not the image drawn earlier.
                        if (!editor.PrintedImageEdited) {
                            TBackTable* table = kind == 0 ? dcl->tzGR18Back : dcl->tzGR21Back;
                            text = table ? ComposeVehicleDescription(*table, 0, QString(), -1, kind).value_or(QString())
                                         : QString();
                        }
                        putMemo(document, own, text);
                    } else {
                        // A copy target gets either a reference to the edited box, such as "СМ.
                        // ГРАФУ 18" when that is box 18, or the same text as the image shown.
                        const bool refer = settings && settings->SetSpecial->FillSmGraph->Value;
                        putMemo(document, own,
                                refer ? u"СМ. ГРАФУ "_s + QString::number(BackSideKind(edited).box)
                                      : editor.memBackPrint->toPlainText());
                    }
                }
                if (kind == 3)
                    composeCarTexts(editor, goods, rebuilt, imageShown);
                // Kinds 7 and 11 are set out again only if their front was rebuilt and the compact
                // setting is on. The full memo is emptied before the text is built; front then
                // goes there, and rest, the part that does not fit, to the back-side memo.
                if ((kind == 7 || kind == 11) && rebuilt && settings && settings->SetAccess->CompactG44->Value)
                    if (auto* item = document ? dynamic_cast<TAdditionList*>(document->Item(goods)) : nullptr;
                        item && item->Back44() && item->Docs44() && item->Docs44()->FullMemo) {
                        // The compact box 44 is built from the rows: its front and the back-side remainder.
                        putMemo(document, item->Docs44()->FullMemo, QString());
                        QStringList front, rest;
                        BuildGr44Text(*item->Back44(), true, front, rest);
                        putMemo(document, item->Docs44()->FullMemo, front.join(u"\r\n"_s));
                        putMemo(document, item->Memo44(), rest.join(u"\r\n"_s));
                    }
                if (kind == 8 && imageShown && dcl)
                    putMemo(document, dcl->tzGR53BackPrt, editor.memBackPrint->toPlainText());
                // Comes last for the goods number; it rewinds the rows itself, so the steps above
                // may leave the row pointer anywhere.
                appendRows(editor, back, kind, goods, undo, vehicleKinds ? &vids : nullptr);
            }
            if (vehicleKinds && dcl) {
                // The codes gathered over all goods numbers become one comma-separated list, for
                // example 10,30, in box 21 for kind 17 and box 18 for kind 18. With no codes
                // gathered the field is emptied.
                TTransport* box = kind == 17 ? dcl->tzGR21 : dcl->tzGR18;
                if (box && box->CodeVid) {
                    box->CodeVid->Code()->SetText(vids.join(u','));
                    queueRedisplay(document, box->CodeVid);
                }
            }
        }
    } catch (const std::exception& e) {
        // The stored rows come back; what was carried to the front stays, and the document stays modified.
        progress.Finish();
        // The rows are put back before the message opens, so the table is already restored while
        // the user reads it.
        undo.rollback(back);
        ShowMessageForm(QString(), mtError,
                        {u"Данные оборотной стороны не сохранены, сохранённые ранее строки восстановлены."_s,
                         QString::fromUtf8(e.what())},
                        ButtonMask(bkOk));
        return 0;
    }
    return result;
}
