// The reference-book manager over the demo's base, as make-demo sets it up: a country picked from OKSMT.
#include "PickerSupport.h"

#include "framework/dbmanager/DemoSupport.h"
#include "framework/values/Uvarseg.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The steps are queued before Select, which runs them while its window is open, so the title is
// copied out there.
TEST(DemoPick, ACountryIsPickedFromTheDemosReferenceBooks) {
    ASSERT_TRUE(pickertest::pickerLoaded());
    const QString folder = dbtest::demoWithManager();
    ASSERT_FALSE(folder.isEmpty()) << testsupport::madeDemoFolder().error;
    TNSIManager manager(folder + "nsimanager.ini");
    ASSERT_EQ(manager.Error(), QString());
    TVarSegment locate, result;
    locate.cmdCreateString("KOD", "643");
    QString title;
    form_script::FormScript user;
    user.act([&](QDialog& dialog) {
        title = dialog.windowTitle();
        pickertest::picker(dialog).OKBtn->click();
    });
    // KOD=643 in the locate segment puts the picker on that country's row. The steps press the
    // button without moving, so the ALFA2 read from the result shows that the locating worked.
    ASSERT_TRUE(manager.Select("OKSMT", &locate, &result, nullptr));
    EXPECT_EQ(title, "Выбор из справочника");
    EXPECT_EQ(result.cmdVarByName("ALFA2")->RAsString().trimmed(), "RU");
    // The picker leaves the table's view file under ppdnsi in the demo's folder.
    EXPECT_TRUE(QFile::exists(folder + "ppdnsi/OKSMT.ini"));
}

}  // namespace
