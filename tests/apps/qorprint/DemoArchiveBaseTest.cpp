// The demo's archive base as the viewer opens it: its customs value declarations shown and printed through
// the viewer's query set and print mapper into the print program's form beside its document profile.
#include "framework/dbmanager/UQorApolloDBManDirect.h"
#include "framework/designer/DesignerSupport.h"
#include "framework/designer/Fdesign.h"
#include "framework/viewer/UlnkQueryes.h"
#include "support/DbfTables.h"
#include "support/MadeDemoFolder.h"
#include "support/OwnConfigFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(DemoArchiveBase, TheViewerPrintsADeclarationIntoThePrintProgramsForm) {
    const testsupport::MadeDemoFolder& demo = testsupport::madeDemoFolder();
    ASSERT_TRUE(demo.made) << demo.error;
    testsupport::OwnConfigFolder config;
    const QString folder = demo.dir.path() + u'/';
    // The single record supplies the values looked for in the PDF at the end: 000001 from FNOM_P
    // and INV-117 from FS4. The table is written before the manager prepares the base.
    testsupport::makeDbfTable((folder + u"ARCHIV/ARCH_D1.DBF"_s).toStdString(),
                              {{"FNOM_P", 'C', 6}, {"FS1B", 'C', 60}, {"FS4", 'C', 60}},
                              {{"000001", "Hanse Handelsgesellschaft mbH", "INV-117"}});
    TQorApolloDBManDirect manager(folder + u"Profiles/Архив ДТС1.edd"_s);
    manager.PrepareDB();
    ASSERT_FALSE(manager.HasErrors);
    TDesignForm form;
    TLinkedQueryes queryes(manager.GetQorTables());
    // The form is attached before LoadDoc, after which it is expected to be visible.
    queryes.DesignForm = &form;
    queryes.SetMasterQuery(queryes.GetStartQuery());
    queryes.LoadDoc();
    EXPECT_TRUE(form.isVisible());
    queryes.DoMapFlds();
    const QString pdf = folder + u"viewer.pdf"_s;
    {
        // The inner block ends the life of this object before the PDF is read, so the file is not
        // opened while printing is still under way.
        PrintingToPdf printing(pdf);
        queryes.PrintCurBlank();
    }
    // The sheets become one line with single spaces, so a title that the layout breaks over two
    // lines, such as the one with ДТС-1, is still found as one phrase.
    const QString printed = PdfSheets(pdf).join(u' ').simplified();
    for (const QString& shown : {u"Декларация таможенной стоимости ДТС-1"_s, u"000001"_s, u"INV-117"_s})
        EXPECT_TRUE(printed.contains(shown)) << shown.toStdString() << " in " << printed.toStdString();
}

}  // namespace
