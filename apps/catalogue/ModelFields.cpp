#include "ModelFields.h"

#include "model/accompanying/VehicleCard.h"
#include "model/boxes/Box47Table.h"
#include "model/customsvalue/DtsMainInternal.h"
#include "model/declaration/DeclarationVariants.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/DocumentFactory.h"
#include "model/inspection/AktDosm.h"
#include "model/passport/PassportInternal.h"
#include "model/payment/PlatMainInternal.h"
#include "model/transit/TransitDocuments.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/GraphMain.h"
#include "model/tree/GraphTable.h"
#include "model/tree/RowObject.h"

#include <QRegularExpression>
#include <QSet>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// The class name as the source spells it; classes of an unnamed namespace keep only their own name.
QString classOf(const TGraphParent& node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    QString text = QString::fromLatin1(status == 0 && name ? name : typeid(node).name());
    std::free(name);
    return text.mid(text.lastIndexOf(u':') + 1);
}

// A field of the kind's table at the node's archive index (1 to 7), once per table.
void addField(std::vector<TModelField>& out, QSet<QString>& seen, const QString& name,
              const TGraphParent& node, const QString& nodeName, const QString& className) {
    const int index = node.GetArchiveIndex();
    if (index < 1 || index > 7)
        return;
    const QString key = name + u'/' + QString::number(index);
    if (seen.contains(key))
        return;
    seen.insert(key);
    out.push_back({name, index - 1, nodeName, className});
}

void collect(TGraphParent* node, std::vector<TModelField>& out, QSet<QString>& seen) {
    if (auto* field = dynamic_cast<TGraphMain*>(node)) {
        const QString name = StripFieldDigits(field->StoredFieldName()).toUpper();
        // A name no table field can have is in no table: the model reads its default.
        static const QRegularExpression storable(QStringLiteral("^[A-Z][A-Z0-9_]{0,9}$"));
        if (storable.match(name).hasMatch())
            addField(out, seen, name, *node, node->Name(), classOf(*node));
    }
    if (auto* table = dynamic_cast<TGraphTable*>(node))
        if (TRowObject* blank = table->Row(table->RowCount() + 1))
            collect(blank, out, seen);
    // Box 47 rows carry their goods item's number and the save's date and time beside their values:
    // the rows of one item are found by it.
    if (dynamic_cast<TGr47Table*>(node))
        for (const QString& name : {u"N_TOV"_s, u"FDATEOP"_s, u"FTIMEOP"_s})
            addField(out, seen, name, *node, QString(), QString());
    for (int i = 0; i < node->ChildCount(); ++i)
        collect(node->Child(i), out, seen);
}

}  // namespace

std::vector<TModelField> ModelFields(int kind) {
    std::unique_ptr<TArcDocument> document;
    try {
        document.reset(CreateDocumentModel(kind));
    } catch (const std::exception&) {
        return {};
    }
    std::vector<TModelField> fields;
    QSet<QString> seen;
    collect(document.get(), fields, seen);
    // A kind whose new document holds no goods item yet (the bill of lading) shows its item's fields
    // through one made for the look.
    if (document->ItemCount() == 0)
        if (const std::unique_ptr<TArcAddition> item{document->CreateItem()})
            collect(item.get(), fields, seen);
    return fields;
}

std::vector<int> ModelledKinds() {
    std::vector<int> kinds;
    for (int kind = 0; kind <= 210; kind += 7) {
        try {
            std::unique_ptr<TArcDocument> document(CreateDocumentModel(kind));
            kinds.push_back(kind);
        } catch (const std::exception&) {
        }
    }
    return kinds;
}

void RegisterDocumentModels() {
    RegisterTransitDocumentModels();
    RegisterDeclarationVariantModels();
    RegisterValueDeclarationModels();
    RegisterPaymentDocumentModels();
    RegisterAccompanyingDocumentModels();
    RegisterInspectionDocumentModels();
    RegisterPassportDocumentModels();
}
