/*
 * Builds, loads, saves and copies an inventory document, and fills a new one from a cargo
 * declaration. The header parts are handled as one list in a fixed order and live in the first
 * work area; the three row tables live in the second. A conversion copies the header texts,
 * collects documents first from the declaration and then from the user's standard list into one
 * merging entry list, and only then writes the rows. Macros in the standard list's numbers are
 * expanded during that collection, those in the print lines when the document is saved.
 */
#include "model/accompanying/OpisInternal.h"

#include "core/base/ArchList.h"
#include "core/base/CommonErrors.h"
#include "core/base/CommonRoutines.h"
#include "core/base/ProgramPaths.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/text/DocNumber.h"
#include "model/accompanying/OpisDocTable.h"
#include "model/accompanying/OpisEntries.h"
#include "model/boxes/Back40Table.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/RegTamNo.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Bank.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/FromWhereTable.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/DocumentFactory.h"
#include "model/transit/PrilInternal.h"
#include "model/tree/MemoValue.h"
#include "model/tree/NdValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"

#include <QMap>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// An empty name holds its place, so the names after it keep their index in the list.
QStringList opisFirmFields() {
    return {u"FV14A"_s,   u"FV14B"_s,  u"FV14C"_s,   u"FV14D"_s,  u"FV14E"_s,  QString(),
            u"FV14G"_s,   u"FV14I"_s,  QString(),    u"FV14KA"_s, u"FV14KB"_s, u"FV14M"_s,
            u"FV14K"_s,   u"FV14L"_s,  QString(),    QString(),   QString(),   u"FV14HD"_s,
            u"FV14KCN"_s, u"FV14UK"_s, u"FV14KPP"_s, u"G14"_s};
}

QStringList opisRegistrFields() {
    return {u"FV54A"_s, u"FV54B"_s,   u"FV54C"_s,   u"FV54D"_s,     u"FV54E"_s,
            u"FV54F"_s, u"FV543"_s,   u"FV54G"_s,   u"FV54G_ABR"_s, u"FV54H"_s,
            u"G541"_s,  u"FV54S_B"_s, u"FV54N_B"_s, u"FV54D_B"_s,   u"FV54FKN"_s};
}

// A null document, an unknown field and a field that is not a TValue all give empty text, so
// callers cannot tell them from a blank field.
QString opisHeaderText(TArcDocument* doc, const QString& field) {
    if (!doc)
        return {};
    auto* v = dynamic_cast<TValue*>(doc->FindHeaderValue(field, 3));
    return v ? v->GetText() : QString();
}

rtl::DateTime opisHeaderDate(TArcDocument* doc, const QString& field) {
    if (!doc)
        return 0;
    auto* v = dynamic_cast<TValue*>(doc->FindHeaderValue(field, 3));
    return v ? v->GetAsDate() : 0;
}

// Zero stands for no date here and becomes blank text.
QString opisDateOf(rtl::DateTime d) {
    return d ? rtl::dateToStr(d) : QString();
}

// Text that reads as a date is rewritten in the form of dateToStr, so dates from different boxes
// look alike. Anything else is tried through DateFromYMD, and a zero result from both leaves the
// date blank.
QString opisFieldDate(const QString& text) {
    rtl::DateTime d = 0;
    if (rtl::tryStrToDate(text.trimmed(), d))
        return opisDateOf(d);
    return opisDateOf(DateFromYMD(text.trimmed(), 0));
}

// The goods count of the value declaration or correction form of kind filed under the declaration's
// archive number; nullopt when there is none (or no such archive).
std::optional<int> opisLinkedGoods(int kind, const QString& goodsField, int archiveNumber) {
    TSouz table;
    table.setExclusive(false);
    table.setReadOnly(true);
    table.SetNormalName(ArchiveFolderPath + ArchiveSlotName(kind));
    QString message;
    if (table.TryOpen(message) != orDone)
        return std::nullopt;
    // Closes the table on each return below. It is declared after the table, so it is destroyed
    // first, while the table still exists.
    const struct Close {
        TSouz& t;
        ~Close() { t.close(); }
    } closeAfter{table};
    table.setIndexName(u"KODARC"_s);
    // The key is the archive number padded with zeros to six digits: 123 is sought as "000123".
    if (!table.seek(u"%1"_s.arg(archiveNumber, 6, 10, QChar(u'0'))))
        return std::nullopt;
    return int(table.FieldAsFloat(goodsField));
}

QString opisSlotTitle(int slot) {
    TArchSlot s;
    return ArchiveSlots().GetSlot(slot, s) ? s.Title : QString();
}

}  // namespace

// The parts are created before the settings' lines are written into them, and state_ stays
// dsCreating until both are done. The order of the field names given to each part ties it to its
// archive fields, so a changed name changes what is loaded and saved.
TOpisInternal::TOpisInternal(int kind) : TArcDocument(uint8_t(kind), u"TOpisInternal"_s) {
    state_ = dsCreating;
    NList = new TValue(u"NList"_s, this, {u"NLIST"_s});
    tzGR07 = new TNdValue(u"tzGR07"_s, this, {u"FV7"_s});
    tzGR071 = new TNdValue(u"tzGR071"_s, this, {u"FV7_1"_s});
    tzGR072 = new TNdValue(u"tzGR072"_s, this, {u"FV7_2"_s});
    tzGR073 = new TNdValue(u"tzGR073"_s, this, {u"FV7_3"_s});
    Header = new TStrLines(u"Header"_s, this, {u"FH1"_s, u"FH2"_s, u"FH3"_s, u"FH4"_s});
    Footer = new TStrLines(u"Footer"_s, this,
                           {u"FF1"_s, u"FF2"_s, u"FF3"_s, u"FF4"_s, u"FF5"_s, u"FF6"_s, u"FF7"_s, u"FF8"_s,
                            u"FF9"_s, u"FF10"_s});
    tzGR14 = new TFirmLabel(u"tzGR14"_s, this, opisFirmFields(), 4);
    tzGR54 = new TGtdRegistr(u"tzGR54"_s, this, opisRegistrFields());
    for (uint8_t s = 0; s < 3; ++s)
        tzDocTables[s] = new TOpisDocTable(s, 2, this);
    if (TValue* archive = dynamic_cast<TValue*>(TArcDocument::FindHeaderValue(u"FKOD_ARC"_s, 3)))
        archive->SetStateAndMask(2, nullptr);
    // The shipped or the user's lines of the inventory settings.
    TSetOpis defaults(nullptr);
    defaults.SetDefaults();
    // Without loaded settings the lines come from a local set of defaults. The pointer may refer
    // to that local, so it must not be kept beyond the constructor.
    const TSetOpis* opis = Settings() && Settings()->Documents ? Settings()->Documents->SetOpis : &defaults;
    for (int i = 0; i < 4; ++i)
        Header->SetLineText(i, opis->OPISHead[size_t(i)]->Value);
    for (int i = 0; i < 10; ++i)
        Footer->SetLineText(i, opis->OPISFoot[size_t(i)]->Value);
    state_ = dsIdle;
    SetCurrentItem(1);
}

// Assign pairs two documents' parts by index, and loading, saving and lookup walk the same list. A
// new header part has to be added here to take part in all four. The row tables are left out
// because they use the second work area.
std::vector<TGraphParent*> TOpisInternal::parts() const {
    return {NList, tzGR07, tzGR071, tzGR072, tzGR073, Header, Footer, tzGR14, tzGR54};
}

void TOpisInternal::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TOpisInternal*>(source);
    // Copying a document to itself must stop here: ClearRows below would empty the very tables
    // being copied.
    if (!other || other == this)
        return;
    const auto mine = parts();
    const auto theirs = other->parts();
    for (size_t i = 0; i < mine.size(); ++i)
        mine[i]->Assign(theirs[i]);
    for (size_t s = 0; s < 3; ++s) {
        tzDocTables[s]->ClearRows();
        tzDocTables[s]->Assign(other->tzDocTables[s]);
    }
}

void TOpisInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const TDocStateScope loading(*this, dsLoading, state_);
    // The base lookup is called by name so that only the base document's own values are searched,
    // not the parts, which are loaded below.
    for (const QString& field : {u"FMESTO"_s, u"FSLKT"_s})
        if (TGraphMain* value = TArcDocument::FindHeaderValue(field, 3))
            value->LoadFromArchive(areas[0], descArea, mode);
    TArcDocument::LoadHeader(areas, descArea, mode);
    for (TGraphParent* part : parts())
        part->LoadFromArchive(areas[0], descArea, mode);
    for (TOpisDocTable* table : tzDocTables) {
        // Rows of an earlier load are dropped first, so a document loaded again does not mix old
        // and new rows.
        table->ClearRows();
        table->LoadRows(areas[1], descArea, mode);
    }
}

int TOpisInternal::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    TWorkAreaSet areas{};
    return LoadDocumentHeader(*this, module, descArea, prepareCopy, areas);
}

TGraphMain* TOpisInternal::FindHeaderValue(const QString& key, int keyKind) {
    if (TGraphMain* found = TArcDocument::FindHeaderValue(key, keyKind))
        return found;
    for (TGraphParent* part : parts())
        if (TGraphMain* found = part->FindValue(key, keyKind))
            return found;
    for (TOpisDocTable* table : tzDocTables)
        if (TGraphMain* found = table->FindValue(key, keyKind))
            return found;
    return nullptr;
}

// Expansion writes into the lines themselves, so a macro that was replaced is gone after the save:
// "<Дата>" becomes the current date and stays that date on later saves. A macro whose value is
// still unknown keeps its text and gets another chance at the next save.
void TOpisInternal::SaveHeader(const TWorkAreaSet& areas) {
    ExpandLineMacros(Header, nullptr);
    ExpandLineMacros(Footer, nullptr);
    for (const QString& field : {u"FNOM_P"_s, u"FKOD_ARC"_s, u"FMESTO"_s, u"FSLKT"_s})
        if (TGraphMain* value = TArcDocument::FindHeaderValue(field, 3))
            value->SaveToArchive(areas[0]);
    for (TGraphParent* part : parts())
        part->SaveToArchive(areas[0]);
    TArcDocument::SaveHeader(areas);
    for (TOpisDocTable* table : tzDocTables)
        table->SaveRows(areas[1]);
}

int TOpisInternal::TypeCodeOf(int16_t area) {
    const int stored = ReadTypeCode(area);
    return stored == 0 ? 1 : stored;
}

// The switch goes by position in OpisMacroNames, so the two must change together; the fourth name
// falls into the default case. A macro is replaced only when known is set, otherwise it stays in
// the text as written.
bool TOpisInternal::ExpandMacros(QString& text, TArcDocument* source) const {
    const QString before = text;
    const QStringList names = OpisMacroNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString macro = u'<' + names[i] + u'>';
        if (!text.contains(macro))
            continue;
        QString value;
        bool known = false;
        switch (i) {
            case 0: {
                // The source's number comes first, then the inventory's own copy of it, which is
                // what a save without a source uses.
                const QString fromSource = opisHeaderText(source, u"FV7"_s).trimmed();
                value = fromSource.isEmpty() ? tzGR07->GetText().trimmed() : fromSource;
                known = !value.isEmpty();
                break;
            }
            case 1:
                // This is the inventory's own number even when a source is given; 0 counts as not
                // numbered yet.
                known = tzFNOMP() && tzFNOMP()->GetAsInteger() != 0;
                value = known ? tzFNOMP()->GetText().trimmed() : QString();
                break;
            case 2: {
                // Tried in turn: the source's FV54A date, the source's document date, today. The
                // last one makes this macro known in every case.
                rtl::DateTime d = opisHeaderDate(source, u"FV54A"_s);
                if (!d && source && source->DateValue())
                    d = source->DateValue()->GetAsDate();
                if (!d)
                    d = rtl::currentDate();
                value = OpisMacroDate(d);
                known = true;
                break;
            }
            default:
                // With a source the macro is replaced even by a blank, so it disappears from the
                // text. Without one a blank value leaves it in place.
                if (source) {
                    value = opisHeaderText(source, u"FKOD_ARC"_s).trimmed();
                    known = true;
                } else {
                    // FindHeaderValue is not const, hence the cast; the value is only read.
                    value = opisHeaderText(const_cast<TOpisInternal*>(this), u"FKOD_ARC"_s).trimmed();
                    known = !value.isEmpty();
                }
        }
        if (known)
            text.replace(macro, value);
    }
    return text != before;
}

bool TOpisInternal::ExpandLineMacros(TStrLines* lines, TArcDocument* source) {
    bool changed = false;
    for (int i = 0; i < lines->LineCount(); ++i) {
        QString text = lines->GetLineText(i);
        if (ExpandMacros(text, source)) {
            lines->SetLineText(i, text);
            // When a form is bound, the line's controls are bound again after its text changed.
            if (QObject* form = GetBoundForm())
                lines->Line(i)->BindControls(form);
            changed = true;
        }
    }
    return changed;
}

bool& TOpisInternal::ValidityWarned() {
    // The static local is shared by all inventories, and callers set it through the returned
    // reference.
    static bool warned = false;
    return warned;
}

void TOpisInternal::ConvertFromKind0(const TConvertRequest& request) {
    // The check comes before any change, so a wrong source leaves the inventory as it was.
    auto* decl = dynamic_cast<TDclTypeDocument*>(request.Source);
    if (!decl)
        throw EInvalidConversion();
    DateValue()->SetText(decl->DateValue()->GetText());
    TimeValue()->SetText(decl->TimeValue()->GetText());
    // The inventory's own number is cleared, and the declaration's number goes into ArchNumber,
    // which links the two.
    KeyValue()->SetText(QString());
    ArchNumber()->SetText(decl->KeyValue() ? decl->KeyValue()->GetText() : QString());
    tzGR14->Assign(decl->tzGR14);
    tzGR54->Assign(decl->tzGR54);
    tzGR07->SetText(opisHeaderText(decl, u"FV7"_s));
    tzGR071->SetText(opisHeaderText(decl, u"FV7_1"_s));
    tzGR072->SetText(opisHeaderText(decl, u"FV7_2"_s));
    tzGR073->SetText(opisHeaderText(decl, u"FV7_3"_s));
    Header->SetLineText(0, decl->tzGR14->Name ? decl->tzGR14->Name->GetText() : QString());
    Header->SetLineText(1, decl->tzGR14->RTN && decl->tzGR14->RTN->AkkredSv()
                               ? decl->tzGR14->RTN->AkkredSv()->GetText()
                               : QString());
    Header->SetLineText(2, QString());
    int year = 0, month = 0, day = 0;
    rtl::decodeDate(rtl::currentDate(), year, month, day);
    Footer->SetLineText(0, u"\"___\" ______________ %1 г."_s.arg(year));

    // What was collected becomes rows even when a step fails; the error still reaches the caller.
    TOpisEntryList list;
    try {
        // The declaration goes first because the first filled text is kept: the standard list then
        // only fills gaps in entries the declaration made, and adds its own after them.
        collectFromDeclaration(*decl, list);
        collectStandardList(*decl, list);
    } catch (...) {
        PutOpisEntries(list, tzDocTables);
        throw;
    }
    PutOpisEntries(list, tzDocTables);
}

void TOpisInternal::collectFromDeclaration(TArcDocument& source, TOpisEntryList& list) {
    // Relies on ConvertFromKind0 having checked the type; a direct call with another document
    // would be undefined.
    auto& decl = static_cast<TDclTypeDocument&>(source);
    const QString number = opisHeaderText(&source, u"FV7"_s);
    // The date within the declaration's number has priority; the box 54 date is used only when the
    // number yields none.
    rtl::DateTime declDate = DateFromDocNumber(number, 0);
    if (!declDate && decl.tzGR54 && decl.tzGR54->Date)
        declDate = decl.tzGR54->Date->GetAsDate();
    const QString dateText = declDate ? rtl::dateToStr(declDate) : QString();
    // Each offer carries the placeholder code "0000", so a standard-list line with the same name
    // and number can still supply the code. The order of the calls is the order of the rows within
    // a section.
    const auto offer = [&](const QString& razdel, const QString& name, const QString& num, bool copy,
                           int sheets, const QString& date) {
        list.AddDocEntry({{u"RAZDEL"_s, razdel},
                          {u"KOD"_s, u"0000"_s},
                          {u"NAME"_s, name},
                          {u"NUMBER"_s, num},
                          {u"COPY"_s, copy ? u"T"_s : u"F"_s},
                          {u"LCOUNT"_s, QString::number(sheets)},
                          {u"DFROM"_s, date}},
                         0);
    };
    offer(u"1"_s, u"ГТД"_s, number, false, OpisDeclarationSheets(source.ItemCount()), dateText);
    if (const int spec = opisHeaderText(&source, u"FV4"_s).trimmed().toInt(); spec > 0)
        offer(u"1"_s, u"Спецификация к ГТД"_s, number, false, spec, dateText);
    const int archiveNumber = decl.KeyValue() ? decl.KeyValue()->GetAsInteger() : 0;
    const auto valueDeclaration = [&](int kind, const QString& goodsField) {
        // With no linked form there is no entry. With 5 goods the entry gets (5 + 3) / 2 = 4
        // sheets. These forms share the declaration's number, so only their slot titles keep them
        // apart in the entry list.
        if (const std::optional<int> goods = opisLinkedGoods(kind, goodsField, archiveNumber))
            offer(u"1"_s, opisSlotTitle(kind), number, false, OpisValueDeclarationSheets(*goods), dateText);
    };
    valueDeclaration(21, u"FS32"_s);
    valueDeclaration(28, u"FS32"_s);
    if (decl.tzGR54 && decl.tzGR54->Dogovor && decl.tzGR54->Dogovor->Number &&
        !decl.tzGR54->Dogovor->Number->GetText().trimmed().isEmpty()) {
        const TInfoLine* contract = decl.tzGR54->Dogovor;
        const rtl::DateTime d = contract->DateFrom ? contract->DateFrom->GetAsDate() : 0;
        offer(u"1"_s, u"Договор"_s, contract->Number->GetText().trimmed(), true, 1,
              d ? rtl::dateToStr(d) : QString());
    }
    if (decl.tzGRB && decl.tzGRB->FTable()) {
        TGrBTable* table = decl.tzGRB->FTable();
        // A payment number repeated in several rows gives one entry, with the date found first.
        for (int n = 1; n <= table->RowCount(); ++n)
            if (TGraphBItem* item = table->RowItem(n))
                for (const auto& [doc, date] : OpisPaymentDocuments(item->PaymentOrd()->GetText().trimmed()))
                    offer(u"1"_s, u"Платежный документ"_s, doc, false, 1, date);
    }
    offer(u"1"_s, u"Опись документов"_s, number, false, 1, dateText);
    valueDeclaration(14, u"FV32"_s);
    if (decl.tzGR28 && decl.tzGR28->OkpoText && decl.tzGR28->OkpoText->Number) {
        const QString passport = decl.tzGR28->OkpoText->Number->GetText().trimmed();
        // Text that is not a valid registration number is ignored, so remarks in this field make
        // no row.
        if (IsValidRegNumber(passport))
            offer(u"1"_s, u"Паспорт сделки"_s, passport, true, 1,
                  decl.tzGR28->OkpoText->DateFrom ? opisDateOf(decl.tzGR28->OkpoText->DateFrom->GetAsDate())
                                                  : QString());
    }
    // Acts without a number all have the same key and end up as one entry.
    if (decl.tzGR27)
        for (int n = 1; n <= decl.tzGR27->RowCount(); ++n)
            if (const TInfoLine* act = decl.tzGR27->LineOfRow(n))
                offer(u"2"_s, u"Акт передачи на ОХ"_s,
                      act->Number ? act->Number->GetText().trimmed() : QString(), false, 1,
                      act->DateFrom ? opisDateOf(act->DateFrom->GetAsDate()) : QString());
    if (decl.tzGR53BackSite)
        for (int n = 1; n <= decl.tzGR53BackSite->RowCount(); ++n) {
            TBackDataItem* row = decl.tzGR53BackSite->DataItem(n);
            if (!row)
                continue;
            const QString doc = row->GetField(u"G531"_s).trimmed();
            if (doc.compare(u"БЕЗ ДКД"_s, Qt::CaseInsensitive) == 0)
                continue;
            // A slash in the number decides the kind of document, as the row's other fields are
            // not consulted for it.
            offer(u"2"_s, doc.contains(u'/') ? u"ДКД"_s : u"Книжка МДП"_s, doc, false, 1,
                  opisFieldDate(row->GetField(u"G532D"_s)));
        }

    // Box 44: the line's own code ("0000" when blank), a missing name from the document-category book.
    TSouz book;
    book.setExclusive(false);
    book.setReadOnly(true);
    book.SetNormalName(DbfDir + u"GOSKONTR.DBF"_s);
    QString message;
    // The book is optional: if it cannot be opened, blank names stay blank and the box 44 lines
    // are still collected.
    bool bookOpen = book.TryOpen(message) == orDone;
    if (bookOpen)
        book.setIndexName(u"KOD"_s);
    for (int i = 1; i <= source.ItemCount(); ++i) {
        auto* item = dynamic_cast<TAdditionList*>(source.Item(i));
        TBack44Table* back = item ? item->Back44() : nullptr;
        for (int n = 1; back && n <= back->RowCount(); ++n) {
            TBackDataItem* row = back->DataItem(n);
            if (!row)
                continue;
            QString code = row->GetField(u"G44CODE"_s).trimmed();
            if (code.isEmpty())
                code = u"0000"_s;
            QString name = row->GetField(u"G444"_s).trimmed();
            // A name typed in the line is kept. The book is asked only for a blank one, and a book
            // record marked NOTREPL leaves it blank.
            if (name.isEmpty() && bookOpen && book.seek(code) && !book.FieldAsBool(u"NOTREPL"_s))
                name = book.FieldAsTrimString(u"NAME"_s);
            // Added directly and not through offer, because the line brings its own code. The same
            // name and number under goods items 1 and 3 join into one entry.
            list.AddDocEntry({{u"RAZDEL"_s, u"2"_s},
                              {u"KOD"_s, code},
                              {u"NAME"_s, name},
                              {u"NUMBER"_s, row->GetField(u"G442"_s).trimmed()},
                              {u"COPY"_s, u"F"_s},
                              {u"LCOUNT"_s, u"1"_s},
                              {u"DFROM"_s, opisFieldDate(row->GetField(u"G443"_s))}},
                             0);
        }
    }
    if (bookOpen)
        book.close();

    // Box 40: the previous documents with their kinds' names from T_DOC.DBF.
    QMap<QString, QString> kinds;
    // Read once into a map, so the loops below need no further table access. Without the table the
    // map is empty and the documents are listed with blank names.
    TSouz tdoc;
    tdoc.setExclusive(false);
    tdoc.setReadOnly(true);
    tdoc.SetNormalName(DbfDir + u"T_DOC.DBF"_s);
    if (tdoc.TryOpen(message) == orDone) {
        for (tdoc.first(); !tdoc.eof(); tdoc.next())
            kinds.insert(tdoc.FieldAsTrimString(u"KOD"_s), tdoc.FieldAsTrimString(u"NAIM"_s));
        tdoc.close();
    }
    for (int i = 1; i <= source.ItemCount(); ++i) {
        auto* item = dynamic_cast<TAdditionList*>(source.Item(i));
        TBack40Table* back = item ? item->Back40() : nullptr;
        for (int n = 1; back && n <= back->RowCount(); ++n) {
            TBackDataItem* row = back->DataItem(n);
            if (!row)
                continue;
            // The text of the whole row serves as the number, so two rows merge only when that
            // text and the kind's name agree.
            offer(u"2"_s, kinds.value(row->GetField(u"G40_0"_s).trimmed()), back->RowText(n), false, 1,
                  opisFieldDate(row->GetField(u"G40_2"_s)));
        }
    }
}

void TOpisInternal::collectStandardList(TArcDocument& source, TOpisEntryList& list) {
    TSouz table;
    table.setExclusive(false);
    table.setReadOnly(true);
    table.SetNormalName(SharedFolderPath + u"UDOCLST.DBF"_s);
    // Without the user's table the inventory simply has the declaration's documents.
    if (table.OpenWithRetry() != orDone)
        return;
    const struct Close {
        TSouz& t;
        ~Close() { t.close(); }
    } closeAfter{table};
    table.setIndexName(u"INDX"_s);
    const rtl::DateTime today = rtl::currentDate();
    for (table.first(); !table.eof(); table.next()) {
        if (!table.FieldAsBool(u"CHECKED"_s))
            continue;
        const QString name = table.FieldAsTrimString(u"NAME"_s);
        const vcl::Field* to = table.findField(u"DATETO"_s);
        const rtl::DateTime until = to ? rtl::DateTime(to->asDate()) : 0;
        // Only the first such document in a run warns. With DATETO on the 10th the warning starts
        // on the 8th: on the 8th and 9th the text says the term is running out, from the 10th on
        // that it has expired. A blank DATETO sets no limit, and the document is listed whatever
        // the warning says.
        if (until && today + 2 >= until && !ValidityWarned()) {
            ValidityWarned() = true;
            const QString text = today >= until
                                     ? u"Срок действия документа \r"_s + name +
                                           u"\rистек! Поверьте актуальность остальных документов!"_s
                                     : u"Срок действия документа \r"_s + name + u"\rистекает "_s +
                                           rtl::dateToStr(until) +
                                           u"! Поверьте актуальность остальных документов!"_s;
            rtl::ask(rtl::DlgKind::Warning, QString(), text, rtl::mbOK);
        }
        QString number = table.FieldAsTrimString(u"NUMBER"_s);
        // Must come before AddDocEntry, since the number is part of the key: a line "ГТД" numbered
        // "<№_ГТД>" thus joins the declaration's own entry.
        ExpandMacros(number, &source);
        const vcl::Field* from = table.findField(u"DATEFROM"_s);
        const rtl::DateTime fromDate = from ? rtl::DateTime(from->asDate()) : 0;
        // The sheet count is left blank so that a count from the declaration stands; a new entry
        // without one becomes a row with 0 sheets. Bound 1 gives new entries highlight 1, while
        // those the declaration named keep 0.
        list.AddDocEntry({{u"RAZDEL"_s, QString::number(int(table.FieldAsFloat(u"RAZDEL"_s)))},
                          {u"KOD"_s, table.FieldAsTrimString(u"KOD"_s)},
                          {u"NAME"_s, name},
                          {u"NUMBER"_s, number},
                          {u"COPY"_s, table.FieldAsBool(u"COPY"_s) ? u"T"_s : u"F"_s},
                          {u"LCOUNT"_s, QString()},
                          {u"DFROM"_s, fromDate ? rtl::dateToStr(fromDate) : QString()}},
                         1);
    }
}

void RegisterInventoryDocumentModel() {
    // The factory gets a maker and not an object, so each call of it builds a new inventory.
    SetDocumentKindMaker(112, [] { return new TOpisInternal(112); });
}
