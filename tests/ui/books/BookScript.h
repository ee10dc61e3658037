// The scripted user in the reference books a test opens: a step for the next book shown, the choice of
// a record and leaving a book without one.
#pragma once

#include "core/data/Souz.h"
#include "platform/widgets/ApolloGrid.h"
#include "support/FormScript.h"
#include "ui/books/Sprav.h"

#include <cstdint>
#include <functional>

namespace books_test {

class BookScript {
  protected:
    // The next reference book shown is worked by the function.
    void onShow(std::function<void(TfrmSprav&)> work) {
        script.act([work](QDialog& d) { work(static_cast<TfrmSprav&>(d)); });
    }
    static void choose(TfrmSprav& b, uint32_t rec) {
        b.grdBase->GotoRecord(rec);
        b.szBase->go(rec);
        b.acChoiceExecute();
    }
    static void cancel(TfrmSprav& b) { b.acExitExecute(); }

    form_script::FormScript script;
};

}  // namespace books_test
