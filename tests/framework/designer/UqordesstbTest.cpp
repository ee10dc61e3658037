// The designer's script binding as scripts use it: created by class name in a script the engine runs,
// commands sent by name with their parameters by position, windows made, attached, shown, rolled into a
// report and printed to a PDF file read back.
#include "framework/designer/Uqordesstb.h"

#include "DesignerSupport.h"

#include "framework/ScriptEngine.h"
#include "framework/ValueSupport.h"
#include "framework/designer/DesignForms.h"
#include "framework/document/Uunibut.h"
#include "framework/engine/DSDrivers.h"
#include "framework/engine/DSSegment.h"
#include "framework/fields/Ufldapi.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/page/Udetool.h"
#include "framework/render/page/Udocdraw.h"
#include "support/HttpTestServer.h"
#include "support/MadeDemoFolder.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/classes/ClassRegistry.h"
#include "platform/win/CodePage.h"
#include "platform/xbase/Sx.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

// The full design tool, which lives in a package of its own elsewhere: an editing tool by its name.
class TQorDesignTool : public qor::TDesignTool {
    Q_OBJECT
  public:
    Q_INVOKABLE TQorDesignTool() = default;
    bool IsBrowser() override { return false; }
};

namespace {

// What the package's load registers.
const vcl::ClassRegistration<TLumidexStub> registration;

const char* const kCommands[] = {
    // window
    "Browser", "Designer", "Lumidex", "Done", "GetDesignerHandle", "Show", "Hide", "ShowModal", "Visible",
    "WindowState", "SetCaption", "SetLeft", "SetTop", "SetWidth", "SetHeight", "BringToFront", "Update",
    "Refresh", "Clear", "Load", "SilentLoad", "Save", "LoadStyles", "SaveStyles", "SetMenuItem",
    "RunMenuItem", "StructureName", "DefaultSave", "GetUserAction", "GetActionFld", "SetUserAction",
    "SetAutoSave", "SetModified", "SetSaveMode", "GetAutoSave", "GetModified", "GetSaveMode", "PrintPage",
    "Recalc", "SavePageToBMP", "SavePageToGIF", "SavePageToJPG", "Height",
    // pages
    "CDP", "DDP", "SDP", "RDP", "DPH", "DPN", "DPC", "DPS", "HDDP", "HSDP", "HDPS", "HRDP", "MakeUpdate",
    "BeginPrint", "EndPrint", "Print", "ClearPage", "LoadPage", "SavePage",
    // fields and properties
    "CDF", "DDF", "DFH", "DFN", "DFC", "HCDF", "HDDF", "CFP", "DFP", "FPH", "FPN", "FPC", "SFP", "GFP", "FPT",
    "HCFP", "HDFP", "HFPH", "HFPN", "HFPC", "HSFP", "HGFP", "HFPT", "FindFirst", "FindNext",
    // field commands
    "GetNewFldName", "CloneFldName", "CreateFldCaption", "CreateFldText", "CreateFldShape", "CreateFldBitmap",
    "DeleteFld", "CopyFld", "AddFldToGroup", "SubFldFromGroup", "UngroupFld", "UngroupDoc", "AddDoc",
    "FldToFront", "SetObject",
    // bands
    "BeginRoll", "Roll", "PrepareRoll", "CommitRoll", "RollBreak", "EndRoll", "SetTopBands", "SetBottomBands",
    "SetPageHeight", "SignPages", "IsNewPage", "CurrPage", "PageHeight", "CurrPageOffset", "TopBandHeight",
    "BottomBandHeight", "Space",
    // none
    "Nonsense"};

struct Step {
    const char* script;
    const char* value;  // type:text
};

// The stub LX of a script, with the globals CLOSED (how often OnClose() ran) and LINKED.
class Lumidex : public Designer, public ScriptEngine {
  protected:
    Lumidex() {
        QString setup =
            "Block(Var('CLOSED', 1, 'Global'), Var('LINKED', 1, 'Global'), "
            "Func('OnClose', 'Global', 0, , , Let(#CLOSED, CLOSED+1)), DS('Lx', 7), "
            "Const('LX', 0, 'Global', 'Lx'), Func('Create', 'Lx', 1, , , ), LX.Create('TLumidexStub')";
        for (const char* c : kCommands)
            setup += QStringLiteral(", Func('%1', 'Lx', 1, , , )").arg(c);
        EXPECT_EQ(run(setup + ")"), "1:0");
        EXPECT_EQ(reports, QStringList());
    }
    ~Lumidex() override { registered_.reset(); }

    // One script's value as type:text, ` standing for ' and %P for the test's folder.
    QString value(QString script) {
        script.replace(u'`', u'\'').replace("%P"_L1, path(QString()));
        reports.clear();
        const QString r = run(script);
        EXPECT_TRUE(reports.isEmpty()) << script.toStdString() << ": " << reports.join(u'|').toStdString();
        return r;
    }
    // The error a script stops with.
    QString error(QString script) { return firstReport(script.replace(u'`', u'\'')); }
    // Scripts in order, each with its value.
    void RunSteps(std::initializer_list<Step> steps) {
        for (const Step& s : steps)
            EXPECT_EQ(value(QString::fromUtf8(s.script)), QString::fromUtf8(s.value)) << s.script;
    }
    TLumidexStub& stub() {
        auto* driver = static_cast<TDSClassDriver*>(engine.Segment->cmdDSByName("Lx")->Driver.get());
        return *qobject_cast<TLumidexStub*>(driver->Instance);
    }
    TDesignForm& window() { return *stub().Window(); }
    qor::TDoc& page() { return *window().Doc().GetPage(); }
    void Follow(const QString& link, const QStringList& params) {
        const rtl::StringList list(params);
        window().Preview->LinkDoc(link, &list);
    }
    // The full tool registered for the test's time.
    void RegisterFullTool() { registered_ = std::make_unique<vcl::ClassRegistration<TQorDesignTool>>(); }

  private:
    std::unique_ptr<vcl::ClassRegistration<TQorDesignTool>> registered_;
};

class LumidexTables : public Lumidex {
  protected:
    void Steps(std::initializer_list<Step> steps) {
        ASSERT_EQ(value("LX.Browser()"), "1:0");
        RunSteps(steps);
    }
};

// A missing parameter reads as empty, 0 or none; "CDF" and "HCDF" with one parameter make a field of no
// template; the getters answer copies of the property's own type, whatever default is handed.
TEST_F(LumidexTables, FieldsAndProperties) {
    Steps({
        {"LX.DFC()", "1:0"},
        {"LX.CDF(`A`)", "1:0"},
        {"LX.CFP(`A`, `Left`, 1, 5)", "1:0"},
        {"LX.CFP(`A`, `Caption`, 0, `Имя`)", "1:1"},
        {"LX.CDF(`B`, `A`)", "1:1"},
        {"LX.FPC(`B`)", "1:2"},
        {"LX.HCDF(`C`)", "1:2"},
        {"LX.HFPC(2)", "1:0"},
        {"LX.HCDF(`D`, 0)", "1:3"},
        {"LX.HFPC(3)", "1:2"},
        {"LX.CDF(`A`, `C`)", "1:0"},
        {"LX.FPC(`A`)", "1:2"},
        {"LX.DFN(1)", "0:B"},
        {"LX.DFN(9)", "0:"},
        {"LX.DFH(`c`)", "1:2"},
        {"LX.FPH(`A`, `Caption`)", "1:1"},
        {"LX.FPN(`A`, 0)", "0:Left"},
        {"LX.FPT(`A`, `Left`)", "1:1"},
        {"LX.SFP(`A`, `Left`, `7`)", "1:0"},
        {"LX.GFP(`A`, `Left`, ``)", "1:7"},
        {"LX.GFP(`A`, `Caption`, 0)", "0:Имя"},
        {"LX.HSFP(0, 1, 12)", "1:0"},
        {"LX.HGFP(0, 1, 0)", "0:12"},
        {"LX.HFPN(0, 1)", "0:Caption"},
        {"LX.HFPH(0, `Left`)", "1:0"},
        {"LX.HFPT(0, 1)", "1:0"},
        {"LX.HCFP(2, `Width`, 1, 30)", "1:0"},
        {"LX.FindFirst(ConvertToMemo(`Left`))", "1:0"},
        {"LX.FindNext(ConvertToMemo(`Left`), 0)", "1:1"},
        {"LX.FindFirst(ConvertToMemo(`Width`))", "1:2"},
        {"LX.FindNext(ConvertToMemo(`Width`), 2)", "1:-1"},
        {"LX.DFP(`A`, `Left`)", "1:0"},
        {"LX.FPC(`A`)", "1:1"},
        {"LX.HDFP(3, 0)", "1:0"},
        {"LX.HFPC(3)", "1:1"},
        {"LX.DDF(`C`)", "1:0"},
        {"LX.HDDF(0)", "1:0"},
        {"LX.DFC()", "1:2"},
        {"LX.DFN(0)", "0:B"},
    });
}

TEST_F(LumidexTables, Pages) {
    Steps({
        {"LX.DPC()", "1:1"},
        {"LX.CDP(`Вторая`)", "1:0"},
        {"LX.DPC()", "1:2"},
        {"LX.DPH(`вторая`)", "1:1"},
        {"LX.DPH(`Default`)", "1:32767"},
        {"LX.DPN(1)", "0:Вторая"},
        {"LX.HSDP(1)", "1:0"},
        {"LX.HDPS()", "1:1"},
        {"LX.DPS()", "0:Вторая"},
        {"LX.RDP(`Вторая`, `Третья`)", "1:0"},
        {"LX.HRDP(1, `Четвёртая`)", "1:0"},
        {"LX.DPN(1)", "0:Четвёртая"},
        {"LX.CDF(`X`)", "1:0"},
        {"LX.CDF(`Y`)", "1:1"},
        {"LX.SavePage(`%P/page.ppd`)", "1:0"},
        {"LX.ClearPage()", "1:0"},
        {"LX.DFC()", "1:0"},
        {"LX.LoadPage(`%P/page.ppd`)", "1:0"},
        {"LX.DFN(1)", "0:Y"},
        {"LX.SDP(`Четвёртая`)", "1:0"},
        {"LX.DDP(`Четвёртая`)", "1:0"},
        {"LX.DPC()", "1:1"},
        {"LX.HDDP(5)", "1:0"},
        {"LX.HSDP(0)", "1:0"},
        {"LX.HDPS()", "1:0"},
    });
}

// The field commands build through the field library: generated and cloned names, texts from memos.
TEST_F(LumidexTables, FieldCommands) {
    Steps({
        {"LX.CreateFldCaption(`Title`, 10, 20, 100, 30, `Заголовок`)", "0:Title"},
        {"LX.GFP(`Title`, `Caption`, 0)", "0:Заголовок"},
        {"LX.CreateFldText(`T`, 0, 40, 100, 50, ConvertToMemo(`один`), 10)", "0:T"},
        {"LX.CloneFldName(`T`)", "0:T~1"},
        {"LX.CopyFld(`T`, ``, 0)", "1:0"},
        {"LX.DFN(2)", "0:T~1"},
        {"LX.CreateFldShape(`S`, 0, 0, 10, 10, 1)", "0:S"},
        {"LX.GFP(`S`, `Shape`, 0)", "1:1"},
        {"LX.AddFldToGroup(`S`, `Title`)", "1:0"},
        {"LX.GFP(`S`, `Master`, ``)", "0:Title"},
        {"LX.SubFldFromGroup(`S`)", "1:0"},
        {"LX.FPH(`S`, `Master`)", "1:-1"},
        {"LX.FldToFront(`Title`)", "1:0"},
        {"LX.DFN(3)", "0:Title"},
        {"LX.DeleteFld(`T~1`, 0)", "1:0"},
        {"LX.CreateFldBitmap(`P`, 0, 0, 0, 0, `%P/none.bmp`, 0)", "0:P"},
        {"LX.GFP(`P`, `Width`, 0)", "1:100"},
        {"LX.DeleteFld(`P`, 1)", "1:0"},
        {"LX.AddFldToGroup(`S`, `Title`)", "1:0"},
        {"LX.UngroupFld(`Title`, 1)", "1:0"},
        {"LX.FPH(`Title`, `Slaves`)", "1:-1"},
        {"LX.DFC()", "1:3"},
        {"LX.UngroupDoc()", "1:0"},
    });
    EXPECT_EQ(value("LX.GetNewFldName(0)"), "0:" + qor::cmdGetNewFldName(page(), 0));
    EXPECT_EQ(page().GetDocFld("T")->GetString("Caption", "?"), "один\r\n");
}

TEST_F(LumidexTables, WindowSettingsAndActions) {
    Steps({
        {"LX.SetAutoSave(1)", "1:0"},
        {"LX.GetAutoSave()", "1:1"},
        {"LX.SetModified(1)", "1:0"},
        {"LX.GetModified()", "1:1"},
        {"LX.SetSaveMode(258)", "1:0"},
        {"LX.GetSaveMode()", "1:2"},
        {"LX.SetUserAction(`Печать`)", "1:0"},
        {"LX.GetUserAction()", "0:Печать"},
        {"LX.GetActionFld()", "0:"},
        {"LX.StructureName(`Карточка`)", "1:0"},
        {"LX.Visible()", "1:0"},
        {"LX.Show()", "1:0"},
        {"LX.Visible()", "1:1"},
        {"LX.SetCaption(`Отчёт`)", "1:0"},
        {"LX.SetLeft(30)", "1:0"},
        {"LX.SetTop(40)", "1:0"},
        {"LX.SetWidth(900)", "1:0"},
        {"LX.SetHeight(400)", "1:0"},
        {"LX.WindowState(2)", "1:0"},
    });
    EXPECT_EQ(window().StructureName(), "Карточка");
    EXPECT_EQ(window().windowTitle(), "Отчёт");
    EXPECT_TRUE(window().windowState() & Qt::WindowMaximized);
    ASSERT_EQ(value("LX.WindowState(0)"), "1:0");
    EXPECT_EQ(window().pos(), QPoint(30, 40));
    EXPECT_EQ(window().size(), QSize(900, 400));
    EXPECT_EQ(value("LX.Hide()"), "1:0");
    EXPECT_EQ(value("LX.Visible()"), "1:0");
    EXPECT_EQ(value("LX.GetDesignerHandle()"), "1:" + QString::number(window().Id()));
}

// Files, styles and menu functions of the window, by name.
TEST_F(LumidexTables, FilesStylesAndMenus) {
    Steps({
        {"LX.CDF(`A`)", "1:0"},
        {"LX.Save(`%P/doc.ppd`)", "1:0"},
        {"LX.Clear()", "1:0"},
        {"LX.DFC()", "1:0"},
        {"LX.Load(`%P/doc.ppd`)", "1:0"},
        {"LX.DFN(0)", "0:A"},
        {"LX.CDF(`B`)", "1:1"},
        {"LX.SilentLoad(`%P/doc.ppd`)", "1:0"},
        {"LX.DFC()", "1:1"},
        {"LX.MakeUpdate(`%P/doc.ppd`, `%P/update.jx7`)", "1:0"},
        {"LX.SaveStyles(`%P/styles.pps`)", "1:0"},
        {"LX.LoadStyles(`%P/styles.pps`)", "1:0"},
        {"LX.RunMenuItem(`AddPage`)", "1:0"},
        {"LX.DPC()", "1:2"},
        {"LX.SetMenuItem(`Menu`, 0)", "1:0"},
        {"Block(LX.Update(), LX.Refresh(), LX.BringToFront())", "1:0"},
    });
    EXPECT_TRUE(window().btnPopup->isHidden());
    for (const char* file : {"doc.ppd", "update.jx7", "styles.pps"})
        EXPECT_TRUE(QFileInfo::exists(path(file))) << file;
    EXPECT_EQ(error("LX.RunMenuItem(`Nothing`)"),
              "! Ошибка выполнения команды RUNMENUITEM \"Неизвестный пункт меню \"Nothing\"\"");
}

// The page as pictures, and the height its fields take.
TEST_F(LumidexTables, PicturesAndHeight) {
    Steps({
        {"LX.Height()", "1:0"},
        {"LX.CreateFldCaption(`Title`, 10, 20, 100, 30, `Заголовок`)", "0:Title"},
        {"LX.SavePageToBMP(`%P/p.bmp`)", "1:0"},
        {"LX.SavePageToGIF(`%P/p.gif`)", "1:0"},
        {"LX.SavePageToJPG(`%P/p.jpg`)", "1:0"},
        {"LX.Recalc()", "1:0"},
    });
    for (const char* file : {"p.bmp", "p.gif", "p.jpg"})
        EXPECT_FALSE(QImage(path(file)).isNull()) << file;
    qor::TDocDraw measured;
    measured.Doc = &page();
    EXPECT_EQ(value("LX.Height()"), "1:" + QString::number(measured.GetHeight()));
    EXPECT_GT(measured.GetHeight(), 20);
}

// A modal window closed by its user answers its modal result.
TEST_F(LumidexTables, ShowModalAnswersHowTheWindowClosed) {
    ASSERT_EQ(value("LX.Browser()"), "1:0");
    QTimer::singleShot(0, [this] { window().accept(); });
    EXPECT_EQ(value("LX.ShowModal()"), "1:1");
    QTimer::singleShot(0, [this] { window().close(); });
    EXPECT_EQ(value("LX.ShowModal()"), "1:0");
}

// "SetObject" copies a data source's values into the captions of the fields of their names: memo lines
// into a memo caption, text otherwise, and fields without a caption keep what they hold.
TEST_F(LumidexTables, SetObjectFillsCaptions) {
    Steps({
        {"LX.CreateFldCaption(`NAME`, 0, 0, 100, 20, ``)", "0:NAME"},
        {"LX.CDF(`Notes`)", "1:1"},
        {"LX.CFP(`Notes`, `Caption`, 4, ConvertToMemo(`старое`))", "1:0"},
        {"LX.CDF(`KOD`)", "1:2"},
        {"LX.CFP(`KOD`, `Text`, 0, `без подписи`)", "1:0"},
        {"Block(DM.DS(`Card`, 1), Var(`NAME`, 0, `Card`), Var(`Notes`, 4, `Card`), Var(`KOD`, 1, `Card`), "
         "Let(#NAME, `Россия`), Let(#Notes, ConvertToMemo(`раз`)), Let(#KOD, 643), "
         "LX.SetObject(DM.DSByName(`Card`)))",
         "1:0"},
    });
    EXPECT_EQ(page().GetDocFld("NAME")->GetString("Caption", "?"), "Россия");
    EXPECT_EQ(page().GetDocFld("Notes")->GetFldPrp("Caption")->VarType(), typMemo);
    EXPECT_EQ(page().GetDocFld("Notes")->GetString("Caption", "?"), "раз\r\n");
    EXPECT_EQ(page().GetDocFld("KOD")->GetFldPrp("Caption"), nullptr);
    EXPECT_EQ(page().GetDocFld("KOD")->GetString("Text", "?"), "без подписи");
    EXPECT_EQ(error("LX.SetObject(9999)"),
              "! Ошибка выполнения команды SETOBJECT \"Нет источника данных с ключом 9999\"");
}

// "AddDoc" copies another window's page onto this one and answers the new names.
TEST_F(LumidexTables, AddDocCopiesAnotherWindowsPage) {
    TDesignForm other;
    other.Doc().GetPage()->cmdHCDF("A", -1);
    other.Doc().GetPage()->cmdHCDF("B", -1);
    Steps({{"LX.CDF(`A`)", "1:0"}});
    EXPECT_EQ(value(QStringLiteral("LX.AddDoc(%1)").arg(other.Id())), "4:A~1\r\nB\r\n");
    EXPECT_EQ(value("LX.DFC()"), "1:3");
}

TEST_F(Lumidex, ErrorsCarryTheirStageAndTheCommand) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"LX.Nonsense()",
         "! Ошибка выполнения команды NONSENSE \"Неизвестная команда для библиотеки дизайнера документов "
         "\"NONSENSE\"\""},
        {"LX.Show()", "! Ошибка выполнения команды SHOW \"Окно дизайнера документов не задано\""},
        {"LX.CDP(`a`)", "! Ошибка выполнения команды CDP \"Окно дизайнера документов не задано\""},
        {"LX.CDF(`a`)", "! Ошибка выполнения команды CDF \"Окно дизайнера документов не задано\""},
        {"LX.Roll(1, 0, 0)", "! Ошибка выполнения команды ROLL \"Окно дизайнера документов не задано\""},
        {"LX.Lumidex(9999)",
         "! Ошибка выполнения команды LUMIDEX \"Нет окна дизайнера документов с номером 9999\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(error(QString::fromUtf8(c.script)), QString::fromUtf8(c.error)) << c.script;
    // Commands that need no window.
    EXPECT_EQ(value("LX.SetTopBands()"), "1:0");
    EXPECT_EQ(value("LX.SetBottomBands()"), "1:0");

    ASSERT_EQ(value("LX.Browser()"), "1:0");
    window().Doc().cmdHSDP(-1);
    EXPECT_EQ(error("LX.CDF(`a`)"), "! Ошибка выполнения команды CDF \"Нет текущей страницы документа\"");
    EXPECT_EQ(value("LX.HSDP(0)"), "1:0");

    // The structure name is kept before the menu item is refused.
    EXPECT_EQ(error("LX.DefaultSave(`Карточка`)"),
              "! Ошибка выполнения команды DEFAULTSAVE \"Неизвестный пункт меню \"StructureSave\"\"");
    EXPECT_EQ(window().StructureName(), "Карточка");

    // A result that no parameter record can hold fails as it is packed.
    window().UserAction = QString(70000, u'x');
    EXPECT_TRUE(error("LX.GetUserAction()").startsWith("! Ошибка завершения команды GETUSERACTION \""));

    // A page that cannot be read back from the document's work folder fails before the command runs.
    qor::TPPUMulDoc& doc = window().Doc();
    doc.SetCacheSize(1);
    doc.cmdCDP("Вторая");
    doc.cmdHSDP(0);
    doc.GetPage();
    QFile damaged(doc.GetName(1));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("\x05\x00\x00\x00", 4);
    damaged.close();
    doc.cmdHSDP(1);
    EXPECT_TRUE(error("LX.DPC()").startsWith("! Ошибка подготовки команды DPC \""))
        << error("LX.DPC()").toStdString();
}

// "Done" frees a window the script attached; whoever held it sees it gone, and the stub holds none.
TEST_F(Lumidex, DoneFreesAnAttachedWindow) {
    QPointer<TDesignForm> held = new TDesignForm;
    ASSERT_EQ(value(QStringLiteral("LX.Lumidex(%1)").arg(held->Id())), "1:0");
    EXPECT_EQ(value("LX.GetDesignerHandle()"), "1:" + QString::number(held->Id()));
    ASSERT_EQ(value("LX.Done()"), "1:0");
    EXPECT_TRUE(held.isNull());
    EXPECT_EQ(error("LX.Show()"), "! Ошибка выполнения команды SHOW \"Окно дизайнера документов не задано\"");
}

// Every window the stub made stays until the stub goes, even when a later one replaced it as current;
// "Browser" empties the tool package, so "Designer" then needs its tool's class registered.
TEST_F(Lumidex, TheStubKeepsItsWindowsAndFreesThemAtItsEnd) {
    qorDesignToolPackage = "qortools";
    ASSERT_EQ(value("LX.Browser()"), "1:0");
    EXPECT_EQ(qorDesignToolPackage, "");
    const int first = window().Id();
    EXPECT_TRUE(window().Tool().IsBrowser());
    EXPECT_EQ(error("LX.Designer()"),
              "! Ошибка выполнения команды DESIGNER \"Класс \"TQorDesignTool\" не найден\"");
    EXPECT_EQ(window().Id(), first);
    RegisterFullTool();
    ASSERT_EQ(value("LX.Designer()"), "1:0");
    const int second = window().Id();
    EXPECT_FALSE(window().Tool().IsBrowser());
    ASSERT_EQ(value("LX.Browser()"), "1:0");
    EXPECT_NE(FindDesignForm(first), nullptr);
    EXPECT_NE(FindDesignForm(second), nullptr);
    engine.Segment->cmdDropDSByName("Lx");
    EXPECT_EQ(FindDesignForm(first), nullptr);
    EXPECT_EQ(FindDesignForm(second), nullptr);
}

// A "Jx7" link runs its text up to "Link=Jx7" as a script event; other links are the window's own; a
// "Designer" window's close runs "OnClose()".
TEST_F(Lumidex, LinksAndTheCloseReachTheScript) {
    RegisterFullTool();
    ASSERT_EQ(value("LX.Designer()"), "1:0");
    Follow("Jx7", {"Let(#LINKED, LINKED+1)", "Link=Jx7", "Let(#LINKED, 100)"});
    EXPECT_EQ(global("LINKED")->RAsInteger(), 1);
    Follow("Jx7", {});
    EXPECT_EQ(global("LINKED")->RAsInteger(), 1);
    Follow("Action", {"Action=Печать", "FldName=F1"});
    EXPECT_EQ(value("LX.GetUserAction()"), "0:Печать");
    EXPECT_EQ(value("LX.GetActionFld()"), "0:F1");

    ASSERT_EQ(value("LX.Show()"), "1:0");
    window().close();
    EXPECT_EQ(global("CLOSED")->RAsInteger(), 1);
    // A script event of the window may free it: it goes once its handler has returned.
    QPointer<TDesignForm> designer = &window();
    Follow("Jx7", {"LX.Done()", "Link=Jx7"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(designer.isNull());
    EXPECT_EQ(error("LX.Show()"), "! Ошибка выполнения команды SHOW \"Окно дизайнера документов не задано\"");
    // A browser's close tells nobody.
    ASSERT_EQ(value("LX.Browser()"), "1:0");
    ASSERT_EQ(value("LX.Show()"), "1:0");
    window().close();
    EXPECT_EQ(global("CLOSED")->RAsInteger(), 1);
}

// A document from the document server brings its script code: the user sees it first, and No runs nothing.
TEST_F(Lumidex, AFetchedDocumentsScriptLinkAsksFirst) {
    testsupport::HttpTestServer server;
    {
        QTemporaryDir dir;
        qor::TPPUMulDoc doc;
        doc.cmdHRDP(0, "Сервер");
        doc.cmdSave(dir.filePath("a.ppd"));
        server.respond(200, fileBytes(dir.filePath("a.ppd")).toStdString());
    }
    ASSERT_EQ(value("LX.Browser()"), "1:0");
    Follow("Request", {"Resource=@DOCS\\A.PPD",
                       "Request=" + QString::fromStdString(server.address("/get?doc=a")), "Reload="});
    ASSERT_TRUE(window().FetchedOverHttp());
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrNo).answer(rtl::mrYes);
    Follow("Jx7", {"Let(#LINKED, 7)", "Link=Jx7"});
    EXPECT_EQ(global("LINKED")->RAsInteger(), 0);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_TRUE(user.questions()[0].text.contains("Let(#LINKED, 7)"))
        << user.questions()[0].text.toStdString();
    Follow("Jx7", {"Let(#LINKED, 7)", "Link=Jx7"});
    EXPECT_EQ(global("LINKED")->RAsInteger(), 7);
}

// The demo's country card as make-demo writes it, loaded and shown by a script and filled from the demo's
// first country: every field of DBF/OKSMT.DBF has the field of its name on the card.
TEST_F(Lumidex, TheDemosCountryCardShowsACountry) {
    const testsupport::MadeDemoFolder& demo = testsupport::madeDemoFolder();
    ASSERT_TRUE(demo.made) << demo.error;
    const QString folder = demo.dir.path();
    ASSERT_EQ(value("Block(LX.Browser(), LX.Load(`" + folder + "/COUNTRY.ppd`), LX.Show())"), "1:0");
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(page().GetDocFld("Title")->GetString("Caption", "?"), "Карточка страны");

    ASSERT_EQ(value("DM.DS(`Country`, 1)"), "1:0");
    TVarSegment& vars = *engine.Segment->cmdDSByName("Country")->Vars;
    std::map<QString, QString> record;
    sx_Use((folder + "/DBF/OKSMT.DBF").toStdString(), "", xbase::kOpenReadOnly, xbase::kDriverCdx);
    sx_SetTranslate(true);
    sx_GoTop();
    for (int i = 1; i <= sx_FieldCount(); ++i) {
        const std::string field = sx_FieldName(i);
        const QString text =
            QString::fromStdString(win::toUtf8(sx_GetTrimString(field), win::CodePage::Cp1251));
        vars.cmdVar(QString::fromStdString(field), typString)->WAsString(text);
        record[QString::fromStdString(field)] = text;
    }
    sx_Close();
    ASSERT_EQ(record.size(), 3u);
    ASSERT_EQ(value("LX.SetObject(DM.DSByName(`Country`))"), "1:0");
    for (const auto& [field, text] : record) {
        ASSERT_NE(page().GetDocFld(field), nullptr) << field.toStdString();
        EXPECT_EQ(page().GetDocFld(field)->GetString("Caption", "?"), text) << field.toStdString();
    }
}

// A report of three pages rolled from a band window, its pages signed and printed; the roll's state as
// the script reads it.
class LumidexReport : public Lumidex {
  protected:
    // The sheets' texts without their blanks, which the PDF reader puts between some letters.
    QStringList Printed() const {
        QStringList sheets = PdfSheets(pdf);
        for (QString& s : sheets)
            s.remove(QRegularExpression("\\s"));
        return sheets;
    }
    const QString pdf = path("report.pdf");
    const PrintingToPdf printing{pdf};
};

TEST_F(LumidexReport, AScriptRollsSignsAndPrintsThreePages) {
    // The band: a row with the page's number, 38 pixels high in the drawer's measure.
    ASSERT_EQ(value("Block(LX.Browser(), Var(`BAND`, 1, `Global`), Let(#BAND, LX.GetDesignerHandle()), "
                    "LX.CreateFldCaption(`Row`, 10, 0, 200, 40, `Строка`), "
                    "LX.CreateFldCaption(`PageNumber`, 300, 0, 100, 40, ``), LX.Browser(), "
                    "LX.BeginRoll(`Лист`, 0, 1), LX.SetPageHeight(100))"),
              "1:0");
    RunSteps({
        {"LX.IsNewPage()", "1:1"},
        {"LX.CurrPage()", "1:-1"},
        {"LX.Roll(BAND, 0, 0)", "1:0"},
        {"LX.IsNewPage()", "1:0"},
        {"LX.CurrPage()", "1:0"},
        {"LX.CurrPageOffset()", "1:38"},
        {"LX.PageHeight()", "1:100"},
        {"LX.Space()", "1:62"},
        {"LX.TopBandHeight()", "1:0"},
        {"LX.BottomBandHeight()", "1:0"},
        {"Block(LX.Roll(BAND, 0, 0), LX.Roll(BAND, 0, 0), LX.Roll(BAND, 0, 0))", "1:0"},
        {"Block(LX.PrepareRoll(BAND, 0, 0), LX.CommitRoll(BAND, 0, 0))", "1:0"},
        {"LX.CurrPage()", "1:2"},
        {"LX.RollBreak()", "1:0"},
        {"LX.IsNewPage()", "1:1"},
        {"LX.CurrPageOffset()", "1:0"},
        {"LX.EndRoll()", "1:0"},
        {"LX.SignPages(0)", "1:0"},
        {"LX.DPC()", "1:3"},
        {"Block(LX.BeginPrint(), LX.HSDP(0), LX.Print(0, 0), LX.HSDP(1), LX.Print(0, 0), LX.HSDP(2), "
         "LX.Print(0, 0), LX.EndPrint())",
         "1:0"},
    });
    EXPECT_EQ(Printed(), (QStringList{"Строка1Строка1", "Строка2Строка2", "Строка3"}));
}

}  // namespace

#include "UqordesstbTest.moc"
