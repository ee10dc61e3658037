// The group layout: members are measured before their masters (a master's size follows from its
// members' sizes), then placed from the top-level masters down. Every field is measured and placed at
// most once, so a field in two groups is laid out by the first and groups that hold each other end.
#include "framework/render/page/Udocdraw.h"

#include <algorithm>

namespace qor {

// Reads the master's member names and prunes the memo it got them from as it goes. The loop runs
// from the end so that removing an entry does not shift the ones still to be checked. The result
// is a separate list, empty when there is no "Slaves" memo, and each name in it can be looked up
// on the page without a null test.
QStringList TDocDraw::Members(TDocFld& master) {
    TVMemo* slaves = master.GetMemo("Slaves", nullptr);
    if (!slaves)
        return {};
    // Names of fields the page lacks leave the list.
    for (int i = slaves->count() - 1; i >= 0; --i)
        if (!Doc->GetDocFld(slaves->at(i)))
            slaves->removeAt(i);
    return slaves->toStringList();
}

void TDocDraw::Measure(int index) {
    TDocFld* fld = Doc->GetDocFlds(index);
    const QString name = Doc->cmdDFN(index);
    if (visited_.contains(name))
        return;
    // Marked before the members are measured, so a group that leads back to this field ends the
    // recursion here.
    visited_.insert(name);
    // A stretching field counts as zero when its master adds up sizes, since its real length is
    // shared out later in PlaceMembers. This has to come before Recalc below, which reads the
    // position from the field.
    if (fld->GetInteger("StretchHeight", 0) == 1)
        fld->CreateInteger("Height", 0);
    if (fld->GetInteger("StretchWidth", 0) == 1)
        fld->CreateInteger("Width", 0);
    const TVMemo* slaves = fld->GetMemo("Slaves", nullptr);
    if (!slaves || slaves->isEmpty()) {
        Data().FieldName = name;
        FldDraw().Fld = fld;
        FldDraw().Recalc();
        return;
    }
    const QStringList members = Members(*fld);
    // The members must have their final sizes before the sums below read Width and Height back
    // from them.
    for (const QString& member : members)
        Measure(Doc->cmdDFH(member));
    const int n = int(members.size());
    const int lm = fld->GetInteger("LeftMargin", 0), tm = fld->GetInteger("TopMargin", 0);
    const int rm = fld->GetInteger("RightMargin", 0), bm = fld->GetInteger("BottomMargin", 0);
    const int gap = fld->GetInteger("InterMargin", 0);
    int largestWidth = 0, largestHeight = 0, sumWidth = 0, sumHeight = 0;
    for (const QString& member : members) {
        const TDocFld* m = Doc->GetDocFld(member);
        const int w = m->GetInteger("Width", 0), h = m->GetInteger("Height", 0);
        largestWidth = std::max(largestWidth, w);
        largestHeight = std::max(largestHeight, h);
        sumWidth += w;
        sumHeight += h;
    }
    // The clamp covers a list that pruning has emptied: three members with a gap of 5 give 10, and
    // none give 0 rather than -5.
    const int gaps = std::max(0, n - 1) * gap;
    const bool widthFixed = fld->GetInteger("WidthFixed", 0) == 1;
    const bool heightFixed = fld->GetInteger("HeightFixed", 0) == 1;
    // Orientation 0 is a column and 1 a row; other values leave the size alone. A column with side
    // margins of 10, top and bottom margins of 5, a gap of 4 and members of 100 by 20 and 80 by 30
    // becomes 120 wide and 5 + 50 + 4 + 5 = 64 high.
    switch (fld->GetInteger("GroupOrientation", 0)) {
        case 0:
            if (!widthFixed)
                fld->CreateInteger("Width", lm + rm + largestWidth);
            if (!heightFixed)
                fld->CreateInteger("Height", tm + sumHeight + gaps + bm);
            break;
        case 1:
            if (!heightFixed)
                fld->CreateInteger("Height", tm + bm + largestHeight);
            if (!widthFixed)
                fld->CreateInteger("Width", lm + sumWidth + gaps + rm);
            break;
        default:
            break;
    }
}

void TDocDraw::Place(int index, int left, int top, int width, int height) {
    TDocFld* fld = Doc->GetDocFlds(index);
    const QString name = Doc->cmdDFN(index);
    if (visited_.contains(name))
        return;
    visited_.insert(name);
    const auto take = [&](const char* prop, int value) {
        if (value == kKeep)
            return;
        fld->CreateInteger(QString::fromLatin1(prop), value);
    };
    // The field's own box is stored first because PlaceMembers reads it back as the frame for the
    // members.
    take("Left", left);
    take("Top", top);
    take("Width", width);
    take("Height", height);
    const TVMemo* slaves = fld->GetMemo("Slaves", nullptr);
    if (!slaves || slaves->isEmpty())
        return;
    const int orientation = fld->GetInteger("GroupOrientation", 0);
    if (orientation == 0 || orientation == 1)
        PlaceMembers(*fld, orientation == 1);
}

// Lays the members out along one axis in page coordinates, starting from the master's stored box.
// The first pass splits them into fixed and stretching ones, the second gives each its position
// and recurses through Place, so nested groups follow their outer one.
void TDocDraw::PlaceMembers(TDocFld& master, bool row) {
    const QStringList members = Members(master);
    const int n = int(members.size());
    const int ml = master.GetInteger("Left", 0), mt = master.GetInteger("Top", 0);
    const int mw = master.GetInteger("Width", 0), mh = master.GetInteger("Height", 0);
    const int lm = master.GetInteger("LeftMargin", 0), tm = master.GetInteger("TopMargin", 0);
    const int rm = master.GetInteger("RightMargin", 0), bm = master.GetInteger("BottomMargin", 0);
    const int gap = master.GetInteger("InterMargin", 0);
    // Without "Align" a row lines its members up at the top margin, while a column leaves their
    // Left as it was.
    const int align = master.GetInteger("Align", row ? 1 : 0);
    const QString stretch = row ? QStringLiteral("StretchWidth") : QStringLiteral("StretchHeight");
    const QString along = row ? QStringLiteral("Width") : QStringLiteral("Height");
    int k = 0, fixedSum = 0;
    for (const QString& member : members) {
        const TDocFld* m = Doc->GetDocFld(member);
        if (m->GetInteger(stretch, 0) == 1)
            ++k;
        else
            fixedSum += m->GetInteger(along, 0);
    }
    int share = 0;
    // What the margins, fixed members and gaps leave over is divided evenly, dropping any
    // remainder. In a row 200 wide with margins of 10, a gap of 5, one member of 50 and two
    // stretching ones, each gets (200 - 20 - 50 - 10) / 2 = 60.
    if (k > 0)
        share = ((row ? mw - lm - rm : mh - tm - bm) - fixedSum - (n - 1) * gap) / k;
    int at = row ? lm : tm;
    for (const QString& member : members) {
        const int index = Doc->cmdDFH(member);
        const TDocFld* m = Doc->GetDocFld(member);
        int left = kKeep, top = kKeep, width = kKeep, height = kKeep;
        const bool delimiter = (m->GetInteger("Delimiter", 0) & 0xFF) != 0;
        if (!row) {
            top = mt + at;
            const int w = m->GetInteger("Width", 0);
            // A delimiter spans the master from edge to edge, margins included, whatever the
            // alignment.
            if (delimiter) {
                left = ml;
                width = mw;
            } else if (align == 1) {
                left = ml + lm;
            } else if (align == 2) {
                left = ml + mw - rm - w - 1;
            } else if (align == 3) {
                left = ml + (mw - w) / 2;
            } else if (align == 4) {
                left = ml + lm;
                width = mw - lm - rm;
            }
            if (m->GetInteger(stretch, 0) == 1)
                height = share;
        } else {
            left = ml + at;
            const int h = m->GetInteger("Height", 0);
            if (delimiter) {
                top = mt;
                height = mh;
            } else if (align == 1) {
                top = mt + tm;
            } else if (align == 2) {
                top = mt + mh - bm - h - 1;
            } else if (align == 3) {
                top = mt + (mh - h) / 2;
            } else if (align == 4) {
                top = mt + tm;
                height = mh - tm - bm;
            }
            if (m->GetInteger(stretch, 0) == 1)
                width = share;
        }
        Place(index, left, top, width, height);
        // Read after Place, so a stretching member advances the position by the share it has just
        // been given. A member that another group placed earlier still takes up its stored length
        // here.
        at += m->GetInteger(along, 0) + gap;
    }
}

void TDocDraw::Recalc() {
    if (!Doc)
        return;
    const int count = Doc->cmdDFC();
    const auto topMaster = [&](int i) {
        const TDocFld* f = Doc->GetDocFlds(i);
        return f->GetFldPrp("Slaves") && !f->GetFldPrp("Master");
    };
    // The visited set serves both passes, so it is emptied between them; otherwise the second pass
    // would skip every field.
    visited_.clear();
    for (int i = 0; i < count; ++i)
        if (topMaster(i))
            Measure(i);
    for (int i = 0; i < count; ++i)
        Measure(i);
    visited_.clear();
    // Top-level masters go first. A nested master reached earlier by index would be marked as
    // placed where it stands, and its outer group could no longer move it. The second loop picks
    // up what is left, such as groups whose members all name a master.
    for (int i = 0; i < count; ++i)
        if (topMaster(i))
            Place(i, kKeep, kKeep, kKeep, kKeep);
    for (int i = 0; i < count; ++i)
        Place(i, kKeep, kKeep, kKeep, kKeep);
    visited_.clear();
}

}  // namespace qor
