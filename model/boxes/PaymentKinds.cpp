/*
 * Answers questions about a payment kind code and helps the payment tables edit and order their
 * rows. The lookups open the book in a local table for each call and keep no state between calls.
 * The pickers set up a temporary reference value, start it on the present code and return the
 * trimmed choice. Since an empty result means nothing was chosen, a caller should keep its old
 * code then.
 */
#include "model/boxes/PaymentKinds.h"

#include "core/data/Souz.h"
#include "core/text/TextEdit.h"
#include "model/tree/DocShowFormLink.h"
#include "model/tree/GraphTable.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Field.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Seeks the code in the book's KOD order; the seek is soft, so only an exact key counts.
bool seekKind(TSouz& table, const QString& code) {
    try {
        table.setIndexName(u"KOD"_s);
    } catch (const std::exception&) {
        return false;
    }
    const vcl::Field* f = table.findField(u"KOD"_s);
    // Padding to the field's width keeps a short code from matching a longer one that begins with
    // it: in a field of 4, "10" is sought as "10" and two blanks.
    const int width = f ? f->size() : int(code.size());
    return table.seek(PadRight(code, width, u' '));
}

}  // namespace

std::optional<QString> PaymentFeatureOf(const QString& code) {
    TSouz table;
    // The empty optional differs from a blank feature: the first means no answer, the second is
    // the book's answer.
    if (!OpenPaymentKindBook(table) || !seekKind(table, code))
        return std::nullopt;
    return table.FieldAsString(u"PR_PLAT"_s);
}

QString PaymentKindNameOf(const QString& code) {
    TSouz table;
    if (!OpenPaymentKindBook(table))
        return u"Error"_s;
    if (!seekKind(table, code))
        return u"???"_s;
    return table.FieldAsTrimString(u"KRNAIM"_s);
}

QString PickPaymentKindCode(const QString& code) {
    TSpravValue kind(u"PaymentKind"_s, nullptr, {u"KOD"_s, u"KRNAIM"_s}, true, false);
    kind.TableFile = u"KOD_PLAT.DBF"_s;
    kind.WindowTitle = u"Выбор вида платежа"_s;
    kind.NameField = u"KRNAIM"_s;
    kind.Code()->SetTextDirect(code.trimmed());
    if (!kind.Choose())
        return {};
    return kind.Code()->GetText().trimmed();
}

QString PickIncomeCode(const QString& code, int group) {
    TSpravValue income(u"IncomeCode"_s, nullptr, {u"KOD"_s, u"PLAT"_s}, true, false);
    income.TableFile = u"BUDKLAS.DBF"_s;
    income.NameField = u"PLAT"_s;
    income.WindowTitle = u"Выбор вида платежа"_s;
    // Group 3 looks for "04" within STROKA and group 12 for "13"; a group outside 0 to 12 leaves
    // the whole book on offer.
    if (group >= 0 && group <= 12)
        income.ExtraFilter = XbaseLiteralText(u"%1"_s.arg(group + 1, 2, 10, QChar(u'0'))) + u" $ STROKA"_s;
    income.Code()->SetTextDirect(code.trimmed());
    if (!income.Choose())
        return {};
    return income.Code()->GetText().trimmed();
}

bool PaymentKindGivenFor(int column, const TSpravPart* kind) {
    if (column == 1 || (kind && !kind->GetText().trimmed().isEmpty()))
        return true;
    rtl::ask(rtl::DlgKind::Warning, QString(), u"Сначала надо указать вид платежа!"_s, rtl::mbOK);
    return false;
}

QString PickCurrencyCode(const TGraphTable& table, const QString& code) {
    TDocShowFormLink* window = DocShowFormOf(table.GetForm());
    return window ? window->ChooseCurrencyCode(code.trimmed()) : QString();
}

void SortRowsByKey(TGraphTable& table, const std::function<QString(int row)>& key) {
    std::vector<std::pair<QString, TRowObject*>> keyed;
    // All keys are taken before the first move, because moving a row changes the positions the key
    // function is asked by.
    for (int n = 1; n <= table.RowCount(); ++n)
        keyed.emplace_back(key(n).toUpper(), static_cast<TRowObject*>(table.RowAtPosition(n)));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int target = 1; target <= int(keyed.size()); ++target) {
        // The row is found anew by its pointer, as earlier moves may have shifted it. Keys B, C,
        // A: A goes from 3 to 1, after which B and C already stand at 2 and 3.
        const int from = table.IndexOfRow(keyed[size_t(target - 1)].second);
        if (from != target)
            table.MoveRow(from, target);
    }
}
