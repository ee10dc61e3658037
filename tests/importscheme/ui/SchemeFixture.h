// What the dialog tests work on: a scheme of two tables (two fields and one), blocks added where a test
// wants them, and the controls of a dialog found by their names.
#pragma once

#include "importscheme/ImportSchema.h"

#include <QDialog>

#include <gtest/gtest.h>

struct SchemeFixture {
    TImportSchema schema;
    TDataSetArea* goods = table("Товары", {"NAME", "QTY"});
    TDataSetArea* prices = table("Цены", {"PRICE"});

    TDataSetArea* table(const QString& caption, const QStringList& fields) {
        TDataSetArea* t = schema.Areas().Add();
        t->SetCaption(caption);
        for (const QString& name : fields) {
            TFieldArea* f = t->Areas().Add();
            f->SetFieldName(name);
            f->SetFieldType(vcl::ftString);
            f->SetFieldSize(20);
        }
        return t;
    }
    TFieldArea* field(TDataSetArea* t, int index) const { return t->Areas().Items(index); }
    TRange* block(TFieldArea* f, int left, int top, int right, int bottom, TRangeKind kind = rkRange) {
        TRange* r = f->Areas().Add();
        r->SetKind(kind);
        r->SetBounds(left, top, right, bottom);
        r->SetSourceDataSetName("Лист1$");
        return r;
    }
};

template <class T>
T* control(QDialog& d, const char* name) {
    T* c = d.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}
