// The designer window's document files as users and scripts reach them: the save question before a
// document is replaced, the style library kept in the document, archives with and without a password,
// "@" names fetched from a test server, the history and its buttons, the document dialogs' filters, the
// difference file, the resource links, the internet update and the "@" path.
#include "framework/designer/Fdesign.h"

#include "DesignerSupport.h"

#include "framework/ValueSupport.h"
#include "support/HttpTestServer.h"

#include "framework/document/Uunibut.h"
#include "framework/document/handlers/Ustylib.h"
#include "framework/tools/Uzip.h"
#include "framework/values/Uresour.h"

#include "platform/rtl/Questions.h"

#include <QDirIterator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

class Files : public Designer {
  protected:
    static void Click(TUniButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3)); }
    // The files of a folder of the test, by name.
    QStringList Listing(const QString& folder) const {
        return QDir(path(folder)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::Dirs);
    }
    static QStringList Pages(const QString& file) {
        qor::TPPUMulDoc doc;
        doc.cmdLoad(file);
        return doc.PageNames();
    }
    // The open document changed as the design tool changes it.
    static void Edit(TDesignForm& form, const QString& field = u"Edited"_s) {
        form.Doc().GetPage()->cmdHCDF(field, -1);
        form.Modified = true;
    }
};

// The save question: what it asks, what it writes, and whether the action may go on.
TEST_F(Files, AutoSaveAsksOrSavesBeforeADocumentIsReplaced) {
    struct Case {
        const char* what;
        bool flag, modified;
        int mode;
        bool named;      // the open document has a file
        int answer;      // to "Документ ... изменен. Сохранить?"; 0: not asked
        QString dialog;  // the save dialog comes and is answered with this file of "doc"
        bool goesOn;
        QStringList files;  // afterwards, in the folder "doc"
    };
    const std::vector<Case> cases = {
        {"flag clear", false, true, 1, true, 0, "", true, {"Old.ppd"}},
        {"not modified", true, false, 2, true, 0, "", true, {"Old.ppd"}},
        {"automatic with a file", true, true, 1, true, 0, "", true, {"Old.BAK", "Old.ppd"}},
        {"automatic without a file", true, true, 1, false, 0, "New.ppd", true, {"New.ppd", "Old.ppd"}},
        {"ask, cancel", true, true, 2, true, rtl::mrCancel, "", false, {"Old.ppd"}},
        {"ask, no", true, true, 2, true, rtl::mrNo, "", true, {"Old.ppd"}},
        {"ask, yes, a new file", true, true, 2, true, rtl::mrYes, "New.ppd", true, {"New.ppd", "Old.ppd"}},
        {"ask, yes, the same file", true, true, 2, true, rtl::mrYes, "Old.ppd", true, {"Old.BAK", "Old.ppd"}},
        {"no question", true, true, 0, true, 0, "", true, {"Old.ppd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(path("doc")).removeRecursively();
        const QString old = document("doc/Old.ppd", {"Был"});
        TDesignForm form;
        if (c.named)
            form.cmdLoad(old);
        else
            form.Doc().cmdHRDP(0, "Был");
        form.AutoSaveFlag = c.flag;
        form.SaveMode = c.mode;
        Edit(form);
        form.Modified = c.modified;
        rtl::ScriptedQuestioner user;
        form_script::FormScript dialogs;
        if (c.answer)
            user.answer(c.answer);
        if (!c.dialog.isEmpty())
            dialogs.act(choosingFile(path("doc/" + c.dialog)));
        EXPECT_EQ(form.AutoSave(), c.goesOn);
        EXPECT_EQ(Listing("doc"), c.files);
        if (c.answer)
            EXPECT_EQ(user.questions().at(0).text, "Документ " + old + " изменен. Сохранить?");
        else
            EXPECT_TRUE(user.questions().empty());
        // The backup is the old file, the file the document as it is now.
        if (c.files.contains("Old.BAK")) {
            EXPECT_EQ(Pages(path("doc/Old.BAK")), QStringList{"Был"});
            qor::TPPUMulDoc saved;
            saved.cmdLoad(old);
            EXPECT_NE(saved.GetPage()->GetDocFld("Edited"), nullptr);
            EXPECT_FALSE(form.Modified);
        }
    }
}

// Cancel keeps the document and the window; the question comes before a clear and before closing.
TEST_F(Files, CancellingTheQuestionKeepsTheDocumentAndTheWindow) {
    const QString file = document("Doc.ppd", {"Свой"});
    TDesignForm form;
    form.cmdLoad(file);
    form.AutoSaveFlag = true;
    form.SaveMode = 2;
    Edit(form);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrCancel).answer(rtl::mrCancel);
    form.show();
    form.cmdClear();
    EXPECT_EQ(form.Doc().PageNames(), QStringList{"Свой"});
    EXPECT_EQ(form.FileName(), file);
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(user.questions().size(), 2u);
}

TEST_F(Files, TheStyleLibraryTravelsInTheDocument) {
    qor::TDocFld look;
    look.CreateInteger("Font", 1);
    look.CreateString("FontName", "Arial");
    const QString file = path("Styled.ppd");
    {
        TDesignForm form;
        form.StyleLibrary().AddTextStyle("Заголовок", look);
        form.cmdSave(file);
    }
    TDesignForm loaded;
    loaded.cmdLoad(file);
    EXPECT_NE(loaded.StyleLibrary().GetTextStyle("Заголовок"), nullptr);
    TDesignForm silent;
    silent.cmdSilentLoad(file);
    EXPECT_NE(silent.StyleLibrary().GetTextStyle("Заголовок"), nullptr);
    EXPECT_EQ(silent.FileName(), file);
}

// An archive is saved with the password typed (hidden) and opened with it; the user's own document of the
// same name beside it is never touched.
TEST_F(Files, AnArchiveWithAPasswordIsSavedAndOpened) {
    QDir().mkpath(path("zip"));
    {
        TDesignForm form;
        form.Doc().cmdHRDP(0, "Архив");
        rtl::ScriptedQuestioner user;
        user.inputAnswer(u"секрет"_s);
        form.cmdSave(path("zip/R.zip"));
        ASSERT_EQ(user.inputs().size(), 1u);
        EXPECT_EQ(user.inputs()[0].title, "Защита архива");
        EXPECT_EQ(user.inputs()[0].prompt, "Пароль :");
        EXPECT_EQ(user.inputs()[0].value, "");
        EXPECT_TRUE(user.inputs()[0].password);
        EXPECT_EQ(form.FileName(), path("zip/R.zip"));
    }
    EXPECT_EQ(Listing("zip"), QStringList{"R.zip"});
    const QString own = document("zip/R.ppd", {"Свой"});
    const QByteArray ownBytes = fileBytes(own);

    TDesignForm form;
    form.cmdLoad(document("Current.ppd", {"Текущий"}));
    const struct {
        const char* what;
        std::optional<QString> password;
        bool opened, message;
    } cases[] = {{"cancelled", std::nullopt, false, false},
                 {"wrong", u"не тот"_s, false, true},
                 {"right", u"секрет"_s, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rtl::ScriptedQuestioner user;
        user.inputAnswer(c.password);
        if (c.message)
            user.answer(rtl::mrOk);
        form.cmdLoad(path("zip/R.zip"));
        ASSERT_EQ(user.inputs().size(), 1u);
        EXPECT_TRUE(user.inputs()[0].password);
        EXPECT_EQ(form.Doc().PageNames(), QStringList{c.opened ? "Архив" : "Текущий"});
        EXPECT_EQ(form.FileName(), c.opened ? path("zip/R.zip") : path("Current.ppd"));
        ASSERT_EQ(user.questions().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_TRUE(user.questions()[0].text.contains(path("zip/R.zip")))
                << user.questions()[0].text.toStdString();
        }
        EXPECT_EQ(Listing("zip"), (QStringList{"R.ppd", "R.zip"}));
        EXPECT_EQ(fileBytes(own), ownBytes);
    }
}

TEST_F(Files, WhatCannotBeOpenedLeavesTheDocument) {
    const QString other = document("other.ppd", {"Чужой"});
    QDir().mkpath(path("zip"));
    qorZip(other, path("zip/Empty.zip"), QString());
    TDesignForm form;
    form.cmdLoad(document("Current.ppd", {"Текущий"}));
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    // An archive without its document, and a file that is not there.
    form.cmdLoad(path("zip/Empty.zip"));
    form.cmdLoad(path("none.ppd"));
    form.cmdSilentLoad(path("none.ppd"));
    EXPECT_EQ(form.Doc().PageNames(), QStringList{"Текущий"});
    EXPECT_EQ(form.FileName(), path("Current.ppd"));
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text,
              "В архиве \"" + path("zip/Empty.zip") + "\" нет документа \"Empty.ppd\"");
    EXPECT_EQ(Listing("zip"), QStringList{"Empty.zip"});
    EXPECT_EQ(form.History, QStringList{path("Current.ppd")});
}

// An archive without a password opens without a question; saving one leaves only the archive.
TEST_F(Files, AnArchiveWithoutAPasswordAsksNothingOnOpening) {
    QDir().mkpath(path("zip"));
    TDesignForm form;
    form.Doc().cmdHRDP(0, "Открытый");
    rtl::ScriptedQuestioner user;
    user.inputAnswer(std::nullopt);
    form.cmdSave(path("zip/Open.zip"));
    EXPECT_EQ(Listing("zip"), QStringList{"Open.zip"});
    TDesignForm reader;
    reader.cmdLoad(path("zip/Open.zip"));
    EXPECT_EQ(reader.Doc().PageNames(), QStringList{"Открытый"});
    EXPECT_EQ(user.inputs().size(), 1u);
    EXPECT_EQ(Listing("zip"), QStringList{"Open.zip"});
}

// The document is packed from a folder of its own: the user's own document beside the archive, under the
// archive's name, is never written over; a pack that fails keeps the document beside only where that
// replaces nothing.
TEST_F(Files, SavingAnArchiveLeavesTheUsersOwnDocumentBesideIt) {
    QDir().mkpath(path("zip"));
    const QString own = document("zip/R.ppd", {"Свой"});
    const QByteArray ownBytes = fileBytes(own);
    TDesignForm form;
    form.Doc().cmdHRDP(0, "Архив");
    rtl::ScriptedQuestioner user;
    user.inputAnswer(std::nullopt);
    form.cmdSave(path("zip/R.zip"));
    EXPECT_EQ(Listing("zip"), (QStringList{"R.ppd", "R.zip"}));
    EXPECT_EQ(fileBytes(own), ownBytes);
    TDesignForm reader;
    reader.cmdLoad(path("zip/R.zip"));
    EXPECT_EQ(reader.Doc().PageNames(), QStringList{"Архив"});

    // An archive that cannot be written: its name is taken by a folder.
    for (const bool ownBeside : {true, false}) {
        SCOPED_TRACE(ownBeside ? "own document beside" : "nothing beside");
        QDir(path("bad")).removeRecursively();
        QDir().mkpath(path("bad/B.zip"));
        if (ownBeside)
            document("bad/B.ppd", {"Свой"});
        const QByteArray before = ownBeside ? fileBytes(path("bad/B.ppd")) : QByteArray();
        rtl::ScriptedQuestioner failing;
        failing.inputAnswer(std::nullopt);
        failing.answer(rtl::mrOk);
        form.Modified = true;
        form.cmdSave(path("bad/B.zip"));
        EXPECT_EQ(failing.questions().size(), 1u);
        EXPECT_TRUE(form.Modified);
        EXPECT_EQ(Listing("bad"), (QStringList{"B.ppd", "B.zip"}));
        if (ownBeside)
            EXPECT_EQ(fileBytes(path("bad/B.ppd")), before);
        else
            EXPECT_EQ(Pages(path("bad/B.ppd")), QStringList{"Архив"});
    }
}

class ServerFiles : public Files {
  protected:
    // The designer takes the server's address from its settings.
    ServerFiles() {
        settings("[Setup]\r\nResourcePath=C:\\Res\\\r\nRootPPD=" +
                 QByteArray::fromStdString(server.address("/PPD/")) + "\r\n");
        server.answer([this](const testsupport::HttpRequest& r) {
            const size_t from = r.line.find(' ') + 1;
            const auto found = routes.find(r.line.substr(from, r.line.find(' ', from) - from));
            return found != routes.end() ? found->second : testsupport::HttpAnswer{404, "none"};
        });
    }
    // The server's archive of a document of the pages.
    void Serve(const std::string& route, const QStringList& pages) {
        QTemporaryDir dir;
        qor::TPPUMulDoc doc;
        doc.cmdHRDP(0, pages[0]);
        for (int i = 1; i < pages.size(); ++i)
            doc.cmdCDP(pages[i]);
        doc.cmdSave(dir.filePath("form.ppd"));
        qorZip(dir.filePath("form.ppd"), dir.filePath("form.zip"), QString());
        routes[route] = {200, fileBytes(dir.filePath("form.zip")).toStdString()};
    }
    testsupport::HttpTestServer server;
    std::map<std::string, testsupport::HttpAnswer> routes;
};

TEST_F(ServerFiles, AnAtNameIsFetchedBeforeItIsOpened) {
    Serve("/ppd/docs/form.zip", {"С сервера"});
    TDesignForm form;
    form.cmdLoad(document("Current.ppd", {"Текущий"}));
    // cmdSilentLoad resolves nothing, and a download that fails opens nothing.
    form.cmdSilentLoad("@DOCS\\FORM.PPD");
    form.cmdLoad("@DOCS\\NONE.PPD");
    EXPECT_EQ(form.Doc().PageNames(), QStringList{"Текущий"});
    EXPECT_FALSE(form.FetchedOverHttp());
    form.cmdLoad("@DOCS\\FORM.PPD");
    EXPECT_EQ(form.Doc().PageNames(), QStringList{"С сервера"});
    EXPECT_TRUE(form.FetchedOverHttp());
    EXPECT_EQ(form.FileName(), GetResource("@DOCS\\FORM.PPD"));
    EXPECT_TRUE(QFileInfo(path("C/Res/docs/form.ppd")).isFile());
    form.cmdLoad(path("Current.ppd"));
    EXPECT_FALSE(form.FetchedOverHttp());
}

// "Интернет-обновление" fetches the open document again; "@-Путь..." opens a typed name.
TEST_F(ServerFiles, TheInternetUpdateAndTheAtPath) {
    document("C/Res/docs/form.ppd", {"Старый"});
    Serve("/ppd/docs/form.zip", {"Новый", "Второй"});
    TDesignForm form;
    form.cmdLoad("C:\\Res\\docs\\form.ppd");
    EXPECT_EQ(form.Doc().PageNames(), QStringList{"Старый"});
    // A changed document is saved before the fetch, never over the version fetched.
    form.AutoSaveFlag = true;
    form.SaveMode = 1;
    Edit(form);
    MenuItem(form, "Документ", "Интернет-обновление")->trigger();
    EXPECT_EQ(form.Doc().PageNames(), (QStringList{"Новый", "Второй"}));
    EXPECT_EQ(Pages(path("C/Res/docs/form.BAK")), QStringList{"Старый"});
    EXPECT_FALSE(form.Modified);
    EXPECT_EQ(server.requestLines().back(), "GET /ppd/docs/form.zip HTTP/1.1");

    form.cmdClear();
    rtl::ScriptedQuestioner user;
    user.inputAnswer(std::nullopt).inputAnswer(u"@docs\\form.ppd"_s);
    MenuItem(form, "Документ", "@-Путь...")->trigger();
    EXPECT_EQ(form.Doc().PageNames(), QStringList{""});
    MenuItem(form, "Документ", "@-Путь...")->trigger();
    EXPECT_EQ(form.Doc().PageNames(), (QStringList{"Новый", "Второй"}));
    ASSERT_EQ(user.inputs().size(), 2u);
    EXPECT_EQ(user.inputs()[0].title, "Загрузить документ");
    EXPECT_EQ(user.inputs()[0].prompt, "@-Путь :");
    EXPECT_EQ(user.inputs()[0].value, "@doors.ppd");
}

TEST_F(Files, TheHistoryAndItsButtons) {
    const QString a = document("A.ppd", {"A"}), b = document("B.ppd", {"B"}), c = document("C.ppd", {"C"}),
                  d = document("D.ppd", {"D"});
    TDesignForm form;
    EXPECT_FALSE(form.btnPrev->isEnabled());
    EXPECT_FALSE(form.btnNext->isEnabled());
    for (const QString& f : {a, b, c})
        form.cmdLoad(f);
    EXPECT_TRUE(form.btnPrev->isEnabled());
    EXPECT_FALSE(form.btnNext->isEnabled());
    Click(form.btnPrev);
    Click(form.btnPrev);
    EXPECT_EQ(form.Doc().PageNames(), QStringList{"A"});
    EXPECT_EQ(form.HistoryIndex, 0);
    EXPECT_FALSE(form.btnPrev->isEnabled());
    EXPECT_TRUE(form.btnNext->isEnabled());
    Click(form.btnNext);
    EXPECT_EQ(form.Doc().PageNames(), QStringList{"B"});
    EXPECT_EQ(form.History, (QStringList{a, b, c}));
    Click(form.btnPrev);
    form.cmdLoad(d);
    EXPECT_EQ(form.History, (QStringList{a, d}));
    EXPECT_EQ(form.HistoryIndex, 1);
    EXPECT_FALSE(form.btnNext->isEnabled());
    // Saving twice under one name is one entry.
    form.cmdSave(path("E.ppd"));
    form.cmdSave(path("E.ppd"));
    EXPECT_EQ(form.History, (QStringList{a, d, path("E.ppd")}));
    EXPECT_EQ(form.HistoryIndex, 2);
}

// The document dialogs from the tool bar: the filter shown follows the file's extension, and the filter
// chosen in the save dialog gives the extension.
TEST_F(Files, TheDocumentDialogsFollowTheExtension) {
    const QString a = document("A.ppd", {"A"});
    TDesignForm form;
    form_script::FormScript dialogs;
    QStringList filters;
    const auto choosing = [&](const QString& file, int filter) {
        return [&, file, filter](QDialog& d) {
            auto& files = static_cast<QFileDialog&>(d);
            filters << files.selectedNameFilter();
            if (filter > 0)
                files.selectNameFilter(files.nameFilters().at(filter - 1));
            files.selectFile(file);
            static_cast<QDialog&>(files).accept();
        };
    };
    rtl::ScriptedQuestioner user;
    user.inputAnswer(std::nullopt);
    dialogs.act(choosing(a, 0))
        .act(choosing(path("B.zip"), 1))
        .act(choosing(path("C"), 2))
        .act([&](QDialog& d) {
            filters << static_cast<QFileDialog&>(d).selectedNameFilter();
            d.reject();
        });
    Click(form.btnOpen);
    EXPECT_EQ(form.FileName(), a);
    Click(form.btnSave);
    EXPECT_EQ(form.FileName(), path("B.ppd"));
    Click(form.btnSave);
    EXPECT_EQ(form.FileName(), path("C.zip"));
    EXPECT_TRUE(QFileInfo(path("C.zip")).isFile());
    Click(form.btnOpen);
    EXPECT_EQ(filters,
              (QStringList{"Все файлы (*.*)", "Документы (*.ppd)", "Документы (*.ppd)", "Архивы (*.zip)"}));
}

TEST_F(Files, TheDifferenceFileTurnsTheEarlierDocumentIntoThisOne) {
    const QString earlier = document("Earlier.ppd", {"A"});
    TDesignForm form;
    form.cmdLoad(earlier);
    form.PageAdd();
    form_script::FormScript dialogs;
    dialogs
        .act([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Сравниваемый (предыдущий) документ");
            choosingFile(earlier)(d);
        })
        .act([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Файл различий");
            choosingFile(path("diff"))(d);
        });
    MenuItem(form, "Документ", "Файл различий...")->trigger();
    const QString script = QString::fromLatin1(fileBytes(path("diff.upd")));
    EXPECT_TRUE(script.startsWith("Block(")) << script.toStdString();
    EXPECT_TRUE(script.contains("Self.CDP")) << script.toStdString();
}

TEST_F(Files, TheResourceLinks) {
    file("C/Res/pics/Logo.bmp");
    TDesignForm form;
    const TVarValue picture = str("C:\\Res\\pics\\Logo.bmp");
    form.Doc().GetPage()->cmdHCFP(form.Doc().GetPage()->cmdHCDF("Pic", -1), "Bitmap", typString, &picture);
    form_script::FormScript dialogs;
    dialogs.act(choosingFile(path("list.res")))
        .act(choosingFile(path("links.res")))
        .act(choosingFile(path("links.res")));
    MenuItem(form, "Документ", "Список ресурсов...")->trigger();
    EXPECT_TRUE(fileBytes(path("list.res")).contains("LOGO.BMP"));
    EXPECT_FALSE(form.Modified);
    MenuItem(form, "Документ", "Выгрузить ссылки...")->trigger();
    const QByteArray links = fileBytes(path("links.res"));
    EXPECT_TRUE(links.contains("Pic$Bitmap=")) << links.toStdString();
    EXPECT_FALSE(form.Modified);
    MenuItem(form, "Документ", "Сформировать ссылки")->trigger();
    EXPECT_TRUE(form.Modified);
    EXPECT_EQ(form.Doc().GetPage()->GetDocFld("Pic")->GetString("Bitmap", ""), "@PICS\\LOGO.BMP");
    form.Modified = false;
    MenuItem(form, "Документ", "Загрузить ссылки...")->trigger();
    EXPECT_TRUE(form.Modified);
    EXPECT_EQ(form.Doc().GetPage()->GetDocFld("Pic")->GetString("Bitmap", ""), "C:\\Res\\pics\\Logo.bmp");
}

}  // namespace
