/*
 * Reads and writes folder templates kept as pages of one document. TQorFolderTemplateDynamic works
 * on a live page through its index: getters build a new record from named fields, setters rewrite
 * those fields. TQorFolderTemplateStatic copies the records out of a dynamic one, and its setters
 * change only that copy. TQorDocTemplate owns the document and hands out either kind, while facts
 * about the whole template stand in its default page. One field can serve several records, as
 * property, sub-folder or grid column at once, so the order in which the setters run matters.
 */
#include "framework/folders/UQorDocTemplate.h"

#include "framework/document/Udoc.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"

namespace qor {

namespace {

const QString kUntitledTemplate = QStringLiteral("Безымянный");
const QString kEDocInfo = QStringLiteral("EDocInfo");
const QString kFolderSettings = QStringLiteral("FolderSettings");
const QString kSubFolders = QStringLiteral("SubFolders");
const QString kTemplPaths = QStringLiteral("TemplPaths");
const QString kGrids = QStringLiteral("Grids");
const QString kProperty = QStringLiteral("Property");

// The callers here run cmdCDF for the field first, so the field is there when its property is
// written.
void setString(TDoc& page, const QString& fld, const QString& prop, const QString& value) {
    TVarValue v(typString);
    v.WAsString(value);
    page.cmdCFP(fld, prop, typString, &v);
}

void setInteger(TDoc& page, const QString& fld, const QString& prop, int32_t value) {
    TVarValue v(typInteger);
    v.WAsInteger(value);
    page.cmdCFP(fld, prop, typInteger, &v);
}

// A value that cannot be read in the asked type reads as the default; the reading goes on.
int32_t readInteger(const TDocFld* fld, const QString& prop, int32_t def) {
    try {
        return fld ? fld->GetInteger(prop, def) : def;
    } catch (const rtl::Exception&) {
        return def;
    }
}

// A null field also reads as the default, so callers may pass what GetDocFld answered without
// testing it, as the grid columns do.
QString readString(const TDocFld* fld, const QString& prop, const QString& def = QString()) {
    try {
        return fld ? fld->GetString(prop, def) : def;
    } catch (const rtl::Exception&) {
        return def;
    }
}

// Deletes the fields named by the properties of the list field, then the list field itself.
void dropListed(TDoc& page, const QString& listFld) {
    if (const TDocFld* list = page.GetDocFld(listFld)) {
        // The names are gathered before anything is deleted, so the list is not read while fields
        // leave the page.
        QStringList names;
        for (int i = 0; i < list->cmdFPC(); ++i)
            names << list->cmdFPN(i);
        // Each named field goes whole, with everything other records keep in it. A name that is
        // both a column and a property loses its Property value too, so SetTemplPropsInfo must run
        // after SetTemplColInfo and SetTemplSubsInfo to put it back.
        for (const QString& name : names)
            page.cmdDDF(name);
    }
    page.cmdDDF(listFld);
}

}  // namespace

// ---- record lists

const TTemplPropInfo* TTemplPropsInfo::GetProps(int index) const {
    return index >= 0 && index < int(Items.size()) ? &Items[index] : nullptr;
}

const TTemplPropInfo* TTemplPropsInfo::GetProp(const QString& name) const {
    for (const TTemplPropInfo& p : Items)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

QStringList TTemplPropsInfo::GetPropsNames() const {
    QStringList out;
    for (const TTemplPropInfo& p : Items)
        out << p.Name;
    return out;
}

QStringList TTemplPropsInfo::GetPropsHints() const {
    QStringList out;
    for (const TTemplPropInfo& p : Items)
        out << p.Hint;
    return out;
}

const TTemplSubInfo* TTemplSubsInfo::GetSubs(int index) const {
    return index >= 0 && index < int(Items.size()) ? &Items[index] : nullptr;
}

const TTemplGridPropInfo* TTemplGridPropsInfo::GetProps(int index) const {
    return index >= 0 && index < int(Items.size()) ? &Items[index] : nullptr;
}

const TTemplGridPropInfo* TTemplGridPropsInfo::GetProp(const QString& name) const {
    for (const TTemplGridPropInfo& p : Items)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// names_ and els_ run in parallel, and find uses the index of the one in the other; both must grow
// together.
void TSelBtnSpis::Add(const QString& name, El el) {
    names_ << name;
    els_.push_back(std::move(el));
}

const TSelBtnSpis::El* TSelBtnSpis::find(const QString& name) const {
    const int i = names_.indexOf(name, 0);
    return i < 0 ? nullptr : &els_[i];
}

const TDocFld* TSelBtnSpis::GetSelBtn(const QString& name) const {
    const El* e = find(name);
    return e ? e->Fld.get() : nullptr;
}

const TDocFld* TSelBtnSpis::GetSelBtns(int index) const {
    return index >= 0 && index < Count() ? els_[index].Fld.get() : nullptr;
}

const TDocFld* TSelBtnSpis::GetKeyFld(const QString& name) const {
    const El* e = find(name);
    return e ? e->KeyFld.get() : nullptr;
}

const TDocFld* TSelBtnSpis::GetResFld(const QString& name) const {
    const El* e = find(name);
    return e ? e->ResFld.get() : nullptr;
}

const TDocFld* TSelBtnSpis::GetDopFld(const QString& name) const {
    const El* e = find(name);
    return e ? e->DopFld.get() : nullptr;
}

// ---- folder template

TDoc* TQorFolderTemplate::GetPage() const {
    // Looks the page up by name in the live document each time, for static templates too, so
    // callers must expect nullptr once no page has that name.
    return DocTemplate->Doc.GetDoc(Name);
}

TDocFld* TQorFolderTemplate::GetPropFld(const QString& name) const {
    TDoc* page = GetPage();
    return page ? page->GetDocFld(name) : nullptr;
}

QString TQorFolderTemplate::GetTemplateResName() const {
    return DocTemplate ? DocTemplate->FileName : QString();
}

void TQorFolderTemplate::SaveCard(const QString& fileName) const {
    DocTemplate->SaveTemplToCard(fileName, Name);
}

// ---- dynamic

TDoc* TQorFolderTemplateDynamic::Page() const {
    // The page is held as an index and fetched anew on every call; an index outside the document
    // gives nullptr, which the methods below take as an empty page: getters answer empty or
    // default records and setters do nothing.
    return page_ >= 0 && page_ < DocTemplate->Doc.GetCount() ? DocTemplate->Doc.GetDocs(page_) : nullptr;
}

QStringList TQorFolderTemplateDynamic::GetCardFlds() const {
    QStringList out;
    if (TDoc* page = Page())
        for (int i = 0; i < page->cmdDFC(); ++i)
            out << page->cmdDFN(i);
    return out;
}

QStringList TQorFolderTemplateDynamic::GetEmColFlds() const {
    QStringList out;
    if (TDoc* page = Page())
        for (int i = 0; i < page->cmdDFC(); ++i)
            if (page->GetDocFlds(i)->GetFldPrp(QStringLiteral("EmbedColClassName")))
                out << page->cmdDFN(i);
    return out;
}

std::shared_ptr<const TTemplFolderInfo> TQorFolderTemplateDynamic::GetTemplFolderInfo() const {
    auto info = std::make_shared<TTemplFolderInfo>();
    info->Name = Name;
    TDoc* page = Page();
    if (const TDocFld* fs = page ? page->GetDocFld(kFolderSettings) : nullptr) {
        info->FolderNameCaption = readString(fs, QStringLiteral("FolderNameCaption"));
        info->FolderType = readInteger(fs, QStringLiteral("FolderType"), 0);
        info->FolderStyleLib = readString(fs, QStringLiteral("FolderStyleLib"));
    }
    return info;
}

std::shared_ptr<const TTemplPropsInfo> TQorFolderTemplateDynamic::GetTemplPropsInfo() const {
    auto info = std::make_shared<TTemplPropsInfo>();
    if (TDoc* page = Page()) {
        for (int i = 0; i < page->cmdDFC(); ++i) {
            const TDocFld* f = page->GetDocFlds(i);
            // -1 stands for no property, whether the value is absent or unreadable, so fields that
            // only hold settings are passed over.
            const int type = readInteger(f, kProperty, -1);
            if (type != -1)
                info->Items.push_back(
                    {page->cmdDFN(i), TVarType(type), readString(f, QStringLiteral("Hint"))});
        }
    }
    return info;
}

std::shared_ptr<const TTemplSubsInfo> TQorFolderTemplateDynamic::GetTemplSubsInfo() const {
    auto info = std::make_shared<TTemplSubsInfo>();
    TDoc* page = Page();
    const TDocFld* subs = page ? page->GetDocFld(kSubFolders) : nullptr;
    if (!subs)
        return info;
    for (int i = 0; i < subs->cmdFPC(); ++i) {
        TTemplSubInfo s;
        // Each property of SubFolders is one sub-folder: its name is the sub-folder's and its
        // value is "caption;template". The first ';' cuts, so "Orders;OrderCard" gives caption
        // "Orders" and template "OrderCard", and a caption must not hold a ';' itself.
        s.SubName = subs->cmdFPN(i);
        const QString value = subs->GetFldPrps(i)->RAsString();
        const int cut = value.indexOf(u';');
        s.SubCaption = cut < 0 ? value : value.left(cut);
        s.SubTempl = cut < 0 ? QString() : value.mid(cut + 1);
        // The remaining settings stand in a separate field called like the sub-folder; without it
        // the record keeps its defaults.
        if (const TDocFld* f = page->GetDocFld(s.SubName)) {
            int view = 0;
            s.ViewType =
                TQorColViewType(rtl::tryStrToInt(readString(f, QStringLiteral("ViewType")), view) ? view : 0);
            s.EmColFld = readString(f, QStringLiteral("EmColFld"));
            s.Popup = readInteger(f, QStringLiteral("Popup"), 0) == 1;
            s.PopupField = readString(f, QStringLiteral("PopupField"));
            s.PopupWidth = readInteger(f, QStringLiteral("PopupWidth"), 0);
            s.PopupHeight = readInteger(f, QStringLiteral("PopupHeight"), 0);
        }
        info->Items.push_back(std::move(s));
    }
    return info;
}

std::shared_ptr<const TTemplColInfo> TQorFolderTemplateDynamic::GetTemplColInfo() const {
    auto info = std::make_shared<TTemplColInfo>();
    // A plain folder has no collection settings to read, so FolderType must be non-zero before the
    // values SetTemplColInfo writes can be read back.
    if (GetTemplFolderInfo()->FolderType == 0)
        return info;
    TDoc* page = Page();
    if (!page)
        return info;
    const TDocFld* fs = page->GetDocFld(kFolderSettings);
    info->ColItemType = readString(fs, QStringLiteral("ColItemType"));
    info->GridHeight = readInteger(fs, QStringLiteral("GridHeight"), 1);
    info->HeaderColor = readInteger(fs, QStringLiteral("HeaderColor"), kDefaultHeaderColor);
    info->HeaderFontColor = readInteger(fs, QStringLiteral("HeaderFontColor"), kDefaultHeaderFontColor);
    if (const TDocFld* grids = page->GetDocFld(kGrids)) {
        for (int i = 0; i < grids->cmdFPC(); ++i) {
            const QString name = grids->cmdFPN(i);
            // Columns and GridProps.Items grow together, so one index serves both; SetTemplColInfo
            // relies on this when it takes GridProps by position.
            info->Columns << name;
            const TDocFld* f = page->GetDocFld(name);
            info->GridProps.Items.push_back({name, readString(f, QStringLiteral("GridCaption"), name),
                                             readInteger(f, QStringLiteral("GridSize"), 30)});
        }
    }
    return info;
}

std::shared_ptr<const QStringList> TQorFolderTemplateDynamic::GetTemplPaths() const {
    auto paths = std::make_shared<QStringList>();
    TDoc* page = Page();
    if (const TDocFld* f = page ? page->GetDocFld(kTemplPaths) : nullptr)
        for (int i = 0; i < f->cmdFPC(); ++i)
            *paths << f->cmdFPN(i) + u'=' + f->GetFldPrps(i)->RAsString();
    return paths;
}

std::shared_ptr<const TSelBtnSpis> TQorFolderTemplateDynamic::GetSelBtnSpis() const {
    auto list = std::make_shared<TSelBtnSpis>();
    TDoc* page = Page();
    if (!page)
        return list;
    // Follows a name kept in fld to another field of the page and makes a separate TDocFld from
    // it, owned by the list entry. An empty name or one the page lacks gives nullptr, so KeyFld,
    // ResFld and DopFld may each be null.
    auto named = [page](const TDocFld& fld, const char* prop) -> std::unique_ptr<TDocFld> {
        const QString name = readString(&fld, QString::fromLatin1(prop));
        const TDocFld* f = name.isEmpty() ? nullptr : page->GetDocFld(name);
        return f ? std::make_unique<TDocFld>(f) : nullptr;
    };
    for (int i = 0; i < page->cmdDFC(); ++i) {
        const TDocFld* f = page->GetDocFlds(i);
        if (!f->GetFldPrp(QStringLiteral("SelBtnClassName")))
            continue;
        TSelBtnSpis::El el;
        el.Fld = std::make_unique<TDocFld>(f);
        el.KeyFld = named(*el.Fld, "KeyFldName");
        el.ResFld = named(*el.Fld, "ResFldName");
        el.DopFld = named(*el.Fld, "DopFldName");
        list->Add(page->cmdDFN(i), std::move(el));
    }
    return list;
}

void TQorFolderTemplateDynamic::SetTemplFolderInfo(const TTemplFolderInfo& info) {
    TDoc* page = Page();
    if (!page)
        return;
    if (info.Name != Name)
        DocTemplate->Doc.cmdHRDP(page_, info.Name);
    // The collection settings share the field: only the three folder values are rewritten.
    page = Page();
    page->cmdCDF(kFolderSettings, QString());
    setInteger(*page, kFolderSettings, QStringLiteral("FolderType"), info.FolderType);
    setString(*page, kFolderSettings, QStringLiteral("FolderStyleLib"), info.FolderStyleLib);
    setString(*page, kFolderSettings, QStringLiteral("FolderNameCaption"), info.FolderNameCaption);
}

void TQorFolderTemplateDynamic::SetTemplPropsInfo(const TTemplPropsInfo& info) {
    TDoc* page = Page();
    if (!page)
        return;
    // Names missing from the new list are to lose their Property mark while the fields themselves
    // stay, since they may also serve a sub-folder or a column.
    const QStringList keep = info.GetPropsNames();
    for (int i = 0; i < page->cmdDFC(); ++i) {
        const QString name = page->cmdDFN(i);
        if (readInteger(page->GetDocFlds(i), kProperty, -1) >= 0 && !keep.contains(name, Qt::CaseInsensitive))
            page->cmdDFP(name, kProperty);
    }
    for (const TTemplPropInfo& p : info.Items) {
        page->cmdCDF(p.Name, QString());
        setInteger(*page, p.Name, kProperty, int32_t(p.VarType));
    }
}

void TQorFolderTemplateDynamic::SetTemplSubsInfo(const TTemplSubsInfo& info) {
    TDoc* page = Page();
    if (!page)
        return;
    // Must come before the new list is written: the old list tells which settings fields belong to
    // it, and without this step the fields of removed sub-folders would stay behind on the page.
    dropListed(*page, kSubFolders);
    page->cmdCDF(kSubFolders, QString());
    for (const TTemplSubInfo& s : info.Items) {
        // Joined the way GetTemplSubsInfo cuts it; an empty template still leaves the ';', so
        // "Orders;" reads back as caption "Orders" and no template.
        setString(*page, kSubFolders, s.SubName, s.SubCaption + u';' + s.SubTempl);
        page->cmdCDF(s.SubName, QString());
        setInteger(*page, s.SubName, QStringLiteral("ViewType"), int32_t(s.ViewType));
        setString(*page, s.SubName, QStringLiteral("EmColFld"), s.EmColFld);
        // Stored as 1 or 0, and the getter takes nothing but 1 as true.
        setInteger(*page, s.SubName, QStringLiteral("Popup"), s.Popup ? 1 : 0);
        setString(*page, s.SubName, QStringLiteral("PopupField"), s.PopupField);
        setInteger(*page, s.SubName, QStringLiteral("PopupWidth"), s.PopupWidth);
        setInteger(*page, s.SubName, QStringLiteral("PopupHeight"), s.PopupHeight);
    }
}

void TQorFolderTemplateDynamic::SetTemplColInfo(const TTemplColInfo& info) {
    TDoc* page = Page();
    if (!page)
        return;
    // FolderSettings is not dropped first, because FolderType, FolderStyleLib and
    // FolderNameCaption stand in the same field and must survive.
    page->cmdCDF(kFolderSettings, QString());
    setString(*page, kFolderSettings, QStringLiteral("ColItemType"), info.ColItemType);
    setInteger(*page, kFolderSettings, QStringLiteral("GridHeight"), info.GridHeight);
    setInteger(*page, kFolderSettings, QStringLiteral("HeaderColor"), info.HeaderColor);
    setInteger(*page, kFolderSettings, QStringLiteral("HeaderFontColor"), info.HeaderFontColor);
    dropListed(*page, kGrids);
    page->cmdCDF(kGrids, QString());
    for (int i = 0; i < info.Columns.size(); ++i) {
        const QString& name = info.Columns[i];
        setString(*page, kGrids, name, name);
        page->cmdCDF(name, QString());
        // Taken by position, not by name. When GridProps is shorter than Columns, the missing
        // entries are written with the name as caption and 30 as size, the same defaults the
        // getter uses: three columns with two entries give the third such values.
        const TTemplGridPropInfo* g = info.GridProps.GetProps(i);
        setString(*page, name, QStringLiteral("GridCaption"), g ? g->Caption : name);
        setInteger(*page, name, QStringLiteral("GridSize"), g ? g->Size : 30);
    }
}

void TQorFolderTemplateDynamic::SetTemplPaths(const QStringList& paths) {
    TDoc* page = Page();
    if (!page)
        return;
    // cmdDDF and not dropListed: the properties of this field are path lines, not names of other
    // fields on the page.
    page->cmdDDF(kTemplPaths);
    page->cmdCDF(kTemplPaths, QString());
    for (const QString& line : paths) {
        // The first '=' splits: "a=b=c" is kept as a with "b=c" and reads back unchanged, while
        // "a" alone reads back as "a=".
        const int eq = line.indexOf(u'=');
        setString(*page, kTemplPaths, eq < 0 ? line : line.left(eq), eq < 0 ? QString() : line.mid(eq + 1));
    }
}

// ---- static

TQorFolderTemplateStatic::TQorFolderTemplateStatic(const TQorFolderTemplateDynamic& source)
    : TQorFolderTemplate(source.Name, source.DocTemplate) {
    // Each getter builds a new record, so the copy does not follow later changes of the page, and
    // source may be gone afterwards. DocTemplate is still shared: GetPage and SaveCard reach the
    // live document, which must outlive this object.
    ColInfo = source.GetTemplColInfo();
    FolderInfo = source.GetTemplFolderInfo();
    PropsInfo = source.GetTemplPropsInfo();
    SubsInfo = source.GetTemplSubsInfo();
    Paths = source.GetTemplPaths();
    SelBtnSpis = source.GetSelBtnSpis();
}

void TQorFolderTemplateStatic::SetTemplFolderInfo(const TTemplFolderInfo& info) {
    // A new record replaces the old one instead of being written into, so whoever shares the
    // earlier pointer keeps what it read. The same holds for the setters below.
    FolderInfo = std::make_shared<TTemplFolderInfo>(info);
}
void TQorFolderTemplateStatic::SetTemplPropsInfo(const TTemplPropsInfo& info) {
    PropsInfo = std::make_shared<TTemplPropsInfo>(info);
}
void TQorFolderTemplateStatic::SetTemplSubsInfo(const TTemplSubsInfo& info) {
    SubsInfo = std::make_shared<TTemplSubsInfo>(info);
}
void TQorFolderTemplateStatic::SetTemplColInfo(const TTemplColInfo& info) {
    ColInfo = std::make_shared<TTemplColInfo>(info);
}
void TQorFolderTemplateStatic::SetTemplPaths(const QStringList& paths) {
    Paths = std::make_shared<QStringList>(paths);
}

// ---- document template

TQorDocTemplate::TQorDocTemplate() : FileName(kUntitledTemplate) {}

void TQorDocTemplate::Load(const QString& fileName) {
    // Current works by page index, so it must go before the pages change; pointers from
    // GetCurFolderTempl are invalid from here on. FileName is set last, so a load that throws
    // leaves the old name.
    Current.reset();
    Doc.cmdLoad(fileName);
    FileName = fileName;
}

void TQorDocTemplate::Save(const QString& fileName) {
    Doc.cmdSave(fileName);
    FileName = fileName;
}

void TQorDocTemplate::NewDocTemplate() {
    Current.reset();
    Doc.cmdClear();
    FileName = kUntitledTemplate;
}

TQorFolderTemplateDynamic* TQorDocTemplate::GetCurFolderTempl() {
    // The earlier object is destroyed even when nullptr is answered, so a pointer from a previous
    // call must not be kept.
    Current.reset();
    const int handle = Doc.cmdHDPS();
    if (handle < 0 || handle >= Doc.GetCount())
        return nullptr;
    Current = std::make_unique<TQorFolderTemplateDynamic>(Doc.cmdDPS(), this);
    Current->SetDynaInfo(handle);
    return Current.get();
}

std::unique_ptr<TQorFolderTemplateStatic> TQorDocTemplate::GetFoldersTempl(int index) {
    if (index < 0 || index >= Doc.GetCount())
        return nullptr;
    TQorFolderTemplateDynamic view(Doc.cmdDPN(index), this);
    view.SetDynaInfo(index);
    return std::make_unique<TQorFolderTemplateStatic>(view);
}

std::unique_ptr<TQorFolderTemplateStatic> TQorDocTemplate::GetFolderTempl(const QString& name) {
    const int index = Doc.IndexOf(name);
    return index < 0 ? nullptr : GetFoldersTempl(index);
}

std::unique_ptr<TQorFolderTemplateStatic> TQorDocTemplate::FolderTemplByCaption(const QString& caption) {
    for (int i = 0; i < Doc.GetCount(); ++i) {
        TDoc* page = Doc.GetDocs(i);
        // A page without FolderSettings is passed over. Captions need not be unique: the first
        // page in order wins, and an empty caption finds the first page whose settings hold none.
        const TDocFld* fs = page ? page->GetDocFld(kFolderSettings) : nullptr;
        if (fs &&
            readString(fs, QStringLiteral("FolderNameCaption")).compare(caption, Qt::CaseInsensitive) == 0)
            return GetFoldersTempl(i);
    }
    return nullptr;
}

TTemplDocInfo TQorDocTemplate::GetTemplDocInfo() const {
    TTemplDocInfo info;
    if (const TDocFld* f = Doc.DefaultDoc().GetDocFld(kEDocInfo)) {
        info.RootName = readString(f, QStringLiteral("RootName"));
        info.RootCaption = readString(f, QStringLiteral("RootCaption"));
        info.RootTemplate = readString(f, QStringLiteral("RootTemplate"));
        info.PrintScript = readString(f, QStringLiteral("PrintScript"));
    }
    return info;
}

void TQorDocTemplate::SetTemplDocInfo(const TTemplDocInfo& info) {
    TDoc& d = Doc.DefaultDoc();
    d.cmdDDF(kEDocInfo);
    d.cmdCDF(kEDocInfo, QString());
    setString(d, kEDocInfo, QStringLiteral("RootName"), info.RootName);
    setString(d, kEDocInfo, QStringLiteral("RootCaption"), info.RootCaption);
    setString(d, kEDocInfo, QStringLiteral("RootTemplate"), info.RootTemplate);
    setString(d, kEDocInfo, QStringLiteral("PrintScript"), info.PrintScript);
}

void TQorDocTemplate::SaveCurTempl(const QString& fileName) {
    // Nothing is written while the default page is current, since it holds the facts of the whole
    // document and is no folder template.
    if (TDoc* page = Doc.GetPage(); page && Doc.cmdHDPS() != TPPUMulDoc::kDefaultHandle)
        page->cmdSave(fileName);
}

void TQorDocTemplate::SaveTemplToCard(const QString& fileName, const QString& pageName) {
    if (TDoc* page = Doc.GetDoc(pageName))
        page->cmdSave(fileName);
}

// The order follows FolderType: 0 a folder, 1 a collection.
QStringList FolderTypeList() {
    return {QStringLiteral("Папка"), QStringLiteral("Коллекция папок")};
}

// The order follows TQorColViewType, so a position converts to the enum: 0 ecvGridCard, 1 ecvGrid,
// 2 ecvEmbedCol.
QStringList ColViewTypeList() {
    return {QStringLiteral("C карточкой"), QStringLiteral("Только грид"),
            QStringLiteral("Встроенная коллекция")};
}

QStringList VarTypeNamesList() {
    return {QStringLiteral("Строка"),  QStringLiteral("Целое"), QStringLiteral("Дробное"),
            QStringLiteral("Дата"),    QStringLiteral("Текст"), QStringLiteral("Любой"),
            QStringLiteral("Двоичный")};
}

}  // namespace qor
