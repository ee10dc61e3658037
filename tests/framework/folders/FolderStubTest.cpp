// The folder stub as scripts use it: created by class name in a script run by the engine, on folder
// documents in a test folder whose templates the catalogue there names.
#include "FolderSupport.h"
#include "TemplFixture.h"

#include "framework/ScriptEngine.h"
#include "framework/common/UqOrAlias.h"
#include "framework/engine/DSDrivers.h"
#include "framework/engine/DSSegment.h"
#include "framework/folders/UEFoldByTempl.h"
#include "framework/folders/UQorFolderStub.h"
#include "platform/rtl/Questions.h"
#include "platform/win/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace foldertest {
namespace {

const char* const kCommands[] = {"InitParam",    "CreateRootFolder", "ReleaseRootFolder", "CloseRootFolder",
                                 "SelRoot",      "SaveDoc",          "DropDoc",           "NewSubFolder",
                                 "NewSubCol",    "AddNewItem",       "ShowNextTime",      "SelectSubFolder",
                                 "SelectSubCol", "GetFolder",        "SelectItem",        "ReleaseFolder",
                                 "SaveFolder",   "CloseFolder",      "ItemCount",         "FolderCnt",
                                 "GetResource",  "SetNullString",    "Nonsense"};

// The program folder P holds templates\qordocs.ini naming "Decl" and its template; P\docs\decl.ppd is a
// document of it: the root with Number "A1", Goods with items 0 (Code 1, Name Болты) and 1 (Code 2).
// The script has the stub FS and the data sources Root, Goods, Item, Sub, Col and Item2 with prefix
// variables of their names in upper case.
class FolderStubTest : public testing::Test, public ScriptEngine {
  protected:
    FolderStubTest() {
        if (!qOrAliasManager)
            qOrStandardAlias();
        program = QString::fromStdString(dir.path());
        TemplateListProgramFolder() = program;
        QDir().mkpath(program + "/templates/Decl");
        QDir().mkpath(program + "/docs");
        win::IniFile(program + "/templates/qordocs.ini").writeString("docs", "Decl", "Декларация");
        TQorDocTemplate templ;
        buildTemplate(templ);
        templ.Save(program + "/templates/Decl/Decl_template.ppd");

        TQorFolderManager doc;
        TEFoldByTempl by(&templ, &doc);
        TQorFolderPtr root = by.CreateRootF();
        by.InitPrps(*root);
        root->SetString("Number", "A1");
        root->Save();
        TQorFolderPtr goods = by.CreateSubF(*root, "Goods");
        auto& col = static_cast<TColQorFolder&>(*goods);
        for (const char* code : {"1", "2"}) {
            TQorFolderPtr it = col.NewItem();
            by.InitPrps(*it);
            it->SetString("Code", code);
            it->SetString("Name", code == QString("1") ? "Болты" : "");
            it->Save();
        }
        doc.Save(file("docs/decl.ppd"));

        qorfolderstb::Register();
        QString setup =
            "Block(DS('FS', 7), Const('FS', 0, 'Global', 'FS'), Func('Create', 'FS', 1, , , ), "
            "FS.Create('TQorFolderStub')";
        for (const char* c : kCommands)
            setup += QStringLiteral(", Func('%1', 'FS', 1, , , )").arg(c);
        for (const char* ds : {"Root", "Goods", "Item", "Sub", "Col", "Item2"})
            setup += QStringLiteral(", DS('%1', 1), Const('%2', 0, 'Global', '%1')")
                         .arg(ds, QString(ds).toUpper());
        EXPECT_EQ(run(setup + ")"), "1:0");
        EXPECT_EQ(reports, QStringList());
    }
    ~FolderStubTest() override { TemplateListProgramFolder().clear(); }

    QString file(const char* name) const { return program + u'/' + QString::fromUtf8(name); }
    // Calls in one block, ` standing for ' and %P for the folder P; the block's value.
    QString ok(QString script) {
        script.replace(u'`', u'\'').replace("%P", program);
        reports.clear();
        const QString r = run("Block(" + script + ")");
        EXPECT_TRUE(reports.isEmpty()) << script.toStdString() << ": " << reports.join(u'|').toStdString();
        return r;
    }
    // One call's value as type:text.
    QString value(QString script) {
        script.replace(u'`', u'\'').replace("%P", program);
        reports.clear();
        const QString r = run(script);
        EXPECT_TRUE(reports.isEmpty()) << script.toStdString() << ": " << reports.join(u'|').toStdString();
        return r;
    }
    QString error(const QString& script) { return firstReport(script); }
    TQorFolderStub& stub() {
        auto* driver = static_cast<TDSClassDriver*>(engine.Segment->cmdDSByName("FS")->Driver.get());
        return *qobject_cast<TQorFolderStub*>(driver->Instance);
    }
    TVarValue* var(const char* ds, const char* name) {
        TVarSegment& vars = *engine.Segment->cmdDSByName(ds)->Vars;
        return vars.cmdVarIndexByName(name) < 0 ? nullptr : vars.cmdVarByName(name);
    }
    QString text(const char* ds, const char* name) {
        TVarValue* v = var(ds, name);
        return v ? QString::number(int(v->VarType())) + u':' + v->RAsString() : QStringLiteral("<none>");
    }
    int handles() { return stub().Manager->Folders.Count(); }
    int stores() { return int(stub().Manager->Stores.size()); }

    testsupport::TempDir dir;
    QString program;
};

TEST_F(FolderStubTest, AScriptOpensChangesSavesAndReleasesADocument) {
    ok("FS.SelRoot(`Root`, `%P/DOCS/Decl.ppd`)");
    EXPECT_EQ(text("Root", "Number"), "0:A1");
    EXPECT_EQ(value("FS.FolderCnt(`Root`)"), "1:4");  // root, Goods and two items
    ok("FS.GetFolder(`Root`, `Item`, `\\Goods\\0`)");
    EXPECT_EQ(text("Item", "Name"), "0:Болты");
    EXPECT_EQ(text("Item", "Code"), "1:1");
    ok("Let(#ITEM.Name, `Шайбы`), FS.SaveFolder(`Item`)");
    // The stored file name goes through the path resolver: "\" and another case.
    ok("FS.ReleaseRootFolder(`Root`, `%P\\Docs\\Saved.ppd`)");
    EXPECT_EQ(stores(), 0);
    EXPECT_EQ(handles(), 0);
    ASSERT_TRUE(QFileInfo::exists(file("docs/Saved.ppd")));

    TQorFolderManager back;
    back.Load(file("docs/Saved.ppd"));
    EXPECT_EQ(back.GetFolderByPath("&Decl&Goods&0")->GetString("Name", QString()), "Шайбы");

    // SaveDoc writes what the pages hold, without copying the data source in.
    ok("FS.SelRoot(`Root`, `%P/docs/Saved.ppd`), Let(#ROOT.Number, `B2`), FS.SaveDoc(`Root`, "
       "`%P\\DOCS\\again.ppd`)");
    TQorFolderManager again;
    again.Load(file("docs/again.ppd"));
    EXPECT_EQ(again.GetRoot()->GetString("Number", QString()), "A1");
}

TEST_F(FolderStubTest, UnknownCommandsAndPhasesFailWithTheirTexts) {
    // The engine hands the name over in upper case.
    EXPECT_EQ(error("FS.Nonsense()"),
              "! Ошибка выполнения команды NONSENSE \"Неизвестная команда для библиотеки поддержки папок "
              "\"NONSENSE\"\"");
    // A file that is no folder document: the execution phase carries the load error.
    QFile bad(file("bad.ppd"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a document");
    bad.close();
    const QString failed = error("FS.SelRoot('Root', '" + file("bad.ppd") + "')");
    EXPECT_TRUE(failed.startsWith("! Ошибка выполнения команды SELROOT \"")) << failed.toStdString();
}

TEST_F(FolderStubTest, EmptyTypedValuesReachTheScriptAsEmptyTextsWhenAsked) {
    ok("FS.SelRoot(`Root`, `%P/docs/decl.ppd`), FS.SelectSubCol(`Root`, `Goods`, `Goods`), "
       "FS.SelectItem(`Goods`, `Item`, 1)");
    // Item 1's Name is empty text; Count of the root holds the integer marker.
    EXPECT_EQ(text("Root", "Count"), "1:-2147483647");
    ok("FS.AddNewItem(`Goods`, `Item2`)");
    EXPECT_EQ(text("Item2", "Code"), "1:-2147483647");

    ok("FS.SetNullString(1), FS.SelectItem(`Goods`, `Item2`, 2), FS.SelRoot(`Sub`, `%P/docs/decl.ppd`)");
    EXPECT_EQ(text("Item2", "Code"), "0:");
    EXPECT_EQ(text("Sub", "Count"), "0:");
    // An empty text copied back gives the typed property its marker again; a number its value.
    ok("Let(#ITEM2.Name, `Гайки`), FS.SaveFolder(`Item2`), Let(#SUB.Count, `5`), FS.SaveFolder(`Sub`)");
    EXPECT_EQ(stub().Manager->Folders.Find("Item2")->Props.GetFldPrp("Code")->RAsInteger(), kEmptyInteger);
    EXPECT_EQ(stub().Manager->Folders.Find("Sub")->Props.GetFldPrp("Count")->RAsInteger(), 5);
    ok("FS.SetNullString(0), FS.SelRoot(`Col`, `%P/docs/decl.ppd`)");
    EXPECT_EQ(text("Col", "Count"), "1:-2147483647");
}

TEST_F(FolderStubTest, EveryEmptyMarkerReadsAsEmptyTextOrAsItsValue) {
    const struct {
        int mode;
        const char *count, *weight, *due;
    } cases[] = {
        {1, "0:", "0:", "0:"},
        {0, "1:-2147483647", "2:-2147483647", "3:30.12.1899"},  // date-time 0 is that day
    };
    for (const auto& c : cases) {
        ok(QStringLiteral("FS.SetNullString(%1), FS.CreateRootFolder(`Root`, `Decl`, ``, ``), "
                          "FS.NewSubFolder(`Root`, `Sub`, `Notes`, ``, ``)")
               .arg(c.mode));
        EXPECT_EQ(text("Root", "Count"), c.count) << c.mode;
        EXPECT_EQ(text("Sub", "Weight"), c.weight) << c.mode;
        EXPECT_EQ(text("Sub", "Due"), c.due) << c.mode;
        ok("FS.DropDoc(`Root`)");
        engine.Segment->cmdDSByName("Root")->Vars->cmdClearVarSegment();
        engine.Segment->cmdDSByName("Sub")->Vars->cmdClearVarSegment();
    }
}

TEST_F(FolderStubTest, MissingFilesUnknownNamesAndPathsRegisterNothing) {
    ok("FS.SelRoot(`Root`, `%P/docs/none.ppd`), FS.GetFolder(`Root`, `Item`, `\\Goods\\0`)");
    EXPECT_EQ(handles(), 0);
    EXPECT_EQ(stores(), 0);
    EXPECT_EQ(value("FS.ItemCount(`Root`)"), "1:0");
    EXPECT_EQ(value("FS.FolderCnt(`Root`)"), "1:0");

    ok("FS.SelRoot(`Root`, `%P/docs/decl.ppd`)");
    ok("FS.GetFolder(`Root`, `Item`, `\\Goods\\0.Name`), FS.GetFolder(`Root`, `Item`, `\\Goods(Code=[1; "
       "2])`)");
    ok("FS.SelectSubFolder(`Root`, `Sub`, `Nothing`), FS.SelectItem(`Root`, `Item`, 0)");
    EXPECT_EQ(handles(), 1);
    ok("FS.GetFolder(`Root`, `Goods`, `\\Goods`), FS.SelectSubFolder(`Root`, `Sub`, `goods`)");
    EXPECT_EQ(handles(), 3);
    EXPECT_EQ(value("FS.ItemCount(`Goods`)"), "1:2");
    EXPECT_EQ(text("Sub", "Number"), "<none>");  // Goods has no properties to copy
}

TEST_F(FolderStubTest, NewDocumentsAreBuiltByTheirTemplateOrPlain) {
    // By template: the root is named by the template, with its properties.
    ok("FS.CreateRootFolder(`Root`, `decl`, `ignored`, `ignored`)");
    EXPECT_EQ(text("Root", "Count"), "1:-2147483647");
    TQorFolder* root = stub().Manager->Folders.Find("Root");
    EXPECT_EQ(root->Name, "Decl");
    EXPECT_EQ(root->Template, "RootT");
    // Only prescribed names make sub-folders; the template decides the kind.
    ok("FS.NewSubFolder(`Root`, `Sub`, `Other`, `x`, `y`), FS.NewSubFolder(`Root`, `Sub`, `Notes`, `x`, "
       "`y`)");
    ASSERT_EQ(handles(), 2);
    EXPECT_EQ(text("Sub", "Text"), "0:");
    ok("FS.NewSubCol(`Root`, `Col`, `Goods`, `x`, `y`)");
    EXPECT_EQ(text("Col", "Code"), "<none>");  // registered, not copied out
    ok("FS.AddNewItem(`Col`, `Item`), FS.AddNewItem(`Col`, `Item2`)");
    EXPECT_EQ(stub().Manager->Folders.Find("Item")->Name, "0");
    EXPECT_EQ(stub().Manager->Folders.Find("Item2")->Name, "1");
    EXPECT_EQ(text("Item2", "Code"), "1:-2147483647");
    EXPECT_EQ(stub().Manager->Templates.size(), 1u);

    // Without a template: the root takes key, caption and template name, sub-folders are plain.
    ok("FS.CreateRootFolder(`Goods`, `Plain`, `Простой`, `PT`), FS.NewSubCol(`Goods`, `Col`, `List`, "
       "`Список`, `LT`)");
    TQorFolder* plain = stub().Manager->Folders.Find("Goods");
    EXPECT_EQ(plain->Name, "Plain");
    EXPECT_EQ(plain->FolderCaption, "Простой");
    EXPECT_EQ(plain->Template, "PT");
    TQorFolderPtr list = plain->GetAutoFolder("List");
    EXPECT_EQ(list->GetFolderType(), tefCol);
    EXPECT_EQ(list->FolderCaption, "Список");
    ok("FS.AddNewItem(`Col`, `Item`)");  // the first Col is found: the templated Goods
    EXPECT_EQ(list->GetSubFoldersCount(), 0);
    EXPECT_EQ(stores(), 2);
}

TEST_F(FolderStubTest, ATemplateThatMakesNoRootKeepsNoDocument) {
    TQorDocTemplate templ;
    buildTemplate(templ);
    TTemplDocInfo info = templ.GetTemplDocInfo();
    info.RootTemplate = "Missing";
    templ.SetTemplDocInfo(info);
    templ.Save(program + "/templates/Decl/Decl_template.ppd");
    ok("FS.CreateRootFolder(`Root`, `Decl`, `c`, `t`)");
    EXPECT_EQ(handles(), 0);
    EXPECT_EQ(stores(), 0);
}

TEST_F(FolderStubTest, ARootNamedOtherThanItsKeyFindsNoTemplateLater) {
    TQorDocTemplate templ;
    buildTemplate(templ, "Other");
    templ.Save(program + "/templates/Decl/Decl_template.ppd");
    ok("FS.CreateRootFolder(`Root`, `Decl`, `c`, `t`), FS.NewSubFolder(`Root`, `Sub`, `Anything`, `Кап`, "
       "`T`)");
    EXPECT_EQ(stub().Manager->Folders.Find("Root")->Name, "Other");
    TQorFolder* sub = stub().Manager->Folders.Find("Sub");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->FolderCaption, "Кап");
}

TEST_F(FolderStubTest, HandlesComeAndGoAndDroppingADocumentTakesItsOwn) {
    ok("FS.SelRoot(`Root`, `%P/docs/decl.ppd`), FS.SelectSubCol(`Root`, `Goods`, `Goods`), "
       "FS.SelectItem(`Goods`, `Item`, 0), FS.SelectItem(`Goods`, `Item`, 1)");
    EXPECT_EQ(handles(), 4);
    EXPECT_EQ(stub().Manager->Folders.Find("item")->Name, "0");
    ok("FS.CloseFolder(`Item`)");
    EXPECT_EQ(stub().Manager->Folders.Find("Item")->Name, "1");
    ok("Let(#ITEM.Name, `Новое`), FS.ReleaseFolder(`Item`)");
    EXPECT_EQ(handles(), 2);
    TQorFolder* goods = stub().Manager->Folders.Find("Goods");
    EXPECT_EQ(goods->GetFolders(1)->GetString("Name", QString()), "Новое");

    // A second document of the same key keeps the template when the first is dropped.
    ok("FS.CreateRootFolder(`Sub`, `Decl`, ``, ``), FS.SelRoot(`Col`, `%P/docs/decl.ppd`), "
       "FS.NewSubFolder(`Sub`, `Item2`, `Notes`, ``, ``)");
    EXPECT_EQ(stub().Manager->Templates.size(), 1u);
    EXPECT_EQ(stores(), 3);
    ok("FS.DropDoc(`Goods`)");  // the handle names the first document
    EXPECT_EQ(stores(), 2);
    EXPECT_EQ(handles(), 3);
    EXPECT_FALSE(stub().Manager->Folders.Find("Root"));
    EXPECT_EQ(stub().Manager->Templates.size(), 1u);
    ok("FS.CloseRootFolder(`Sub`), FS.DropDoc(`Col`)");
    EXPECT_EQ(stores(), 0);
    EXPECT_EQ(handles(), 0);
    EXPECT_EQ(stub().Manager->Templates.size(), 0u);
}

TEST_F(FolderStubTest, TheSmallCommands) {
    ok("FS.InitParam(7)");
    EXPECT_EQ(stub().InitParam, 7);
    qOrAddAlias("STUBDOCS", program + "/docs");
    const QString resolved = value("FS.GetResource(`STUBDOCS@decl.ppd`)");
    EXPECT_TRUE(resolved.startsWith("0:" + program + "/docs")) << resolved.toStdString();
    EXPECT_TRUE(resolved.endsWith("decl.ppd")) << resolved.toStdString();
    ok("FS.SelRoot(`Root`, `STUBDOCS@decl.ppd`)");
    EXPECT_EQ(handles(), 1);
    rtl::ScriptedQuestioner questions;
    questions.answer(rtl::mrOk);
    ok("FS.ShowNextTime()");
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(questions.questions()[0].text, "0");
    // Dropping the data source destroys the stub with its documents.
    ok("DM.DropDS(`FS`)");
}

}  // namespace
}  // namespace foldertest
