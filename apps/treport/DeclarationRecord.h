// A cargo declaration as the print library reads it from the tables of a print request: its header
// record, its goods items in their order, and each item's rows of box 47, every field as its trimmed
// text by its upper-case name.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

struct TPrintRequest;

using TFieldTexts = QHash<QString, QString>;

struct TGoodsItem {
    int Number = 0;
    TFieldTexts Fields;
    QList<TFieldTexts> Payments;  // box 47's rows
};

struct TDeclarationRecord {
    TFieldTexts Header;
    QList<TGoodsItem> Goods;
};

// The declarations of the request, read through the table layer: each archived record with the goods
// and box 47 rows of its archive key, or the open document of the working tables. False, with nothing
// read, when a table did not open (the table layer has told the user why); raises rtl::Exception with the
// user's message for a record the table does not hold.
bool ReadDeclarations(const TPrintRequest& request, QList<TDeclarationRecord>& read);
