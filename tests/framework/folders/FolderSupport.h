// A folder manager on a document in a test folder of its own, with a small tree helper.
#pragma once

#include "framework/document/Udoc.h"
#include "framework/folders/UQorFolderManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace foldertest {

using namespace qor;

class FolderTest : public testing::Test {
  protected:
    FolderTest() = default;
    QString path(const char* name) const { return QString::fromStdString(dir.file(name)); }
    QString pages() const { return store.Doc.PageNames().join(u','); }
    QString fields(const QString& page) {
        TDoc* doc = store.Doc.GetDoc(page);
        QStringList names;
        for (int i = 0; doc && i < doc->cmdDFC(); ++i)
            names << doc->cmdDFN(i);
        return names.join(u',');
    }
    // An item of the collection with typed properties set from text.
    TQorFolderPtr item(TColQorFolder& col, std::initializer_list<std::pair<const char*, const char*>> props) {
        TQorFolderPtr it = col.NewItem();
        for (const auto& [name, value] : props)
            it->CreatePrpFromString(QString::fromUtf8(name), typString, QString::fromUtf8(value));
        it->Save();
        return it;
    }

    testsupport::TempDir dir;
    TQorFolderManager store;
};

}  // namespace foldertest
