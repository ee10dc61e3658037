// The transit declaration and the customs post's registers reached from the main window as the user
// reaches them in the running program: the menu item of a new document, its kind or direction chosen, the
// kind's own window open on it.
#include "KindTables.h"
#include "model/tree/Value.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/transit/DkdView.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

using windowstest::describeKind;

TEST(TransitWindows, TheMainWindowsNewDocumentOpensTheKindsWindowOnTheChoice) {
    const struct {
        const char* item;
        int kind;
        const char* fieldList;
        const char* className;
        QString choice;
        int sheet;
        const char* directionField;
        const char* direction;
    } cases[] = {
        {"mnuDKDNew", 7, "VARDKD.DBF", "TfrmDkdView", TfrmDkdView::kKindLines.at(1), 2, "FV1A", "ИМ"},
        {"mnuTIRTransitNew", 56, "VARTIR.DBF", "TfrmTIRView", QStringLiteral("- ИМ -"), 2, "G011", "ИМ"},
        {"mnuPril6New", 63, "VARPRIL6.DBF", "TfrmPril6", QStringLiteral("- ЭК - Экспорт -"), 1, "G011", "ЭК"},
        {"mnuTIR6New", 49, "VARTIR6.DBF", "TfrmTIR6", QStringLiteral("- ТР - Транзит -"), 3, "G011", "ТР"},
        // The export register asks nothing: the export format of the settings gives its sheet.
        {"mnuPril8New", 70, "VARPRIL8.DBF", "TfrmPril8", QString(), 4, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        testsupport::ProgramFolders folders;
        describeKind(folders, c.kind, QString::fromLatin1(c.fieldList));
        form_script::FormScript user;
        user.letRun();
        if (!c.choice.isEmpty())
            user.press(c.choice);
        user.press(QStringLiteral("Да"));
        QString className;
        QString direction;
        int sheet = 0;
        bool shown = false;
        folders.run([&](TMainFormTalvir& main) {
            main.OnGTDClick(main.Item(QString::fromLatin1(c.item)));
            if (TDocShowForm* window = FindDocumentWindow(c.kind)) {
                className = window->objectName();
                sheet = window->FFillMode;
                shown = window->isVisible();
                if (c.directionField)
                    if (auto* value = dynamic_cast<TValue*>(window->CurrentDocument()->FindHeaderValue(
                            QString::fromLatin1(c.directionField), 5)))
                        direction = value->GetText();
            }
            main.Item(QStringLiteral("mnuExit"))->trigger();
        });
        EXPECT_EQ(className.toStdString(), c.className) << c.item;
        EXPECT_EQ(sheet, c.sheet) << c.item;
        EXPECT_TRUE(shown) << c.item;
        EXPECT_EQ(direction.toStdString(), c.direction ? c.direction : "") << c.item;
        EXPECT_TRUE(DocumentWindows().isEmpty()) << c.item;
    }
}

}  // namespace
