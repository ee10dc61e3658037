// A document base of the viewer's tests: the manager tests' declarations DECL and their goods GOODS,
// and a table ROWS whose KIND values run "", "a", "a", "b", "a" (NAME x, y, z, w, v); a profile written
// by each test with what it says of the three queries; printed documents made in the profile's folder;
// and the embedded designer window, offscreen, with its settings in a folder of the test's own.
#pragma once

#include "framework/dbmanager/BaseSupport.h"
#include "framework/designer/DesignerSupport.h"

#include "framework/viewer/PrintMapper.h"
#include "framework/viewer/UlnkQueryes.h"

#include "framework/ValueSupport.h"

#include "framework/designer/Fdesign.h"
#include "framework/multidoc/PPUMulDoc.h"

#include <QDir>

namespace viewertest {

// A band or page: its fields by name, each at a top and of a height, with a caption when one is given.
struct TestField {
    QString name;
    std::optional<QString> caption;
    int top = 10;
    int height = 20;
    std::optional<QString> hint = std::nullopt;
    int left = 10;
};
struct TestPage {
    QString name;
    std::vector<TestField> fields;
};

// A document of the pages at the path.
inline void WriteDocument(const QString& path, const std::vector<TestPage>& pages) {
    qor::TPPUMulDoc doc;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            doc.cmdCDP(pages[i].name);
        else
            doc.cmdHRDP(0, pages[i].name);
        doc.cmdHSDP(int(i));
        qor::TDoc& page = *doc.GetPage();
        for (const TestField& f : pages[i].fields) {
            const int h = page.cmdHCDF(f.name, -1);
            for (const auto& [name, value] : std::vector<std::pair<QString, int>>{{"Type", 0},
                                                                                  {"Enable", 1},
                                                                                  {"Left", f.left},
                                                                                  {"Top", f.top},
                                                                                  {"Width", 100},
                                                                                  {"Height", f.height}}) {
                const TVarValue v = integer(value);
                page.cmdHCFP(h, name, typInteger, &v);
            }
            if (f.caption) {
                const TVarValue c = str(*f.caption);
                page.cmdHCFP(h, "Caption", typString, &c);
            }
            if (f.hint) {
                const TVarValue c = str(*f.hint);
                page.cmdHCFP(h, "hint", typString, &c);
            }
        }
    }
    doc.cmdSave(path);
}

// The designer's document: each page's name and its fields as name=caption ("name" without one).
inline QStringList Shown(TDesignForm& form) {
    QStringList out;
    qor::TPPUMulDoc& doc = form.Doc();
    for (int p = 0; p < doc.GetCount(); ++p) {
        QStringList fields;
        const qor::TDoc* page = doc.GetDocs(p);
        for (int i = 0; i < page->cmdDFC(); ++i) {
            const qor::TDocFld* f = page->GetDocFlds(i);
            const TVarValue* caption = f->GetFldPrp("Caption");
            fields << page->cmdDFN(i) + (caption ? "=" + caption->RAsString() : QString());
        }
        out << doc.cmdDPN(p) + ": " + fields.join(' ');
    }
    return out;
}

// The table ROWS of the base's data folder.
inline void RowsTable(const dbtest::Base& base) {
    testsupport::makeDbfTable(
        base.file(base.data(), "ROWS.DBF"), {{"KIND", 'C', 10}, {"NAME", 'C', 10}, {"QTY", 'N', 5}},
        {{"", "x", "1"}, {"a", "y", "2"}, {"a", "z", "3"}, {"b", "w", "4"}, {"a", "v", "5"}});
}

// The document profile of the three queries: the keys given for each query (lines of
// "[<QUERY>.queryes.root.]"), further sections, and further keys of the root and of the query
// definitions' own section. DECL is GOODS' master through NUM.
inline QString Profile(const QString& decl, const QString& goods, const QString& rows,
                       const QString& more = {}, const QString& rootKeys = {},
                       const QString& queryesKeys = {}) {
    return "[root.]\nkey=..\nqueryes=..\n" + rootKeys +
           "[key.root.]\nNUM=1\nSUMMA=1\nG072=1\nNOTE=1\n"
           "[queryes.root.]\nTableType=2\n" +
           queryesKeys +
           "DECL=..\nGOODS=..\nROWS=..\n"
           "[DECL.queryes.root.]\ndbtblname=decl.dbf\nlinks=..\n" +
           decl +
           "\n[links.DECL.queryes.root.]\nGOODS=DECL.NUM=:NUM\n"
           "[GOODS.queryes.root.]\n" +
           goods + "\n[ROWS.queryes.root.]\ndbtblname=rows.dbf\n" + rows + "\n" + more;
}

class ViewerBase : public DesignerFolders {
  protected:
    ViewerBase() { RowsTable(base); }
    ~ViewerBase() override {
        queryes.reset();
        manager.reset();
    }

    // The profile with the keys given for each query (lines of "[<QUERY>.queryes.root.]"), and further
    // sections; the query set over its tables, with the designer.
    void Open(const QString& decl, const QString& goods, const QString& rows, const QString& more = {}) {
        const QString profile = Profile(decl, goods, rows, more, rootKeys, queryesKeys);
        queryes.reset();
        manager = base.prepared(profile.toUtf8().constData());
        queryes = std::make_unique<TLinkedQueryes>(manager->GetQorTables());
        queryes->DesignForm = &form;
        queryes->OnDocAll = [this](TLinkedQueryes*) { layouts << "all"; };
        queryes->OnDocSeparate = [this](TLinkedQueryes*) { layouts << "separate"; };
    }
    TLinkedQuery& Query(const QString& name) { return *queryes->GetAutoQueryes(name); }

    // A document of the pages in the profile's folder.
    void Document(const QString& file, const std::vector<TestPage>& pages) {
        WriteDocument(Folder() + file, pages);
    }
    QString Folder() const { return QString::fromStdString(base.dir.file("")); }
    QStringList Shown() { return viewertest::Shown(form); }

    // Further keys of the root and of the query definitions' own section.
    QString rootKeys, queryesKeys;
    dbtest::Base base;
    std::unique_ptr<dbtest::TTestDBManager> manager;
    TDesignForm form;
    std::unique_ptr<TLinkedQueryes> queryes;
    QStringList layouts;
};

}  // namespace viewertest
