// What the picker tests of the document window share: the books' folders of a test, a window bound to a
// document of the test's kind, and the scripted user working the reference books it opens.
#pragma once

#include "DocWindowTestSupport.h"

#include "platform/widgets/ApolloGrid.h"
#include "support/FormScript.h"
#include "ui/books/BookScript.h"
#include "ui/books/BooksFixture.h"
#include "ui/books/Sprav.h"

#include <functional>

namespace docwindow_test {

template <class Doc>
class PickerFixture : public books_test::BooksFixture, protected books_test::BookScript {
  protected:
    PickerFixture() : savedProgramDir_(ProgramDir) {
        ProgramDir = WorkDir;
        ArchiveSlots().ClearSlots();
        ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        doc = new Doc;
        form.BindDocument(doc);
    }
    ~PickerFixture() override { ProgramDir = savedProgramDir_; }

    QString savedProgramDir_;
    TestForm form{1};
    Doc* doc = nullptr;
};

}  // namespace docwindow_test
