/*
 * Holds the description of one goods item as child nodes and composes its text for a commodity
 * code. The constructor puts the nodes into nodes_ in table order, and copying, searching,
 * loading, saving and clearing walk that one list. Loading moves the three old lines into a blank
 * memo, which saving then writes in their stead. Composing collects classifier names in a list,
 * passes it through the rules when asked and through the correction dialog, and stores it in the
 * memo only once accepted. The free functions at the end run the rules without the correction.
 */
#include "model/boxes/GoodsDescription.h"

#include "core/ui/frmErrorMessage.h"
#include "model/boxes/GoodsDescriptionRules.h"
#include "model/boxes/Units.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"

#include <algorithm>

namespace {

constexpr int kMaxFieldName = 11;

// A derived field name; a field that is not stored makes none.
QString derived(const QString& base, const char* suffix) {
    // The cut falls on the end of the name: a ten-character base still keeps a one-letter suffix,
    // but "_5" needs a base of nine at most.
    return base.isEmpty() ? QString() : (base + QString::fromLatin1(suffix)).left(kMaxFieldName);
}

}  // namespace

TGoodsDescription::TGoodsDescription(const QString& boxName, TGraphParent* parent,
                                     const QStringList& fieldNames)
    : TGraphParent(boxName, parent) {
    // An index beyond the list gives an empty name instead of failing.
    auto f = [&fieldNames](int i) { return fieldNames.value(i); };
    auto value = [this](const char* name, const QString& field) {
        auto* v = new TValue(QString::fromLatin1(name), this, {field});
        nodes_.push_back(v);
        return v;
    };
    auto unit = [this](const char* name, const QStringList& fields) {
        auto* u = new TEdIzm(QString::fromLatin1(name), this, fields, false);
        nodes_.push_back(u);
        return u;
    };
    containers_ = value("Containers", f(0));
    contNumbers_ = value("ContNumbers", f(1));
    for (int i = 0; i < 3; ++i) {
        oldLines_[size_t(i)] =
            new TValue(QStringLiteral("GoodsDescription[%1]").arg(i + 1), this, {f(2 + i)});
        nodes_.push_back(oldLines_[size_t(i)]);
    }
    // Takes field 14 but is created right after the old lines, because LoadValues splits nodes_ at
    // the memo and needs the old lines before it.
    goodDesc_ = new TMemValue(QStringLiteral("GoodDesc"), this, {f(14)});
    nodes_.push_back(goodDesc_);
    packagesKind_ = value("PackagesKind", f(5));
    placesAmount_ = value("PlacesAmount", f(6));
    addEdIzm_ = unit("AddEdIzm", {f(7), f(8), f(9)});
    phizVolume_ = unit("PhizVolume", {f(10), derived(f(11), "K"), f(11)});
    // All three names come from field 18: a base "X" gives "X", "XK" and "XN".
    autoPower_ = unit("AutoPower", {f(18), derived(f(18), "K"), derived(f(18), "N")});
    firmName_ = value("FirmName", f(12));
    marks_ = value("Marks", f(13));
    nMarks_ = value("NMarks", derived(f(13), "K"));
    patent_ = value("Patent", f(15));
    militaryCateg_ = value("MilitaryCateg", f(16));
    opdBegin_ = value("OPDBegin", derived(f(17), "1"));
    opdEnd_ = value("OPDEnd", derived(f(17), "2"));
    fv31_5_ = value("FV31_5", derived(f(19), "_5"));
}

TGoodsDescription::~TGoodsDescription() = default;

void TGoodsDescription::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TGoodsDescription*>(source);
    if (!other)
        return;
    // Nodes are paired by position, which holds because every box gets its nodes from the same
    // constructor in the same order.
    for (size_t i = 0; i < nodes_.size(); ++i)
        nodes_[i]->Assign(other->nodes_[i]);
}

TGraphMain* TGoodsDescription::FindValue(const QString& key, int kind) {
    for (TGraphParent* n : nodes_)
        if (TGraphMain* found = n->FindValue(key, kind))
            return found;
    return nullptr;
}

bool TGoodsDescription::moveOldLines() {
    if (!goodDesc_->IsBlank())
        return false;
    bool moved = false;
    // Going backwards with prepend leaves the lines in reading order: "A", blank, "C" puts in "C",
    // then "A" above it, and the memo reads "A", "C".
    for (int i = 3; i >= 1; --i) {
        const QString line = OldLine(i)->GetText();
        if (line.trimmed().isEmpty())
            continue;
        goodDesc_->Lines().prepend(line);
        moved = true;
    }
    return moved;
}

void TGoodsDescription::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    // The table order puts the old lines just before the memo: both are read before the move.
    const auto afterMemo = std::find(nodes_.begin(), nodes_.end(), goodDesc_) + 1;
    // Reads the first six nodes, up to and including the memo, so that the blank test sees this
    // record's memo and not the previous one's.
    for (auto it = nodes_.begin(); it != afterMemo; ++it)
        (*it)->LoadFromArchive(workArea, descWorkArea, mode);
    // The memo is what is saved from now on, so a declaration in the old form must be saved again.
    if (moveOldLines())
        if (auto* document = dynamic_cast<TArcDocument*>(GetDocument()))
            document->SetModified(true);
    for (auto it = afterMemo; it != nodes_.end(); ++it)
        (*it)->LoadFromArchive(workArea, descWorkArea, mode);
}

void TGoodsDescription::SaveValues(int16_t workArea) {
    // The record's old line fields are left as they are; at the next load a memo that is not blank
    // keeps moveOldLines from adding them a second time.
    for (TGraphParent* n : nodes_)
        if (std::find(oldLines_.begin(), oldLines_.end(), n) == oldLines_.end())
            n->SaveToArchive(workArea);
}

void TGoodsDescription::ClearValues() {
    for (TGraphParent* n : nodes_) {
        // Calling through the unit type picks a Clear of its own even if that one does not
        // override the base's.
        if (auto* u = dynamic_cast<TEdIzm*>(n))
            u->Clear();
        else
            n->Clear();
    }
}

bool TGoodsDescription::composeByRules(const QString& code, const QString& addCode, bool withAdd,
                                       QStringList* list, bool quiet) {
    const TBuilderOutcome outcome = RunDescriptionBuilder(*goodDesc_, code, addCode, withAdd, list, quiet);
    // OutOfRange goes on: a code that no rule covers can still be corrected by hand.
    if (outcome == TBuilderOutcome::Refused || outcome == TBuilderOutcome::Cancelled)
        return false;
    // Without a list the builder has already worked on the memo itself, and no correction follows.
    if (list)
        return EditLinesDialog(CorrectDescriptionTitle(), *list, true);
    return true;
}

bool TGoodsDescription::ComposeByRules(const QString& code, QStringList* list, bool quiet) {
    return composeByRules(code, QString(), false, list, quiet);
}

bool TGoodsDescription::ComposeByRulesAdd(const QString& code, const QString& addCode, bool quiet,
                                          QStringList* list) {
    return composeByRules(code, addCode, true, list, quiet);
}

bool TGoodsDescription::checkDescription(const QString& code, const QString& addCode, bool withAdd,
                                         bool useRules) {
    // A blank code leaves here, before the old lines are cleared.
    if (code.trimmed().isEmpty())
        return false;
    for (TValue* line : oldLines_)
        line->Clear();
    // The text is composed in a local list, so giving up leaves the memo as it was.
    QStringList list;
    if (withAdd)
        CollectClassifierNamesAdd(code, addCode, list);
    else
        CollectClassifierNames(code, list);
    // Both ways end in the correction dialog, since composeByRules opens it too. The rules take
    // only nine-character codes: a code of ten is refused with useRules, yet can be edited without
    // it.
    const bool accepted = useRules ? composeByRules(code, addCode, withAdd, &list, true)
                                   : EditLinesDialog(CorrectDescriptionTitle(), list, true);
    if (accepted)
        goodDesc_->AssignLines(list);
    return accepted;
}

bool TGoodsDescription::CheckDescription(const QString& code, bool useRules) {
    return checkDescription(code, QString(), false, useRules);
}

// Passes withAdd even when addCode is empty, so the additional-code bounds are still tested.
bool TGoodsDescription::CheckDescriptionBy(const QString& code, const QString& addCode, bool useRules) {
    return checkDescription(code, addCode, true, useRules);
}

namespace {

bool composeOnBox(TGoodsDescription& box, const QString& code, const QString& addCode, bool withAdd,
                  QStringList* list, bool quiet) {
    const TBuilderOutcome outcome =
        RunDescriptionBuilder(*box.GoodDesc(), code, addCode, withAdd, list, quiet);
    // OutOfRange counts as success because no rule asks for a change; the list or memo then keeps
    // its text.
    return outcome == TBuilderOutcome::Accepted || outcome == TBuilderOutcome::OutOfRange;
}

}  // namespace

bool ComposeDescriptionByRules(TGoodsDescription& box, const QString& code, QStringList* list, bool quiet) {
    return composeOnBox(box, code, QString(), false, list, quiet);
}

bool ComposeDescriptionByRulesAdd(TGoodsDescription& box, const QString& code, const QString& addCode,
                                  bool quiet, QStringList* list) {
    return composeOnBox(box, code, addCode, true, list, quiet);
}
