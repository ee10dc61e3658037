/*
 * Merges offered documents into one entry per name and number, then turns the entries into rows of
 * the three section tables. Order matters: the first offer to fill a text keeps it, except that
 * placeholder codes, unreadable dates and the highlight can still change. The remaining functions
 * are small rules without shared state: macro names and dates, payment documents picked out of
 * free text, and sheet counts.
 */
#include "model/accompanying/OpisEntries.h"

#include "model/accompanying/OpisDocTable.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

bool opisEntryDate(const QString& text) {
    rtl::DateTime d = 0;
    return rtl::tryStrToDate(text.trimmed(), d);
}

}  // namespace

// Section and code are not part of the key, so a document offered for two sections stays one
// entry, in the section it got first.
QString TOpisEntryList::KeyOf(const TOpisEntry& entry) {
    return entry.value(u"NAME"_s).trimmed().toUpper() + u'|' + entry.value(u"NUMBER"_s).trimmed().toUpper();
}

void TOpisEntryList::AddDocEntry(const TOpisEntry& offer, int bound) {
    const QString key = KeyOf(offer);
    TOpisEntry* e = nullptr;
    for (TOpisEntry& existing : entries_)
        if (KeyOf(existing) == key) {
            e = &existing;
            break;
        }
    if (!e) {
        entries_.append(TOpisEntry());
        // Taken after the append, which may move the list's storage.
        e = &entries_.last();
    }
    const auto setWhenEmpty = [&](const QString& name) {
        if (e->value(name).isEmpty())
            (*e)[name] = offer.value(name);
    };
    setWhenEmpty(u"RAZDEL"_s);
    // "0000" is the declaration's placeholder code as "00000" is the old one: a real code replaces both.
    const QString kod = e->value(u"KOD"_s).trimmed();
    // With "0000" stored, a blank offer changes nothing; only a blank stored code falls back to
    // "00000".
    if (kod.isEmpty() || kod == u"00000"_s || kod == u"0000"_s) {
        const QString offered = offer.value(u"KOD"_s).trimmed();
        if (!offered.isEmpty() || kod.isEmpty())
            (*e)[u"KOD"_s] = offered.isEmpty() ? u"00000"_s : offered;
    }
    setWhenEmpty(u"NAME"_s);
    setWhenEmpty(u"NUMBER"_s);
    setWhenEmpty(u"COPY"_s);
    if (e->value(u"LCOUNT"_s).isEmpty() && offer.value(u"LCOUNT"_s).toInt() > 0)
        (*e)[u"LCOUNT"_s] = offer.value(u"LCOUNT"_s);
    // A stored text that does not read as a date counts as missing and is overwritten, even by a
    // blank.
    if (!opisEntryDate(e->value(u"DFROM"_s)))
        (*e)[u"DFROM"_s] = offer.value(u"DFROM"_s);
    bool ok = false;
    // The lower highlight wins: a new entry starts at 1, bound 0 makes it 0, and a later offer
    // with bound 1 leaves min(0, 1) = 0.
    int view = e->value(u"VIEWTYPE"_s).toInt(&ok);
    if (!ok)
        view = 1;
    (*e)[u"VIEWTYPE"_s] = QString::number(std::min(view, bound));
}

int OpisSectionOf(const QString& razdel) {
    bool ok = false;
    int n = razdel.trimmed().toInt(&ok);
    if (!ok)
        n = 2;
    const int index = n - 1;
    // "3" gives index 2, while "0" (-1) and "4" (3) fall back to 1.
    return index < 0 || index > 2 ? 1 : index;
}

void PutOpisEntries(const TOpisEntryList& list, const std::array<TOpisDocTable*, 3>& tables) {
    for (const TOpisEntry& e : list.Entries()) {
        TOpisDocTable* table = tables[size_t(OpisSectionOf(e.value(u"RAZDEL"_s)))];
        if (!table)
            continue;
        auto* row = static_cast<TOpisDocRow*>(table->CreateRow());
        TOpisDocData* d = row->Data();
        d->tzRazdel->SetText(QString::number(table->Section()));
        d->tzVidName->Code()->SetTextDirect(e.value(u"KOD"_s));
        d->tzVidName->NameValue()->SetTextDirect(e.value(u"NAME"_s));
        d->tzNumber->SetText(e.value(u"NUMBER"_s));
        d->tzDate->SetText(e.value(u"DFROM"_s));
        d->tzCopy->SetText(e.value(u"COPY"_s) == u"T"_s ? u"К"_s : u"О"_s);
        bool ok = false;
        const int sheets = e.value(u"LCOUNT"_s).toInt(&ok);
        d->tzList->SetAsInteger(ok ? sheets : 0);
        d->tzKol->SetAsInteger(1);
        const int view = e.value(u"VIEWTYPE"_s).toInt(&ok);
        row->SetRowHighlight(uint8_t(ok ? view : 1));
        // After the last filled row, before the blank one.
        table->PutRow(table->RowCount() + 1, row);
    }
}

QStringList OpisMacroNames() {
    return u"№_ГТД|Арх_№|Дата|Арх№_ГТД"_s.split(u'|');
}

QString OpisMacroDate(rtl::DateTime date) {
    static const QStringList months{u"января"_s,   u"февраля"_s, u"марта"_s,  u"апреля"_s,
                                    u"мая"_s,      u"июня"_s,    u"июля"_s,   u"августа"_s,
                                    u"сентября"_s, u"октября"_s, u"ноября"_s, u"декабря"_s};
    int y = 0, m = 0, d = 0;
    rtl::decodeDate(date, y, m, d);
    return u"%1 %2 %3 г."_s.arg(d).arg(months.value(m - 1)).arg(y % 100, 2, 10, QChar(u'0'));
}

QList<QPair<QString, QString>> OpisPaymentDocuments(const QString& text) {
    QList<QPair<QString, QString>> found;
    QString rest = text;
    rest.replace(u',', u' ');
    rest = rest.simplified();
    while (!rest.isEmpty()) {
        const qsizetype blank = rest.indexOf(u' ');
        const QString number = blank < 0 ? rest : rest.left(blank);
        rest = blank < 0 ? QString() : rest.mid(blank + 1);
        // In "12, 13 от 05.03.2004" the word 12 is dropped because 13 follows it, then 13 is kept
        // with its date.
        if (!rest.startsWith(u"ОТ"_s, Qt::CaseInsensitive))
            continue;
        QString after = rest.mid(2).trimmed();
        const qsizetype end = after.indexOf(u' ');
        const QString date = end < 0 ? after : after.left(end);
        // rest still begins with "от" here, so the scan resumes at that word and does not skip the
        // text that failed as a date.
        if (!opisEntryDate(date))
            continue;
        found.append({number, date});
        rest = end < 0 ? QString() : after.mid(end + 1);
    }
    return found;
}

int OpisDeclarationSheets(int goods) {
    // Works out as one item on the first sheet and up to three on each further one: 1 gives 5 / 3
    // = 1, 4 gives 8 / 3 = 2, 5 gives 9 / 3 = 3.
    return (goods + 4) / 3;
}

int OpisValueDeclarationSheets(int goods) {
    // One sheet plus one for each started pair of goods: 2 gives 5 / 2 = 2, 3 gives 6 / 2 = 3.
    return (goods + 3) / 2;
}
