/*
 * Imports a declaration's goods from a client's DBF base. Both loads run the same course: the
 * source is chosen and opened unless it is already active, the declaration is parted from its
 * window, each record is put into the goods item whose number stands in G32, and the source is
 * closed. LoadSpecification walks the records through a temporary index on G32 and fills the boxes
 * of the items; LoadGoods adds rows to the items' tables and then deletes stored rows beyond the
 * highest goods number. An exception is shown to the user and ends the import, and nothing here
 * takes back the goods already filled.
 */
#include "exchange/ecopy/dmStalvek.h"

#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackSideKinds.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/Box44Text.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/Valute.h"
#include "model/tree/MemoValue.h"
#include "model/tree/RecordLock.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Section of TALVIR.INI where SelectSourceBase keeps a folder for each kind, under the keys SPPath
// and PROMPath.
const QString kSection = u"Stalvek"_s;
// The highest number three digits can hold; the bounds built in deleteRowsBeyond rely on that
// width.
constexpr int kLastGoodsNumber = 999;
// The first two fields look up a box 44 row; all six must agree before fillGoods takes it for the
// same document.
const QStringList kGr44Fields{u"G4401"_s, u"G4402"_s, u"G441"_s, u"G442"_s, u"G443"_s, u"G444"_s};

win::IniFile settingsFile() {
    return win::IniFile(WorkDir + u"TALVIR.INI"_s);
}

void badNumber(int n, uint32_t recNo) {
    rtl::ask(rtl::DlgKind::Error, QString(), u"Недопустимый номер товара %1 в записи %2"_s.arg(n).arg(recNo),
             rtl::mbOK);
}

TAdditionList* goodsItem(TDclMainInternal& dcl, int n) {
    // The cast gives nullptr when the item is of another class, so callers test the result.
    return dynamic_cast<TAdditionList*>(dcl.Item(n));
}

// Every value under the source node into the same place under the target, by text.
void copyValueTexts(TGraphParent* target, TGraphParent* source) {
    if (!target || !source)
        return;
    // Text is copied only where both nodes are values; other nodes just lead on to their children.
    if (auto* to = dynamic_cast<TValue*>(target))
        if (auto* from = dynamic_cast<TValue*>(source))
            to->SetText(from->GetText());
    // The two trees are walked side by side by child position, so they should have the same
    // layout; where one has fewer children, the walk stops at the shorter list.
    for (int i = 0; i < target->ChildCount() && i < source->ChildCount(); ++i)
        copyValueTexts(target->Child(i), source->Child(i));
}

// Goods item n made current, items added while the declaration has fewer; each item added takes boxes 36
// and 37 of the one before it. nullptr when no item could be made.
TAdditionList* goToGoods(TDclMainInternal& dcl, int n, bool inheritCodes) {
    // With 3 items and n = 5, item 4 is added and takes its codes from item 3, then item 5 takes
    // them from item 4, so the codes of the last existing item reach all the new ones.
    while (dcl.ItemCount() < n) {
        const int before = dcl.ItemCount();
        dcl.SetCurrentItem(before + 1);
        // An unchanged count means the declaration did not take another item; without this exit
        // the loop would never end.
        if (dcl.ItemCount() == before)
            return nullptr;
        TAdditionList* added = goodsItem(dcl, dcl.ItemCount());
        TAdditionList* previous = goodsItem(dcl, dcl.ItemCount() - 1);
        // The first item of an empty declaration may have no predecessor, hence the test of both
        // pointers.
        if (inheritCodes && added && previous) {
            copyValueTexts(added->Prefer(), previous->Prefer());
            copyValueTexts(added->Procs37(), previous->Procs37());
        }
    }
    dcl.SetCurrentItem(n);
    TAdditionList* item = goodsItem(dcl, n);
    // The number is set on items that were there before as well, so position and number agree for
    // the item returned.
    if (item)
        item->SetNumber(n);
    return item;
}

// The model's link to its window cut while the import sets values, and the window bound again after.
class TDetachedForm {
  public:
    // The window is remembered before the link is cut, since it is needed again in the destructor.
    explicit TDetachedForm(TDclMainInternal& dcl) : dcl_(dcl), form_(dcl.GetBoundForm()) {
        dcl_.ForgetBoundForm();
    }
    ~TDetachedForm() {
        // Runs on every way out of the scope. A declaration that had no window is left without
        // one.
        if (form_)
            dcl_.BindControls(form_);
    }
    // A copy would bind the window a second time, and too early, when it was destroyed.
    TDetachedForm(const TDetachedForm&) = delete;
    TDetachedForm& operator=(const TDetachedForm&) = delete;

  private:
    TDclMainInternal& dcl_;
    QObject* form_;
};

// The stored rows of goods after `highest` deleted from the document's back table, each under its lock;
// Cancel at a busy row leaves that row and the rest.
void deleteRowsBeyond(TDclMainInternal& dcl, int highest) {
    // Nothing lies beyond 999, and a lower bound of "1000" would sort below "101" and take goods 101 on.
    if (highest >= kLastGoodsNumber)
        return;
    TArchivModule* module = dcl.ArchivModule();
    TLTable* table = module ? module->Table(3) : nullptr;
    if (!table)
        return;
    // A table that was already open stays open at the end; one opened here is closed here.
    const bool wasOpen = table->GetActive();
    if (!wasOpen && table->OpenWithRetry() != orDone)
        return;
    if (EnsureBackSideTags(*table)) {
        const int order = table->IndexOrd();
        const QString low = table->GetScope(0), high = table->GetScope(1);
        table->SetOrder(table->TagArea(u"N_TOV"_s));
        // The bounds are compared as text, hence the zero padding: after goods 12 the range is
        // "013" to "999", while a plain "13" would sort above "101" and miss it. With highest 0
        // the range starts at "001".
        table->SetScope(u"%1"_s.arg(highest + 1, 3, 10, QChar(u'0')), QString::number(kLastGoodsNumber));
        // The lock call gets only a record number, so the table's work area has to be the selected
        // one during the loop.
        const int previous = sx_Select(table->WorkArea());
        for (table->GoTop(); !table->Eof(); table->Skip(1)) {
            if (!LockRecordWithRetry(table->RecNo()))
                break;
            table->Delete();
        }
        sx_Select(previous);
        table->Commit();
        table->SetScope(low, high);
        table->SetOrder(order);
    }
    if (!wasOpen)
        table->Close();
}

}  // namespace

TdmStalvek::TdmStalvek(QObject* owner)
    : QObject(owner),
      szSource(new TSouz(this)),
      StrPROMOtherFields{u"G071"_s, u"G072"_s, u"G073"_s, u"G32 "_s, u"DMODIFY"_s} {
    setObjectName(u"dmStalvek"_s);
    szSource->setObjectName(u"szSource"_s);
    szSource->NeedTranslate = false;
}

TdmStalvek::~TdmStalvek() = default;

bool TdmStalvek::SelectSourceBase(const QString& kind, const QString& caption, const QString& mask) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(u"OpenDialog"_s);
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters{u"Все файлы (*.*)"_s, u"Базы данных (*.dbf)"_s,
                              u"База %1 (%2.DBF)"_s.arg(caption, mask)};
    dialog.setNameFilters(filters);
    // The third filter, made from the caption and mask of the kind, is the one preselected.
    dialog.selectNameFilter(filters[2]);
    win::IniFile settings = settingsFile();
    const QString key = kind + u"Path"_s;
    QString folder;
    // A file chosen earlier through this object goes before the stored folder, whichever kind it
    // was chosen for, because both kinds share fileName_.
    if (!fileName_.isEmpty()) {
        const QFileInfo last(fileName_);
        folder = last.absolutePath();
        dialog.setDirectory(folder);
        dialog.selectFile(last.fileName());
    } else {
        folder = RealPath(settings.readString(kSection, key, WorkDir));
        // The stored folder may have gone since it was written; the dialog then starts in the work
        // folder.
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = RealPath(WorkDir);
        dialog.setDirectory(folder);
    }
    if (vcl::execDialog(dialog, {u"file"_s, dialog.windowTitle(), folder, {}, {}, filters}) !=
        QDialog::Accepted)
        return false;
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty())
        return false;
    // The source may still be open on the previous file, so it is closed before it gets another
    // name and mode.
    closeSource();
    szSource->SetNormalName(StoredPath(chosen));
    szSource->setReadOnly(true);
    szSource->setExclusive(false);
    fileName_ = chosen;
    // Written only after a file was accepted, so a cancelled dialog leaves the stored folder as it
    // was.
    settings.writeString(kSection, key, StoredFolder(QFileInfo(chosen).absolutePath()));
    return true;
}

bool TdmStalvek::OpenSourceBase(int tag) {
    const bool chosen = tag == 1 ? SelectSourceBase(u"SP"_s, u"SP..."_s, u"SP*"_s)
                                 : SelectSourceBase(u"PROM"_s, u"PROM"_s, u"PROM*"_s);
    if (!chosen)
        return false;
    if (szSource->OpenWithRetry() == orDone)
        return true;
    // A failed open may leave the source partly set up as active, and the loads would take an
    // active source for a ready one.
    closeSource();
    return false;
}

void TdmStalvek::closeSource() {
    if (szSource->active())
        szSource->close();
}

void TdmStalvek::LoadSpecification(TDclMainInternal& declaration) {
    // The declaration is not touched until the source is open. A source that is already active is
    // used without asking.
    if (!szSource->active() && !OpenSourceBase(1))
        return;
    {
        // The inner block ends this object's life before the source is closed, so the window is
        // bound again by then.
        const TDetachedForm detached(declaration);
        try {
            // The records in goods order, through an index of this run only: it goes with the area.
            const int previous = sx_Select(szSource->workArea());
            sx_IndexTemp("G32", {}, false);
            sx_Select(previous);
            fillSpItems(declaration);
        } catch (const std::exception& e) {
            // Caught inside the block, so the message appears while the window is still detached
            // and the steps below run after an error too.
            rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
        }
        LongProcess().Finish();
    }
    closeSource();
}

void TdmStalvek::fillSpItems(TDclMainInternal& dcl) {
    TSouz& src = *szSource;
    src.last();
    // The records are in G32 order, so the last one has the highest number, which scales the
    // progress; an empty base gives 0.
    const int maximum = src.eof() ? 0 : int(src.FieldAsFloat(u"G32"_s));
    src.first();
    TLongProcess& progress = LongProcess();
    progress.StartStepped(u"Загрузка товаров"_s, QString(), 1);
    progress.SetMinValue(1);
    // Keeps the upper end from falling below the minimum of 1 when the base is empty or its
    // numbers are not positive.
    progress.SetMaxValue(std::max(maximum, 1));
    progress.SetProgress(0);
    const TDocStateScope loading(dcl, dsLoading, dcl.GetState());
    // Columns are optional: a missing one leaves its box as it was, while a present one is written
    // even when its value is blank or zero.
    auto has = [&src](const QString& name) { return src.findField(name) != nullptr; };
    auto text = [&src](const QString& name) { return src.FieldAsTrimString(name).trimmed(); };
    auto number = [&src](const QString& name) { return src.FieldAsFloat(name); };
    for (; !src.eof(); src.next()) {
        const int n = int(number(u"G32"_s));
        // A bad number is reported for each such record, and the loop's own next() moves past it.
        // Two records with the same valid number fill the same item, the later one overwriting the
        // earlier.
        if (n < 1 || n > kLastGoodsNumber) {
            badNumber(n, src.recNo());
            continue;
        }
        progress.SetProgress(n);
        // For goods 5 of 8 the share is 62.5, which lround makes 63.
        progress.SetHint(u"Загрузка %1-го товара (%2%)"_s.arg(n).arg(
            maximum > 0 ? int(std::lround(n * 100.0 / maximum)) : 100));
        // Boxes 36 and 37 are not inherited here, since the record can bring its own in G36 and
        // G37.
        TAdditionList* item = goToGoods(dcl, n, false);
        if (!item)
            continue;
        // The count is only ever raised: with 7 in it, goods 3 leaves it at 7 and goods 9 makes it
        // 9.
        if (dcl.tzGR05->GetAsInteger() < n)
            dcl.tzGR05->SetAsInteger(n);
        TGoodsDescription* box31 = item->Description();
        if (has(u"G33"_s))
            item->Good()->Code()->SetText(text(u"G33"_s));
        if (has(u"G331"_s))
            item->Good()->CodeAdd()->SetText(text(u"G331"_s));
        if (has(u"G41A"_s))
            box31->AddEdIzm()->Amount()->SetAsFloat(number(u"G41A"_s));
        if (has(u"G31_71"_s))
            box31->PhizVolume()->NameValue()->SetText(text(u"G31_71"_s));
        if (has(u"G31_7"_s))
            box31->PhizVolume()->Amount()->SetAsFloat(number(u"G31_7"_s));
        if (has(u"G31_1"_s))
            box31->GoodDesc()->SetText(text(u"G31_1"_s));
        if (has(u"G31_2"_s))
            box31->PlacesAmount()->SetText(text(u"G31_2"_s));
        if (has(u"G31_21"_s))
            box31->PackagesKind()->SetText(text(u"G31_21"_s));
        if (has(u"G35"_s))
            item->Gross()->SetAsFloat(number(u"G35"_s));
        if (has(u"G38"_s))
            item->Net()->SetAsFloat(number(u"G38"_s));
        if (has(u"G45"_s)) {
            TLineSumma* value = item->CustomsPrice()->Current();
            value->SummaVal()->SetAsFloat(number(u"G45"_s));
            // The price gets the invoice currency, but only if the line has a currency of its own
            // to write to.
            if (value->OwnsValuta())
                CopyCurrencyCode(value->Valuta(), dcl.InvoiceCurrency());
        }
        if (has(u"G42"_s))
            item->Price42()->SetAsFloat(number(u"G42"_s));
        if (has(u"G46"_s))
            item->Stat46()->SetAsFloat(number(u"G46"_s));
        if (has(u"G37"_s))
            item->Procs37()->SetFromCode(text(u"G37"_s));
        if (has(u"G34"_s))
            item->Country34()->Code()->SetText(text(u"G34"_s));
        if (has(u"G36"_s))
            item->Prefer()->SetCodes(text(u"G36"_s));
    }
}

void TdmStalvek::LoadGoods(TDclMainInternal& declaration) {
    if (!szSource->active() && !OpenSourceBase(2))
        return;
    {
        const TDetachedForm detached(declaration);
        try {
            fillGoods(declaration);
            int highest = 0;
            // The highest number is taken from the declaration's items, not from the source, so
            // goods the source does not mention keep their stored rows.
            for (int n = 1; n <= declaration.ItemCount(); ++n)
                if (TAdditionList* item = goodsItem(declaration, n))
                    highest = std::max(highest, item->Number());
            // Comes after the fill in the same try, so an import that broke off deletes nothing.
            deleteRowsBeyond(declaration, highest);
        } catch (const std::exception& e) {
            rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
        }
    }
    closeSource();
}

void TdmStalvek::fillGoods(TDclMainInternal& dcl) {
    TSouz& src = *szSource;
    const TDocStateScope loading(dcl, dsLoading, dcl.GetState());
    // The fields to copy are worked out once, before the records are walked, because they are the
    // same for the whole base.
    QStringList copied;
    for (const QString& name : src.fieldNames())
        if (!StrPROMOtherFields.contains(name, Qt::CaseInsensitive))
            copied << name;
    const bool hasGr44 = src.findField(u"G4401"_s) != nullptr;
    bool errorShown = false;
    int previous = -1;
    for (src.first(); !src.eof(); src.next()) {
        const int n = int(src.FieldAsFloat(u"G32"_s));
        const uint32_t recNo = src.recNo();
        // A bad number is reported once per run of equal numbers: 0, 0, 5, 0 gives two messages,
        // one for each run of zeros.
        if (n != previous)
            errorShown = false;
        previous = n;
        if (n < 1 || n > kLastGoodsNumber) {
            if (!errorShown)
                badNumber(n, recNo);
            errorShown = true;
            continue;
        }
        // Items added on the way take over boxes 36 and 37, which nothing else in this function
        // sets.
        TAdditionList* item = goToGoods(dcl, n, true);
        if (!item)
            continue;
        TValue* code = item->Good()->Code();
        const QString sourceCode = src.FieldAsTrimString(u"KODTNVED"_s).trimmed();
        // An empty goods code is filled from the record. A code that differs is reported and kept,
        // and the record's data is still added.
        if (code->GetText().trimmed().isEmpty()) {
            code->SetText(sourceCode);
        } else if (code->GetText().trimmed() != sourceCode && !errorShown) {
            rtl::ask(rtl::DlgKind::Error, QString(),
                     u"Ошибка в коде товара (%1); запись %2"_s.arg(code->GetText().trimmed()).arg(recNo),
                     rtl::mbOK);
        }
        TBackTable* info = item->BackDInfo();
        auto* row = static_cast<TBackDataItem*>(info->CreateRow());
        for (const QString& name : copied)
            row->SetField(name, src.FieldAsTrimString(name).trimmed());
        // Rows are numbered from 1, so RowCount() + 1 appends. Each record gives a new row here,
        // with no search for an equal one.
        info->PutRow(info->RowCount() + 1, row);
        // A record without a positive document code ends here, after its additional data has been
        // stored.
        if (!hasGr44 || src.FieldAsFloat(u"G4401"_s) <= 0)
            continue;
        TBack44Table* docs = item->Back44();
        const int docCode = int(src.FieldAsFloat(u"G4401"_s));
        const int docNumber = int(src.FieldAsFloat(u"G4402"_s));
        QStringList values;
        for (const QString& name : kGr44Fields)
            values << src.FieldAsTrimString(name).trimmed();
        bool present = false;
        // Several rows may share code and number, so the search goes on from at + 1 until a row
        // agrees in all six fields or none is left. A row that differs only in G444, say, does not
        // stop the new one from being added.
        for (int at = FindGr44Row(*docs, docCode, docNumber, 1); at > 0 && !present;
             at = FindGr44Row(*docs, docCode, docNumber, at + 1)) {
            TBackDataItem* stored = docs->DataItem(at);
            present = stored;
            for (int i = 0; present && i < kGr44Fields.size(); ++i)
                present = stored->GetField(kGr44Fields[i]).trimmed() == values[i];
        }
        if (present)
            continue;
        auto* added = static_cast<TBackDataItem*>(docs->CreateRow());
        for (int i = 0; i < kGr44Fields.size(); ++i)
            added->SetField(kGr44Fields[i], values[i]);
        docs->PutRow(docs->RowCount() + 1, added);
    }
}
