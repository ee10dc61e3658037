// The grid-view tests' grid: the declaration table of the document-base fixture, opened through the
// manager, shown by a banded grid. Its fields are NUM, NUM2, G072, SUMMA and NOTE.
#pragma once

#include "framework/dbmanager/BaseSupport.h"
#include "framework/gridviews/dxDBGrid.h"
#include "platform/vcl/DataSource.h"

#include <QStringList>

namespace gridtest {

struct Shown {
    Shown() : manager(base.prepared()), tables(manager->GetQorTables()) {
        decl = tables->GetAutoTables(QStringLiteral("DECL"));
        decl->SetActive(true);
        source.setDataset(decl->GetDataSet());
        grid = std::make_unique<TdxDBGrid>(&form);
        grid->resize(600, 300);
        grid->SetDataSource(&source);
    }
    ~Shown() { grid.reset(); }

    TdxDBGridColumn* column(const char* field) const {
        return grid->ColumnByFieldName(QString::fromUtf8(field));
    }
    QString file(const char* name) const { return QString::fromStdString(base.dir.file(name)); }

    dbtest::Base base;
    std::unique_ptr<dbtest::TTestDBManager> manager;
    std::unique_ptr<TQorTables> tables;
    TQorTable* decl = nullptr;
    vcl::DataSource source;
    QWidget form;
    std::unique_ptr<TdxDBGrid> grid;
};

inline QStringList fieldsOf(const std::vector<TdxDBGridColumn*>& columns) {
    QStringList out;
    for (const TdxDBGridColumn* c : columns)
        out << c->FieldName();
    return out;
}

inline QStringList columnOrder(const TdxDBGrid& grid) {
    QStringList out;
    for (int i = 0; i < grid.ColumnCount(); ++i)
        out << grid.Columns(i)->FieldName();
    return out;
}

}  // namespace gridtest
