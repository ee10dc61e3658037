// The document-model factory: each kind's maker, registered by the layer that holds the kind's model,
// and the general maker asked after them.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QStringList>

#include <functional>

class TArcDocument;

// Makes a new, unloaded document model of a kind; raises rtl::Exception "Документ не поддерживается" for
// kind 105 and "Невозможно создание документа с выбранным типом" for kinds no maker is registered for.
TArcDocument* CreateDocumentModel(int kind);
// The same with the initial values "NAME=VALUE" of the maker's caller, each set into the value the
// document finds for the field NAME (its header values among them) without marking it modified; a name
// the document has no value for is passed over.
TArcDocument* CreateDocumentModel(int kind, const QStringList& initialValues);
using TDocumentModelMaker = std::function<TArcDocument*(int kind)>;
// The maker the factory asks; empty removes it.
void SetDocumentModelMaker(TDocumentModelMaker maker);
// Whether one is installed (the program's wiring check reads it).
bool DocumentModelMakerInstalled();
// The maker of one kind's models, asked before the general maker; empty removes it. The layers above
// the declaration register their kinds through it.
void SetDocumentKindMaker(int kind, std::function<TArcDocument*()> maker);
