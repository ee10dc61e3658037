/*
 * Links payment orders from the archive to one document and works out how much of its payments
 * they cover. OpenTables must come first: it opens the shared order archive and takes the link
 * table for exclusive use, and CloseTables gives that table back to the document. LoadLinks then
 * rebuilds the totals per currency and, when payments are split by kind, the unpaid rest of each
 * row. Adding, editing and splitting links rely on those totals, so they have to be fresh. Much of
 * the code works on the current record of the two tables, which is why cursor positions are saved
 * and restored.
 */
#include "model/payment/PltLinks.h"

#include "core/base/ArchList.h"
#include "core/base/CommonRoutines.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/text/NumberText.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/BoxesAToD.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Half of a hundredth: a smaller remainder after splitting is rounding noise and must not produce
// a link of its own.
constexpr double kPltEpsilon = 0.005;

QString pltPayKind(const TGraphBItem* row) {
    return row->Shifr()->GetText().trimmed();
}

// A row without a currency object yields an empty code, which addToPay skips.
QString pltCurrencyOf(const TGraphBItem* row) {
    return row->Valuta() ? row->Valuta()->Code()->GetText().trimmed() : QString();
}

double pltAmountOf(const TGraphBItem* row) {
    return row->Amount()->GetAsFloat();
}

// Order keys are zero-padded to six digits, so 42 is sought as "000042".
QString pltKeyText(int number) {
    return u"%1"_s.arg(number, 6, 10, QChar(u'0'));
}

// A field written by its kind; a field the table lacks is passed over.
void pltPut(TSouz& table, const QString& name, const QString& text) {
    if (vcl::Field* f = table.findField(name))
        f->setAsString(text);
}

void pltPutNumber(TSouz& table, const QString& name, double value) {
    if (vcl::Field* f = table.findField(name)) {
        if (f->isNumeric())
            f->setAsFloat(value);
        else
            f->setAsString(QString::number(value, 'f', 2));
    }
}

// The order's date K93 whether the table keeps it as a date or as text; 0 for none.
rtl::DateTime pltOrderDate(const TSouz& table) {
    const vcl::Field* f = table.findField(u"K93"_s);
    if (!f)
        return 0;
    if (f->dataType() == 'D')
        return rtl::DateTime(f->asDate());
    const QString text = f->asString().trimmed();
    rtl::DateTime d = 0;
    // Eight digits are read as year, month and day, as in "20240305". A text such as "05.03.24"
    // also has eight characters but is no integer, so it goes on to the general parser.
    if (text.size() == 8 && text.toInt() > 0)
        return DateFromYMD(text, 0);
    return rtl::tryStrToDate(text, d) ? d : 0;
}

// The order matters: PayerCaption maps the letters 2, 8, 9 and 4 to these positions, and
// PartyOfChoice returns the same numbers as indexes into the party arrays of Source.
const QStringList& pltWhoTexts() {
    static const QStringList texts{u"Гр.2 - отправитель"_s, u"Гр.8 - получатель"_s,
                                   u"Гр.9 - контрактодержатель"_s, u"Гр.14 - декларант"_s};
    return texts;
}

QString pltCurrencyFilter(const QString& code) {
    // Orders may carry either national code, so a filter on one of them has to accept both.
    if (IsLinkNationalCurrency(code))
        return u"K_VAL == "_s + XbaseLiteralText(u"810"_s) + u" .or. K_VAL == "_s +
               XbaseLiteralText(u"643"_s);
    return u"K_VAL == "_s + XbaseLiteralText(code);
}

}  // namespace

double TPayCurrency::Remainder() const {
    // Rounding to two decimals lets AllCovered and LineFilter compare the result with 0 directly.
    return RoundTo2(ToPay - Paid);
}

bool IsLinkNationalCurrency(const QString& code) {
    const QString c = code.trimmed();
    return IsNationalCurrency(c) || c == u"810"_s || c == u"643"_s;
}

// Codes match when equal after trimming, or when both are national: "810" matches "643", while
// "840" matches only itself.
bool SameLinkCurrency(const QString& a, const QString& b) {
    return a.trimmed() == b.trimmed() || (IsLinkNationalCurrency(a) && IsLinkNationalCurrency(b));
}

QString PayerCaption(const QString& who) {
    const QString w = who.trimmed();
    if (w.isEmpty())
        return u"Другой"_s;
    // "8" is at position 1 and gives the second caption. A letter outside the four falls back to
    // the first one.
    const qsizetype at = u"2894"_s.indexOf(w[0]);
    return pltWhoTexts().at(at < 0 ? 0 : at);
}

TPltLinks::TPltLinks(const TSourceData& source)
    : Source(source), orders_(std::make_unique<TSouz>()), links_(std::make_unique<TSouz>()) {}

TPltLinks::~TPltLinks() {
    CloseTables();
}

bool TPltLinks::OpenTables() {
    orders_->setExclusive(false);
    orders_->setTableType(vcl::TableType::Cdx);
    orders_->SetNormalName(ArchiveFolderPath + ArchiveSlotName(98));
    // A failed open may leave one table open; CloseTables checks each table, so it can be called
    // after a partial success.
    if (orders_->OpenWithRetry() != orDone)
        return false;
    orders_->setIndexName(u"KODARC"_s);
    links_->setExclusive(true);
    links_->setTableType(vcl::TableType::Cdx);
    links_->SetNormalName(Source.LinkTable ? Source.LinkTable->GetNormalName() : Source.LinkTablePath);
    // The document holds its working link table open; the window needs it to itself.
    const bool wasOpen = Source.LinkTable && Source.LinkTable->GetActive();
    if (wasOpen) {
        Source.LinkTable->Close();
        // Set before the exclusive open below, so that even if that open fails CloseTables reopens
        // the document's table.
        reopenLinkTable_ = true;
    }
    if (links_->OpenWithRetry() != orDone)
        return false;
    links_->setIndexName(DocCodeFieldName(Source.DocKind));
    // Posting is what raises the flag, so an edit that ends in cancel leaves it as it was.
    links_->events().afterPost = [this](vcl::TableDataset&) { LinksChanged = true; };
    return true;
}

void TPltLinks::CloseTables() {
    // The exclusive hold on the link table has to end before the document's own table is reopened
    // below.
    if (links_ && links_->active())
        links_->close();
    if (orders_ && orders_->active())
        orders_->close();
    if (reopenLinkTable_ && Source.LinkTable) {
        // Cleared before reopening, so a second call, such as the one from the destructor, does
        // not open the table again.
        reopenLinkTable_ = false;
        Source.LinkTable->Open();
    }
}

bool TPltLinks::LinksOpen() const {
    return links_->active();
}

bool TPltLinks::FindOrder(int number) const {
    // Although const, this moves the cursor of the order table. Callers rely on that and read the
    // fields of the found order straight afterwards. Numbers of 0 or less are refused without a
    // search.
    return orders_->active() && number > 0 && orders_->seek(pltKeyText(number));
}

QString TPltLinks::OrderText() const {
    // Reads the current order, so FindOrder must have succeeded first. Order 15 of 5 March 2024
    // gives "15 ОТ 05.03.2024"; without a date only the number remains.
    QString text = orders_->FieldAsTrimString(u"K92"_s);
    if (const rtl::DateTime d = pltOrderDate(*orders_))
        text += u" ОТ "_s + rtl::formatDateTime(u"dd.mm.yyyy"_s, d);
    return text;
}

int TPltLinks::linkNumber() const {
    const vcl::Field* f = links_->findField(u"FNOM_PP"_s);
    // A missing field or unreadable number becomes 0, which FindOrder refuses.
    return f ? f->asString().trimmed().toInt() : 0;
}

double TPltLinks::linkAmount() const {
    return links_->FieldAsFloat(u"K94"_s);
}

QString TPltLinks::orderCurrency(int number) const {
    return FindOrder(number) ? orders_->FieldAsTrimString(u"K_VAL"_s) : QString();
}

QString TPltLinks::LinkColumnText(const QString& column) const {
    if (!links_->active() || links_->isEmpty())
        return {};
    // The payer's caption comes from the link itself, so it shows even when the order is gone. The
    // other columns need the order and stay empty without it.
    if (column == u"WHOIT"_s)
        return PayerCaption(links_->FieldAsTrimString(u"WHO"_s));
    if (!FindOrder(linkNumber()))
        return {};
    if (column == u"K92"_s)
        return OrderText();
    return orders_->FieldAsTrimString(column);
}

void TPltLinks::addToPay(TGraphBItem* line) {
    if (!line)
        return;
    const QString code = pltCurrencyOf(line);
    if (code.isEmpty())
        return;
    // Both national codes share one line under whichever came first: 100 in 810 followed by 50 in
    // 643 gives a single 810 line with 150 to pay.
    int at = LineOf(code);
    if (at < 0) {
        CurrencyLines.push_back({code, 0, 0});
        at = int(CurrencyLines.size()) - 1;
    }
    CurrencyLines[size_t(at)].ToPay += pltAmountOf(line);
}

int TPltLinks::LineOf(const QString& code) const {
    for (int i = int(CurrencyLines.size()) - 1; i >= 0; --i)
        if (SameLinkCurrency(CurrencyLines[size_t(i)].Code, code))
            return i;
    // Callers test for -1 before using the result as an index.
    return -1;
}

void TPltLinks::LoadLinks() {
    if (orders_->active())
        orders_->refresh();
    // The totals are rebuilt from nothing, so repeated calls do not add the same payments twice.
    CurrencyLines.clear();
    if (Source.ByKinds) {
        Rests.clear();
        for (TGraphBItem* row : Source.BoxBRows) {
            addToPay(row);
            Rests.push_back({pltAmountOf(row), row});
        }
    } else {
        for (TGraphBItem* line : Source.PayLines)
            addToPay(line);
    }
    if (!links_->active())
        return;
    // Record numbers start at 1, so 0 can stand for an empty table with no position to restore.
    const uint32_t keep = links_->isEmpty() ? 0 : links_->recNo();
    links_->disableControls();
    links_->first();
    // A blank kind in the first link marks links made without a split by kind. The user is asked
    // at this point, before the links are counted, because the answer can rewrite the table.
    if (Source.ByKinds && !links_->eof() && links_->FieldAsTrimString(u"FVB"_s).isEmpty() && !obsoleteAsked_)
        askObsolete();
    // Starts again from the first record, since askObsolete may have moved the cursor or replaced
    // the records.
    for (links_->first(); !links_->eof(); links_->next()) {
        const double k94 = linkAmount();
        // A link whose order is missing or has no currency cannot be matched to a line and is left
        // out of the totals.
        const QString currency = orderCurrency(linkNumber());
        if (currency.isEmpty())
            continue;
        for (TPayCurrency& line : CurrencyLines)
            if (SameLinkCurrency(line.Code, currency))
                line.Paid += k94;
        if (Source.ByKinds) {
            const QString kind = links_->FieldAsTrimString(u"FVB"_s);
            for (__TPlatRest& r : Rests)
                if (r.Rest > 0 && pltPayKind(r.Row) == kind &&
                    SameLinkCurrency(pltCurrencyOf(r.Row), currency)) {
                    // The link is charged to the first open row of its kind and currency and then
                    // the search stops. This fits LinkByKinds, which writes a separate link for
                    // each row it covers. The rest is not taken below 0.
                    r.Rest -= std::min(r.Rest, k94);
                    break;
                }
        }
    }
    // The table may have shrunk meanwhile, so the old position is used only if that record number
    // still exists.
    if (keep && keep <= links_->recordCount())
        links_->go(keep);
    else
        links_->first();
    links_->enableControls();
}

void TPltLinks::askObsolete() {
    // Set before asking, so the question comes once per object whatever the answer.
    obsoleteAsked_ = true;
    const QStringList lines{
        u"При привязке к этой ГТД платежных документов не производилось разбиение по видам платежей."_s,
        u"Исправить ситуацию?"_s,
        u"\"Да\" - будет сделана попытка разбить указанные ранее платежные документы по видам платежей;"_s,
        u"\"Очистить\" - указанные ранее платежные документы будут отвязаны от ГТД;"_s,
        u"\"Нет\" - все будет оставлено, как есть; в этом случае возможна некорректная работа программы."_s};
    const int answer = ShowMessageForm(u"Разбить платежи?"_s, mtConfirmation, lines,
                                       ButtonMask(bkYes) | ButtonMask(bkNo) | ButtonMask(bkClear));
    if (answer == rtl::mrYes) {
        // The links are copied to memory before Zap empties the table. The raw record is kept too,
        // for links that have to be written back unchanged.
        std::vector<LinkValues> old;
        for (links_->first(); !links_->eof(); links_->next())
            old.push_back(
                {linkNumber(), linkAmount(), links_->FieldAsTrimString(u"WHO"_s), links_->recordBuffer()});
        links_->Zap();
        relinkObsolete(old);
    } else if (answer == mrmClear) {
        links_->Zap();
    }
}

// Each old link split again; one that finds nothing to cover (its order gone, no row of its currency
// left) is written back as it was, so that no link is lost.
void TPltLinks::relinkObsolete(const std::vector<LinkValues>& old) {
    // LinkByKinds writes PayerLetter into the links it makes, so the letter is swapped for that of
    // each old link and put back at the end.
    const QChar savedPayer = PayerLetter;
    for (const LinkValues& v : old) {
        PayerLetter = v.Who.isEmpty() ? u' ' : v.Who[0];
        bool linked = false;
        try {
            linked = LinkByKinds(v.Number, v.Amount);
        } catch (...) {
            // An exception counts as not linked, so one bad link does not stop the remaining ones
            // from being processed.
            linked = false;
        }
        if (!linked) {
            // A whole record goes only into a stored one: the blank record is posted first.
            links_->append();
            links_->post();
            links_->edit();
            links_->putRecordBuffer(v.Record);
            links_->post();
        }
    }
    PayerLetter = savedPayer;
}

void TPltLinks::appendLinkKey(int number) {
    // Leaves the new record unposted: the caller fills in the amount and must then post or cancel
    // it.
    links_->append();
    pltPutNumber(*links_, DocCodeFieldName(Source.DocKind), Source.DocKey);
    pltPutNumber(*links_, u"FNOM_PP"_s, number);
    pltPut(*links_, u"FDATEOP"_s, Source.DateOp);
    pltPut(*links_, u"FTIMEOP"_s, Source.TimeOp);
}

// A negative amount asks the method to find one: first the order's OSTATOK, then, if that is 0,
// the user. Zero or nothing chosen means no link and false. AddPayment passes -1, while
// relinkObsolete passes the amount of the old link.
bool TPltLinks::LinkByKinds(int number, double amount) {
    if (!FindOrder(number))
        return false;
    const QString currency = orders_->FieldAsTrimString(u"K_VAL"_s);
    if (amount < 0) {
        amount = orders_->FieldAsFloat(u"OSTATOK"_s);
        if (amount == 0) {
            const double sum = orders_->FieldAsFloat(u"K95"_s);
            const int line = LineOf(currency);
            TLinkSumRequest r;
            // Suggests the smaller of what the currency still needs and what the order holds: 300
            // left to pay and an order of 1000 give 300. With no line for the currency the order's
            // sum is suggested.
            r.Summa = std::min(line >= 0 ? CurrencyLines[size_t(line)].Remainder() : sum, sum);
            r.UpperLimit = sum;
            r.LowerLimit = 0;
            // A blank letter leaves the payer open, with the importer's or exporter's side as the
            // first choice; a set letter is the sole one allowed.
            if (PayerLetter == u' ') {
                r.AllowedLetters = Source.IsImport ? u"894"_s : u"294"_s;
                r.Payer = r.AllowedLetters[0];
            } else {
                r.AllowedLetters = QString(PayerLetter);
                r.Payer = PayerLetter;
            }
            r.OrderText = OrderText();
            if (AskSum && AskSum(r) == 1) {
                amount = r.Summa;
                // The chosen letter goes into the links below and stays for later ones.
                PayerLetter = r.Payer;
            } else {
                amount = 0;
            }
        }
    }
    if (amount <= 0)
        return false;
    const uint32_t keep = links_->isEmpty() ? 0 : links_->recNo();
    bool written = false;
    // Spreads the amount over the open rows in order. An amount of 100 against rests of 60 and 70
    // writes links of 60 and 40 and leaves 30 open on the second row. Rows of another currency are
    // passed over.
    for (__TPlatRest& r : Rests) {
        if (amount <= kPltEpsilon)
            break;
        if (r.Rest <= 0 || !SameLinkCurrency(pltCurrencyOf(r.Row), currency))
            continue;
        const double part = std::min(r.Rest, amount);
        appendLinkKey(number);
        pltPut(*links_, u"FVB"_s, pltPayKind(r.Row));
        pltPut(*links_, u"FVB_1"_s, u"1"_s);
        pltPut(*links_, u"WHO"_s, QString(PayerLetter));
        pltPutNumber(*links_, u"K94"_s, part);
        links_->post();
        written = true;
        r.Rest -= part;
        amount -= part;
    }
    if (keep && keep <= links_->recordCount())
        links_->go(keep);
    // True once at least one link was posted, even if part of the amount found no row.
    return written;
}

// The current link must already be in edit or append state. The fields are filled in only when the
// answer is 1, and nothing is posted here: the caller posts on 1 and cancels otherwise.
int TPltLinks::EditLinkSum(bool newLink) {
    const double k94 = linkAmount();
    double previous = k94;
    const int number = linkNumber();
    const bool found = FindOrder(number);
    const QString currency = found ? orders_->FieldAsTrimString(u"K_VAL"_s) : QString();
    const int line = found ? LineOf(currency) : -1;
    double limit = 0;
    if (!found) {
        // The order is gone from the archive: its sum is unknown, so the currency's remainder bounds it.
        previous = 0;
        limit = 0;
        for (const TPayCurrency& c : CurrencyLines)
            limit = std::max(limit, c.Remainder());
        if (CurrencyLines.empty())
            limit = 0;
    } else if (line < 0) {
        // The document has nothing to pay in this currency, so both bounds come out as 0.
        previous = 0;
        limit = 0;
    } else {
        limit = std::min(CurrencyLines[size_t(line)].Remainder(), orders_->FieldAsFloat(u"K95"_s));
    }
    TLinkSumRequest r;
    r.Summa = k94 == 0 ? limit : previous;
    // The link's own sum is already counted as paid, so it is added back. A link of 200 with 50
    // still to pay can be raised to 250, provided the order's sum does not set a tighter limit.
    r.UpperLimit = previous + limit;
    r.LowerLimit = 0;
    r.AllowedLetters = newLink ? QString(PayerLetter) : (Source.IsImport ? u"894"_s : u"294"_s);
    const QString who = links_->FieldAsTrimString(u"WHO"_s);
    r.Payer = who.isEmpty() ? u' ' : who[0];
    r.OrderText = found ? OrderText() : QString();
    const int result = AskSum ? AskSum(r) : rtl::mrCancel;
    if (result == 1) {
        pltPutNumber(*links_, u"K94"_s, r.Summa);
        // A new link takes the letter set beforehand, an edited one the letter chosen in the
        // request.
        pltPut(*links_, u"WHO"_s, QString(newLink ? PayerLetter : r.Payer));
    }
    return result;
}

// Totals per currency are not recomputed here; LoadLinks does that.
void TPltLinks::AddPayment(int number) {
    if (orders_->active()) {
        orders_->close();
        orders_->open();
        // FindOrder seeks by this index, so it is selected again after the table is reopened.
        orders_->setIndexName(u"KODARC"_s);
    }
    const uint32_t keep = links_->isEmpty() ? 0 : links_->recNo();
    bool found = false;
    for (links_->first(); !links_->eof(); links_->next())
        if (linkNumber() == number) {
            found = true;
            break;
        }
    // An order that is already linked gets no second link; its record only takes over the
    // document's current operation date and time.
    if (found) {
        if (links_->EditWithRetry() == 1) {
            pltPut(*links_, u"FDATEOP"_s, Source.DateOp);
            pltPut(*links_, u"FTIMEOP"_s, Source.TimeOp);
            links_->post();
        }
    } else if (Source.ByKinds) {
        LinkByKinds(number, -1);
    } else {
        appendLinkKey(number);
        // The appended record stays pending during the question, so a refusal can drop it with
        // cancel.
        if (EditLinkSum(true) == 1)
            links_->post();
        else
            links_->cancel();
    }
    if (keep && keep <= links_->recordCount())
        links_->go(keep);
}

bool TPltLinks::EditCurrentLink() {
    if (!links_->active() || links_->isEmpty())
        return false;
    if (links_->EditWithRetry() != 1)
        return false;
    if (EditLinkSum(false) == 1)
        links_->post();
    else
        links_->cancel();
    LoadLinks();
    // True means that the link could be opened for editing, also when the user then cancelled.
    return true;
}

void TPltLinks::DeleteCurrentLink() {
    if (!links_->active() || links_->isEmpty())
        return;
    // The key has to be evaluated while the record still exists. Pack renumbers the records, so
    // the cursor is placed by key afterwards, or on the first link when no other has that key.
    const QString key =
        links_->CurrentIndexKey().isEmpty() ? QString() : links_->evalString(links_->indexKey());
    links_->deleteRecord();
    links_->Pack();
    if (!key.isEmpty() && !links_->seek(key))
        links_->first();
    LoadLinks();
}

TReturnData TPltLinks::GetBoxBNumbers() const {
    TReturnData texts;
    if (!links_->active())
        return texts;
    // What each payment line still needs, used up as the links are dealt out. Missing lines count
    // as 0 and are skipped.
    std::array<double, 13> left{};
    for (size_t i = 0; i < 13; ++i)
        left[i] = Source.PayLines[i] ? pltAmountOf(Source.PayLines[i]) : 0;
    const uint32_t keep = links_->isEmpty() ? 0 : links_->recNo();
    for (links_->first(); !links_->eof(); links_->next()) {
        double rest = linkAmount();
        if (!FindOrder(linkNumber()))
            continue;
        const QString currency = orders_->FieldAsTrimString(u"K_VAL"_s);
        const QString text = OrderText();
        // A link fills the lines of its currency in order. One of 100 against lines of 60 and 80
        // puts its order text on both and leaves 40 on the second, where the next order's text is
        // added after a comma.
        for (size_t i = 0; i < 13 && rest > 0; ++i) {
            if (!Source.PayLines[i] || left[i] <= 0 ||
                !SameLinkCurrency(pltCurrencyOf(Source.PayLines[i]), currency))
                continue;
            const double part = std::min(rest, left[i]);
            rest -= part;
            left[i] -= part;
            if (!texts[i].isEmpty())
                texts[i] += u", "_s;
            texts[i] += text;
        }
    }
    if (keep && keep <= links_->recordCount())
        links_->go(keep);
    return texts;
}

void TPltLinks::SaveLinks() {
    std::vector<double> rests;
    for (TGraphBItem* row : Source.BoxBRows) {
        // Old texts are cleared before the check for an open table, so with closed links the rows
        // end up blank.
        row->PaymentOrd()->SetText(QString());
        rests.push_back(RoundTo2(pltAmountOf(row)));
    }
    if (!links_->active())
        return;
    const uint32_t keep = links_->isEmpty() ? 0 : links_->recNo();
    for (links_->first(); !links_->eof(); links_->next()) {
        double rest = RoundTo2(linkAmount());
        if (rest == 0 || !FindOrder(linkNumber()))
            continue;
        const QString currency = orders_->FieldAsTrimString(u"K_VAL"_s);
        const QString kind = links_->FieldAsTrimString(u"FVB"_s);
        const QString text = OrderText();
        for (size_t i = 0; i < Source.BoxBRows.size() && rest > kPltEpsilon; ++i) {
            TGraphBItem* row = Source.BoxBRows[i];
            // A link with a kind goes only to rows of that kind; one without a kind may cover a
            // row of any kind in its currency.
            if (rests[i] <= 0 || !SameLinkCurrency(pltCurrencyOf(row), currency) ||
                (!kind.isEmpty() && kind != pltPayKind(row)))
                continue;
            const double part = RoundTo2(std::min(rests[i], rest));
            // Rounding after each subtraction keeps binary fractions from piling up and leaving a
            // false rest.
            rests[i] = RoundTo2(rests[i] - part);
            rest = RoundTo2(rest - part);
            row->PaymentOrd()->SetText(row->PaymentOrd()->GetText() + text + u' ');
        }
    }
    if (keep && keep <= links_->recordCount())
        links_->go(keep);
}

bool TPltLinks::AllCovered() const {
    // An overpaid currency has a negative remainder and so is not covered either. With no currency
    // lines the result is true.
    return std::all_of(CurrencyLines.begin(), CurrencyLines.end(),
                       [](const TPayCurrency& c) { return c.Remainder() == 0; });
}

QString TPltLinks::LineFilter(int line) const {
    // A bad index and a line with nothing left to pay both give an empty filter, which
    // AllLinesFilter leaves out.
    if (line < 0 || line >= int(CurrencyLines.size()) || CurrencyLines[size_t(line)].Remainder() <= 0)
        return {};
    return pltCurrencyFilter(CurrencyLines[size_t(line)].Code);
}

QString TPltLinks::AllLinesFilter() const {
    QStringList parts;
    for (int i = 0; i < int(CurrencyLines.size()); ++i)
        if (const QString f = LineFilter(i); !f.isEmpty())
            parts << f;
    return parts.join(u" .OR. "_s);
}

QString TPltLinks::ArchiveFilter(const QString& inn, const QString& currencyFilter) {
    const QString i = inn.trimmed();
    if (i.isEmpty())
        return currencyFilter;
    if (currencyFilter.isEmpty())
        return u"INN="_s + XbaseLiteralText(i);
    // The parentheses matter: the currency filter may contain .or., which would otherwise let
    // orders of another INN through.
    return u"(INN="_s + XbaseLiteralText(i) + u") .and. ("_s + currencyFilter + u')';
}

QString TPltLinks::PayerLetters() const {
    // The letters stand in the same order as PayerChoiceItems, and the final space belongs to its
    // last entry.
    return Source.IsImport ? u"894 "_s : u"294 "_s;
}

QStringList TPltLinks::PayerChoiceItems() const {
    return {Source.IsImport ? pltWhoTexts()[1] : pltWhoTexts()[0], pltWhoTexts()[2], pltWhoTexts()[3],
            u"Другой"_s};
}

int TPltLinks::PartyOfChoice(int choice) const {
    // Choices count from 1 in the order of PayerChoiceItems. The last entry names no party of the
    // document and gives -1.
    switch (choice) {
        case 1:
            return Source.IsImport ? 1 : 0;
        case 2:
            return 2;
        case 3:
            return 3;
        default:
            return -1;
    }
}

QStringList TPltLinks::NewOrderValues(int choice, int line) const {
    QStringList values;
    const int party = PartyOfChoice(choice);
    // Without a party the list stays empty: the operation date and currency are left out as well.
    if (party < 0)
        return values;
    // Builds "NAME=value" entries and drops blank values, so the new order gets no empty
    // assignments.
    const auto add = [&](const QString& name, const QString& value) {
        if (!value.trimmed().isEmpty())
            values << name + u'=' + value.trimmed();
    };
    add(u"OKPO"_s, Source.PartyOkpo[size_t(party)]);
    add(u"INN"_s, Source.PartyInn[size_t(party)]);
    add(u"G02OGRN"_s, Source.PartyOgrn[size_t(party)]);
    add(u"KPP"_s, Source.PartyKpp[size_t(party)]);
    add(u"FDATEOP"_s, Source.DateOp);
    add(u"FTIMEOP"_s, Source.TimeOp);
    // The currency is proposed only while its line still has something to pay.
    if (line >= 0 && line < int(CurrencyLines.size()) && CurrencyLines[size_t(line)].Remainder() > 0)
        add(u"K_VAL"_s, CurrencyLines[size_t(line)].Code);
    return values;
}
