/*
 * Fills a field drawer's handler slots with lambdas that forward to a library's virtual methods,
 * so the drawer calls an operation by slot number without knowing the library's class. Each slot
 * keeps the bare library pointer, so a library must stay alive until it is unbound with nullptr or
 * replaced.
 */
#include "framework/render/page/FldHandlers.h"

namespace qor {

void BindFldLibrary(TFldDraw& FldDraw, TFldHandlerLibrary* Library) {
    using Op = void (TFldHandlerLibrary::*)(TAbstractDocDraw*);
    // The position in this list is the slot number, so it must follow the drawer's numbering, not
    // the order of declaration in TFldHandlerLibrary: EditFld is declared third but sits in slot
    // 5.
    static constexpr Op ops[kFldOperations] = {
        &TFldHandlerLibrary::DrawFld,   &TFldHandlerLibrary::DemoFld,   &TFldHandlerLibrary::RecalcFld,
        &TFldHandlerLibrary::LocateFld, &TFldHandlerLibrary::CrossFld,  &TFldHandlerLibrary::EditFld,
        &TFldHandlerLibrary::PostFld,   &TFldHandlerLibrary::TurnOnFld, &TFldHandlerLibrary::TurnOffFld};
    for (int i = 0; i < kFldOperations; ++i)
        FldDraw.ModuleHandlers[size_t(i)] =
            Library ? TFldOperationEvent([Library, op = ops[i]](TAbstractDocDraw* d) { (Library->*op)(d); })
                    : TFldOperationEvent();
}

void BindChildLibrary(TFldDraw& FldDraw, TChildHandler* Library) {
    using Op = void (TChildHandler::*)(TAbstractDocDraw*);
    // Same rule as for the field library, with no entries for turning on and off.
    static constexpr Op ops[kChildOperations] = {&TChildHandler::DrawChild,   &TChildHandler::DemoChild,
                                                 &TChildHandler::RecalcChild, &TChildHandler::LocateChild,
                                                 &TChildHandler::CrossChild,  &TChildHandler::EditChild,
                                                 &TChildHandler::PostChild};
    for (int i = 0; i < kChildOperations; ++i)
        FldDraw.ChildHandlers[size_t(i)] =
            Library ? TFldOperationEvent([Library, op = ops[i]](TAbstractDocDraw* d) { (Library->*op)(d); })
                    : TFldOperationEvent();
}

void BindStyleLibrary(TFldDraw& FldDraw, TStyleHandler* Library) {
    FldDraw.StyleHandler = Library
                               ? TFldOperationEvent([Library](TAbstractDocDraw* d) { Library->StyleFld(d); })
                               : TFldOperationEvent();
}

}  // namespace qor
