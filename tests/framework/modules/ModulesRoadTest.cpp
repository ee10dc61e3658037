// The modules as a designer reaches them: the designer window with the full tool, its module folder
// holding the modules' description files, offers both in the field list's "Модули"; two clicks on a
// chart field in design mode open the chart's settings, and fixing the fields turns the grid field on.
#include "ModuleRig.h"

#include "framework/ResourceFolders.h"

#include "framework/designer/Fdesign.h"
#include "framework/designtools/Ffldctrl.h"
#include "framework/designtools/Uqordet.h"
#include "framework/document/Uunibut.h"
#include "framework/modules/FEmbedCol.h"
#include "framework/modules/Fhist.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/page/Uprv.h"

#include "framework/tools/Uhandy.h"
#include "platform/vcl/Screen.h"

#include "support/FormScript.h"
#include "support/MadeDemoFolder.h"

#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

class ModulesRoad : public ResourceFolders {
  protected:
    ModulesRoad() {
        vcl::setPixelsPerInch(96);
        qorDesignToolPackage.clear();
        qorDesignToolClass = QStringLiteral("TQorDesignTool");
        QDir().mkpath(path("modules"));
        for (const char* name : {"qorhist12.ell", "Nestgrid.ell"})
            QFile::copy(QStringLiteral(MODULE_DESCRIPTIONS "/") + name, path("modules/") + name);
        Designer(path("modules/"));
    }
    ~ModulesRoad() override {
        qorDesignToolClass = QStringLiteral("TDesignTool");
        vcl::setPixelsPerInch(0);
    }

    // The designer's settings: its module folder, and the resource folders, the packages' first.
    void Designer(const QString& modules, const QString& resources = QString()) {
        QByteArray ini =
            "[Setup]\r\nResourcePath=" MODULE_PACKAGES "/\r\nModulePath=" + modules.toUtf8() + "\r\n";
        if (!resources.isEmpty())
            ini += "[ResourcePaths]\r\n" + resources.toUtf8() + "=\r\n";
        settings(ini);
    }
    static void Click(TUniButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, 3)); }
    // A module's field made through the field list as a click on its icon makes it; its name.
    static QString MakeModuleField(TDesignForm& form, TFieldControlForm& fields, const QString& module) {
        const QList<QListWidgetItem*> items = fields.ModuleList->findItems(module, Qt::MatchExactly);
        if (items.size() != 1)
            return QString();
        fields.ModuleList->setCurrentItem(items[0]);
        emit fields.ModuleList->itemClicked(items[0]);
        qor::TDoc& page = *form.Doc().GetPage();
        for (int i = 0; i < page.cmdDFC(); ++i)
            if (page.GetDocFlds(i)->GetString("Module", "") == module)
                return page.cmdDFN(i);
        return QString();
    }
};

TEST_F(ModulesRoad, TheDesignerOffersBothModulesAndTakesTheirRoads) {
    TDesignForm form;
    form.show();
    double now = 100;
    form.Preview->Clock = [&] { return now; };
    auto* tool = qobject_cast<TQorDesignTool*>(&form.Tool());
    ASSERT_NE(tool, nullptr);
    Click(form.btnDesign);
    TFieldControlForm& fields = *tool->FieldForm();
    QStringList offered;
    for (int i = 0; i < fields.ModuleList->count(); ++i)
        offered << fields.ModuleList->item(i)->text();
    EXPECT_EQ(offered, QStringList({"EmbedCol", "Histogram"}));

    // The chart: its object chosen as it is made, its settings opened by two clicks on it.
    form_script::FormScript user;
    user.press("Применить");
    const QString chart = MakeModuleField(form, fields, "Histogram");
    ASSERT_FALSE(chart.isEmpty());
    qor::TDocFld& fld = *form.Doc().GetPage()->GetDocFld(chart);
    EXPECT_EQ(fld.GetInteger("SubType", -1), 0);
    bool opened = false;
    user.act([&](QDialog& d) {
        auto& settings = dynamic_cast<THistForm&>(d);
        opened = true;
        EXPECT_EQ(settings.nbSubType->currentIndex(), 0);
        settings.HTextDelta->SetNumber(2);
        settings.BApply->click();
    });
    const QPoint inside(fld.GetInteger("Left", 0) + 20, fld.GetInteger("Top", 0) + 20);
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(form.Preview->Printer, Qt::LeftButton, {}, inside);
        now += 0.1;
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(fld.GetFloat("TextDelta", 0), 2);

    // The grid: made in design mode, a live control once the fields are fixed.
    const QString grid = MakeModuleField(form, fields, "EmbedCol");
    ASSERT_FALSE(grid.isEmpty());
    EXPECT_EQ(form.Doc().GetPage()->GetDocFld(grid)->GetString("EmbedColClassName", ""), "TEmbedColForm");
    EXPECT_TRUE(form.Preview->Printer->findChildren<TEmbedColForm*>().isEmpty());
    Click(form.btnLock);
    const QList<TEmbedColForm*> live = form.Preview->Printer->findChildren<TEmbedColForm*>();
    ASSERT_EQ(live.size(), 1);
    EXPECT_FALSE(live[0]->isHidden());
    EXPECT_NE(form.Doc().GetPage()->GetDocFld(grid)->GetInteger("Control", 0), 0);
}

TEST_F(ModulesRoad, TheDemosPrintedFormDrawsItsChartInTheDesigner) {
    const testsupport::MadeDemoFolder& demo = testsupport::madeDemoFolder();
    ASSERT_TRUE(demo.made) << demo.error;
    const QString folder = demo.dir.path() + "/";
    // The designer on the demo folder: its modules and the chart's series there.
    Designer(folder, folder);
    TDesignForm form;
    form.show();
    form.cmdLoad(folder + "COUNTRY.ppd");
    const qor::TDocFld* chart = form.Doc().GetPage()->GetDocFld("Chart");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetString("Module", ""), "Histogram");
    form.Preview->Printer->Preview();
    vcl::Canvas& page = form.Preview->Printer->Canvas();
    const auto inked = [&](int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (page.pixel(x, y) != vcl::clWhite)
                    return true;
        return false;
    };
    // The series' largest value, the eighth of twelve, reaches the top of the chart; its first value
    // stays below the middle.
    const int left = chart->GetInteger("Left", 0), top = chart->GetInteger("Top", 0);
    const int eighth = left + qRound(7 / 11.0 * chart->GetInteger("Width", 0));
    EXPECT_TRUE(inked(eighth - 3, top, eighth + 3, top + 3));
    EXPECT_FALSE(inked(left + 1, top + 1, left + 12, top + 40));
    // The months' axis line and labels.
    const qor::TDocFld* months = form.Doc().GetPage()->GetDocFld("ChartMonths");
    ASSERT_NE(months, nullptr);
    const int axis = months->GetInteger("Top", 0) + months->GetInteger("Height", 0) - 20;
    EXPECT_TRUE(inked(left + 100, axis, left + 100, axis));
    EXPECT_TRUE(inked(left, axis + 2, left + 40, axis + 18));
}

}  // namespace
