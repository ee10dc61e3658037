// What the picker tests of the document window share: the books' folders of a test, a window bound to a
// document of the test's kind, and the scripted user working the reference books it opens.
#pragma once

#include "DocWindowTestSupport.h"

#include "core/ui/ApolloGrid.h"
#include "refdata/books/BooksFixture.h"
#include "refdata/books/Sprav.h"
#include "support/FormScript.h"

#include <functional>

namespace docwindow_test {

template <class Doc>
class PickerFixture : public books_test::BooksFixture {
  protected:
    PickerFixture() : savedProgramDir_(ProgramDir) {
        ProgramDir = WorkDir;
        ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        doc = new Doc;
        form.BindDocument(doc);
    }
    ~PickerFixture() override { ProgramDir = savedProgramDir_; }

    // The next reference book shown is worked by the function.
    void onBook(std::function<void(TfrmSprav&)> work) {
        script.act([work](QDialog& d) { work(static_cast<TfrmSprav&>(d)); });
    }
    static void choose(TfrmSprav& b, uint32_t rec) {
        b.grdBase->GotoRecord(rec);
        b.szBase->go(rec);
        b.acChoiceExecute();
    }
    static void cancel(TfrmSprav& b) { b.acExitExecute(); }

    QString savedProgramDir_;
    TestForm form{1};
    Doc* doc = nullptr;
    form_script::FormScript script;
};

}  // namespace docwindow_test
