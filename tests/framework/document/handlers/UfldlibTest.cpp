/*
 * Tests field handlers that are found through description files and may live in packages loaded at
 * run time. Each test writes the .ell files it needs, loads the folder and then looks modules up
 * or lets a page field dispatch to one by its "Module" name. Loading a package registers its
 * classes and unloading removes them, so the presence of the package's class shows whether it is
 * loaded. The last tests call the built-in default handler directly.
 */
#include "framework/document/handlers/Ufldlib.h"
#include "framework/render/page/PageFixture.h"
#include "framework/values/AnsiText.h"

#include "platform/vcl/classes/ClassRegistry.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

using namespace pagetest;

// A handler the program itself holds, reached with an empty "Resource".
class TProgramHandler : public qor::TExternalHandler {
    Q_OBJECT
  public:
    // Q_INVOKABLE lets the constructor be called through Qt's meta-object, without naming the
    // type.
    Q_INVOKABLE TProgramHandler() = default;
};

namespace {

// Registered during static initialisation, so the class can be found by name before any test runs.
const vcl::ClassRegistration<TProgramHandler> programHandler;

class FieldModules : public PageTest {
  protected:
    // A description file of name=value lines in Windows-1251.
    void Ell(const char* file, const QString& className, const QString& resource, const QString& name,
             const char* folder = "mods") {
        QDir().mkpath(Folder(folder));
        QFile f(Folder(folder) + "/" + file);
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            qor::toAnsi("ClassName=" + className + "\r\nResource=" + resource + "\r\nName=" + name + "\r\n"));
    }
    QString Folder(const char* name) const { return QString::fromStdString(dir.file(name)); }
    static bool PackageClassThere() { return vcl::findClass("TTestHandler") != nullptr; }

    testsupport::TempDir dir;
    qor::TFldLibrary library;
};

TEST_F(FieldModules, LoadModulesReadsEveryDescriptionAndKeepsTheActiveOnes) {
    Ell("a.ell", "TTestHandler", TEST_HANDLER_PACKAGE, "Hist");
    Ell("b.ell", "TProgramHandler", "", "hist");
    Ell("c.ell", "TProgramHandler", "", "Гистограмма");
    Ell("d.ell", "TNoSuchHandler", "", "Missing");
    Ell("e.ell", "TTestHandler", "/no/such/package.so", "Lost");
    Ell("f.txt", "TProgramHandler", "", "NotADescription");
    library.LoadModules(Folder("mods"));
    // The three kept are a, b and c. d names an unknown class, e a package that doesn't exist, and
    // f has another extension.
    ASSERT_EQ(library.Count(), 3);
    EXPECT_TRUE(PackageClassThere());
    // "Hist" and "hist" are both kept. Lookup ignores case and returns the first, here index 0.
    EXPECT_EQ(library.GetModule("HIST"), library.GetModules(0));
    EXPECT_EQ(library.GetModules(1)->ClassName, "TProgramHandler");
    ASSERT_NE(library.GetModule("Гистограмма"), nullptr);
    EXPECT_EQ(library.GetModule("Missing"), nullptr);
    // An index past the end gives null instead of an error.
    EXPECT_EQ(library.GetModules(3), nullptr);
    EXPECT_TRUE(library.ModulePath.endsWith('\\'));
    // A second load lets everything go first, the packages too.
    Ell("p.ell", "TProgramHandler", "", "Only", "other");
    library.LoadModules(Folder("other"));
    EXPECT_EQ(library.Count(), 1);
    EXPECT_FALSE(PackageClassThere());
}

TEST_F(FieldModules, APackageWithoutTheClassIsUnloadedAgain) {
    Ell("a.ell", "TOtherHandler", TEST_HANDLER_PACKAGE, "Other");
    library.LoadModules(Folder("mods"));
    EXPECT_EQ(library.Count(), 0);
    // The package did load, but as it lacks the class asked for it is released, and its own
    // TTestHandler goes with it.
    EXPECT_FALSE(PackageClassThere());
}

TEST_F(FieldModules, DispatchKeepsTheCanvasAndSwallowsTheModulesError) {
    Ell("a.ell", "TTestHandler", TEST_HANDLER_PACKAGE, "Hist");
    library.LoadModules(Folder("mods"));
    qor::BindFldLibrary(Fd(), &library);
    Field(At(10, 10, 20, 20,
             {{"Type", I(qor::ftExternal)}, {"Enable", I(1)}, {"Module", S("hist")}, {"Throw", I(1)}}));
    vcl::Pen pen;
    vcl::Brush brush;
    QTransform transform;
    vcl::Rect clip;
    bool same = false;
    // The canvas state is read and compared inside one paint pass. The handler throws because of
    // "Throw", and neither the error nor a changed pen, brush, transform or clip may reach the
    // caller.
    Paint([&] {
        vcl::Canvas& c = *printer.DrawCanvas();
        pen = c.pen();
        brush = c.brush();
        transform = c.transform();
        clip = c.clipRect();
        for (auto op : {&qor::TFldDraw::Draw, &qor::TFldDraw::Demo})
            EXPECT_NO_THROW((Fd().*op)());
        same = c.pen() == pen && c.brush() == brush && c.transform() == transform && c.clipRect() == clip;
    });
    EXPECT_TRUE(same);
    // Editing goes through the handler and the page is drawn again.
    int passes = 0;
    // Counts the passes, since a successful edit must redraw the page exactly once.
    printer.OnPrint = [&](QObject*) { ++passes; };
    Fd().GetPosition();
    EXPECT_TRUE(Fd().Edit());
    EXPECT_EQ(Fd().Fld->GetInteger("Edited", 0), 1);
    EXPECT_EQ(passes, 1);
    library.InitFld(Fd().Fld);
    EXPECT_EQ(Fd().Fld->GetInteger("Initialised", 0), 1);
    // A module nobody loaded leaves its field inert.
    Field(At(10, 10, 20, 20, {{"Type", I(qor::ftExternal)}, {"Enable", I(1)}, {"Module", S("Nobody")}}));
    Paint([&] { Fd().Draw(); });
    EXPECT_FALSE(Inked(0, 0, 199, 99));
    EXPECT_FALSE(Fd().Edit());
    // The callback refers to the local counter, so it has to be removed before the test returns.
    // The library is unbound as well because, as a member of this fixture, it is destroyed before
    // the rig in the base class.
    printer.OnPrint = nullptr;
    qor::BindFldLibrary(Fd(), nullptr);
}

class HandlerDefaults : public PageTest {
  protected:
    qor::TExternalHandler handler;
};

TEST_F(HandlerDefaults, DrawsAHatchedBoxAndActsAsABox) {
    Field(At(10, 10, 40, 40, {{"Type", I(qor::ftExternal)}}));
    Fd().GetPosition();
    Paint([&] {
        // The black ground tells the parts apart: the border shows white, the hatch lines grey,
        // and black between them proves the gaps are left unpainted.
        printer.DrawCanvas()->setBrush({vcl::clBlack, vcl::bsSolid});
        printer.DrawCanvas()->fillRect({0, 0, 200, 100});
        handler.DrawFld(&draw);
    });
    const vcl::Color grey = 224 | 224 << 8 | 224 << 16;
    EXPECT_EQ(Pixel(10, 30), vcl::clWhite);
    bool hatched = false, clear = false;
    // Runs from 12 to 47, inside the box of 10 to 50, so the border isn't counted.
    for (int x = 12; x < 48; ++x) {
        hatched |= Pixel(x, 30) == grey;
        clear |= Pixel(x, 30) == vcl::clBlack;
    }
    EXPECT_TRUE(hatched && clear);
    handler.EditFld(&draw);
    EXPECT_TRUE(Data().EditDone);
    // (48, 48) is just inside the box, and the rectangle below reaches over its top left corner at
    // (10, 10) by a single unit.
    Data().PointX = Data().PointY = 48;
    handler.LocateFld(&draw);
    EXPECT_TRUE(Data().Inside);
    Data().CrossRect = {0, 0, 11, 11};
    handler.CrossFld(&draw);
    EXPECT_TRUE(Data().Crossed);
    handler.TurnOnFld(&draw);
    EXPECT_EQ(Fd().Fld->GetInteger("Turn", 0), 1);
    handler.TurnOffFld(&draw);
    // The default of 1 makes sure that a 0 was really stored; a missing property would fail. The
    // check for turning on uses 0 for the same reason.
    EXPECT_EQ(Fd().Fld->GetInteger("Turn", 1), 0);
}

TEST_F(HandlerDefaults, IconRingsFollowTheFormula) {
    vcl::Canvas& icon = handler.Bitmap().canvas();
    EXPECT_EQ(std::tuple(handler.Bitmap().width(), handler.Bitmap().height()), std::tuple(32, 32));
    EXPECT_EQ(icon.pixel(0, 0), vcl::Color(224 | 224 << 8 | 224 << 16));
    // Colours hold red in the lowest byte, so this is red 195, green 196, blue 208, against the
    // even grey of the corner.
    EXPECT_EQ(icon.pixel(16, 4), vcl::Color(195 | 196 << 8 | 208 << 16));
}

}  // namespace

#include "UfldlibTest.moc"
