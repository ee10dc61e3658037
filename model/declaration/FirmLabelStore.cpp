// The store of an organisation block into the shared organisation books: the book chosen by the block's
// role and the document's movement, the record looked for by INN, by name within the owner's records or
// by the identity document, and the columns each role writes.
#include "model/declaration/FirmLabel.h"

#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "model/boxes/Country.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/ReferenceBook.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDomesticBook = u"REG_TI.DBF"_s;
const QString kForeignBook = u"REG_IN.DBF"_s;
// Numbers are padded to this width before a seek and the owner's number is cut to it, so keys have
// one length.
constexpr int kInnWidth = 12;

// Texts trimmed, blank ones left out, joined by single spaces.
QString joinAddress(std::initializer_list<const TValue*> values) {
    // Index "101000", a blank city and address " Main 5 " give "101000 Main 5", with no double
    // space for the missing part.
    QStringList parts;
    for (const TValue* v : values)
        if (!IsBlank(v->GetText()))
            parts << TrimSpaces(v->GetText());
    return parts.join(u' ');
}

// A table without the column is passed over, so one writer can serve books whose columns differ.
template <typename Set>
void setIfColumn(TSouz& table, const QString& column, Set set) {
    if (vcl::Field* field = table.findField(column))
        set(*field);
}

}  // namespace

// The result is in upper case. A quoted part wins: OOO "Alfa" Moscow gives ALFA, and with no
// closing quote everything after the first one is taken. Without quotes the first matching entry
// of LegalFormPrefixes is cut off, so the order of that list matters when one form begins with
// another.
QString ShortFirmName(const QString& text) {
    const QString upper = text.toUpper();
    if (const qsizetype quote = upper.indexOf(u'"'); quote >= 0) {
        const qsizetype end = upper.indexOf(u'"', quote + 1);
        return end < 0 ? upper.mid(quote + 1) : upper.mid(quote + 1, end - quote - 1);
    }
    const QString trimmed = TrimSpaces(upper);
    for (const QString& prefix : LegalFormPrefixes)
        if (trimmed.startsWith(prefix))
            return TrimSpaces(trimmed.mid(prefix.size()));
    return trimmed;
}

// Mode 0 asks the user first, mode 1 neither asks nor reports a missing name, and other modes skip
// the question but still report. False means that nothing was stored.
bool TFirmLabel::StoreInReference(int mode) {
    const bool silent = mode == 1;
    if (mode == 0 && rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Добавить информацию в справочник?"_s,
                              rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return false;
    // A box that only refers to another box is no organisation of its own.
    if (Name->GetText().toUpper().contains(u"СМ."_s))
        return false;
    auto* doc = dynamic_cast<TArcDocument*>(GetDocument());
    if (!doc)
        return false;
    // OwnerInn has to be set before a writer runs: WriteFirmRecord uses it as the scope and
    // writeRecord as the INN_SUBJ column. It is empty when the document has no own firm.
    const auto* own = dynamic_cast<const TFirmLabel*>(doc->OwnFirm());
    OwnerInn = own ? TrimSpaces(own->Inn->GetText()).left(kInnWidth) : QString();

    const QString code = Country->Code()->GetText();
    const QString countryName = TrimLeftSpaces(Country->NameValue()->GetText()).toUpper();
    // The code decides when there is one: 643 is domestic and 156 is foreign whatever the name
    // says. With a blank code, a blank name or one starting with "РОСС" in any case counts as
    // domestic.
    const bool domestic =
        code == u"643"_s || (IsBlank(code) && (IsBlank(countryName) || countryName.startsWith(u"РОСС"_s)));
    const QString byCountry = domestic ? kDomesticBook : kForeignBook;
    QString file = kDomesticBook;
    // Roles 1 and 2 mirror each other: in an export role 1 goes to the domestic book and role 2 to
    // the foreign one, in an import the other way round. In other documents the country decides.
    // Roles not named here stay with the domestic book.
    if (Role == 1)
        file = doc->IsExport() ? kDomesticBook : doc->IsImport() ? kForeignBook : byCountry;
    else if (Role == 2)
        file = doc->IsImport() ? kDomesticBook : doc->IsExport() ? kForeignBook : byCountry;
    else if (Role == 3)
        file = byCountry;

    if (IsBlank(Name->GetText())) {
        if (!silent)
            rtl::ask(rtl::DlgKind::Error, QString(),
                     u"Не указано наименование организации.\rЗапись в классификатор невозможна."_s, rtl::mbOK);
        return false;
    }
    // Role 3 leaves before the book below is made, because WriteMoverRecord picks the index
    // together with the book.
    if (Role == 3)
        return WriteMoverRecord(silent);
    // Roles 0, 1, 2 and 6 are left for the default branch below.
    if (Role > 6)
        return false;
    TReferenceBook book(file, u"INN"_s);
    switch (Role) {
        case 4:
            return WriteDeclarantRecord(book, silent);
        case 5:
            return WriteSettlementRecord(book, silent);
        default:
            return WriteFirmRecord(book, silent);
    }
}

// Needs the four document columns and the UDLIC index; without them the answer is "not found".
// UDLIC is still the selected index when the seek returns.
bool TFirmLabel::FindByPersonDocument(TSouz& table) {
    const vcl::Field* code = table.findField(u"P_DOCCODE"_s);
    const vcl::Field* series = table.findField(u"P_SERIA"_s);
    const vcl::Field* number = table.findField(u"P_NDOCUM"_s);
    if (!code || !series || !number || !table.findField(u"P_DFROM"_s) || table.tagOrder(u"UDLIC"_s) <= 0)
        return false;
    table.setIndexName(u"UDLIC"_s);
    const rtl::DateTime date = UdLic->DateFrom->GetAsDate();
    // Each part is padded to the width of its column so that it starts where the index expects it.
    // With columns 2, 4 and 6 wide the key has 2 + 4 + 6 + 8 = 20 characters; a missing date takes
    // eight spaces in place of its digits.
    const QString key = PadRight(UdLic->CodeVid->Code()->GetText(), code->size(), u' ') +
                        PadRight(UdLic->SerNumber->GetText(), series->size(), u' ') +
                        PadRight(UdLic->Name->GetText(), number->size(), u' ') +
                        (date == 0 ? Spaces(8) : rtl::formatDateTime(u"yyyymmdd"_s, date));
    return table.seek(key);
}

// The number goes first. The identity document is tried only when the number is blank or unknown
// and the document's kind code is filled.
bool TFirmLabel::seekInn(TSouz& table) {
    bool found = false;
    if (!IsBlank(Inn->GetText()))
        found = table.seek(PadRight(Inn->GetText(), kInnWidth, u' '));
    if (!found && !UdLic->CodeVid->Code()->IsEmpty())
        found = FindByPersonDocument(table);
    return found;
}

bool TFirmLabel::WriteFirmRecord(TReferenceBook& book, bool silent) {
    if (!book.Open())
        return false;
    TSouz& table = book.Table();
    bool found = false;
    if (book.FileName() == kDomesticBook) {
        found = seekInn(table);
    } else {
        // Foreign partners are kept per owning organisation and told apart by their full names.
        const QString owner = PadRight(OwnerInn, kInnWidth, u' ');
        // The same value as lower and upper limit leaves just this owner's records. The scope must
        // be set before first(), which then lands on the first of them.
        table.SetScopeRange(owner, owner);
        const QString name = TrimSpaces(Name->GetText());
        vcl::Field& zayv = table.fieldByName(u"ZAYV"_s);
        table.first();
        while (!table.eof() && !found) {
            // next() is skipped on a match, so the table still stands on the matching record when
            // writeRecord is called.
            found = TrimSpaces(zayv.asString()).compare(name, Qt::CaseInsensitive) == 0;
            if (!found)
                table.next();
        }
    }
    return writeRecord(book, found, silent, Writer::Firm);
}

// Here the country code alone decides: a blank code is domestic even if a foreign country name is
// filled in, unlike in StoreInReference.
bool TFirmLabel::WriteMoverRecord(bool silent) {
    const QString code = Country->Code()->GetText();
    const bool domestic = IsBlank(code) || code == u"643"_s;
    TReferenceBook book(domestic ? kDomesticBook : kForeignBook, domestic ? u"INN"_s : u"CNTRY_NAME"_s);
    if (!book.Open())
        return false;
    // A blank number leaves the key empty, which skips the seek instead of looking for twelve
    // spaces. The foreign key is the code in 3 places followed by the short name in 25, 28
    // characters for a name that fits, as for 156 and ALFA.
    QString key;
    if (domestic)
        key = IsBlank(Inn->GetText()) ? QString() : PadRight(Inn->GetText(), kInnWidth, u' ');
    else
        key = PadRight(code, 3, u'0') + PadRight(ShortFirmName(Name->GetText()), 25, u' ');
    bool found = !key.isEmpty() && book.Table().seek(key);
    if (!found && !UdLic->CodeVid->Code()->IsEmpty())
        found = FindByPersonDocument(book.Table());
    return writeRecord(book, found, silent, Writer::Mover);
}

bool TFirmLabel::WriteDeclarantRecord(TReferenceBook& book, bool silent) {
    if (!book.Open())
        return false;
    return writeRecord(book, seekInn(book.Table()), silent, Writer::Declarant);
}

bool TFirmLabel::WriteSettlementRecord(TReferenceBook& book, bool silent) {
    if (!book.Open())
        return false;
    return writeRecord(book, seekInn(book.Table()), silent, Writer::Settlement);
}

// Shared last step of the four writers, which differ only in how they look for the record. If
// BeginRecord refuses, no column is touched and the result is false; otherwise the columns are
// filled and posted together.
bool TFirmLabel::writeRecord(TReferenceBook& book, bool found, bool silent, Writer writer) {
    if (!book.BeginRecord(found, silent))
        return false;
    vcl::BusyCursor busy;
    TSouz& t = book.Table();
    const bool firm = writer == Writer::Firm;
    const bool mover = writer == Writer::Mover;
    const bool declarant = writer == Writer::Declarant;
    const bool domestic = book.FileName() == kDomesticBook;
    // Firms and carriers keep the head organisation only in the domestic book.
    const bool head = !(firm || mover) || domestic;
    auto put = [&](const QString& column, const TValue* value) { SetFieldIfFilled(t, column, value->GetText()); };

    // A block that carries the owner's own number is not entered as belonging to that owner.
    if (OwnerInn != Inn->GetText())
        SetFieldIfFilled(t, u"INN_SUBJ"_s, OwnerInn);
    put(u"INDEX"_s, Index);
    put(u"SITI"_s, City);
    put(u"ADRESS"_s, Adress);
    put(u"STREET"_s, Street);
    // The street is not part of the joined address; it is kept in STREET alone.
    if (!firm)
        SetFieldIfFilled(t, u"FULL_ADR"_s, joinAddress({Index, City, Adress}));
    put(u"TELEFON"_s, Tel);
    put(u"TELEFAX"_s, Fax);
    put(u"ZAYV"_s, Name);
    put(u"THROUGH"_s, Through);
    // Only a blank NAME is filled, so a short name already in the record survives a new store.
    if (const vcl::Field* f = t.findField(u"NAME"_s); f && IsBlank(f->asString()))
        SetFieldIfFilled(t, u"NAME"_s, ShortFirmName(Name->GetText()));
    // Either half of the licence is enough. With a field width of 4, LicN 12345 and LicNK 77 give
    // 12345/0077; a declarant's number is taken as typed, without the zeros.
    const bool licence = !IsBlank(LicN->GetText()) || LicNK->GetAsInteger() != 0;
    if (licence) {
        const QString number = declarant ? LicNK->GetText()
                                         : QString::number(LicNK->GetAsInteger())
                                               .rightJustified(LicNK->GetFieldWidth(), u'0');
        setIfColumn(t, u"GR_14K"_s,
                    [&](vcl::Field& f) { f.setAsString(PadRight(LicN->GetText(), 5, u' ') + u'/' + number); });
    }
    // Set but never cleared here, so a record later stored in another role keeps the mark. ISMOVER
    // below works the same way.
    if (licence || declarant)
        setIfColumn(t, u"ISDECLRNT"_s, [](vcl::Field& f) { f.setAsBoolean(true); });
    if (LicD->GetAsDate() != 0)
        put(u"DATR"_s, LicD);
    if (const int nc = LicNC->GetAsInteger(); nc != 0)
        setIfColumn(t, u"GR_14C"_s, [nc](vcl::Field& f) { f.setAsInteger(nc); });
    put(u"NOMR3"_s, Okpo);
    put(u"NOMR1"_s, Kateg);
    put(u"NOMR2"_s, Soato);
    put(u"INN"_s, Inn);
    // COUNTRY has two sources that exclude each other: this branch runs only when head is false,
    // and the head branch below puts the head organisation's country there instead.
    if ((firm || mover) && !domestic) {
        put(u"COUNTRY"_s, Country->NameValue());
        put(u"COD_CNTRY"_s, Country->Code());
    }
    // Written both ways: storing the same firm under another role than 6 takes the mark away
    // again.
    if (firm)
        setIfColumn(t, u"ISDOVERIT"_s, [this](vcl::Field& f) { f.setAsBoolean(Role == 6); });
    if (head) {
        put(u"ZAYV_"_s, Name_g);
        put(u"COUNTRYKOD"_s, Country_g->Code());
        put(u"COUNTRY"_s, Country_g->NameValue());
        put(u"INDEX_"_s, Index_g);
        put(u"SITI_"_s, City_g);
        put(u"ADRESS_"_s, Adress_g);
        SetFieldIfFilled(t, u"FULL_ADR_"_s, joinAddress({Index_g, City_g, Adress_g}));
        put(u"TELEFON_"_s, Tel_g);
        put(u"FKN_"_s, fkn_g);
        put(u"NKUCH"_s, NKUch);
        if (DKUch->GetAsDate() != 0)
            put(u"DKUCH"_s, DKUch);
        put(u"KPP"_s, KPP);
        put(u"OGRN"_s, OGRN);
        // The old value is part of the condition, so a head firm stays one even if this block has
        // no head organisation filled in.
        setIfColumn(t, u"ISHEADFIRM"_s, [this](vcl::Field& f) {
            f.setAsBoolean(f.asBoolean() || IsPodrazd->GetAsBoolean() || !Name_g->IsEmpty());
        });
        put(u"RTN_KT"_s, RTN->Code());
        put(u"RTN_NK"_s, RTN->AkkredSv());
    }
    put(u"P_DOCCODE"_s, UdLic->CodeVid->Code());
    put(u"P_ABBREV"_s, UdLic->CodeVid->NameValue());
    put(u"P_DOCUM"_s, UdLic->Number);
    put(u"P_SERIA"_s, UdLic->SerNumber);
    put(u"P_NDOCUM"_s, UdLic->Name);
    if (const rtl::DateTime date = UdLic->DateFrom->GetAsDate(); date != 0)
        t.fieldByName(u"P_DFROM"_s).setAsDate(int64_t(date));
    put(u"P_ORG"_s, UdLic->Key);
    if (mover)
        setIfColumn(t, u"ISMOVER"_s, [](vcl::Field& f) { f.setAsBoolean(true); });
    setIfColumn(t, u"ISKAG"_s, [this](vcl::Field& f) { f.setAsBoolean(IsKontragent->GetAsBoolean()); });
    book.Post();
    return true;
}
