// The fields of a document kind as its model's value tree names them: every field node with a stored
// field name, in tree order, with the archive table it belongs to (the kind's slot by the node's archive
// index) and the node that holds it. A table box contributes the fields of its blank row. Names no table
// field can have (longer than ten characters, or not beginning with a letter) are left out.
#pragma once

#include <QString>

#include <vector>

struct TModelField {
    QString Field;       // stored name, leading digits removed, upper case
    int TableIndex = 0;  // 0 to 6: the kind's slot holding the field
    QString NodeName;
    QString ClassName;
};

// Every field of the kind's model once, in tree order; empty for a kind without a model.
std::vector<TModelField> ModelFields(int kind);

// Every document model the program has joins the document factory.
void RegisterDocumentModels();
// The document kinds the program has models for, in kind order.
std::vector<int> ModelledKinds();
