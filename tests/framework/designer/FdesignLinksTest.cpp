// The designer window's links, as the page view hands them on: actions, pages of the open document and of
// others, documents fetched from a test server, programs started with their arguments; and the host
// function, the DDE handler and closing.
#include "framework/designer/Fdesign.h"

#include "DesignerSupport.h"

#include "framework/ValueSupport.h"
#include "framework/designer/DesignForms.h"
#include "framework/engine/uqoreng.h"
#include "framework/values/Uresour.h"
#include "framework/values/Uvarstck.h"
#include "support/HttpTestServer.h"

#include "platform/rtl/Questions.h"
#include "platform/win/Process.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives a designer window from outside: a link goes into the preview's LinkDoc with its parameter
// lines, and the test then reads the window's pages, recorded action, questions and files. The
// fixtures build on one another: a window alone, then a test server holding one document, then a
// scripted user and a program to start. The state of the window carries over from step to step
// within a test, so the order of the links matters.
rtl::StringList Params(const QStringList& lines) {
    return rtl::StringList(lines);
}

// One closing line break is dropped, as it would otherwise give an empty last line. An empty text
// returns an empty list, because split would make one empty element of it.
QStringList Lines(const QString& file) {
    QString text = QString::fromUtf8(fileBytes(file));
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

class Links : public Designer {
  protected:
    // The list is a local that lives until LinkDoc returns. Without parameters the link gets an
    // empty list, not a null pointer.
    void Follow(const QString& link, const QStringList& params = {}) {
        const rtl::StringList list = Params(params);
        form->Preview->LinkDoc(link, &list);
    }
    // Held by pointer so that a test can destroy the window midway and look at what remains.
    std::unique_ptr<TDesignForm> form = std::make_unique<TDesignForm>();
};

TEST_F(Links, AnActionRecordsItAndTheSelectedField) {
    form->Selection().add("Knob");
    Follow("Action", {"Action=Save"});
    EXPECT_EQ(form->UserAction, "Save");
    EXPECT_EQ(form->ActionFld, "Knob");
}

TEST_F(Links, PagesOfTheOpenDocumentAndOfOthers) {
    const QString file = document("C/Res/Form.ppd", {"A", "B", "C"});
    document("C/Res/Other.ppd", {"X", "Z"});
    form->cmdLoad(file);
    // Changed in memory: a reload would lose it.
    form->Doc().GetDocs(0)->cmdHCDF("Extra", -1);
    // The part after the colon is a page index from 0, so 2 is page "C". The field added in memory
    // survives because the file named is the one already open.
    Follow(file + ":2");
    EXPECT_EQ(form->Doc().cmdHDPS(), 2);
    EXPECT_NE(form->Doc().GetDocs(0)->GetDocFld("Extra"), nullptr);
    // Nothing before the colon means the open document. The name is matched without regard to
    // case, so "b" finds "B" at index 1.
    Follow(":b");
    EXPECT_EQ(form->Doc().cmdHDPS(), 1);
    // Index 7 is past the three pages and no page is called "Nowhere": both links leave page 1
    // current.
    Follow(":7");
    Follow(":Nowhere");
    EXPECT_EQ(form->Doc().cmdHDPS(), 1);
    // Another file replaces the open document, and its page is then sought by name: "Z" is the
    // second of two, index 1.
    Follow("@OTHER.PPD:Z");
    EXPECT_EQ(form->FileName(), GetResource("@OTHER.PPD"));
    EXPECT_EQ(form->Doc().PageNames(), (QStringList{"X", "Z"}));
    EXPECT_EQ(form->Doc().cmdHDPS(), 1);
}

// A stored name with a drive letter keeps its colon: the page follows the last part.
TEST_F(Links, AStoredNameWithADriveLetter) {
    document("C/Res/Form.ppd", {"A", "B", "C"});
    form->cmdLoad("C:\\Res\\Form.ppd");
    form->Doc().GetDocs(0)->cmdHCDF("Extra", -1);
    Follow("C:\\Res\\Form.ppd:2");
    EXPECT_EQ(form->Doc().cmdHDPS(), 2);
    EXPECT_NE(form->Doc().GetDocs(0)->GetDocFld("Extra"), nullptr);
}

class ServerLinks : public Links {
  protected:
    // The document is saved to a temporary folder that goes when the constructor ends, so its
    // bytes are handed to the server here.
    ServerLinks() {
        QTemporaryDir dir;
        qor::TPPUMulDoc doc;
        doc.cmdHRDP(0, "Сервер");
        doc.cmdSave(dir.filePath("a.ppd"));
        server.respond(200, fileBytes(dir.filePath("a.ppd")).toStdString());
    }
    // The request link of a document the server sends.
    void Fetch(const QString& resource, const QString& reload = QString()) {
        Follow("Request",
               {"Resource=" + resource, "Request=" + QString::fromStdString(server.address("/get?doc=a")),
                "Reload=" + reload});
    }
    testsupport::HttpTestServer server;
};

TEST_F(ServerLinks, ARequestFetchesAndLoadsTheDocument) {
    Fetch("@DOCS\\A.PPD");
    EXPECT_EQ(form->Doc().PageNames(), QStringList{"Сервер"});
    EXPECT_TRUE(form->FetchedOverHttp());
    // The resource name is resolved under the resource folder, and the fetched copy is stored
    // there in lower case.
    EXPECT_TRUE(QFileInfo(path("C/Res/docs/a.ppd")).isFile());
    ASSERT_EQ(server.requestLines().size(), 1u);
    EXPECT_EQ(server.requestLines()[0], "GET /get?doc=a HTTP/1.1");
    form->cmdClear();
    EXPECT_FALSE(form->FetchedOverHttp());
    // The flag tells how the open document came in, not where it lies: the request sets it again,
    // while loading the same stored file directly clears it.
    Fetch("@DOCS\\A.PPD");
    EXPECT_TRUE(form->FetchedOverHttp());
    form->cmdLoad(GetResource("@DOCS\\A.PPD"));
    EXPECT_FALSE(form->FetchedOverHttp());
}

// A resource outside the resource folders is refused before anything is deleted or asked for.
TEST_F(ServerLinks, AResourceOutsideTheFoldersIsRefused) {
    const QString outside = document("C/Outside/x.ppd", {"Свой"});
    Fetch("C:\\Outside\\x.ppd", "1");
    EXPECT_TRUE(QFileInfo(outside).isFile());
    EXPECT_TRUE(server.requestLines().empty());
    // One unnamed page is what a new window starts with, so the refused link left the document
    // alone.
    EXPECT_EQ(form->Doc().PageNames(), QStringList{""});
    EXPECT_FALSE(form->FetchedOverHttp());
}

class CommandLinks : public ServerLinks {
  protected:
    // The parameter numbers have gaps on purpose: 4 is absent and 256 is far from 5. The program
    // writes what it was given to the file in Param1 and exits with the code in Param2.
    QStringList Command(const QString& code, const QString& command = FAKE_PROGRAM) {
        QDir().mkpath(path("work"));
        return {"Command=" + command,     "Param1=" + path("out.txt"), "Param2=" + code,
                "Param3=@PICS\\A.GIF",    "Param5=two words",          "Param256=last",
                "WorkDir=" + path("work")};
    }
    rtl::ScriptedQuestioner user;
};

TEST_F(CommandLinks, TheProgramGetsItsArgumentsOneByOneInItsFolder) {
    Follow("Cmd", Command("0"));
    // The program's folder comes first, then its arguments. The missing Param4 leaves no empty
    // argument, "two words" stays one, and the resource name arrives as a file name.
    EXPECT_EQ(Lines(path("out.txt")), (QStringList{path("work"), path("out.txt"), "0",
                                                   GetResource("@PICS\\A.GIF"), "two words", "last"}));
    EXPECT_TRUE(user.questions().empty());
}

TEST_F(CommandLinks, AnExitCodeOrAStartThatFailsIsShown) {
    user.answer(rtl::mrOk).answer(rtl::mrOk);
    Follow("Cmd", Command("3"));
    Follow("Cmd", Command("0", path("nothing")));
    ASSERT_EQ(user.questions().size(), 2u);
    // The 3 appears twice: inside the braces as the second argument, at the end as the exit code.
    EXPECT_EQ(user.questions()[0].text, QStringLiteral("{\"%1\" %2 3 \"%3\" two words last}Exit Error 3")
                                            .arg(FAKE_PROGRAM, path("out.txt"), GetResource("@PICS\\A.GIF")));
    EXPECT_TRUE(user.questions()[1].text.startsWith("{\"" + path("nothing") + "\""));
    EXPECT_TRUE(user.questions()[1].text.endsWith(". ErrorCode=2"));
}

// A document from the document server shows the program and its arguments before it starts one.
TEST_F(CommandLinks, AFetchedDocumentAsksFirst) {
    Fetch("@DOCS\\A.PPD");
    user.answer(rtl::mrNo).answer(rtl::mrYes);
    Follow("Cmd", Command("0"));
    EXPECT_FALSE(QFileInfo(path("out.txt")).exists());
    ASSERT_EQ(user.questions().size(), 1u);
    // Takes the five parameter lines, leaving out Command at the front and WorkDir at the end.
    // Each is then cut after its first equals sign, so "Param2=0" gives "0".
    QStringList arguments = Command("0").mid(1, 5);
    for (QString& a : arguments)
        a = a.mid(a.indexOf(u'=') + 1);
    // The question shows the resolved file name, so the third argument is resolved before the
    // comparison.
    arguments[2] = GetResource(arguments[2]);
    EXPECT_TRUE(user.questions()[0].text.contains(win::commandText(FAKE_PROGRAM, arguments)))
        << user.questions()[0].text.toStdString();
    Follow("Cmd", Command("0"));
    EXPECT_TRUE(QFileInfo(path("out.txt")).exists());
}

TEST_F(Links, SelfIsTheWindowsNumber) {
    TQorEngine engine;
    TVarStack stack;
    const std::unique_ptr<TVarValue> self = form->QorEngineFunction(engine, "self", stack);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->VarType(), typInteger);
    EXPECT_EQ(self->RAsInteger(), form->Id());
    EXPECT_EQ(FindDesignForm(form->Id()), form.get());
    EXPECT_EQ(messageOf([&] { form->QorEngineFunction(engine, "Handle", stack); }),
              "Неизвестная функция \"Handle\"");
    TDesignForm other;
    EXPECT_NE(other.Id(), form->Id());
    // The number is copied first, since the window cannot be asked for it once it is destroyed.
    // Destroying it also takes it out of the lookup.
    const int id = form->Id();
    form.reset();
    EXPECT_EQ(FindDesignForm(id), nullptr);
}

TEST_F(Links, DdeOpenLoadsAnExistingFileAndPlacesTheWindow) {
    const QString file = document("C/Res/Form.ppd", {"A", "B"});
    form->DDEServerExecuteMacro(nullptr, {"[Open]", path("missing.ppd")});
    EXPECT_EQ(form->Doc().GetCount(), 1);
    // Only the left edge is given. The top falls back to 0 and the size reaches the screen's far
    // edges, so a screen 1920 wide gives a width of 1820.
    form->DDEServerExecuteMacro(nullptr, {"[Open]", "@FORM.PPD", "100"});
    EXPECT_EQ(form->Doc().GetCount(), 2);
    const QRect desk = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form->geometry(), QRect(100, 0, desk.width() - 100, desk.height()));
    EXPECT_FALSE(form->HookLink);
    form->DDEServerExecuteMacro(nullptr, {"[HookLink]"});
    EXPECT_TRUE(form->HookLink);
    EXPECT_EQ(form->Doc().GetCount(), 2);
}

TEST_F(Links, ClosingRecordsCloseWhenNoActionWasRecorded) {
    form->show();
    form->close();
    EXPECT_EQ(form->UserAction, "Close");
    form->show();
    // An action already recorded survives a plain close, together with its field.
    form->UserAction = "Save";
    form->ActionFld = "Knob";
    form->close();
    EXPECT_EQ(form->UserAction, "Save");
    EXPECT_EQ(form->ActionFld, "Knob");
    form->show();
    // The menu's Exit differs from a plain close: it replaces the recorded "Save" with "Close" and
    // empties the field.
    form->RunMenuItem("Exit");
    EXPECT_EQ(form->UserAction, "Close");
    EXPECT_EQ(form->ActionFld, "");
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
