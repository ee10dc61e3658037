// The inventory of documents reached from the main window as the user reaches it in the running program:
// "Опись документов" → "С чистого листа" opens the inventory's own window on a new inventory, whose
// section grids show their tables.
#include "KindTables.h"
#include "platform/widgets/DrawGrid.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/accompanying/frmOpis.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocShowForm.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

TEST(InventoryWindow, TheMainWindowsNewInventoryOpensTheInventoryWindow) {
    testsupport::ProgramFolders folders;
    windowstest::describeKind(folders, 112, QStringLiteral("VAROP.DBF"));
    form_script::FormScript user;
    user.letRun();
    user.press(QStringLiteral("Да"));
    QString className;
    int sheet = 0;
    bool shown = false;
    int rows[3] = {};
    folders.run([&](TMainFormTalvir& main) {
        main.OnGTDClick(main.Item(QStringLiteral("mnuOpisNew")));
        if (auto* window = dynamic_cast<TfrmOpis*>(FindDocumentWindow(112))) {
            className = window->objectName();
            sheet = window->FFillMode;
            shown = window->isVisible();
            for (int s = 0; s < 3; ++s)
                rows[s] = window->SectionGrid(s) ? window->SectionGrid(s)->RowCount() : 0;
        }
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(className.toStdString(), "TfrmOpis");
    EXPECT_EQ(sheet, 1);
    EXPECT_TRUE(shown);
    // The title row and the blank row of each section's table.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(rows[s], 2) << s;
    EXPECT_TRUE(DocumentWindows().isEmpty());
}

}  // namespace
