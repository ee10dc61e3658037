/*
 * Creates document models by kind through registered makers and can fill a new model with initial
 * texts. A kind's own maker is asked first, and the general maker only when the kind has none. The
 * caller owns the model returned.
 */
#include "model/documents/DocumentFactory.h"

#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"

#include <map>
#include <memory>

namespace {

// Built on first use, so makers can be registered during static initialization in whatever order
// the units start.
TDocumentModelMaker& maker() {
    static TDocumentModelMaker m;
    return m;
}

std::map<int, std::function<TArcDocument*()>>& kindMakers() {
    static std::map<int, std::function<TArcDocument*()>> makers;
    return makers;
}

}  // namespace

TArcDocument* CreateDocumentModel(int kind) {
    if (kind == 105)
        throw rtl::Exception(QStringLiteral("Документ не поддерживается"));
    TArcDocument* document = nullptr;
    // A kind's maker that returns null is not followed by the general one; the null ends in the
    // exception below.
    if (const auto it = kindMakers().find(kind); it != kindMakers().end())
        document = it->second();
    else if (maker())
        document = maker()(kind);
    if (!document)
        throw rtl::Exception(QStringLiteral("Невозможно создание документа с выбранным типом"));
    return document;
}

TArcDocument* CreateDocumentModel(int kind, const QStringList& initialValues) {
    // Frees the model if setting a value throws.
    std::unique_ptr<TArcDocument> document(CreateDocumentModel(kind));
    // Puts the former state back on every way out. It is declared after the owner, so it is
    // destroyed first, while the model still exists.
    const struct Restore {
        TArcDocument& doc;
        uint8_t state;
        ~Restore() { doc.SetState(state); }
    } restore{*document, document->GetState()};
    document->SetState(dsLoading);
    for (const QString& line : initialValues) {
        // The line is split at the first "=", so "A=B=C" sets A to "B=C"; a line with no "=" or
        // with nothing before it is skipped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        auto* value = dynamic_cast<TValue*>(document->FindHeaderValue(name, 3));
        // The date, time and status values are tried by stored field name only when the search
        // above found nothing; the first match is kept.
        for (TValue* header : {document->DateValue(), document->TimeValue(), document->StatusValue()})
            if (!value && header && header->StoredFieldName().compare(name, Qt::CaseInsensitive) == 0)
                value = header;
        if (value)
            value->SetText(line.mid(eq + 1));
    }
    return document.release();
}

void SetDocumentModelMaker(TDocumentModelMaker m) {
    maker() = std::move(m);
}

bool DocumentModelMakerInstalled() {
    return bool(maker());
}

void SetDocumentKindMaker(int kind, std::function<TArcDocument*()> m) {
    if (m)
        kindMakers()[kind] = std::move(m);
    else
        kindMakers().erase(kind);
}
