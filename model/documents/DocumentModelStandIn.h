// Narrow stand-ins for services the documents call before their own code exists: the document-model
// factory of the editor.
#pragma once

#include "platform/rtl/DateTime.h"

#include <functional>

class TArcDocument;

// Makes a new, unloaded document model of a kind; raises rtl::Exception "Документ не поддерживается" for
// kind 105 and "Невозможно создание документа с выбранным типом" for kinds no maker is registered for.
TArcDocument* CreateDocumentModel(int kind);
using TDocumentModelMaker = std::function<TArcDocument*(int kind)>;
// The maker the factory asks; empty removes it.
void SetDocumentModelMaker(TDocumentModelMaker maker);
// The maker of one kind's models, asked before the general maker; empty removes it. The layers above
// the declaration register their kinds through it.
void SetDocumentKindMaker(int kind, std::function<TArcDocument*()> maker);
