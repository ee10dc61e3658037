// The transit declaration window of the tests: a new declaration of a kind's direction, its sheet set by it.
#pragma once

#include "TransitWindowFixture.h"
#include "model/boxes/Rejim.h"
#include "model/transit/DKDCommon.h"
#include "model/transit/DkdMainInternal.h"
#include "model/transit/DocBook.h"
#include "ui/transit/DkdView.h"

namespace transittest {

class DkdFixture : public WindowFixture<TfrmDkdView, TDkdMainInternal> {
  protected:
    // The direction "ЭК", "ИМ", "ТР" or "ПР" in box 1 and the document book; more sets what else it holds.
    void openAs(const QString& direction, const std::function<void(TDkdMainInternal&)>& more = {}) {
        open(7, [&](TDkdMainInternal& d) {
            d.tzGR01->RType()->SetText(direction);
            d.DKDCommon->DocBook->DocType->SetText(direction);
            d.TypeValue()->SetText(QString::number(d.TypeCodeOf(0)));
            if (more)
                more(d);
        });
    }
};

}  // namespace transittest
