// The document factory's makers of the transit kinds.
#pragma once

// Registers the models of the transit declaration, the registers, the TIR carnets and the control document with the document factory; the program calls it once
// at start.
void RegisterTransitDocumentModels();
