/*
 * Keeps component libraries cached in memory and lets a field on a page stand for one of their
 * pages. Drawing, testing and editing start alike: "Parent" is split, PrepareChild points Library
 * and Child at the page, and OverlapChild lays the field's dotted properties over it. Drawing then
 * goes through the private printer, whose OnPrint callback draws Child with docDraw_, while
 * locating and crossing run docDraw_ on coordinates converted to component units. A temporary
 * overlay has to be undone by RestoreChild, since the cached component is shared by the fields
 * that name it.
 */
#include "framework/document/handlers/Uchilib.h"

#include "framework/document/handlers/Fchilib.h"
#include "framework/values/Uresour.h"

#include <QFileInfo>
#include <QRectF>
#include <QTransform>

#include <cmath>
#include <utility>

namespace qor {

namespace {

const QString kComponent0 = QStringLiteral("Компонент0");

// Runs the action when the scope ends, also by an exception.
template <class F>
class AtExit {
  public:
    explicit AtExit(F f) : f_(std::move(f)) {}
    ~AtExit() { f_(); }
    // A copy would run the action a second time.
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

  private:
    F f_;
};

// Maps an offset within a box of the given size onto extent, rounded to the nearest unit: extent
// 200, offset 10, size 50 gives 40. The product is formed in double, so large coordinates do not
// overflow int. A zero size gives 0 instead of a division by zero.
int Scaled(int extent, int offset, int size) {
    return size == 0 ? 0 : int(std::lround(double(extent) * offset / size));
}

}  // namespace

TChildLibrary::TChildLibrary() : printer_(std::make_unique<TPPUPrinter>()) {
    printer_->OnPrint = [this](QObject*) { PrinterPrint(); };
}

TChildLibrary::~TChildLibrary() = default;

// --- libraries --------------------------------------------------------------------------------------

void TChildLibrary::TrimCache() {
    // Erasing moves the next library into slot i, so i advances only past a changed one. Callers
    // trim before they add, so the count can stand above cacheSize_ until the next call: with 10
    // allowed and 10 loaded nothing is shut, and the new library is the eleventh.
    for (int i = 0; GetCount() > cacheSize_ && i < GetCount();)
        if (libraries_[size_t(i)].Modified)
            ++i;
        else
            ShutDoc(i);
}

int TChildLibrary::IndexOf(const QString& Reference) const {
    for (int i = 0; i < GetCount(); ++i)
        if (libraries_[size_t(i)].Reference == Reference)
            return i;
    return -1;
}

int TChildLibrary::LoadDoc(const QString& Reference) {
    TrimCache();
    // Looked up after the trimming, because shutting a library shifts the indexes and may remove
    // the very one asked for, which is then read from its file again.
    if (const int known = IndexOf(Reference); known >= 0) {
        Library = libraries_[size_t(known)].Doc.get();
        return known;
    }
    const QString file = GetResource(Reference);
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        Library = nullptr;
        return -1;
    }
    auto doc = std::make_unique<TMultiDoc>();
    doc->SetActive(true);
    doc->Load(file);
    Library = doc.get();
    // Library stays valid when the vector grows, since only the owning pointer moves and the
    // document itself stays where it is.
    libraries_.push_back(Entry{Reference, std::move(doc), false});
    return GetCount() - 1;
}

int TChildLibrary::NewDoc(const QString& Reference) {
    TrimCache();
    // A library already loaded under this reference goes with its unsaved changes, so that IndexOf
    // finds the new one and not a stale entry.
    if (const int known = IndexOf(Reference); known >= 0)
        ShutDoc(known);
    auto doc = std::make_unique<TMultiDoc>();
    doc->SetActive(true);
    doc->AddDoc(kComponent0);
    doc->Save(GetResource(Reference));
    Library = doc.get();
    libraries_.push_back(Entry{Reference, std::move(doc), false});
    return GetCount() - 1;
}

void TChildLibrary::ShutDoc(int Index) {
    if (Index < 0 || Index >= GetCount())
        return;
    const TMultiDoc* doc = libraries_[size_t(Index)].Doc.get();
    // Child would point into the freed document, so it is cleared together with Library. Libraries
    // behind Index move down by one, which voids indexes held by callers.
    if (Library == doc) {
        Library = nullptr;
        Child = nullptr;
    }
    libraries_.erase(libraries_.begin() + Index);
}

void TChildLibrary::SaveChanges() {
    for (Entry& e : libraries_)
        if (e.Modified) {
            e.Doc->Save(GetResource(e.Reference));
            // Cleared only after Save has returned, so an exception leaves this library marked as
            // changed.
            e.Modified = false;
        }
}

void TChildLibrary::CancelChanges() {
    // The reload may replace the page Child points at, so the pointer is dropped first. The
    // TMultiDoc objects remain the same ones, so Library and the indexes stay usable.
    Child = nullptr;
    for (Entry& e : libraries_)
        if (e.Modified) {
            e.Doc->Load(GetResource(e.Reference));
            e.Modified = false;
        }
}

void TChildLibrary::ClearCache() {
    while (GetCount() > 0)
        ShutDoc(0);
}

void TChildLibrary::SetCacheSize(int Value) {
    // Empties the cache instead of trimming it, so unsaved changes are lost with it.
    ClearCache();
    cacheSize_ = Value;
}

TMultiDoc* TChildLibrary::GetMultiDocs(int Index) const {
    return Index >= 0 && Index < GetCount() ? libraries_[size_t(Index)].Doc.get() : nullptr;
}

QString TChildLibrary::GetReference(int Index) const {
    return Index >= 0 && Index < GetCount() ? libraries_[size_t(Index)].Reference : QString();
}

bool TChildLibrary::GetModified(int Index) const {
    return Index >= 0 && Index < GetCount() && libraries_[size_t(Index)].Modified;
}

void TChildLibrary::SetModified(int Index, bool Flag) {
    if (Index >= 0 && Index < GetCount())
        libraries_[size_t(Index)].Modified = Flag;
}

// --- the component and its overrides -----------------------------------------------------------------

void TChildLibrary::SplitParent(const QString& Parent, QString& Reference, QString& PageName) {
    // "C:\LIBS\A.PPL:Page": the drive's colon belongs to the reference.
    const bool drive = Parent.size() > 2 && Parent[0].isLetter() && Parent[1] == u':' &&
                       (Parent[2] == u'\\' || Parent[2] == u'/');
    // With a drive the search starts at index 2: in "C:\LIBS\A.PPL:Page" it finds the colon at 13,
    // giving "C:\LIBS\A.PPL" and "Page". Without a colon the whole text is the reference and the
    // page name is empty.
    const int colon = Parent.indexOf(u':', drive ? 2 : 0);
    Reference = colon < 0 ? Parent : Parent.left(colon);
    PageName = colon < 0 ? QString() : Parent.mid(colon + 1);
}

void TChildLibrary::PrepareChild(const QString& Reference, const QString& PageName) {
    // A loaded library is taken straight from the cache; going through LoadDoc would trim it and
    // could shut other libraries. If the file of an unknown one is missing, Library and Child both
    // end as null.
    const int known = IndexOf(Reference);
    if (known >= 0)
        Library = libraries_[size_t(known)].Doc.get();
    else
        LoadDoc(Reference);
    Child = Library ? Library->GetDoc(PageName) : nullptr;
}

void TChildLibrary::PrepareFldChild(const TDocFld& Fld) {
    QString reference, page;
    SplitParent(Fld.GetString(QStringLiteral("Parent"), QString()), reference, page);
    PrepareChild(reference, page);
}

// A name such as "Title.Color" is split at its first dot into the component's field and property.
// Permanent assigns the value to the component; otherwise the two value objects are swapped, so
// Fld holds the component's values until RestoreChild. Fld must therefore outlive the overlay and
// keep its property indexes unchanged meanwhile.
void TChildLibrary::OverlapChild(TDocFld& Fld, bool Permanent) {
    overrides_.clear();
    if (!Child)
        return;
    for (int i = 0; i < Fld.cmdFPC(); ++i) {
        const QString name = Fld.cmdFPN(i);
        const int dot = name.indexOf(u'.');
        if (dot < 0)
            continue;
        Override o;
        o.Target = Child->GetDocFld(name.left(dot));
        if (o.Target) {
            const QString prop = name.mid(dot + 1);
            TFldPrp* value = Fld.GetFldPrps(i);
            o.Prop = o.Target->cmdFPH(prop);
            if (o.Prop < 0) {
                o.Prop = o.Target->cmdCFP(prop, value->VarType(), value);
                // There is no component value to swap back, so this mark tells RestoreChild to
                // remove the property instead.
                o.Created = true;
            } else if (Permanent) {
                o.Target->GetFldPrps(o.Prop)->vLet(*value);
            } else {
                o.Target->ExchangePrp(o.Prop, Fld, i);
                o.Source = &Fld;
                o.SourceProp = i;
            }
        }
        overrides_.push_back(o);
    }
}

void TChildLibrary::RestoreChild() {
    // Undone in reverse because two overrides may name one property. With component value A and
    // overrides B and C, laying on leaves C in the component, A in the first slot and B in the
    // second; swapping the second back and then the first returns A, B and C to their places.
    for (auto o = overrides_.rbegin(); o != overrides_.rend(); ++o) {
        if (!o->Target)
            continue;
        if (o->Source)
            o->Target->ExchangePrp(o->Prop, *o->Source, o->SourceProp);
        else if (o->Created)
            o->Target->cmdHDFP(o->Prop);
    }
    overrides_.clear();
}

// Compares the component in memory with a second copy loaded from its file and writes each
// differing property to Fld as "Field.Property". Fields absent from the file are skipped. When the
// library, page or saved page cannot be found, it returns before the old overrides are touched.
void TChildLibrary::InheritChild(TDocFld& Fld, int LibraryIndex, int PageIndex) {
    TMultiDoc* doc = GetMultiDocs(LibraryIndex);
    if (!doc)
        return;
    const QString page = doc->PageNames().value(PageIndex);
    PrepareChild(GetReference(LibraryIndex), page);
    if (!Child)
        return;
    TMultiDoc saved;
    saved.SetActive(true);
    saved.Load(GetResource(GetReference(LibraryIndex)));
    const TDoc* original = saved.GetDoc(page);
    if (!original)
        return;
    // Old overrides go first, so one whose property again equals the file does not survive.
    // Counting down keeps the remaining indexes right while properties are removed.
    for (int i = Fld.cmdFPC() - 1; i >= 0; --i)
        if (Fld.cmdFPN(i).contains(u'.'))
            Fld.cmdHDFP(i);
    for (int f = 0; f < Child->cmdDFC(); ++f) {
        const QString fldName = Child->cmdDFN(f);
        const TDocFld* was = original->GetDocFld(fldName);
        if (!was)
            continue;
        const TDocFld& now = *Child->GetDocFlds(f);
        for (int p = 0; p < now.cmdFPC(); ++p) {
            const QString prop = now.cmdFPN(p);
            const TFldPrp* value = now.GetFldPrps(p);
            bool differs = true;
            if (const TFldPrp* old = was->GetFldPrp(prop)) {
                // vCompare leaves its result in the object it is called on, so a copy is compared
                // and the component's value stays intact.
                TVarValue test(*value);
                test.vCompare(QStringLiteral("<>"), *old);
                differs = test.RAsString() == QStringLiteral("1");
            }
            if (differs)
                Fld.cmdCFP(fldName + u'.' + prop, value->VarType(), value);
        }
    }
}

// --- drawing and tests -------------------------------------------------------------------------------

void TChildLibrary::PrinterPrint() {
    // DrawScaled copied the outer drawer's data, including its printer, so the private printer is
    // put in here before drawing.
    docDraw_.Data().Printer = printer_.get();
    docDraw_.Doc = Child;
    if (!Child)
        printer_->Clear();
    else if (demoMode_)
        docDraw_.Demo();
    else
        docDraw_.Draw();
}

void TChildLibrary::DrawScaled(TAbstractDocDraw& Outer) {
    TFOData& d = Outer.Data();
    vcl::Canvas* canvas = d.Printer ? d.Printer->DrawCanvas() : nullptr;
    if (!canvas)
        return;
    docDraw_.Doc = Child;
    docDraw_.Data() = d;
    docDraw_.FldDraw().OutsideHandlers = Outer.FldDraw().OutsideHandlers;
    docDraw_.FldDraw().ModuleHandlers = Outer.FldDraw().ModuleHandlers;
    const int cl = docDraw_.GetLeft(), ct = docDraw_.GetTop();
    const int cw = docDraw_.GetWidth(), ch = docDraw_.GetHeight();
    // The component's extents are divisors below, and an empty field box has nothing to show.
    if (cw <= 0 || ch <= 0 || d.Width <= 0 || d.Height <= 0)
        return;
    canvas->save();
    AtExit restore([canvas] { canvas->restore(); });
    // The field's box in device pixels; the component's units are laid onto it by a pure scale, the
    // renderer then moving the origin to the box.
    const QTransform origin = canvas->transform();
    const QRect box = origin.mapRect(QRectF(d.Left, d.Top, d.Width, d.Height)).toAlignedRect();
    // A component 200 units wide on a box of 100 pixels gives sx 0.5. If its left edge is at unit
    // 20 and the box starts at pixel 300, x1 below becomes 300 - 10 = 290, which brings unit 20 to
    // pixel 300.
    const double sx = double(box.width()) / cw, sy = double(box.height()) / ch;
    const std::optional<QRegion> clip = canvas->deviceClip();
    // Intersected with the clip already in force, so the component stays inside both its box and
    // the outer drawing's limits.
    canvas->setDeviceClip(clip ? *clip & QRegion(box) : QRegion(box));
    canvas->setTransform(QTransform::fromScale(sx, sy));
    const int x1 = box.left() - int(std::lround(cl * sx)), y1 = box.top() - int(std::lround(ct * sy));
    printer_->MetaDraw(canvas, 0, 0, cw, ch, std::min(x1, box.left()), std::min(y1, box.top()), box.right(),
                       box.bottom());
}

void TChildLibrary::DrawChild(TAbstractDocDraw* FDocDraw) {
    TDocFld* fld = FDocDraw->FldDraw().Fld;
    PrepareFldChild(*fld);
    // While EditChild runs, the component is being edited in the librarian, and a field's
    // overrides must not be swapped into it.
    if (!Child || editing_)
        return;
    OverlapChild(*fld, false);
    AtExit restore([this] { RestoreChild(); });
    DrawScaled(*FDocDraw);
}

void TChildLibrary::DemoChild(TAbstractDocDraw* FDocDraw) {
    TFldDraw& fd = FDocDraw->FldDraw();
    if (fd.Fld->GetInteger(QStringLiteral("InnerDemo"), 0) != 1) {
        fd.DemoBackGround();
        DrawChild(FDocDraw);
        return;
    }
    TFOData& d = FDocDraw->Data();
    const bool noRuler = d.NoRuler;
    // Set in the outer data because DrawScaled copies that into docDraw_; the previous value is
    // put back when the scope ends.
    d.NoRuler = fd.Fld->GetInteger(QStringLiteral("InnerRooler"), 0) == 0;
    demoMode_ = true;
    AtExit reset([&] {
        demoMode_ = false;
        d.NoRuler = noRuler;
    });
    DrawChild(FDocDraw);
}

bool TChildLibrary::InnerTest(TAbstractDocDraw& Outer, const char* Flag, bool Cross) {
    TDocFld* fld = Outer.FldDraw().Fld;
    if (fld->GetInteger(QString::fromLatin1(Flag), 0) != 1)
        return false;
    PrepareFldChild(*fld);
    if (!Child)
        return false;
    // Reports the test as handled but leaves Inside or Crossed as it was, so the caller does not
    // fall back to the box test.
    if (editing_)
        return true;
    OverlapChild(*fld, false);
    AtExit restore([this] { RestoreChild(); });
    TFOData& d = Outer.Data();
    docDraw_.Doc = Child;
    docDraw_.Data() = d;
    const int cw = docDraw_.GetWidth(), ch = docDraw_.GetHeight();
    TFOData& in = docDraw_.Data();
    in = d;
    // Coordinates become relative to the field's box and are scaled to the component: with Left
    // 100, Width 50 and a component 200 wide, point 110 becomes 40.
    in.PointX = Scaled(cw, d.PointX - d.Left, d.Width);
    in.PointY = Scaled(ch, d.PointY - d.Top, d.Height);
    in.CrossRect.left = Scaled(cw, d.CrossRect.left - d.Left, d.Width);
    in.CrossRect.right = Scaled(cw, d.CrossRect.right - d.Left, d.Width);
    in.CrossRect.top = Scaled(ch, d.CrossRect.top - d.Top, d.Height);
    in.CrossRect.bottom = Scaled(ch, d.CrossRect.bottom - d.Top, d.Height);
    // The answer goes into the outer data, since docDraw_ worked on its own copy.
    if (Cross)
        d.Crossed = docDraw_.Cross() >= 0;
    else
        d.Inside = docDraw_.Locate() >= 0;
    return true;
}

void TChildLibrary::LocateChild(TAbstractDocDraw* FDocDraw) {
    if (!InnerTest(*FDocDraw, "InnerLocate", false))
        FDocDraw->FldDraw().PointInsidePosition();
}

void TChildLibrary::CrossChild(TAbstractDocDraw* FDocDraw) {
    if (!InnerTest(*FDocDraw, "InnerCross", true))
        FDocDraw->FldDraw().RectCrossPosition();
}

void TChildLibrary::EditChild(TAbstractDocDraw* FDocDraw) {
    editing_ = true;
    AtExit reset([this] { editing_ = false; });
    TDocFld& fld = *FDocDraw->FldDraw().Fld;
    QString reference, page;
    SplitParent(fld.GetString(QStringLiteral("Parent"), QString()), reference, page);
    PrepareChild(reference, page);
    if (!Child)
        return;
    OverlapChild(fld, true);
    // Permanent overlays still mark created properties, and RestoreChild would remove those, so
    // the list is dropped.
    overrides_.clear();
    // The overrides now sit in the library itself; the mark makes SaveChanges write it,
    // CancelChanges reload it and TrimCache keep it.
    SetModified(IndexOf(reference), true);
    TChildLibraryForm form;
    form.SetFL(FldLibrary);
    form.SetCL(this);
    form.SelectEdit(reference, page);
    // Read before the result is copied over the field, so that the field keeps its size on the
    // page whatever the component's own size is.
    const int width = fld.GetInteger(QStringLiteral("Width"), 0);
    const int height = fld.GetInteger(QStringLiteral("Height"), 0);
    if (!form.Execute())
        return;
    for (int i = fld.cmdFPC() - 1; i >= 0; --i)
        if (fld.cmdFPN(i).contains(u'.'))
            fld.cmdHDFP(i);
    fld.CopyFromFld(form.ResultField());
    fld.cmdCFP(QStringLiteral("Width"), typInteger, nullptr);
    fld.SetInteger(QStringLiteral("Width"), width);
    fld.cmdCFP(QStringLiteral("Height"), typInteger, nullptr);
    fld.SetInteger(QStringLiteral("Height"), height);
}

}  // namespace qor
