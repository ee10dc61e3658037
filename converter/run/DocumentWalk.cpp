/*
 * Keeps the source tables of one document in step: Src1 gives the document key, and each further
 * Src<n> is sought on that key, either directly or through its link table Lnk<n>. start must run
 * first, with the tables open, since it compiles the keys and builds the list of related tables.
 * positionRelated then takes the key from Src1's current record and places the others, after which
 * goesOn and advance step through one table at a time. Seeks are soft, so landing on a record does
 * not prove that it belongs to the document; relatedMatch decides that. A linked table shows its
 * end by standing past its last record.
 */
#include "converter/run/DocumentWalk.h"

#include <cctype>
#include <cmath>

#include "converter/lib/Strings.h"
#include "converter/runtime/AreaContext.h"
#include "converter/runtime/SelectedArea.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/expr/FieldDecode.h"

namespace converter {
namespace {

using xbase::Expression;
using xbase::Value;
using xbase::ValueType;

// The selected area past its last record.
void toEnd() {
    // In an empty table going to the bottom already leaves the area at its end, so the skip is
    // made only when a record was found.
    sx_GoBottom();
    if (!sx_Eof())
        sx_Skip(1);
}

// A seek in the selected area that lands on the next key when the key is missing.
void softSeek(const Value& key) {
    // Without an order there is nothing to seek in, and the area stays on its record.
    if (sx_IndexOrd() == 0)
        return;
    xbase::Environment& env = xbase::environment();
    // The soft seek setting is shared by the whole environment, so it is put back after an
    // exception too; otherwise later seeks elsewhere would turn soft.
    const bool soft = env.softSeek;
    env.softSeek = true;
    try {
        sx_Seek(seekText(key));
    } catch (...) {
        env.softSeek = soft;
        throw;
    }
    env.softSeek = soft;
}

std::string alias(const char* stem, int n) {
    return stem + std::to_string(n);
}

// The key text with each whole word that names the field replaced by the parameter FNOM_P; "FNOM_P"
// alone when the key does not name it.
std::string overLinkField(const std::string& key, const std::string& field) {
    // Only whole words count: with the field NOM, "STR(NOM,8)" becomes "STR(FNOM_P,8)", while
    // NOMER is left alone. The field has to come in upper case, since it is compared with the
    // upper-case key.
    const std::string upper = upperAscii(key);
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string over;
    bool named = false;
    for (size_t p = 0; p < upper.size();) {
        if (!word(upper[p])) {
            over += upper[p++];
            continue;
        }
        size_t end = p;
        while (end < upper.size() && word(upper[end]))
            ++end;
        const bool link = upper.compare(p, end - p, field) == 0 && end - p == field.size();
        named = named || link;
        over += link ? std::string("FNOM_P") : key.substr(p, end - p);
        p = end;
    }
    return named ? over : std::string("FNOM_P");
}

}  // namespace

int aliasArea(const std::string& alias) {
    return alias.empty() ? 0 : xbase::workAreas().areaOf(upperAscii(alias));
}

bool areaAtEnd(int area) {
    SelectedArea selected(area);
    return sx_Eof();
}

// Needs both the compiled link key and an open link table. The alias is looked up on each call, so
// a link table closed meanwhile no longer counts.
bool DocumentWalk::Related::linked() const {
    return linkKey.has_value() && aliasArea(alias("Lnk", n)) != 0;
}

// Without Src1 nothing is prepared. Without a key expression and an order key, documentKeyText_
// stays unset; positionRelated then does nothing and goesOn answers false.
void DocumentWalk::start(long long recordNumber, const std::string& keyExpression, int tableCount) {
    const int src1 = aliasArea("Src1");
    if (!src1)
        return;
    {
        SelectedArea selected(src1);
        if (recordNumber > 0)
            sx_Go(static_cast<uint32_t>(recordNumber));
        else
            sx_GoTop();
        // The given expression goes before the order's own key. It is run on the record just
        // reached, and the seek with the order's own key then moves to the first record with that
        // key, so a document entered in its middle is walked from its start.
        const std::string key = keyExpression.empty() ? sx_IndexKey() : keyExpression;
        if (!key.empty()) {
            documentKeyText_.emplace(rt_.compile(key));
            documentKey_ = rt_.run(*documentKeyText_);
            softSeek(documentKey_);
        }
    }
    // Numbers without an open table are skipped, so related_ can have gaps. It is therefore
    // searched by n and not indexed.
    for (int n = 2; n <= tableCount; ++n) {
        const int src = aliasArea(alias("Src", n));
        if (!src)
            continue;
        Related r;
        r.n = n;
        {
            SelectedArea selected(src);
            const std::string key = sx_IndexKey();
            if (!key.empty())
                r.sourceKey.emplace(rt_.compile(key));
        }
        prepareLink(r);
        related_.push_back(std::move(r));
    }
}

// Lnk<n> links Src<n>: its order key tells whether a link record still belongs to the document, and
// Src<n> is sought on its own key made from the link field's value (the parameter fNom_p standing
// where Src<n>'s key names that field).
void DocumentWalk::prepareLink(Related& r) {
    const int lnk = aliasArea(alias("Lnk", r.n));
    // links_ counts from zero, so Src2 takes links_[1]. A return here leaves linkKey unset, and
    // the table is then sought directly on the document key.
    const size_t i = static_cast<size_t>(r.n - 1);
    if (!lnk || i >= links_.size() || trimmed(links_[i].linkField).empty())
        return;
    r.linkField = upperAscii(trimmed(links_[i].linkField));
    {
        // Compiled with Src<n> selected, so that the other fields in its key are looked up there.
        // Only FNOM_P is left open, and seekThroughLink fills it in for each link record.
        SelectedArea selected(aliasArea(alias("Src", r.n)));
        xbase::MacroDialect dialect;
        dialect.host = &rt_;
        dialect.params = {"FNOM_P"};
        r.linkSeek.emplace(Expression::compile(overLinkField(sx_IndexKey(), r.linkField),
                                               currentAreaContext(), rt_.functions(), dialect));
    }
    SelectedArea selected(lnk);
    const std::string key = sx_IndexKey();
    if (!key.empty())
        r.linkKey.emplace(rt_.compile(key));
}

DocumentWalk::Related* DocumentWalk::related(int n) {
    for (Related& r : related_) {
        if (r.n == n)
            return &r;
    }
    return nullptr;
}

Value DocumentWalk::keyOf(Expression& key, int area) {
    SelectedArea selected(area);
    return rt_.run(key);
}

// The related tables are sought on the document key: a text as it is (their keys compared on as many
// characters), a number k as k x 100 (their keys hold the document's number times a hundred and more).
Value DocumentWalk::relatedKey() const {
    if (documentKey_.type == ValueType::Numeric)
        return Value::numeric(documentKey_.number * 100);
    return documentKey_;
}

bool DocumentWalk::relatedMatch(const Value& key) const {
    // A longer key matches by its beginning: the document key "A12" accepts "A1207" but not "A13".
    if (documentKey_.type == ValueType::Character)
        return key.type == ValueType::Character && key.text.size() >= documentKey_.text.size() &&
               key.text.compare(0, documentKey_.text.size(), documentKey_.text) == 0;
    // The reverse of relatedKey: document 1234 is sought as 123400, and a key of 123457 divided by
    // 100 and cut to 1234 still belongs to it, while 123500 gives 1235 and does not.
    if (documentKey_.type == ValueType::Numeric)
        return key.type == ValueType::Numeric &&
               xbase::compareNumbers(std::trunc(key.number / 100), documentKey_.number) == 0;
    return key.type == documentKey_.type && xbase::compareValues(key, documentKey_, true) == 0;
}

void DocumentWalk::positionRelated() {
    if (!documentKeyText_)
        return;
    const int src1 = aliasArea("Src1");
    if (!src1)
        return;
    // The key is read afresh from Src1's current record, so Src1 has to stand on the wanted
    // document before the call.
    documentKey_ = keyOf(*documentKeyText_, src1);
    for (Related& r : related_)
        position(r);
}

void DocumentWalk::position(Related& r) {
    const int src = aliasArea(alias("Src", r.n));
    if (!src)
        return;
    // Without a link the soft seek may stop on another document's record; goesOn finds that out
    // before the record is used as this document's.
    if (!r.linked()) {
        SelectedArea selected(src);
        softSeek(relatedKey());
        return;
    }
    bool found = false;
    {
        SelectedArea selected(aliasArea(alias("Lnk", r.n)));
        softSeek(relatedKey());
        // The end is tested first, because past the last record the key would be made from blank
        // fields.
        found = !sx_Eof() && relatedMatch(rt_.run(*r.linkKey));
    }
    if (found) {
        seekThroughLink(r);
    } else {
        // With no link record for the document, Src<n> is put past its last record, so that
        // areaAtEnd reports that there is nothing to walk.
        SelectedArea selected(src);
        toEnd();
    }
}

// Lnk<n> must stand on a valid link record. The field's value is taken while Lnk<n> is selected,
// and the seek runs only after Src<n> has been selected.
void DocumentWalk::seekThroughLink(Related& r) {
    Value link;
    {
        SelectedArea selected(aliasArea(alias("Lnk", r.n)));
        AreaContext& ctx = areaContext(xbase::workAreas().current());
        const auto field = ctx.findField(r.linkField);
        if (!field)
            throw xbase::EngineError(xbase::kErrNoField, "Нет поля связи " + r.linkField);
        xbase::decodeField(ctx, *field, link);
    }
    SelectedArea selected(aliasArea(alias("Src", r.n)));
    softSeek(rt_.run(*r.linkSeek, &link, 1));
}

// Src1 is compared on the exact key and an unlinked table by relatedMatch. A linked one answers
// true throughout, because position and advance have already checked its link record and send
// Src<n> to its end when the links run out.
bool DocumentWalk::goesOn(int n) {
    if (!documentKeyText_)
        return false;
    if (n == 1) {
        const Value key = keyOf(*documentKeyText_, aliasArea("Src1"));
        return key.type == documentKey_.type && xbase::compareValues(key, documentKey_, true) == 0;
    }
    Related* r = related(n);
    if (!r)
        return false;
    return r->linked() || (r->sourceKey && relatedMatch(keyOf(*r->sourceKey, aliasArea(alias("Src", n)))));
}

// Src1 and unlinked tables move on by one record. For a linked table the link moves instead, and
// Src<n> is sought again for the new link record, so its records come in the order of the links.
void DocumentWalk::advance(int n) {
    Related* r = n >= 2 ? related(n) : nullptr;
    if (!r || !r->linked()) {
        SelectedArea selected(aliasArea(alias("Src", n)));
        sx_Skip(1);
        return;
    }
    bool still = false;
    {
        SelectedArea selected(aliasArea(alias("Lnk", n)));
        sx_Skip(1);
        still = !sx_Eof() && relatedMatch(rt_.run(*r->linkKey));
    }
    if (still) {
        seekThroughLink(*r);
    } else {
        SelectedArea selected(aliasArea(alias("Src", n)));
        toEnd();
    }
}

}  // namespace converter
