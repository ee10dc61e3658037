// The rate choice of a cargo declaration's goods item: the rate-choice window over its tariff ranges, and
// the check of box 36 against the rates chosen.
#include "model/declaration/AdditionList.h"

#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/declaration/RateChoiceWindow.h"
#include "model/tree/MemoValue.h"
#include "platform/rtl/Questions.h"
#include "refdata/tariff/Ranges.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The reference table the rate-choice window is given with the lists.
constexpr int kWindowTable = 2;

}  // namespace

bool TAdditionList::ChooseRates(QObject* form, bool forced, int mode, int* resultCode) {
    // The length test uses the trimmed text: 8 characters end the call here with false before
    // resultCode is touched, while 10 go on to the window.
    const QString code = good_->Code()->GetText().trimmed();
    // A code of 8 characters or fewer names no single tariff line.
    if (code.size() <= 8)
        return false;
    TRanges& ranges = Ranges();
    std::unique_ptr<TRateChoiceWindow> window = TRateChoiceWindow::Create(form);
    // Without a window nothing is shown: the choice is cancelled and the item's own indexes stand.
    if (!window) {
        // Cancel is reported even when a forced call goes on to apply the tariff below, so a
        // caller must read the return value to learn whether anything was applied.
        if (resultCode)
            *resultCode = rtl::mrCancel;
        if (!forced)
            return false;
        ApplyTariff(gr31_->AddEdIzm()->Code()->GetText(), form);
        CheckPreferences(false);
        return true;
    }
    // A caller that wants the window's result gets AllVisible set. Its code holds cancel until the
    // window has closed.
    if (resultCode) {
        window->AllVisible = true;
        *resultCode = rtl::mrCancel;
    }
    // The indexes are handed over as numbers and come back through take below, so leaving an
    // unforced window without confirming keeps the item's Chosen and MeasureChosen as they were.
    for (int k = 0; k < RatesKindCount; ++k) {
        window->RateLists[size_t(k)] = ranges.List(k);
        window->RateIndexes[size_t(k)] = ranges.Chosen[size_t(k)];
    }
    for (int t = 0; t < MeasureTabCount; ++t) {
        // This is the address of the item's own measure list, so Ranges() must stay in place for
        // as long as the window lives.
        window->MeasureLists[size_t(t)] = &ranges.Measures[size_t(t)];
        window->MeasureIndexes[size_t(t)] = ranges.MeasureChosen[size_t(t)];
    }
    window->Mode = mode;
    window->RateSigns = OpenNsiTable(kWindowTable, false);
    const TCountryAttributes& attributes = gr34_->CountryAttributes;
    // Prefer wins only when it is S in either case; any other value, blank included, gives way to
    // Develop.
    window->CountryLetter =
        attributes.Prefer == u'S' || attributes.Prefer == u's' ? attributes.Prefer : attributes.Develop;
    window->Import = IsImport();
    window->Country = gr34_;
    window->GoodsDescription = gr31_->GoodDesc()->Lines();
    window->DescriptionVisible = !gr31_->GoodDesc()->GetText().trimmed().isEmpty();
    window->Caption = u"Выбор ставок для товара № "_s + QString::number(Number()) + u" (код "_s + code + u')';
    window->FontName = AppFont;
    // A forced choice must end with rates applied, so both ways of backing out are switched off
    // before the window is shown.
    if (forced) {
        window->CancelEnabled = false;
        window->CloseEnabled = false;
    }

    const int result = window->ShowModal();
    if (resultCode)
        *resultCode = result;
    // Either code counts as confirmation. With forced set the indexes are taken whatever the
    // result was.
    const bool confirmed = result == rtl::mrOk || result == rtl::mrAll;
    bool changed = false;
    if (confirmed || forced) {
        // Rate lists and measure lists alike take the window's index.
        auto take = [&](int& chosen, int index) {
            // A forced call counts every index as changed, even an equal one, so that ApplyTariff
            // runs again. Otherwise, if a list's index was 1 and the window returns 1, nothing is
            // marked.
            if (forced || chosen != index) {
                chosen = index;
                changed = true;
            }
        };
        for (int k = 0; k < RatesKindCount; ++k)
            take(ranges.Chosen[size_t(k)], window->RateIndexes[size_t(k)]);
        for (int t = 0; t < MeasureTabCount; ++t)
            take(ranges.MeasureChosen[size_t(t)], window->MeasureIndexes[size_t(t)]);
        if (changed)
            ApplyTariff(gr31_->AddEdIzm()->Code()->GetText(), form);
        // The preferences are checked after the tariff is applied, and also when the user
        // confirmed without changing a rate, because box 36 may disagree with rates that were
        // already chosen.
        CheckPreferences(false);
    }
    // Confirming unchanged rates still returns true, so true does not mean that an index moved.
    return changed || confirmed;
}

namespace {

QString quoted(const QString& s) {
    return u'"' + s + u'"';
}

}  // namespace

// Compares the letters in box 36 with those the chosen rates require. Simple gaps are filled at
// once and only noted in messages, while a conflict with a letter already entered is collected as
// a proposal and put to the user in one question at the end. The duty (kind 2) and the excise
// (kind 7) have their own rules after the general loop.
void TAdditionList::CheckPreferences(bool silent) {
    std::array<QChar, RatesKindCount> required{};
    Ranges().PreferenceLetters(required);
    QStringList messages;
    bool ask = false;
    std::array<bool, 13> marked{};
    // The Latin T and the Cyrillic Т look alike but are different characters, and only the Latin
    // one matches in the comparisons below.
    const QChar latinT = u'T';
    for (int k = 0; k < 13; ++k) {
        const TBaseItem* rate = Ranges().CurrentItem(k);
        TValue* box = gr36_->ValueOfKind(k);
        // Only a zero rate whose required letter is О is looked at here; a kind without a current
        // rate or without a box is passed over.
        if (!rate || !box || !rate->IsZero() || required[size_t(k)] != u'О')
            continue;
        const QString letter = box->GetText().trimmed();
        // An empty box and О both agree with the requirement. With С in the box, the message says
        // that С is not required.
        if (letter.isEmpty() || letter == u"О"_s)
            continue;
        messages << RateKindCaptions()[size_t(k)].toUpper() +
                        u": В соответствии с выбранной ставкой указание преференции "_s + quoted(letter) +
                        u" не требуется"_s;
        ask = true;
        // Marking the kind keeps the duty and excise blocks below from reporting the same box a
        // second time.
        marked[size_t(k)] = true;
    }

    // The flags are separate from the texts because an empty text is a valid proposal: it clears
    // the box.
    QString taxProposal, akcizProposal;
    bool taxProposed = false;
    bool akcizProposed = false;
    if (!marked[2]) {
        const QChar r = required[2];
        const QString tax = gr36_->Tax->GetText();
        // A blank stands in for the missing first character, so an empty box is never indexed and
        // reads the same as one that starts with a space.
        const QChar d = tax.isEmpty() ? u' ' : tax[0];
        auto setTax = [&](const QString& text) {
            gr36_->Tax->SetTextDirect(text);
            messages << u"ПОШЛИНА: Преференция установлена в "_s + quoted(text);
        };
        // When С is required, a blank box becomes С at once. Г becomes the Latin T with the rest
        // of the text kept, so "Г1" turns into "T1". T and С are accepted as they are, and any
        // other letter leads to a proposal.
        if (r == u'С') {
            if (d == u' ')
                setTax(u"С"_s);
            else if (d == u'Г')
                setTax(QString(latinT) + tax.mid(1));
            else if (d != latinT && d != u'С') {
                messages << u"ПОШЛИНА: в соответствии с выбранной ставкой требуется указать преференцию "_s +
                                quoted(u"С"_s);
                taxProposal = u"С"_s;
                taxProposed = true;
                ask = true;
            }
        } else if (r == u'В' || r == u'Э' || r == u'Ю') {
            // Here О is overwritten like a blank, without a question, whereas under a required С
            // it would only bring a proposal.
            if (d == u' ' || d == u'О') {
                setTax(QString(r));
            } else if (d != r) {
                messages << u"ПОШЛИНА: в соответствии с выбранной ставкой требуется указать преференцию "_s +
                                quoted(QString(r));
                taxProposal = QString(r);
                taxProposed = true;
                ask = true;
            }
        } else if (d == latinT || d == u'С') {
            messages << u"ПОШЛИНА: В соответствии с выбранной ставкой указание преференции "_s +
                            quoted(QString(d)) + u" не требуется"_s;
            // This reverses the step from Г to T above: T goes back to Г, and С is replaced by an
            // empty text. The proposal replaces the whole text, not just its first letter.
            taxProposal = d == latinT ? u"Г"_s : u""_s;
            taxProposed = true;
            ask = true;
        }
    }
    if (!marked[7]) {
        const QChar r = required[7];
        const QString akciz = gr36_->Akciz->GetText();
        const QChar e = akciz.isEmpty() ? u' ' : akciz[0];
        // The excise knows only С: a blank is filled at once, another letter is put to the user,
        // and С that is not required is proposed for removal.
        if (r == u'С') {
            if (e == u' ') {
                gr36_->Akciz->SetTextDirect(u"С"_s);
                messages << u"АКЦИЗ: Преференция установлена в "_s + gr36_->Akciz->GetText();
            } else if (e != u'С') {
                messages << u"АКЦИЗ: В соответствии с выбранной ставкой требуется указать преференцию "_s +
                                quoted(u"С"_s);
                akcizProposal = u"С"_s;
                akcizProposed = true;
                ask = true;
            }
        } else if (e == u'С') {
            messages << u"АКЦИЗ: В соответствии с выбранной ставкой указание преференции "_s +
                            quoted(u"С"_s) + u" не требуется"_s;
            // Not required: the proposal is to take it away, as for the duty.
            akcizProposed = true;
            ask = true;
        }
    }

    // Each branch that sets or proposes something also adds a message, so an empty list means box
    // 36 was left alone.
    if (messages.isEmpty())
        return;
    bool refused = false;
    // A batch goes on unattended: what was set stays set, nothing is proposed.
    if (!MyGlobal().Batch) {
        if (ask) {
            // Any answer but Yes is a refusal, and one answer decides the duty and the excise
            // proposals together.
            refused = ShowMessageForm(QString(), mtConfirmation,
                                      QStringList{u"Установить указанные преференции?"_s} + messages,
                                      ButtonMask(bkYes) | ButtonMask(bkNo)) != rtl::mrYes;
            if (!refused && taxProposed)
                gr36_->Tax->SetTextDirect(taxProposal);
            if (!refused && akcizProposed)
                gr36_->Akciz->SetTextDirect(akcizProposal);
        } else if (!silent) {
            // The silent flag holds back only this notice of what was set; a question is still
            // asked when there is a conflict.
            ShowMessageForm(QString(), mtInformation, QStringList{u"Установлены преференции:"_s} + messages,
                            ButtonMask(bkOk));
        }
    }
    if (!refused)
        if (QObject* form = good_->GetForm())
            gr36_->BindControls(form);
}
