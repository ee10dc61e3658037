#include "ui/shell/DocumentOpening.h"

#include "ShellTestSupport.h"
#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/ValKurs.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/RecordHolder.h"
#include "refdata/tariff/TariffDate.h"
#include "ui/shell/MainFormTalvir.h"

#include <memory>

namespace {

class OpenedDoc : public TArcDocument {
  public:
    explicit OpenedDoc(uint8_t kind) : TArcDocument(kind, QStringLiteral("OpenedDoc")) {}
    bool IsImport() override { return false; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
};

// A browser whose answers and records are set by the test; it notes what it was asked in a log that
// outlives it (the choice owns the browser and deletes it before it returns).
struct BrowserLog {
    std::optional<bool> newEnabled;
    int shown = 0;
    bool closed = false;
};

class FakeBrowser : public TArchiveBrowser {
  public:
    std::shared_ptr<BrowserLog> log = std::make_shared<BrowserLog>();
    QList<int> answers;
    QList<int> sources{0, srcUserFiles};
    int selected = 0;
    bool open = true;
    int records = 3;
    void FillSourceTypes(bool, bool) override {}
    QList<int> SourceObjects() const override { return sources; }
    int SelectedSource() const override { return selected; }
    void SelectSource(int index) override { selected = index; }
    bool TableOpen() const override { return open; }
    int RecordCount() const override { return records; }
    void SetNewEnabled(bool on) override { log->newEnabled = on; }
    void First() override {}
    int ShowModal() override {
        ++log->shown;
        return answers.isEmpty() ? abCancel : answers.takeFirst();
    }
    uint32_t RecNo() const override { return 1; }
    std::optional<QString> FieldText(const QString&) const override { return std::nullopt; }
    QList<uint32_t> MarkedRecords() const override { return {}; }
    QString StorageFolder() const override { return {}; }
    void CloseTables() override { log->closed = true; }
};

class DocumentOpening : public shelltest::ShellTest {
  protected:
    DocumentOpening() {
        SetDocumentModelMaker([](int kind) { return new OpenedDoc(uint8_t(kind)); });
        // A main window closed by an earlier test took the slot list with it.
        ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        ArchiveFolderPath = ProgramDir;
        SharedFolderPath = ProgramDir;
    }
    ~DocumentOpening() override {
        SetDocumentModelMaker({});
        ValKurs().RateDate = 0;
    }
    // A browser the next archive choice gets; owned by the choice.
    FakeBrowser* installBrowser() {
        auto* browser = new FakeBrowser;
        pending_.reset(browser);
        ShellHooks().MakeArchiveBrowser = [this](QWidget*, int) -> std::unique_ptr<TArchiveBrowser> {
            return std::move(pending_);
        };
        return browser;
    }
    // An empty field-description table for the kind.
    void makeFieldDescTable(const char* name) {
        xbase::Table::create(dir_.file(std::string("DBF/") + name), {{"FIELD", 'C', 10, 0}},
                             xbase::TableKind::Fox);
    }
    std::unique_ptr<TArchiveBrowser> pending_;
};

TEST(RateDateModeTest, FollowsTheTableInOrder) {
    const struct {
        bool fromArchive;
        int target, source, mode;
    } cases[] = {
        {true, 14, 14, 1},   {true, 182, 0, 1},   {true, 0, 0, 0},     {true, 21, 21, 0},
        {false, 0, 21, 1},   {false, 0, 28, 1},   {false, 0, 182, 1},  {false, 0, 7, 2},
        {false, 0, 0, 2},    {false, 7, 0, 2},    {false, 105, 7, 2},  {false, 126, 0, 1},
        {false, 133, 7, 1},  {false, 147, 21, 0}, {false, 182, 0, 1},  {false, 21, 21, 2},
        {false, 21, 0, 1},   {false, 14, 21, 1},  {false, 21, 28, 0},  {false, 112, 14, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RateDateMode(c.fromArchive, c.target, c.source), c.mode)
            << c.fromArchive << " " << c.target << " " << c.source;
}

TEST_F(DocumentOpening, NewDocumentIsListedUnderItsSlotTitleAndHandedToTheWindow) {
    TMainFormTalvir form;
    QList<int> opened;
    ShellHooks().OpenDocumentWindow = [&](const TDocOpenRequest& r, TDocOpenSource& s) {
        opened << r.Kind << r.Variant;
        EXPECT_EQ(r.PresetValues, QStringList{QStringLiteral("FSLKT=9")});
        delete s.SourceDocument;  // the window takes it over
        return 1;
    };
    EXPECT_EQ(CreateNewDocument({84, 1, {QStringLiteral("FSLKT=9")}}, 999), 1);
    EXPECT_EQ(opened, (QList<int>{84, 1}));
    ASSERT_EQ(form.ShownDocuments.size(), 1);
    EXPECT_EQ(form.ShownDocuments[0].Caption, QStringLiteral("Паспорт сделки"));
    EXPECT_EQ(form.ShownDocuments[0].RequestNo, 999);
    // The tariff's date looks at the same list.
    ASSERT_EQ(ShownDocuments().size(), 1u);
    EXPECT_EQ(ShownDocuments()[0].DocKind, 84);
    EXPECT_EQ(ShownDocumentCaption(14), QStringLiteral("КТС"));
    EXPECT_EQ(ReleaseShownDocument(84), 1);
    EXPECT_EQ(ReleaseShownDocument(84), 0);
}

TEST_F(DocumentOpening, AnOpenWindowOfTheKindIsFocusedAndNothingIsCreated) {
    TMainFormTalvir form;
    QWidget open;
    int windows = 0;
    ShellHooks().FindDocumentWindow = [&](int kind) { return kind == 0 ? &open : nullptr; };
    ShellHooks().OpenDocumentWindow = [&](const TDocOpenRequest&, TDocOpenSource& s) {
        delete s.SourceDocument;
        return ++windows;
    };
    EXPECT_EQ(CreateNewDocument({0, 0, {}}, 999), 0);
    OpenDocumentFromArchive(0, omFromArchive, -1);
    EXPECT_EQ(windows, 0);
    EXPECT_TRUE(open.isVisible());
    EXPECT_TRUE(form.ShownDocuments.isEmpty());
}

TEST_F(DocumentOpening, AWindowThatFailsToOpenReleasesItsEntryAndShowsTheError) {
    TMainFormTalvir form;
    ValKurs().RateDate = 45000;
    ShellHooks().OpenDocumentWindow = [&](const TDocOpenRequest&, TDocOpenSource& s) -> int {
        delete s.SourceDocument;
        ValKurs().RateDate = 46000;
        throw rtl::Exception(QStringLiteral("Ошибка создания формы документа"));
    };
    vcl::ScriptedDialogs dialogs;
    dialogs.press(QStringLiteral("OK"));
    EXPECT_EQ(CreateNewDocument({0, 0, {}}, 999), 0);
    EXPECT_TRUE(form.ShownDocuments.isEmpty());
    EXPECT_EQ(ValKurs().RateDate, 45000);  // the rate date the entry replaced comes back
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

TEST_F(DocumentOpening, TheChoiceRepeatsUntilAnsweredAndCancelOpensNothing) {
    TMainFormTalvir form;
    FakeBrowser* browser = installBrowser();
    browser->answers = {77, 5, abCancel};
    const std::shared_ptr<BrowserLog> log = browser->log;
    TPreparedSource prepared;
    TShowDocument shown;
    ChooseArchiveSource(0, true, prepared, shown);
    EXPECT_EQ(log->shown, 3);
    EXPECT_EQ(prepared.Document, nullptr);
    EXPECT_EQ(log->newEnabled, std::optional<bool>(true));
}

TEST_F(DocumentOpening, NewIsOfferedBelowTenRecordsAndGivesVariantOneForTheDealPassport) {
    TMainFormTalvir form;
    makeFieldDescTable("VARPAS.DBF");
    for (const auto& [records, enabled] : {std::pair{9, true}, std::pair{10, false}}) {
        FakeBrowser* browser = installBrowser();
        browser->records = records;
        browser->answers = {abNew};
        const std::shared_ptr<BrowserLog> log = browser->log;
        TPreparedSource prepared;
        TShowDocument shown;
        shown.DocType = 84;
        ChooseArchiveSource(84, true, prepared, shown);
        EXPECT_EQ(log->newEnabled, std::optional<bool>(enabled)) << records;
        ASSERT_NE(prepared.Document, nullptr);
        EXPECT_EQ(prepared.Document->Kind(), 84);
        EXPECT_EQ(shown.Variant, 1);
        delete prepared.Document;
    }
}

TEST_F(DocumentOpening, ABrowserWithoutItsTableSaysEditingIsImpossible) {
    TMainFormTalvir form;
    FakeBrowser* browser = installBrowser();
    browser->open = false;
    const std::shared_ptr<BrowserLog> log = browser->log;
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    TPreparedSource prepared;
    TShowDocument shown;
    ChooseArchiveSource(0, true, prepared, shown);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, QStringLiteral("Редактирование документа невозможено"));
    EXPECT_EQ(log->shown, 0);
    EXPECT_EQ(prepared.Document, nullptr);
}

// The kind 0 main archive table with a 9-character key over the document number and a goods number.
class ArchiveWriteBack : public DocumentOpening {
  protected:
    ArchiveWriteBack() {
        xbase::Table::create(dir_.file("ARCHIV.DBF"),
                             {{"FKOD_ARC", 'C', 6, 0}, {"FSTATUS", 'C', 16, 0}, {"G32", 'N', 3, 0}},
                             xbase::TableKind::Fox);
        sx_Use(dir_.file("ARCHIV.DBF"), "MAKEARCH", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const auto& [key, item] : {std::pair{"000041", 1}, std::pair{"000042", 1}, std::pair{"000042", 2},
                                         std::pair{"000043", 1}}) {
            sx_AppendBlank();
            sx_Replace("FKOD_ARC", xbase::kReplaceText, std::string_view(key));
            sx_Replace("G32", xbase::kReplaceInteger, int32_t(item));
        }
        sx_IndexTag({}, "NOM_P", "FKOD_ARC", 0, false, {});
        sx_IndexTag({}, "KEYITEM", "FKOD_ARC+STRZERO(G32,3)", 0, false, {});
        sx_Commit();
        sx_Close();
        xbase::Table::create(dir_.file("ARCH_TOV.DBF"), {{"FKOD_ARC", 'C', 9, 0}}, xbase::TableKind::Fox);
        sx_Use(dir_.file("ARCH_TOV.DBF"), "MAKEGOODS", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "NOM_P", "FKOD_ARC", 0, false, {});
        sx_Close();
    }
    std::string path() const { return dir_.file("ARCHIV.DBF"); }
};

TEST_F(ArchiveWriteBack, ScopeToCurrentKeyTakesTheRecordsOfTheDocumentNumber) {
    TLTable table;
    table.SetNormalName(ProgramDir + QStringLiteral("ARCHIV.DBF"));
    ASSERT_EQ(table.OpenWithRetry(), 1);
    table.SetOrder(table.TagArea(QStringLiteral("KEYITEM")));
    ASSERT_TRUE(table.Seek(QStringLiteral("000042")));
    ScopeToCurrentKey(table, 0);
    EXPECT_EQ(table.GetScope(0), QStringLiteral("000042000"));
    EXPECT_EQ(table.GetScope(1), QStringLiteral("000042999"));
    int inScope = 0;
    for (table.GoTop(); !table.Eof(); table.Skip(1))
        ++inScope;
    EXPECT_EQ(inScope, 2);
    table.Close();
}

TEST_F(ArchiveWriteBack, StatusIsWrittenUnderTheRecordLockAndTheFlagCleared) {
    OpenedDoc doc(0);
    doc.KeyValue()->SetText(QStringLiteral("000042"));
    doc.StatusValue()->SetText(QStringLiteral("1"));
    const int before = sx_WorkArea({});
    bool modified = true;
    EXPECT_EQ(WriteDocumentToArchive(nullptr, nullptr, doc, modified), 1);
    EXPECT_FALSE(modified);
    EXPECT_EQ(sx_WorkArea({}), before);
    TLTable check;
    check.SetNormalName(ProgramDir + QStringLiteral("ARCHIV.DBF"));
    ASSERT_EQ(check.OpenWithRetry(), 1);
    check.Go(2);
    EXPECT_EQ(check.GetTrimText(QStringLiteral("FSTATUS")), QStringLiteral("1"));
    check.Go(1);
    EXPECT_EQ(check.GetTrimText(QStringLiteral("FSTATUS")), QString());
    check.Close();
}

TEST_F(ArchiveWriteBack, AMissingKeyOrABusyRecordWritesNothingAndKeepsTheDocumentModified) {
    OpenedDoc missing(0);
    missing.KeyValue()->SetText(QStringLiteral("000099"));
    bool modified = true;
    EXPECT_EQ(WriteDocumentToArchive(nullptr, nullptr, missing, modified), 0);
    EXPECT_TRUE(modified);

    OpenedDoc busy(0);
    busy.KeyValue()->SetText(QStringLiteral("000042"));
    const testsupport::RecordHolder holder(path(), 2);
    ASSERT_TRUE(holder.held());
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrRetry).answer(rtl::mrCancel);
    TLTable given;
    given.SetNormalName(ProgramDir + QStringLiteral("ARCHIV.DBF"));
    ASSERT_EQ(given.OpenWithRetry(), 1);
    given.SetOrder(given.TagArea(QStringLiteral("NOM_P")));
    given.Go(4);
    EXPECT_EQ(WriteDocumentToArchive(&given, nullptr, busy, modified), 0);
    EXPECT_TRUE(modified);
    EXPECT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(given.RecNo(), 4u);
    given.Close();
}

}  // namespace

namespace {

TEST_F(DocumentOpening, ModeZeroAsksForTheDocumentsDateTheCurrentRatesOrATypedDate) {
    TArchivModule module;
    module.SetArchive(ProgramDir, 14, anArchive);
    TShowDocument shown;
    shown.DocType = 14;
    // No record open, so no date of the document's own: "Выбрать" with a typed date.
    vcl::ScriptedDialogs dialogs;
    dialogs.press(QStringLiteral("Выбрать"));
    rtl::ScriptedQuestioner user;
    user.inputAnswer(QStringLiteral("05.03.2024"));
    const rtl::DateTime typed = OpenShownDocument(module, shown, 0, true);
    EXPECT_EQ(rtl::dateToStr(typed), rtl::dateToStr(rtl::encodeDate(2024, 3, 5)));
    EXPECT_EQ(shown.RateDate, typed);
    EXPECT_EQ(ValKurs().RateDate, typed);
    dialogs.press(QStringLiteral("Нет"));
    EXPECT_EQ(OpenShownDocument(module, shown, 0, true), rtl::currentDate());
    EXPECT_EQ(OpenShownDocument(module, shown, 2, true), rtl::currentDate());
}

}  // namespace
