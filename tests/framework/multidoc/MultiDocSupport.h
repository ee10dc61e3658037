// A multi-page document made active in a test folder of its own, and pages that say in one line which
// page they are.
#pragma once

#include "framework/multidoc/MultiDoc.h"

#include "framework/document/DocSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace multidoctest {

using docsupport::makeDoc;

// One field "F" whose caption names the page.
inline std::unique_ptr<qor::TDoc> labelled(const QString& caption) {
    return makeDoc({{QStringLiteral("F"), {{QStringLiteral("Caption"), str(caption)}}}});
}
inline QString captionOf(qor::TDoc* page) {
    return page ? page->GetDocFld(QStringLiteral("F"))->GetString(QStringLiteral("Caption"), QString())
                : QStringLiteral("<none>");
}
inline void setCaption(qor::TDoc* page, const QString& caption) {
    page->cmdSFP(QStringLiteral("F"), QStringLiteral("Caption"), str(caption));
}

class MultiDocTest : public testing::Test {
  protected:
    MultiDocTest() {
        doc.SetTempPath(QString::fromStdString(temp.path()));
        doc.SetActive(true);
    }
    QString path(const char* name) const { return QString::fromStdString(dir.file(name)); }
    QString pages() const { return doc.PageNames().join(u','); }
    // The captions of every page, read in page order.
    QString captions() {
        QStringList all;
        for (int i = 0; i < doc.GetCount(); ++i)
            all << captionOf(doc.GetDocs(i));
        return all.join(u',');
    }
    void addLabelled(std::initializer_list<const char*> names) {
        for (const char* n : names)
            doc.AppendDoc(QString::fromUtf8(n), labelled(QString::fromUtf8(n)));
    }

    testsupport::TempDir dir, temp;
    qor::TMultiDoc doc;
};

}  // namespace multidoctest
