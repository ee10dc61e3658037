/*
 * Fills a query's printed document from its records and decides when to fill it again.
 * CreateMapper picks the mapper from the query's definition, LoadDoc loads the document, and
 * DoMapFlds runs after a record change. The simple document and the master's complex one map the
 * current record onto the designer's page, while the detail's mapper rolls a new document from
 * Template through BuildMDoc. Values move in MapDB2PPD, which does nothing until LoadMapRes has
 * set ResourceLoaded. The detail's mapper skips a rebuild until RebuildNeeded is raised, which the
 * master's scrolls do.
 */
#include "framework/viewer/PrintMapper.h"

#include "framework/viewer/UlnkQueryes.h"

#include "framework/dbmanager/UQorDBManager.h"
#include "framework/designer/Fdesign.h"
#include "framework/document/handlers/Ustylib.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/page/Umprint.h"

#include "platform/rtl/TextCompare.h"
#include "platform/vcl/Dataset.h"
#include "platform/win/PathResolver.h"

#include <QFileInfo>

#include <optional>

namespace {

// The path is resolved before the test, and a folder of that name does not count as a file.
bool FileExists(const QString& file) {
    return QFileInfo(QString::fromStdString(win::resolvePath(file.toStdString()))).isFile();
}

// A field's value onto a document field through its "Caption"; a failure of either side is skipped.
void Transfer(const vcl::Field& field, qor::TDocFld* target) {
    if (!target)
        return;
    try {
        target->SetString(QStringLiteral("Caption"), field.asString());
    } catch (const std::exception&) {
    }
}

// The index of the first of name + "0", "1", "2" on the page, -1 for none.
int SuffixedIndex(const qor::TDoc& page, const QString& name) {
    // The lowest suffix wins: for "Sum" on a page with Sum1 and Sum2, Sum0 is not found and the
    // index of Sum1 is returned.
    for (const char* suffix : {"0", "1", "2"})
        if (const int i = page.cmdDFH(name + QLatin1String(suffix)); i >= 0)
            return i;
    return -1;
}

}  // namespace

// ------------------------------------------------------------------------------------------ base

TPrintMapper::TPrintMapper(TLinkedQuery& Query, TDesignForm& Form) : LinkedQuery(Query), DesignForm(Form) {}

TPrintMapper::~TPrintMapper() = default;

bool TPrintMapper::IsRes(const TLinkedQuery& Query) {
    const TQueryDefObj& def = Query.GetTableDefObj();
    return FileExists(def.GetResPath() + def.GetViewReport());
}

// The order of the tests matters: a missing file outweighs the document type, and a simple
// document is used for a detail as well as for a master. ShowBlank is copied here, before LoadDoc
// reads it to show or hide the designer.
std::unique_ptr<TPrintMapper> TPrintMapper::CreateMapper(TLinkedQuery& Query, TDesignForm& Form) {
    if (!IsRes(Query))
        return std::make_unique<TPrintMapperNotRes>(Query, Form);
    if (Query.GetTableDefObj().GetLoadDocType() == tldSimple)
        return std::make_unique<TPrintMapperSDocMByRec>(Query, Form);
    if (Query.IsDetail()) {
        auto mapper = std::make_unique<TPrintMapperCDocMAllRec>(Query, Form);
        mapper->ShowBlank = Query.GetTableDefObj().GetShowBlank();
        return mapper;
    }
    return std::make_unique<TPrintMapperCDocMByRec>(Query, Form);
}

QString TPrintMapper::ResourceFile(const QString& Name) const {
    return LinkedQuery.GetTableDefObj().GetResPath() + Name;
}

// The library is emptied when asked or when the style file is missing, so a document without its
// own styles does not keep those of the document before it.
void TPrintMapper::LoadStyles(bool ClearFirst) {
    qor::TStyleLibrary& styles = DesignForm.StyleLibrary();
    const QString file = ResourceFile(LinkedQuery.GetTableDefObj().GetViewReportStyle());
    if (ClearFirst || !FileExists(file))
        styles.Clear();
    if (FileExists(file))
        styles.LoadFromFile(file);
}

void TPrintMapper::LoadMapRes() {
    // Lowered before loading, so if cmdLoad throws the mapper counts as having no document and
    // MapDB2PPD leaves the pages alone.
    ResourceLoaded = false;
    const QString file = ResourceFile(LinkedQuery.GetTableDefObj().GetViewReport());
    if (FileExists(file)) {
        DesignForm.Doc().cmdLoad(file);
        ResourceLoaded = true;
    } else {
        DesignForm.cmdClear();
    }
    LoadStyles(false);
}

void TPrintMapper::Print() {
    if (DesignForm.isVisible())
        DesignForm.cmdPrint();
}

// Two passes over one record: first the dataset's fields through the print map, then the extra
// map's pairs. Where both name the same document field, the extra map's value stays, as it is
// written last. Names that the page or the query lacks are skipped.
void TPrintMapper::MapDB2PPD(qor::TDoc& Page, bool WithSuffix) {
    if (!ResourceLoaded)
        return;
    const TQueryDefObj& def = LinkedQuery.GetTableDefObj();
    vcl::TableDataset* data = LinkedQuery.GetDataSet();
    if (!data)
        return;
    for (int f = 0; f < data->fieldCount(); ++f) {
        const vcl::Field& field = *data->field(f);
        const QString name = def.PrintMap->GetPrintFld(field.fieldName());
        const int i = WithSuffix ? SuffixedIndex(Page, name) : Page.cmdDFH(name);
        if (i >= 0)
            Transfer(field, Page.GetDocFlds(i));
    }
    // The extra map's document names are used as they stand; WithSuffix has no effect on them.
    const TDopMapDef& extra = *def.DopMap;
    for (int k = 0; k < extra.GetCount(); ++k)
        if (const vcl::Field* field = LinkedQuery.FindField(extra.GetFieldName(k)))
            Transfer(*field, Page.GetDocFld(extra.GetFldName(k)));
}

// ----------------------------------------------------------------------------------- no document

void TPrintMapperNotRes::LoadDoc() {
    DesignForm.hide();
    if (LinkedQuery.IsMaster())
        LinkedQuery.Owner.DoDocAll();
    else
        LinkedQuery.Owner.DoDocSeparate();
}

void TPrintMapperNotRes::DoMapFlds() {
    InProcess = false;
}

// ------------------------------------------------------------------------------- simple document

void TPrintMapperSDocMByRec::LoadDoc() {
    // The document is loaded and the designer shown before the query set is told to choose the
    // layout; the designer is updated after that.
    LoadMapRes();
    DesignForm.show();
    if (LinkedQuery.IsMaster())
        LinkedQuery.Owner.DoDocAll();
    else if (LinkedQuery.IsDetail() && LinkedQuery.Owner.GetMasterDetailLinkType() == dbl1toM)
        LinkedQuery.Owner.DoDocSeparate();
    else
        LinkedQuery.Owner.DoDocAll();
    DesignForm.cmdUpdate();
}

void TPrintMapperSDocMByRec::DoMapFlds() {
    // The page is asked for at each call, and none is a valid answer: the mapping is skipped, but
    // the view is still refreshed and the marks drawn.
    if (qor::TDoc* page = DesignForm.Doc().GetPage())
        MapDB2PPD(*page, false);
    DesignForm.cmdRefresh();
    DesignForm.Preview->Printer->DrawMarks();
}

QString TPrintMapperSDocMByRec::FldNameByFieldName(const QString& Name) {
    return LinkedQuery.GetTableDefObj().PrintMap->GetPrintFld(Name);
}

// ------------------------------------------------------------------------------ complex document

TPrintMapperCDoc::TPrintMapperCDoc(TLinkedQuery& Query, TDesignForm& Form)
    : TPrintMapper(Query, Form), Template(std::make_unique<qor::TPPUMulDoc>()) {}

// Defined here because the header only declares TPPUMulDoc, and the unique_ptr needs the whole
// type to delete it.
TPrintMapperCDoc::~TPrintMapperCDoc() = default;

// Loads into Template and not into the designer: the designer's document is the result of
// BuildMDoc, which reads the template's bands again at each build.
void TPrintMapperCDoc::LoadMapRes() {
    ResourceLoaded = false;
    const QString file = ResourceFile(LinkedQuery.GetTableDefObj().GetViewReport());
    if (FileExists(file)) {
        Template->cmdLoad(file);
        ResourceLoaded = true;
    } else {
        Template->cmdClear();
    }
    LoadStyles(true);
}

// An inactive query clears the designer, while a template that was not loaded leaves it untouched.
// Otherwise the designer's document is made anew between BeginRoll and EndRoll, band by band in
// the template's page order.
void TPrintMapperCDoc::BuildMDoc(bool MapData) {
    if (!LinkedQuery.GetActive()) {
        DesignForm.cmdClear();
        return;
    }
    if (!ResourceLoaded)
        return;
    DesignForm.cmdClear();
    qor::TPPUMulDoc& doc = DesignForm.Doc();
    // The roll names the pages it adds by their index; the first is the cleared document's own.
    doc.cmdHRDP(0, QStringLiteral("0"));
    doc.BeginRoll(QString(), 0, false);
    int group = -1;
    if (MapData) {
        // A group of -1 means no headers. An empty local key switches them off even when the
        // template has the band, as there is no field to compare.
        group = Template->cmdDPH(QStringLiteral("Группа"));
        if (LinkedQuery.GetTableDefObj().GetLocalKey().isEmpty())
            group = -1;
    }
    const QString localKey = LinkedQuery.GetTableDefObj().GetLocalKey();
    for (int p = 0; p < Template->GetCount(); ++p) {
        qor::TDoc* page = Template->GetDocs(p);
        // Lower case lets the band names match however the template writes their letters. Pages
        // with other names are not rolled in this loop.
        const QString name = rtl::ansiLowerCase(Template->cmdDPN(p));
        if (name == QStringLiteral("шаблон")) {
            if (MapData)
                MapDB2PPD(*page, false);
            doc.Roll(Template->GetDocs(p), 0, 0);
        } else if (name == QStringLiteral("группа")) {
            // With data the header band is skipped here, since the loop over the records rolls it
            // where the key changes.
            if (!MapData)
                doc.Roll(page, 0, 0);
        } else if (name == QStringLiteral("данные")) {
            if (!MapData) {
                doc.Roll(page, 0, 0);
                continue;
            }
            // Null before the first record: leading records without a value get no header.
            std::optional<QString> last;
            // Each key is compared with the one just before it. Keys null, A, A, B give four rows,
            // with headers before the second and the fourth. Keys A, B, A give three headers, so
            // the records have to come sorted by the local key for one header per value. A null
            // after a value does start a group.
            for (LinkedQuery.First(); !LinkedQuery.GetEof(); LinkedQuery.Next()) {
                if (group >= 0) {
                    const vcl::Field& key = LinkedQuery.FieldByName(localKey);
                    const std::optional<QString> value =
                        key.isNull() ? std::nullopt : std::optional<QString>(key.asString());
                    if (value != last) {
                        last = value;
                        qor::TDoc* header = Template->GetDocs(group);
                        MapDB2PPD(*header, false);
                        doc.Roll(header, 0, 0);
                    }
                }
                // Taken again: mapping the header may have moved the template's page cache.
                qor::TDoc* row = Template->GetDocs(p);
                MapDB2PPD(*row, false);
                doc.Roll(row, 0, 0);
            }
            // The query stands on its last record, as one that ran to its end does in the class library,
            // and a head after the data takes that record's values.
            if (!LinkedQuery.GetBof())
                LinkedQuery.Table.Last();
        }
    }
    // The totals come after the other bands wherever their page stands in the template. They are
    // not mapped here, so their fields show what the template holds.
    if (const int totals = Template->cmdDPH(QStringLiteral("Итог")); totals >= 0)
        doc.Roll(Template->GetDocs(totals), 0, 0);
    doc.EndRoll();
}

// -------------------------------------------------------------------------- complex, the master

void TPrintMapperCDocMByRec::LoadDoc() {
    LoadMapRes();
    DesignForm.show();
    // Each band is rolled once without values. Later record changes only map onto the finished
    // page, with no new roll.
    BuildMDoc(false);
    if (LinkedQuery.IsMaster())
        LinkedQuery.Owner.DoDocAll();
    else
        LinkedQuery.Owner.DoDocSeparate();
    DesignForm.cmdUpdate();
}

void TPrintMapperCDocMByRec::DoMapFlds() {
    // Mapped with suffixes, since a field of a rolled page may carry a placement digit after its
    // name.
    if (qor::TDoc* page = DesignForm.Doc().GetPage())
        MapDB2PPD(*page, true);
    DesignForm.cmdRefresh();
    DesignForm.Preview->Printer->DrawMarks();
}

QString TPrintMapperCDocMByRec::FldNameByFieldName(const QString& Name) {
    const QString name = LinkedQuery.GetTableDefObj().PrintMap->GetPrintFld(Name);
    const qor::TDoc* page = DesignForm.Doc().GetPage();
    // An exact name on the page goes before a suffixed one. With no page, or neither form on it,
    // the print map's name is returned unchanged.
    if (!page || page->cmdDFH(name) >= 0)
        return name;
    const int i = SuffixedIndex(*page, name);
    return i >= 0 ? page->cmdDFN(i) : name;
}

// The field whose forward name this is; only a name that none gives loses its last character, the
// placement digit.
QString TPrintMapperCDocMByRec::FieldNameByFldName(const QString& Name) {
    if (const vcl::TableDataset* data = LinkedQuery.GetDataSet())
        for (int f = 0; f < data->fieldCount(); ++f)
            if (const QString field = data->field(f)->fieldName(); FldNameByFieldName(field) == Name)
                return field;
    // For example "Total1" becomes "Total". An empty name stays empty.
    return Name.left(Name.size() - 1);
}

// -------------------------------------------------------------------------- complex, the detail

TPrintMapperCDocMAllRec::TPrintMapperCDocMAllRec(TLinkedQuery& Query, TDesignForm& Form)
    : TPrintMapperCDoc(Query, Form), MasterQuery(Query.Owner.MasterQuery) {
    // The handler keeps a pointer to this mapper, so the destructor has to take it off. It fills
    // the dataset's single beforeScroll slot and replaces a handler set there earlier.
    if (MasterQuery && MasterQuery->GetDataSet())
        MasterQuery->GetDataSet()->events().beforeScroll = [this](vcl::TableDataset&) { MasterScroll(); };
}

TPrintMapperCDocMAllRec::~TPrintMapperCDocMAllRec() {
    // Reads the master and its dataset, so the mapper must be destroyed while both still exist.
    if (MasterQuery && MasterQuery->GetDataSet())
        MasterQuery->GetDataSet()->events().beforeScroll = nullptr;
}

void TPrintMapperCDocMAllRec::MasterScroll() {
    // Only a mark is set: the event comes before the master moves, when the detail still has the
    // old records. The build waits for the next DoMapFlds.
    RebuildNeeded = true;
}

void TPrintMapperCDocMAllRec::LoadDoc() {
    LoadMapRes();
    DesignForm.setVisible(ShowBlank);
    RebuildNeeded = true;
    LinkedQuery.Owner.DoDocAll();
}

// The flag is lowered before the build because BuildMDoc walks the query, and a call caused by
// that walk must return at once. If the build throws, the flag stays down and the next master
// scroll, load or print raises the need again.
void TPrintMapperCDocMAllRec::DoMapFlds() {
    if (!ShowBlank || !RebuildNeeded)
        return;
    RebuildNeeded = false;
    LinkedQuery.DisableControls();
    try {
        BuildMDoc(true);
        DesignForm.cmdUpdate();
    } catch (...) {
        LinkedQuery.EnableControls();
        throw;
    }
    LinkedQuery.EnableControls();
}

// The screen's mode is put back on both ways out, so a failed print does not leave the preview on
// the printer's paper.
void TPrintMapperCDocMAllRec::PrintOnPaper(const std::function<void()>& Build) {
    const bool virtualMode = DesignForm.Preview->VirtualMode;
    DesignForm.Preview->VirtualMode = false;
    try {
        Build();
    } catch (...) {
        DesignForm.Preview->VirtualMode = virtualMode;
        throw;
    }
    DesignForm.Preview->VirtualMode = virtualMode;
}

void TPrintMapperCDocMAllRec::Print() {
    // With the blank not shown, DoMapFlds would return without building, so the document is built
    // here directly. Afterwards the query goes back to its first record.
    if (!ShowBlank) {
        RebuildNeeded = false;
        LinkedQuery.DisableControls();
        try {
            PrintOnPaper([this] {
                DesignForm.cmdUpdate();
                BuildMDoc(true);
                DesignForm.cmdUpdate();
                DesignForm.cmdPrint();
                LinkedQuery.First();
            });
        } catch (...) {
            LinkedQuery.EnableControls();
            throw;
        }
        LinkedQuery.EnableControls();
        return;
    }
    PrintOnPaper([this] {
        DesignForm.cmdUpdate();
        // Raised because DoMapFlds would otherwise skip the build and the document rolled for the
        // screen would be printed.
        RebuildNeeded = true;
        DoMapFlds();
        DesignForm.cmdPrint();
    });
    // The document was rolled for paper, so once the screen's mode is back it is rolled again for
    // the screen.
    DesignForm.cmdUpdate();
    RebuildNeeded = true;
    DoMapFlds();
}
