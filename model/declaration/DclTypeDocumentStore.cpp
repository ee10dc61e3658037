// The cargo declaration in and out of its archive tables: the document with its goods items read until
// one is missing, the header read and written in the order the boxes depend on one another, and the two
// repairs of older records (box 7's number in the other form of the customs rules in force, box 28's
// account number with its date typed into it).
#include "model/declaration/DclTypeDocument.h"

#include "core/base/LongProcess.h"
#include "core/data/LTable.h"
#include "core/data/OpenRetry.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GraphA.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/Haracter.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Bank.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/FromWhereTable.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/Sclad.h"
#include "model/documents/AmountValue.h"
#include "model/documents/BackMemValue.h"
#include "model/documents/Valute.h"
#include "model/tree/NdValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace {

// The customs rules of 23 June 2010 shortened the office code of the declaration number.
const rtl::DateTime kShortOfficeCodeRules = rtl::encodeDate(2010, 6, 23);

// False whenever the settings or their global group are missing, so the longer box 7 form then
// applies. The day itself, 23 June 2010, already counts as the new rules.
bool newNumberRules() {
    return Settings() && Settings()->SetGlobal &&
           Settings()->SetGlobal->VerDizOv->GetAsFloat() >= kShortOfficeCodeRules;
}

// The order in which the amount boxes 17A, 17C, 17B, 20 and 99 are read, written and searched.
constexpr std::array<size_t, 5> kAmountOrder = {0, 1, 3, 2, 4};

// A date typed after a number: ten characters when the year has four digits, else eight; a two-digit
// year falls into 1960 to 2059. An invalid date is none.
QString typedDate(const QString& text) {
    // Both characters after a two-digit year must be digits for the long form, so "05.03.09 12" is
    // still read as eight characters.
    const bool longYear = text.size() >= 10 && text[8].isDigit() && text[9].isDigit();
    const QDate date =
        QDate::fromString(text.left(longYear ? 10 : 8), longYear ? u"dd.MM.yyyy"_s : u"dd.MM.yy"_s);
    if (!date.isValid())
        return {};
    // Qt reads a two-digit year into the 1900s, so 09 arrives as 1909 and becomes 2009, 59 becomes
    // 2059 and 60 stays 1960.
    return (date.year() < 1960 ? date.addYears(100) : date).toString(u"dd.MM.yyyy"_s);
}

}  // namespace

// --- the document ------------------------------------------------------------------------------------

int TDclTypeDocument::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    TArchivModule* source = module ? module : ArchivModule();
    const TWorkAreaSet areas = source ? source->GetWorkAreas() : TWorkAreaSet{};
    BackRowsDirty = false;
    // The base load shows the progress of the load; it goes when the load ends, also on an error.
    const struct HideProgress {
        ~HideProgress() { LongProcess().SetVisible(false); }
    } hideProgress;
    TArcDocument::LoadDocument(source, descArea, prepareCopy);
    // The state found after the base load is put back on every way out, including an error in a
    // box or item.
    const TDocStateScope loading(*this, dsLoading, state_);

    // The fill-rules code comes from the header record before the header is loaded, because the
    // boxes and goods items take it as their load mode. It is written to the type value
    // afterwards, since LoadHeader loads that value too and would replace it.
    const int code = TypeCodeOf(areas[0]);
    LoadHeader(areas, descArea, code);
    TypeValue()->SetText(QString::number(code));

    int loaded = 0;
    // With a goods area open, the number of items follows from the records. Without one, the items
    // the document already has are loaded in place and all of them count as loaded.
    if (areas[1] != 0) {
        DropExtraItems();
        for (int i = 1;; ++i) {
            SetCurrentItem(i);
            TArcAddition* item = Item(i);
            if (!item || !LoadNewItem(item, areas, descArea, code)) {
                if (item) {
                    // The item that found no record is taken out of the list before it is deleted,
                    // so the list never holds a dead pointer. Item positions start at 1 and the
                    // vector at 0, hence the minus one.
                    items_.erase(items_.begin() + (i - 1));
                    delete item;
                }
                break;
            }
            loaded = i;
        }
        // The loop makes each item it tries current, including the one just removed, so the
        // current item has to be set back to item 1.
        SetCurrentItem(1);
    } else {
        for (int i = 1; i <= ItemCount(); ++i)
            LoadNewItem(Item(i), areas, descArea, code);
        loaded = ItemCount();
    }

    // An empty or zero box 5 is filled from the item count first, so a document that never stated
    // its number of goods raises no needless warning. If box 5 says 4 and three items were read,
    // the user is warned and the box becomes 3.
    if (tzGR05->GetAsInteger() == 0)
        tzGR05->SetText(QString::number(ItemCount()));
    if (tzGR05->GetAsInteger() != loaded) {
        rtl::ask(
            rtl::DlgKind::Warning, QString(),
            u"В выбранном документе не совпадает\rколичество товаров в графе 5 и фактически\rзаполненное."_s,
            rtl::mbOK, rtl::mrOk);
        tzGR05->SetText(QString::number(loaded));
    }
    // The flag was cleared before the base load, so it is set here only if something asked for the
    // rows to be written during this load. The guard clears it even when writing fails, so a later
    // load does not inherit it.
    if (BackRowsDirty) {
        const struct Clear {
            bool& flag;
            ~Clear() { flag = false; }
        } clear{BackRowsDirty};
        writeItemBackRows(areas);
    }
    return code;
}

// Writes the first back-sheet table of each goods item, skipping items that have none. The area
// passed in is preferred. If it is 0, table 3 of the archive module is used and opened when
// necessary, and nothing is written if it cannot be opened.
void TDclTypeDocument::writeItemBackRows(const TWorkAreaSet& areas) {
    TLTable* backSheet = ArchivModule() ? ArchivModule()->Table(3) : nullptr;
    int16_t area = areas[2];
    bool opened = false;
    if (area == 0 && backSheet) {
        if (!backSheet->GetActive()) {
            if (backSheet->OpenWithRetry() != orDone)
                return;
            opened = true;
        }
        area = backSheet->WorkArea();
    }
    if (area == 0)
        return;
    // Only a table opened by this method is closed again; one that was already active stays open
    // for its other users. When the area came from the caller, opened is false and the possibly
    // null table is not touched.
    const struct Close {
        TLTable* table;
        bool opened;
        ~Close() {
            if (opened)
                table->Close();
        }
    } close{backSheet, opened};
    for (int i = 1; i <= ItemCount(); ++i)
        if (const QList<TBackTable*> tables = BackSheetTables(Item(i)); !tables.isEmpty())
            tables.first()->SaveToArchive(area);
}

// --- the header ----------------------------------------------------------------------------------------

void TDclTypeDocument::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    // Restores the state it found: within LoadDocument that is still loading, so the goods items
    // read next also load in that state.
    const TDocStateScope loading(*this, dsLoading, state_);
    // The lists can hold null pointers, such as tzGRB for kind 7 or tzGR53BackSite for kinds other
    // than 0, so loadBox is called with null as well.
    const auto load = [&](std::initializer_list<TGraphParent*> nodes) {
        for (TGraphParent* node : nodes)
            loadBox(node, areas, descArea, mode);
    };
    load({PlaceValue(), tzGR53BackPrt, tzGR54});
    TArcDocument::LoadHeader(areas, descArea, mode);
    load({TypeValue(), Typ_Dts, NBlank, tzGR02, tzGR03, tzFCV, tzGR04, tzGR05, tzGR06, tzGR07, tzGR07More[0],
          tzGR07More[1], tzGR07More[2]});
    if (descArea != 0) {
        const bool shortCode = newNumberRules();
        // The width counts the slashes of the mask: 3+1+6+1+6 gives 17, and 8+1+6+1+6 gives 22.
        tzGR07->SetFieldWidth(shortCode ? 17 : 22);
        tzGR07->SetPictureMask(shortCode ? u"999/999999/999999"_s : u"99999999/999999/999999"_s);
    }
    // Needs the text of box 7, so it follows the load of that box, and it runs only when there is
    // a header record.
    if (areas[0] != 0)
        repairBox7();
    load({tzGR08, tzGR09, tzGR10, tzGR11, tzGR13, tzGR14, tzGR15, tzGR16, tzGR17, tzGR18, tzGR18Back,
          tzGR18BMemo, tzGR21BMemo, tzGR19});
    if (kind_ == 0 || kind_ == 14 || kind_ == 35 || kind_ == 105)
        tzGR19->SetState(fsReadOnly);
    load({tzGR20, tzGR21, tzGR21Back, tzGR22a, tzGR22b, tzGR23, tzGR23koef, tzGR24, tzGR25, tzGR26, tzGR27,
          tzGR28});
    repairBox28();
    load({tzGR29,   tzGR29Back,  tzGR30, tzGR37, tzGR47Double, tzGR47_Totl,    tzGR48,
          tzGR48_1, tzGR49,      tzGR51, tzGR52, tzGR53,       tzGR53BackSite, tzGR55,
          tzGRA,    KeyBCounted, tzGRB,  tzGRC,  tzGRD,        tzREZERV,       KeyGR47Counted});
    // The two counted flags must be loaded before this test. A part not yet marked as counted gets
    // highlight 1: the document payment lines for KeyGR47Counted, box B for KeyBCounted.
    if (kind_ == 0 || kind_ == 182) {
        if (!KeyGR47Counted->GetAsBoolean())
            for (TPenalty* line : paymentLines_)
                if (line)
                    line->SetHighlight(1);
        if (!KeyBCounted->GetAsBoolean() && tzGRB)
            tzGRB->SetHighlight(1);
    }
    load({headerValue(u"FKOD_OKP"_s), headerValue(u"FND"_s), FV_OTSR, FV_PROSR, FV_SHTRAF, FV46_All});
    // AmountBoxes stores box 20 ahead of 17B, but 17B is read first, so the index order 0, 1, 3,
    // 2, 4 is used instead of a plain loop over the array.
    for (const size_t i : kAmountOrder)
        loadBox(AmountBoxes[i], areas, descArea, mode);
    load({tzUslBack, FV_Dollar});
    // Only a read-only box 7 is opened for editing; any other state it has is kept.
    if (Settings() && Settings()->SetAccess && Settings()->SetAccess->OpenND->Value &&
        tzGR07->GetState() == fsReadOnly)
        tzGR07->SetState(fsEditable);
}

// Does nothing without a header area. Unlike loading, it leaves the document idle whatever its
// state was before.
void TDclTypeDocument::SaveHeader(const TWorkAreaSet& areas) {
    if (areas[0] == 0)
        return;
    const TDocStateScope saving(*this, dsSaving, dsIdle);
    const auto save = [&](std::initializer_list<TGraphParent*> nodes) {
        for (TGraphParent* node : nodes)
            saveBox(node, areas);
    };
    save({Typ_Dts});
    // The blank number is taken from goods item 1 just before it is saved, so the header follows
    // the item. Kind 7, or a document without a first item, keeps its own number.
    if (auto* first = dynamic_cast<TAdditionList*>(Item(1)); first && kind_ != 7)
        NBlank->SetText(first->BlankNumber()->GetText());
    save({NBlank,         tzGR02,        tzGR03,        tzGR04,        tzGR05,        tzGR06,
          tzGR07,         tzGR07More[0], tzGR07More[1], tzGR07More[2], tzGR08,        tzGR09,
          tzGR10,         tzGR11,        tzGR13,        tzGR14,        tzGR15,        tzGR16,
          tzGR17,         tzGR18,        tzGR18BMemo,   tzGR21BMemo,   tzGR19,        tzGR20,
          tzGR21,         tzGR22a,       tzGR22b,       tzGR23,        tzGR23koef,    tzGR24,
          tzGR25,         tzGR26,        tzGR27,        tzGR28,        tzGR29,        tzGR29Back,
          tzGR30,         tzGR37,        tzGR47Double,  tzGR47_Totl,   tzGR48,        tzGR48_1,
          tzGR49,         tzGR51,        tzGR52,        tzGR53,        tzGR53BackPrt, tzGR54,
          tzGR55,         tzGRA,         tzGRB,         tzGRC,         tzGRD,         tzREZERV,
          KeyGR47Counted, KeyBCounted,   TypeValue(),   ArchNumber(),  PlaceValue()});
    save({headerValue(u"FND"_s)});
    // This code is derived at each save and overrides what was loaded: from box 2 for an export,
    // otherwise from box 8. It becomes empty when that party has no Okpo value.
    if (TValue* okp = headerValue(u"FKOD_OKP"_s)) {
        const TFirmLabel* firm = IsExport() ? tzGR02 : tzGR08;
        okp->SetText(firm->Okpo ? firm->Okpo->GetText() : QString());
        save({okp});
    }
    save({FV_OTSR, FV_PROSR, FV_SHTRAF, FV46_All});
    for (const size_t i : kAmountOrder)
        saveBox(AmountBoxes[i], areas);
    save({tzUslBack, FV_Dollar});
    TArcDocument::SaveHeader(areas);
}

// Calls the search of the base class explicitly, bypassing this class's own override. The result
// is null when the field is not found or is not a TValue, so callers must allow for that.
TValue* TDclTypeDocument::headerValue(const QString& field) {
    return dynamic_cast<TValue*>(TArcDocument::FindHeaderValue(field, 3));
}

// --- repairs of older records ------------------------------------------------------------------------

void TDclTypeDocument::repairBox7() {
    // Converts only a number whose slashes stand exactly where the other form has them; anything
    // else, including a number already in the current form, stays as it is.
    const QString text = tzGR07->GetText();
    if (text.left(23).contains(u"Усл"_s))
        return;
    // Positions count from 1, and the length check keeps short texts from being read past their
    // end.
    const auto slashAt = [&text](int position) {
        return text.size() >= position && text[position - 1] == u'/';
    };
    QString repaired;
    if (newNumberRules()) {
        // "12345678/230610/000123" has slashes at 9 and 16 and becomes "567/230610/000123":
        // characters 5 to 7 of the office code are kept.
        if (slashAt(9) && slashAt(16))
            repaired = text.mid(4, 3) + text.mid(8, 8) + text.mid(16, 6);
    } else if (slashAt(4) && slashAt(11)) {
        // The way back cannot recover the dropped digits and fills them with zeros:
        // "567/230610/000123" becomes "00005670/230610/000123".
        repaired = u"0000"_s + text.left(3) + u'0' + text.mid(3, 8) + text.mid(11, 6);
    }
    if (!repaired.isEmpty())
        tzGR07->SetText(repaired);
}

// "1/12345678/123/1234567890 от 05.03.09" is split into the 25-character number and the date
// 05.03.2009.
void TDclTypeDocument::repairBox28() {
    TInfoLine* line = tzGR28->OkpoText;
    if (!line || !line->Number)
        return;
    const QString text = line->Number->GetText().trimmed().left(70);
    // The length test comes first because the tests after it read characters up to index 25. Only
    // the slashes, the space and a leading 1, 2 or 3 are checked, not the digits between them.
    if (text.size() <= 25 || !u"123"_s.contains(text[0]) || text[1] != u'/' || text[10] != u'/' ||
        text[14] != u'/' || text[25] != u' ')
        return;
    // The number is cut even if no date can be read from the rest. A date already entered is not
    // overwritten.
    line->Number->SetText(text.left(25));
    if (!line->DateFrom || !line->DateFrom->GetText().trimmed().isEmpty())
        return;
    // Upper case lets the word before the date match however it was typed; extra spaces after it
    // are skipped below, as typedDate expects the day at the very start.
    const QString rest = text.mid(25).toUpper();
    const qsizetype at = rest.indexOf(u"ОТ "_s);
    if (at < 0)
        return;
    QString after = rest.mid(at + 3);
    while (!after.isEmpty() && after[0].isSpace())
        after.remove(0, 1);
    line->DateFrom->SetText(typedDate(after));
}
