/*
 * Keeps the state of field nodes and fills their descriptions from rows of a description table.
 * ReadFieldDescription takes a row from the table or from a cache and copies it into the
 * description, where it also decides the field's state and whether the text just read is emptied.
 * The cache is reached through one pointer shared by the whole process and owned by the outermost
 * TDescriptionReadCache, so that object must outlive the inner ones. The other routines copy
 * descriptions or states across whole subtrees and write a subtree to a log.
 */
#include "model/tree/GraphMain.h"

#include "core/base/TraceLog.h"
#include "core/data/EngineText.h"
#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "model/tree/AreaSelection.h"
#include "platform/rtl/TextCompare.h"
#include "platform/xbase/SxIndex.h"

#include <typeinfo>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace {

// Constructors raise it and the destructor lowers it, but ResetLiveCount zeroes it whatever is
// alive: after a reset with five nodes alive, deleting two of them gives -2.
int liveFieldNodes = 0;

// Columns of the description row. Optional columns are asked for by name first; a column the table
// lacks reads as 0 or empty, so one missing column does not stop the whole load.
bool hasColumn(const QString& name) {
    return sx_FieldNum(ToEngineText(name)) > 0;
}

int16_t shortColumn(const QString& name) {
    return hasColumn(name) ? int16_t(sx_GetInteger(ToEngineText(name))) : int16_t(0);
}

QString textColumn(const QString& name) {
    return hasColumn(name) ? FromEngineText(sx_GetTrimString(ToEngineText(name))) : QString();
}

}  // namespace

TGraphMain::TGraphMain(const QString& name, TGraphParent* parent, const QString& storedFieldName)
    : TGraphParent(name, parent), storedFieldName_(rtl::upperCase(storedFieldName)) {
    ++liveFieldNodes;
}

TGraphMain::TGraphMain(const QString& name, int archiveIndex, TGraphParent* parent,
                       const QString& storedFieldName)
    : TGraphParent(name, archiveIndex, parent), storedFieldName_(rtl::upperCase(storedFieldName)) {
    ++liveFieldNodes;
}

TGraphMain::~TGraphMain() {
    --liveFieldNodes;
}

bool TGraphMain::GetEditable() const {
    return desc_.FieldState == fsEditable;
}

void TGraphMain::SetEditable(bool on) {
    // Switching off changes only a hidden or an editable field, and both become not applicable, so
    // a hidden field then counts as visible.
    if (on)
        desc_.FieldState = fsEditable;
    else if (desc_.FieldState != fsNotApplicable && desc_.FieldState != fsReadOnly)
        desc_.FieldState = fsNotApplicable;
}

void TGraphMain::SetCaption(const QString& text) {
    desc_.Caption = text.left(60);
}

void TGraphMain::SetPictureMask(const QString& text) {
    desc_.PictureMask = text.left(100);
}

void TGraphMain::SetFieldWidth(int width) {
    desc_.FieldWidth = uint8_t(width & 0xFF);
}

void TGraphMain::SetState(uint8_t state) {
    desc_.FieldState = state;
    switch (state) {
        case fsHidden:
            SetVisible(false);
            break;
        case fsNotApplicable:
        case fsReadOnly:
            // The order matters for state 1: SetVisible(true) lifts it to 3 and SetEditable(false)
            // brings it back to 1. The other way round the field would end editable. State 2
            // passes through both calls unchanged.
            SetVisible(true);
            SetEditable(false);
            break;
        case fsEditable:
            SetVisible(true);
            SetEditable(true);
            break;
        // A number above 3 stays as given; IsVisible tests only for 0, so such a field counts as
        // visible.
        default:
            break;
    }
}

void TGraphMain::SetVisible(bool on) {
    const bool was = IsVisible();
    if (!on)
        desc_.FieldState = fsHidden;
    else if (desc_.FieldState != fsReadOnly && desc_.FieldState != fsEditable)
        desc_.FieldState = fsEditable;
    // Only a step into or out of fsHidden is reported, not one from 1 to 3. The new state is
    // already stored when the parent is called.
    if (was != IsVisible())
        if (auto* follower = dynamic_cast<TVisibilityFollower*>(Parent()))
            follower->FieldVisibilityChanged(this, IsVisible());
}

int TGraphMain::LiveCount() {
    return liveFieldNodes;
}

void TGraphMain::ResetLiveCount() {
    liveFieldNodes = 0;
}

void SetStateAll(TGraphParent* node, uint8_t state) {
    for (TGraphParent* child : node->ChildrenExcept({})) {
        // Writes the byte directly instead of through SetState, so no SetEditable override runs.
        if (auto* field = dynamic_cast<TGraphMain*>(child))
            field->Description().FieldState = state;
        else
            SetStateAll(child, state);
    }
}

void CopyFieldInfo(TGraphParent* target, TGraphParent* source) {
    // The null tests come first because typeid on a dereferenced null pointer throws; on real
    // nodes it compares the dynamic classes.
    if (!target || !source || typeid(*target) != typeid(*source))
        return;
    const int count = std::min(target->ChildCount(), source->ChildCount());
    for (int i = 0; i < count; ++i) {
        TGraphParent* t = target->Child(i);
        TGraphParent* s = source->Child(i);
        // Children are paired by position, so after one mismatch the later pairs need not
        // correspond. Pairs already copied stay copied, and the node's own description is still
        // copied below.
        if (typeid(*t) != typeid(*s))
            break;
        CopyFieldInfo(t, s);
    }
    auto* to = dynamic_cast<TGraphMain*>(target);
    auto* from = dynamic_cast<TGraphMain*>(source);
    if (to && from)
        to->Description() = from->Description();
}

namespace {

// A description row as one mode reads it.
struct TDescriptionRow {
    QString key;  // the field's name padded to the width of FIELD, as sought
    bool found = false;
    int32_t recNo = 0;
    QString caption;  // trimmed, whole
    QChar type = u' ';
    uint8_t width = 0, decimals = 0;
    QString picture;  // empty when blank
    int16_t visibility = 0, menuContext = 0, modeCode = 0, helpContext = 0;
    QString boxNumber;
    bool hasMode = false;
    uint8_t copyMode = cmNever;
    bool noTrim = false;
};

TDescriptionRow readDescriptionRow(int16_t descWorkArea, const QString& fieldName, int mode) {
    // The sx_ calls below read whichever work area is selected, so this must stand before the
    // first of them, the field width included.
    TAreaSelection selection(descWorkArea);
    TDescriptionRow row;
    // The key is padded to match the stored column: a four-letter name in a FIELD of width 10 gets
    // six spaces. A longer name is not cut.
    row.key = fieldName.leftJustified(sx_FieldWidth("FIELD"), u' ');
    if (!sx_Seek(ToEngineText(row.key)))
        return row;
    row.found = true;
    row.caption = TrimSpaces(textColumn(u"VISNAME"_s));
    row.recNo = int32_t(sx_RecNo());
    const QString type = textColumn(u"TYPE"_s);
    row.type = type.isEmpty() ? QChar(u' ') : type[0];
    row.width = uint8_t(shortColumn(u"WIDTH"_s));
    row.decimals = uint8_t(shortColumn(u"DEC"_s));
    const QString picture = textColumn(u"PICTURE"_s);
    if (!TrimSpaces(picture).isEmpty())
        row.picture = picture.left(100);
    // The mode number is the suffix of the per-mode columns: mode 2 reads LOG_2, MOD_2, HLP_2 and
    // COPY_2.
    const QString modeText = QString::number(mode);
    row.visibility = shortColumn(u"LOG_"_s + modeText);
    row.menuContext = shortColumn(u"MNUCNTX"_s);
    row.boxNumber = TrimSpaces(textColumn(u"VISNUM"_s)).left(15);
    row.hasMode = hasColumn(u"MOD_"_s + modeText);
    if (row.hasMode)
        row.modeCode = shortColumn(u"MOD_"_s + modeText);
    row.helpContext = shortColumn(u"HLP_"_s + modeText);
    // The mode's own copy column wins over the common COPY; with neither, the row keeps cmNever.
    if (hasColumn(u"COPY_"_s + modeText))
        row.copyMode = uint8_t(shortColumn(u"COPY_"_s + modeText));
    else if (hasColumn(u"COPY"_s))
        row.copyMode = uint8_t(shortColumn(u"COPY"_s));
    row.noTrim = hasColumn(u"NO_TRIM"_s) && sx_GetLogical("NO_TRIM");
    return row;
}

// A row of the cache: the description work area, the mode and the field name as asked. A load asks for
// some 60,000 rows, so a row is sought by a key over the caller's name, without a copy of it.
struct TDescriptionKey {
    int16_t area;
    int mode;
    QString field;
};

struct TDescriptionProbe {
    int16_t area;
    int mode;
    QStringView field;
};

struct TDescriptionHash {
    using is_transparent = void;
    // Both overloads go through the same function, because a probe finds a stored key only if
    // equal contents give equal hashes.
    size_t operator()(const TDescriptionKey& key) const { return of(key.area, key.mode, key.field); }
    size_t operator()(const TDescriptionProbe& key) const { return of(key.area, key.mode, key.field); }
    // FNV-1a over the area, the mode and the name's characters.
    static size_t of(int16_t area, int mode, QStringView field) {
        uint64_t h = 0xcbf29ce484222325ULL;
        // Each step mixes in a whole number or character rather than a single byte.
        const auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; };
        mix(uint16_t(area));
        mix(uint32_t(mode));
        for (QChar c : field)
            mix(c.unicode());
        return size_t(h);
    }
};

struct TDescriptionEqual {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        // Names compare exactly, case included, so two spellings of one field get two entries.
        return a.area == b.area && a.mode == b.mode && QStringView(a.field) == QStringView(b.field);
    }
};

using TDescriptionRows =
    std::unordered_map<TDescriptionKey, TDescriptionRow, TDescriptionHash, TDescriptionEqual>;

// The rows read in the scope of the innermost cache; none outside one.
TDescriptionRows* descriptionRows = nullptr;
// Outermost caches made so far: the number of the one in use, when one is.
uint64_t loadsMade = 0;

}  // namespace

// Defined here so that the header needs no map; the destructor must follow it, since unique_ptr
// can delete only a complete type.
struct TDescriptionReadCache::Rows {
    TDescriptionRows byKey;
};

TDescriptionReadCache::TDescriptionReadCache() {
    // An inner cache leaves rows_ empty, which is how its destructor knows not to clear the shared
    // pointer.
    if (!descriptionRows) {
        rows_ = std::make_unique<Rows>();
        descriptionRows = &rows_->byKey;
        ++loadsMade;
    }
}

TDescriptionReadCache::~TDescriptionReadCache() {
    // Runs before the member rows_ is destroyed, so the shared pointer never refers to a freed
    // map.
    if (rows_)
        descriptionRows = nullptr;
}

uint64_t DocumentLoadNumber() {
    // The first outermost cache gives 1, also inside nested ones; after it ends the number is 0,
    // and the next outermost cache gives 2.
    return descriptionRows ? loadsMade : 0;
}

void ReadFieldDescription(int16_t descWorkArea, const QString& fieldName, int mode, QString& text,
                          TFieldDescription& desc) {
    TDescriptionRow read;
    const TDescriptionRow* row = &read;
    if (descriptionRows) {
        auto it = descriptionRows->find(TDescriptionProbe{descWorkArea, mode, fieldName});
        // A row that was not found is stored too, so a missing field is sought in the table once
        // per cache. If the read throws, nothing is stored.
        if (it == descriptionRows->end())
            it = descriptionRows
                     ->emplace(TDescriptionKey{descWorkArea, mode, fieldName},
                               readDescriptionRow(descWorkArea, fieldName, mode))
                     .first;
        // Points into the map without copying; elements of an unordered_map keep their address
        // when it grows.
        row = &it->second;
    } else {
        read = readDescriptionRow(descWorkArea, fieldName, mode);
    }
    // For a field without a row the mask, mode code, copy mode and archive flag keep what desc
    // already held, and the text is left alone.
    if (!row->found) {
        desc.DescRecNo = 0;
        desc.FieldType = u' ';
        desc.FieldWidth = 0;
        desc.Decimals = 0;
        desc.FieldState = fsReadOnly;
        desc.HelpContext = 0;
        desc.MenuContext = -1;
        desc.BoxNumber.clear();
        desc.Caption.clear();
        desc.NoTrim = false;
        return;
    }
    // InArchive is only read here, so the caller must have set it before the call. The line is
    // written on every call, also when the row comes from the cache.
    if (!desc.InArchive)
        WriteLogLine(u"В архиве нет поля "_s + row->key + u" ("_s + row->caption + u')', true);

    desc.DescRecNo = row->recNo;
    desc.FieldType = row->type;
    desc.FieldWidth = row->width;
    desc.Decimals = row->decimals;
    // A blank picture leaves the mask that desc already had.
    if (!row->picture.isEmpty())
        desc.PictureMask = row->picture;
    desc.MenuContext = row->menuContext;
    desc.BoxNumber = row->boxNumber;
    desc.Caption = row->caption.left(60);
    if (row->hasMode) {
        desc.ModeCode = row->modeCode;
        // The column's value is shifted up by one: -1 becomes 0 (hidden), 0 becomes 1, 1 becomes 2
        // and 2 becomes 3 (editable). A value outside that range, such as 5, becomes 1.
        desc.FieldState =
            row->visibility >= -1 && row->visibility <= 2 ? uint8_t(row->visibility + 1) : fsNotApplicable;
        // Values of hidden and not applicable fields load empty.
        if (row->visibility <= 0)
            text.clear();
    } else {
        // Without a MOD_ column for the mode, the LOG_ value is not used and the text stays as
        // read.
        desc.FieldState = fsNotApplicable;
        desc.ModeCode = 0;
    }
    desc.HelpContext = row->helpContext;
    desc.CopyMode = row->copyMode;
    desc.NoTrim = row->noTrim;
}

namespace {

void dumpNode(const TGraphParent* node, const QString& logFileName) {
    if (const auto* field = dynamic_cast<const TGraphMain*>(node);
        field && !IsBlank(field->StoredFieldName())) {
        QString line = field->GetPath() + u": "_s + field->StoredFieldName() + u" - "_s +
                       TrimRightSpaces(field->GetCaption());
        if (!field->IsInArchive())
            line += u"(нет в архиве)"_s;
        WriteLogLine(line, true, logFileName);
    }
    // Children are visited even when the node itself wrote no line, so fields below plain grouping
    // nodes are reached; a parent's line precedes its children's.
    for (int i = 0; i < node->ChildCount(); ++i)
        dumpNode(node->Child(i), logFileName);
}

}  // namespace

void DumpValueTree(const TGraphParent* node, const QString& logFileName) {
    if (node)
        dumpNode(node, logFileName);
}
