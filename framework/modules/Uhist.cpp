/*
 * Draws chart fields and runs the windows that set them up and edit them. EditFld lets the form
 * work on the live field, with a copy in backup_ for undoing. Meanwhile draw_ points to the
 * drawing in progress, so that HistFormApply, called back by the form, can refresh the preview.
 */
#include "framework/modules/Uhist.h"

#include "framework/modules/Fhist.h"
#include "framework/modules/Fmaster.h"
#include "framework/modules/HistDraw.h"

#include <QApplication>

THistHandler::THistHandler() : backup_(std::make_unique<qor::TDocFld>()) {}

THistHandler::~THistHandler() = default;

void THistHandler::InitFld(qor::TDocFld* Fld) {
    backup_->Clear();
    backup_->CopyFromFld(*Fld);
    THistMasterForm form(QApplication::activeWindow());
    form.SetFld(Fld);
    form.Execute();
}

void THistHandler::DrawFld(qor::TAbstractDocDraw* Draw) {
    if (const qor::TDocFld* fld = Draw->FldDraw().Fld)
        hist::DrawChartFld(*Draw->Data().Printer->DrawCanvas(), *fld);
}

void THistHandler::EditFld(qor::TAbstractDocDraw* Draw) {
    qor::TDocFld* fld = Draw->FldDraw().Fld;
    if (fld) {
        draw_ = Draw;
        THistForm form(QApplication::activeWindow());
        form.OnApply = [this](QObject* sender) { HistFormApply(sender); };
        backup_->Clear();
        backup_->CopyFromFld(*fld);
        // Whatever the live apply wrote goes again unless the user applied it, also when the window
        // fails.
        const auto restore = [&] {
            // The contents return into the same object, so the pointer Draw holds stays valid.
            fld->Clear();
            fld->CopyFromFld(*backup_);
            draw_ = nullptr;
        };
        try {
            form.SetFld(fld);
            if (!form.Execute())
                restore();
        } catch (...) {
            restore();
            throw;
        }
        draw_ = nullptr;
    }
    // Set even when there is no field, but not when the form throws.
    Draw->Data().EditDone = true;
}

void THistHandler::HistFormApply(QObject*) {
    // Outside EditFld draw_ is null, and the call does nothing.
    if (draw_ && draw_->Data().Printer)
        draw_->Data().Printer->Preview();
}
