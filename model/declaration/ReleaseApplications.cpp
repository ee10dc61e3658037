/*
 * Builds one cargo declaration from several archived applications of kind 182. The header comes
 * from the last chosen application, while the goods are read application by application into a
 * scratch document and either merged into a matching declaration item or added as a new one. The
 * back-side records follow their goods under the new item numbers. Only when the goods are
 * complete are the totals, currencies and sheet counts worked out, because the set-up of each item
 * adds to totals cleared just before.
 */
#include "model/declaration/ReleaseApplications.h"

#include "core/base/CommonErrors.h"
#include "core/base/DocKinds.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ProgressKey.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Quota.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Units.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/DeclarationVariants.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/RateDate.h"
#include "model/documents/Valute.h"
#include "model/tree/MemoValue.h"
#include "model/tree/NdValue.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QSet>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// When the earliest date found is before this one, or no date is found, the rate date is not
// assigned.
const rtl::DateTime kReleaseEarliestRateDate = rtl::encodeDate(1993, 4, 9);

// Blank, non-numeric and zero entries are dropped. The order chosen is kept, because the first and
// the last record have roles of their own in the build.
QList<uint32_t> releaseRecords(const TConvertRequest& request) {
    QList<uint32_t> records;
    const QVariant& chosen = request.Params[0];
    for (const QString& text : chosen.toStringList())
        if (const uint32_t n = text.trimmed().toUInt(); n > 0)
            records << n;
    return records;
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
double releaseWhole(double value) {
    return std::round(value);
}

double releaseNumber(const TValue* value) {
    return value ? value->GetAsFloat() : 0;
}

// A blank target counts as 0 here, but the target itself must exist, unlike the value given to
// releaseNumber.
void releaseAdd(TValue* into, double amount) {
    into->SetAsFloat(releaseNumber(into) + amount);
}

// Wine and the like are never merged into one goods item.
bool releaseMergeable(const QString& code) {
    // The bounds are compared as text, which orders ten-digit codes as numbers would: 2204210000
    // lies between them and is refused, 2206000000 is not.
    return !(code >= u"2204000000"_s && code <= u"2205999999"_s);
}

QString releaseKeyField() {
    const QString key = DocKeyFieldName(182);
    return key.isEmpty() ? u"FKOD_ARC"_s : key;
}

// The declaration's goods item that takes the application's item: same code and additional unit.
TAdditionList* releaseMatch(TDclMainInternal& doc, TAdditionList* from) {
    const QString code = from->Good()->Code()->GetText().trimmed();
    if (!releaseMergeable(code))
        return nullptr;
    const QString unit = from->Description()->AddEdIzm()->Code()->GetText().trimmed();
    // The first item that fits wins. A null result tells the caller to take the emptied first item
    // or to add another.
    for (int n = 1; n <= doc.ItemCount(); ++n) {
        auto* item = dynamic_cast<TAdditionList*>(doc.Item(n));
        if (item && item->Good()->Code()->GetText().trimmed() == code &&
            item->Description()->AddEdIzm()->Code()->GetText().trimmed() == unit)
            return item;
    }
    return nullptr;
}

void releaseMerge(TAdditionList* into, TAdditionList* from) {
    TGoodsDescription* to = into->Description();
    TGoodsDescription* src = from->Description();
    releaseAdd(to->PlacesAmount(), releaseNumber(src->PlacesAmount()));
    releaseAdd(to->AddEdIzm()->Amount(), releaseNumber(src->AddEdIzm()->Amount()));
    releaseAdd(to->PhizVolume()->Amount(), releaseNumber(src->PhizVolume()->Amount()));
    // Weights are rounded before they are added, not after: with 10 already in the item, two
    // further weights of 10.4 give 10 + 10 + 10 = 30, not 31. Places and unit amounts above are
    // added unrounded.
    releaseAdd(into->Gross(), releaseWhole(releaseNumber(from->Gross())));
    releaseAdd(into->Net(), releaseWhole(releaseNumber(from->Net())));
    // The amount is converted into the receiving item's currency first and rounded second, so the
    // sum stays in one currency and in whole units.
    releaseAdd(into->Price42(), releaseWhole(ConvertCurrencyAmount(from->Price42Val(), into->Price42Val(),
                                                                   releaseNumber(from->Price42()))));
    TLineSumma* value = into->CustomsPrice()->Current();
    TLineSumma* other = from->CustomsPrice()->Current();
    releaseAdd(value->SummaVal(), releaseWhole(ConvertCurrencyAmount(other->Valuta(), value->Valuta(),
                                                                     releaseNumber(other->SummaVal()))));
}

void releaseRoundNew(TAdditionList* item) {
    // Brings a copied item to the whole numbers that later merges add to. A blank box is skipped
    // so that it does not turn into a 0.
    for (TValue* v :
         {item->Gross(), item->Net(), item->Price42(), item->CustomsPrice()->Current()->SummaVal()})
        if (!v->GetText().trimmed().isEmpty())
            v->SetAsFloat(releaseWhole(releaseNumber(v)));
}

// A goods item of the declaration no application item has taken yet: the emptied first one.
bool releaseItemUnused(TAdditionList* item) {
    return item->Good()->Code()->GetText().trimmed().isEmpty() &&
           item->Description()->GoodDesc()->GetText().trimmed().isEmpty();
}

// Copies column by column by name, so a column the target lacks is left out and the two tables
// need not have the same layout.
void releaseCopyRecord(TLTable& from, TLTable& to, int goodsNumber, const QString& keyField) {
    to.AppendBlank();
    for (int f = 1; f <= from.FieldCount(); ++f) {
        const QString name = from.FieldName(f);
        if (to.FieldNum(name) > 0)
            to.PutFieldText(name, from.GetText(name));
    }
    // Number 0 marks a record that belongs to no single goods item and must stay 0; another number
    // becomes that of the declaration item.
    if (from.GetInteger(u"N_TOV"_s) != 0)
        to.PutFieldText(u"N_TOV"_s, QString::number(goodsNumber));
    // Replaces the application's key, which the loop above has just copied along with the other
    // columns.
    if (to.FieldNum(keyField) > 0)
        to.PutFieldText(keyField, u"0"_s);
    to.Commit();
}

// The back-side records of application item a (application at position i) for declaration item d.
void releaseCarryBackRecords(TLTable& appBack, TLTable& appGoods, TLTable& ownBack, const QString& appKey,
                             int a, int d, int i, QSet<QString>& processed) {
    // Declaration item 3 fed by the second application gives "0003|0002". The pair is fresh only
    // the first time, so two goods of one application merged into the same item do not bring the
    // shared documents twice.
    const QString pair = u"%1|%2"_s.arg(d, 4, 10, QChar(u'0')).arg(i, 4, 10, QChar(u'0'));
    const bool fresh = !processed.contains(pair);
    const QString keyField = releaseKeyField();
    appBack.SetScope(appKey, appKey);
    for (appBack.GoTop(); !appBack.Eof(); appBack.Skip(1)) {
        const int goods = appBack.GetInteger(u"N_TOV"_s);
        const QString box = appBack.GetTrimText(u"PR_GR"_s);
        // Three kinds of record pass: those of item a itself, box 44 records of any item while the
        // pair is fresh, and records numbered 0 along with the first item only. If items 1 and 2
        // both merge into item 3, the pass for item 1 already brings the box 44 records of item 2,
        // written under number 3.
        if (!(goods == a || (box == u"44"_s && fresh) || (goods == 0 && a == 1)))
            continue;
        const QString data = appBack.GetText(u"FIELD_DATA"_s);
        if (data.trimmed().isEmpty())
            continue;
        // The place is remembered so that the walk can return to it after the search and the copy,
        // and Skip goes on from the right record.
        const uint32_t at = appBack.RecNo();
        // The search uses the number the copy would be written with, so a record that another
        // application has already brought is not added again.
        if (FindBackRecord(ownBack, box, goods == 0 ? 0 : d, QString(), data) == 0) {
            appBack.Go(at);
            releaseCopyRecord(appBack, ownBack, d, keyField);
        }
        appBack.Go(at);
    }
    appBack.SetScope(QString(), QString());
    if (fresh) {
        appGoods.SetScope(appKey, appKey);
        appGoods.GoTop();
        // The number and date come from the application's first goods record. They become a box 44
        // record of item d unless one is found there already; without a number nothing is added.
        const QString number = appGoods.Eof() ? QString() : appGoods.GetTrimText(u"FV449A"_s);
        const double day = appGoods.Eof() ? 0 : appGoods.GetDate(u"FV449B"_s);
        appGoods.SetScope(QString(), QString());
        const QString date = day > 0 ? rtl::formatDateTime(u"dd.mm.yyyy"_s, rtl::DateTime(day)) : QString();
        if (!number.isEmpty() && FindBackRecord(ownBack, u"44"_s, d, date, number) == 0) {
            ownBack.AppendBlank();
            ownBack.PutFieldText(u"PR_GR"_s, u"44"_s);
            ownBack.PutFieldText(u"N_TOV"_s, QString::number(d));
            if (ownBack.FieldNum(keyField) > 0)
                ownBack.PutFieldText(keyField, u"0"_s);
            ownBack.PutFieldText(u"FIELD_DATA"_s,
                                 u"G4401;9\r\nG442;"_s + number + u"\r\nG447;"_s + date + u"\r\n"_s);
            ownBack.PutFieldText(u"FIELD_NAME"_s, u"---"_s);
            ownBack.PutFieldText(u"D_GR"_s, u"*"_s);
            ownBack.PutFieldText(u"FIELD_LAST"_s, u"T"_s);
            ownBack.Commit();
        }
    }
    processed.insert(pair);
}

// The after-build set-up of one goods item: its invoice value in box 22's currency, the home-use
// procedure and preferences, no payments, quota, patent, documents or box 40 line, its tariff read again.
void releaseSetUpItem(TDclMainInternal& doc, TAdditionList* item) {
    // The conversion must come before the currency code is replaced below, since it reads the
    // item's old currency from the same box.
    const double invoice =
        releaseWhole(ConvertCurrencyAmount(item->Price42Val(), doc.tzGR22a, releaseNumber(item->Price42())));
    item->Price42()->SetAsFloat(invoice);
    CopyCurrencyCode(item->Price42Val(), doc.tzGR22a);
    // These three lines only add, so the caller has to clear the totals before the first item.
    releaseAdd(doc.tzGR22b, invoice);
    releaseAdd(doc.tzGR12, releaseNumber(item->CustomsPrice()->Current()->SummaVal()));
    releaseAdd(doc.tzGR06, releaseNumber(item->Description()->PlacesAmount()));
    for (TSpravPart* letter : {item->Prefer()->Procs, item->Prefer()->Tax, item->Prefer()->Akciz})
        letter->SetText(u"О"_s);
    item->Quote39()->Amount()->SetAsFloat(0);
    item->Description()->Patent()->Clear();
    item->Procs37()->SubSection(1)->SetText(u"40"_s);
    item->Procs37()->SubSection(2)->SetText(u"00"_s);
    item->Procs37()->SubSection(3)->SetText(u"00"_s);
    for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
        if (TPenalty* line = item->ItemPayment(k))
            line->ClearValues();
    item->RefreshRanges();
    item->Docs44()->ClearFields();
    item->Line40()->ClearFields();
}

}  // namespace

// Returns the number of the first record that fits and leaves the table standing on it, or 0 after
// a full pass. Since the table's position changes, callers that need their place must keep it
// themselves. Records with blank data never match.
uint32_t FindBackRecord(TLTable& table, const QString& box, int goodsNumber, const QString& date,
                        const QString& data) {
    static const QString names[] = {u"G4401"_s, u"G4402"_s, u"G442"_s, u"G443"_s};
    for (table.GoTop(); !table.Eof(); table.Skip(1)) {
        ProcessPendingEvents();
        if (table.GetTrimText(u"PR_GR"_s) != box.trimmed() || table.GetInteger(u"N_TOV"_s) != goodsNumber)
            continue;
        const QString stored = table.GetText(u"FIELD_DATA"_s);
        if (stored.trimmed().isEmpty())
            continue;
        bool equal = false;
        // With a date given, the record only has to contain both texts somewhere in its data,
        // whatever its other lines hold.
        if (!date.isEmpty()) {
            equal = stored.contains(data) && stored.contains(date);
        } else if (box.trimmed() == u"44"_s) {
            // Box 44 records are the same document when these four named lines agree; a difference
            // in another line, such as G447, does not make them distinct.
            equal = true;
            for (const QString& name : names)
                equal = equal && ExtractLineValue(stored, name) == ExtractLineValue(data, name);
        } else {
            equal = stored.trimmed().compare(data.trimmed(), Qt::CaseInsensitive) == 0;
        }
        if (equal)
            return table.RecNo();
    }
    return 0;
}

void BuildDeclarationFromApplications(TDclMainInternal& doc, const TConvertRequest& request) {
    // An empty choice is refused before the document's state or tables are touched.
    const QList<uint32_t> records = releaseRecords(request);
    if (records.isEmpty())
        throw EInvalidConversion();
    TLongProcess& progress = LongProcess();
    progress.Start(QString(), u"Чтение исходного документа"_s, 1);
    // Kept for the guard below, which puts it back after the tables are closed.
    const uint8_t stateBefore = doc.GetState();
    doc.SetState(dsLoading);

    TArchivModule archive;
    archive.SetArchive(ArchiveFolderPath, 182, anArchive);
    TArchivModule* own = doc.ArchivModule();
    // Both modules' tables close on every way out, an error's too.
    const struct CloseModules {
        TArchivModule& archive;
        TArchivModule* own;
        TLongProcess& progress;
        TDclMainInternal& doc;
        uint8_t state;
        ~CloseModules() {
            archive.CloseAll();
            if (own)
                own->CloseAll();
            progress.Finish();
            doc.SetState(state);
        }
    } closeModules{archive, own, progress, doc, stateBefore};
    if (!own || !archive.OpenAll() || !own->OpenAll())
        throw rtl::Exception(u"Не удалось открыть таблицы заявлений на условный выпуск"_s);
    TLTable* head = archive.Table(1);
    TLTable* appGoods = archive.Table(2);
    TLTable* appBack = archive.Table(3);
    TLTable* ownBack = own->Table(3);
    if (!head || !appGoods || !appBack || !ownBack)
        throw rtl::Exception(u"Не удалось открыть таблицы заявлений на условный выпуск"_s);
    const TWorkAreaSet areas = archive.GetWorkAreas();

    rtl::DateTime earliest = 0;
    // The applications have the cargo declaration's boxes; their rates date is that of box 54.
    const QString rateField =
        DocRateDateFieldName(182).isEmpty() ? DocRateDateFieldName(0) : DocRateDateFieldName(182);
    for (const uint32_t rec : records) {
        head->Go(rec);
        const auto date = rtl::DateTime(head->GetDate(rateField));
        // Records without a date are passed over: 0, 12 March and 5 March give 5 March. If no
        // record has one, earliest stays 0.
        if (date > 0 && (earliest == 0 || date < earliest))
            earliest = date;
    }
    if (earliest >= kReleaseEarliestRateDate) {
        // The documents read the rate cache in state 5 without asking it for their own rate date.
        doc.SetState(5);
        AssignRateDate(earliest);
        doc.SetState(dsLoading);
    }

    // The last application supplies the header boxes. Its goods come in with it and are thrown
    // away below, because the loop reads them again in their turn.
    head->Go(records.last());
    doc.LoadDocument(&archive, 0, false);
    doc.SetState(dsLoading);
    // Box 30 takes the warehouse just read with the application, which box 49 then gives up.
    if (TGraphParent* box30 = doc.FindChild(u"tzGR30"_s))
        if (TGraphParent* box49 = doc.FindChild(u"tzGR49"_s)) {
            box30->Assign(box49);
            box49->Clear();
        }
    doc.DropExtraItems();
    // The back-side table is emptied so that it ends up holding just what the applications bring;
    // leftovers would also be taken for duplicates by the search.
    for (ownBack->GoTop(); !ownBack->Eof(); ownBack->Skip(1))
        ownBack->Delete();
    ownBack->Commit();
    doc.Item(1)->ClearItem();

    auto application = std::make_unique<TZUVInternal>();
    head->Go(records.first());
    // The fill rules are read once, from the first record, and used for the goods of each
    // application. Box 22's currency also comes from the first record, although the header is from
    // the last.
    const int rules = application->DetermineFillRules(head->WorkArea(), false);
    doc.tzGR22a->LoadFromArchive(head->WorkArea(), 0, rules);

    QSet<QString> processed;
    for (int i = 1; i <= records.size(); ++i) {
        progress.SetHint(u"Чтение товарных частей (%1 из %2)"_s.arg(i).arg(records.size()));
        head->Go(records[i - 1]);
        application->ClearDocument();
        const QString appKey = head->GetText(releaseKeyField());
        application->KeyValue()->SetText(appKey);
        // The two may be one and the same value, in which case the key is already set.
        if (application->ArchNumber() != application->KeyValue())
            application->ArchNumber()->SetText(appKey);
        application->DropExtraItems();
        application->Item(1)->ClearItem();
        int loaded = 0;
        // Items are read until one fails to load. With two stored items the third attempt fails,
        // the item made for it is deleted and loaded stays 2. Item 1 is kept even when it fails,
        // and loaded is then 0.
        for (int n = 1;; ++n) {
            application->SetCurrentItem(n);
            TArcAddition* item = application->Item(n);
            if (!item || !item->LoadFromRecord(areas, 0, appKey.trimmed().toInt(), n, rules)) {
                if (item && n > 1)
                    application->DeleteItem(n, true);
                break;
            }
            loaded = n;
        }
        for (int a = 1; a <= loaded; ++a) {
            auto* from = dynamic_cast<TAdditionList*>(application->Item(a));
            if (!from)
                continue;
            TAdditionList* into = releaseMatch(doc, from);
            if (into) {
                releaseMerge(into, from);
            } else {
                auto* last = dynamic_cast<TAdditionList*>(doc.Item(doc.ItemCount()));
                // The emptied first item is used up before another is added; otherwise the
                // declaration would start with a blank item.
                if (last && doc.ItemCount() == 1 && releaseItemUnused(last)) {
                    into = last;
                } else {
                    doc.SetCurrentItem(doc.ItemCount() + 1);
                    into = dynamic_cast<TAdditionList*>(doc.Item(doc.ItemCount()));
                }
                if (!into)
                    continue;
                // Rounding follows the copy, so that the next merge into this item adds whole
                // numbers to whole numbers.
                into->Assign(from);
                releaseRoundNew(into);
            }
            // The item's place is looked up after the merge or the addition, so the records get
            // the number it has in the declaration.
            releaseCarryBackRecords(*appBack, *appGoods, *ownBack, appKey, a, doc.IndexOfItem(into), i,
                                    processed);
        }
    }

    doc.tzGR05->SetAsInteger(doc.ItemCount());
    progress.SetHint(u"Расчет исходных документов"_s);
    // Cleared here because the set-up of the items below adds to the totals, which still hold the
    // last application's figures.
    for (TValue* v : std::initializer_list<TValue*>{doc.tzGR22b, doc.tzGR06, doc.tzGR07, doc.tzGR12})
        v->Clear();
    doc.tzGR25->Clear();
    const bool locked = doc.tzGR01->RPriz()->Code()->Locked;
    // The flag is raised just for the clearing and then returned to its former value, which may
    // already have been true.
    doc.tzGR01->RPriz()->Code()->Locked = true;
    doc.tzGR01->RPriz()->Code()->Clear();
    doc.tzGR01->RPriz()->Code()->Locked = locked;
    doc.tzGR01->RCode()->SetText(u"40"_s);
    doc.tzGR01->RType()->SetText(u"ИМ"_s);
    if (auto* firstItem = dynamic_cast<TAdditionList*>(doc.Item(1)))
        doc.tzGR12VAL->CopyFrom(firstItem->CustomsPrice()->Current()->Valuta());
    doc.tzGR54->ClearFields();
    // The earliest date is written even when it was below the limit for assigning the rate date.
    doc.tzGR54->Date->SetAsDate(earliest);
    if (doc.tzGRB)
        doc.tzGRB->Clear();
    // Line 5 of box 44 is read before the goods' box 44 blocks are cleared below.
    auto* first = dynamic_cast<TAdditionList*>(doc.Item(1));
    // A number or a date alone is enough for the line to count as filled.
    const bool line5 = first && first->Docs44()->Line5 &&
                       (!first->Docs44()->Line5->Number->GetText().trimmed().isEmpty() ||
                        !first->Docs44()->Line5->DateFrom->GetText().trimmed().isEmpty());
    progress.SetMaxValue(std::max(doc.ItemCount(), 1));
    for (int n = 1; n <= doc.ItemCount(); ++n) {
        progress.SetProgress(n);
        ProcessPendingEvents();
        if (auto* item = dynamic_cast<TAdditionList*>(doc.Item(n)))
            releaseSetUpItem(doc, item);
    }
    if (doc.ItemCount() > 1) {
        doc.tzGR03->No->SetText(u"1"_s);
        // Whole-number division: the first sheet holds one item and each further sheet up to
        // three. 2 to 4 items give 2 sheets, 5 to 7 give 3; for 5 it is 6 / 3 + 1 = 3.
        doc.tzGR03->Total->SetAsInteger((doc.ItemCount() + 1) / 3 + 1);
    } else {
        doc.tzGR05->SetText(u"1"_s);
        // Missing settings count as the option being off, and both values become 0.
        const bool fill3 = Settings() && Settings()->SetSpecial && Settings()->SetSpecial->Fill3->Value;
        doc.tzGR03->No->SetText(fill3 ? u"1"_s : u"0"_s);
        doc.tzGR03->Total->SetText(fill3 ? u"1"_s : u"0"_s);
    }
    doc.TypeValue()->SetAsInteger(line5 ? 44 : 8);
}
