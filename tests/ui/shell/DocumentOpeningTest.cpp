/*
 * Checks the way from a menu command or an archive choice to an open document window: making the
 * document, listing it in the main form, settling the rate date and undoing that on release. Hooks
 * stand in for the document window and the archive browser, scripts answer the dialogs, and the
 * DBF tables are real files in the test's folder. The model maker, the hooks, the archive paths
 * and ValKurs().RateDate are shared state, so the fixtures set them up or put them back. A listed
 * entry carries both the rate date that was set and the one to restore, which is what
 * ReleaseShownDocument works from.
 */
#include "ui/shell/DocumentOpening.h"

#include "ShellTestSupport.h"
#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/ui/frmErrorMessage.h"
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
#include "refdata/tariff/TariffDate.h"
#include "support/RatesTable.h"
#include "support/RecordHolder.h"
#include "refdata/tariff/TariffDate.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/PickDate.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTextCharFormat>
#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace {

// The smallest concrete document: the three direction questions have fixed answers, so tests tell
// one instance from another by its kind and field values alone.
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
    // Stays empty until SetNewEnabled is called, so a test can tell "never called" from "switched
    // off".
    std::optional<bool> newEnabled;
    int shown = 0;
    bool closed = false;
};

class FakeBrowser : public TArchiveBrowser {
  public:
    std::shared_ptr<BrowserLog> log = std::make_shared<BrowserLog>();
    // Used up from the front, one for each ShowModal call.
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
    // The count stops at the caller's limit: 3 records asked up to 10 give 3, and 12 would give
    // 10.
    int RecordCount(int upTo) const override { return std::min(records, upTo); }
    void SetNewEnabled(bool on) override { log->newEnabled = on; }
    void First() override {}
    int ShowModal() override {
        ++log->shown;
        // Running out of answers means cancel. The choice shows the browser again after an answer
        // it does not know, so this default is what ends the loop.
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
        ArchiveSlots().ClearSlots();
        ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        ArchiveFolderPath = ProgramDir;
        SharedFolderPath = ProgramDir;
    }
    // The model maker and the rate date are global, so both are cleared here; a rate date of 0
    // means none is set.
    ~DocumentOpening() override {
        SetDocumentModelMaker({});
        ValKurs().RateDate = 0;
    }
    // A browser the next archive choice gets; owned by the choice.
    FakeBrowser* installBrowser() {
        // pending_ owns the browser until the hook moves it into the choice, and frees it if no
        // choice is made. The raw pointer returned is for setting up beforehand; after the choice
        // it dangles. One installation serves one choice, since a second call of the hook finds
        // pending_ empty.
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
    // What the modes mean shows in the RateDateChoice tests: 0 asks the user, 1 takes the
    // document's own date, 2 takes the latest rates. Origin matters, as target 21 with source 21
    // gives 0 from the archive and 2 otherwise. So does the source: outside the archive, target 0
    // gives 1 with source 21 but 2 with source 7.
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
    // Stands in for the window. Its return value is what CreateNewDocument passes back, and it
    // must delete the document because ownership comes with the call.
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
    // The 999 given to CreateNewDocument is this same value, so the entry has no parent to tell on
    // release.
    EXPECT_EQ(form.ShownDocuments[0].ParentKind, kNoParentKind);
    // The tariff's date looks at the same list.
    ASSERT_EQ(ShownDocuments().size(), 1u);
    // The entry added to the form is also visible through the global list.
    EXPECT_EQ(ShownDocuments()[0].DocKind, 84);
    EXPECT_EQ(ShownDocumentCaption(14), QStringLiteral("КТС"));
    // The first release removes the entry, so the second finds nothing and returns false.
    EXPECT_TRUE(ReleaseShownDocument(84, kNoRecord));
    EXPECT_FALSE(ReleaseShownDocument(84, kNoRecord));
}

TEST_F(DocumentOpening, AnOpenWindowOfTheKindIsFocusedAndNothingIsCreated) {
    TMainFormTalvir form;
    // A new QWidget is hidden. Being visible at the end shows that the existing window was brought
    // up.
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
    // 45000 is in use when the entry is made, the hook changes it to 46000 and throws, and
    // releasing the entry has to bring 45000 back.
    ValKurs().RateDate = 45000;
    ShellHooks().OpenDocumentWindow = [&](const TDocOpenRequest&, TDocOpenSource& s) -> int {
        // The document already belongs to the window at this point, so it is deleted before the
        // throw.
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
    // Neither 77 nor 5 ends the choice, so the browser is shown a third time and then cancelled.
    browser->answers = {77, 5, abCancel};
    // Copied before the choice runs, because browser is no longer valid after it.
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
    // The limit lies between the two rounds: 9 records enable New, 10 disable it. The fake answers
    // abNew whatever the button's state, so a document is made in both rounds.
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
        // No window took the document over, so the caller has to free it.
        delete prepared.Document;
    }
}

TEST_F(DocumentOpening, ABrowserWithoutItsTableSaysEditingIsImpossible) {
    TMainFormTalvir form;
    FakeBrowser* browser = installBrowser();
    // With no open table the choice gives its message and ends before ShowModal, hence the count
    // of 0 shown.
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
        // Opened exclusively because the index tags are built on it further down.
        sx_Use(dir_.file("ARCHIV.DBF"), "MAKEARCH", xbase::kOpenExclusive, xbase::kDriverCdx);
        // The tests address these records by position: 1 is 000041, 2 and 3 are the two goods of
        // 000042, and 4 is 000043.
        for (const auto& [key, item] : {std::pair{"000041", 1}, std::pair{"000042", 1}, std::pair{"000042", 2},
                                         std::pair{"000043", 1}}) {
            sx_AppendBlank();
            sx_Replace("FKOD_ARC", xbase::kReplaceText, std::string_view(key));
            sx_Replace("G32", xbase::kReplaceInteger, int32_t(item));
        }
        sx_IndexTag({}, "NOM_P", "FKOD_ARC", 0, false, {});
        // STRZERO pads the goods number to three digits, so document 000042 with item 2 has the
        // key 000042002 and the records sort by document, then by item.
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
    // Six characters are enough to find a nine-character key by its beginning; the cursor then
    // stands on a record of 000042.
    ASSERT_TRUE(table.Seek(QStringLiteral("000042")));
    ScopeToCurrentKey(table, 0);
    // The bounds are the document number followed by 000 and 999. 000042001 and 000042002 fall
    // between them, while 000041001 and 000043001 stay outside.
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
    // No table is passed in below, so the function works on one of its own. The work area selected
    // before the call must be selected again after it.
    const int before = sx_WorkArea({});
    bool modified = true;
    EXPECT_EQ(WriteDocumentToArchive(nullptr, nullptr, doc, modified), 1);
    EXPECT_FALSE(modified);
    EXPECT_EQ(sx_WorkArea({}), before);
    TLTable check;
    check.SetNormalName(ProgramDir + QStringLiteral("ARCHIV.DBF"));
    ASSERT_EQ(check.OpenWithRetry(), 1);
    // Record 2 is the first one with the key 000042 and gets the status. Record 1 belongs to
    // another document and must stay blank.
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
    // A result of 0 means nothing was written, and the flag has to stay true so that the document
    // still counts as unsaved.
    EXPECT_EQ(WriteDocumentToArchive(nullptr, nullptr, missing, modified), 0);
    EXPECT_TRUE(modified);

    OpenedDoc busy(0);
    busy.KeyValue()->SetText(QStringLiteral("000042"));
    // Holds the lock on record 2, the one the key 000042 leads to. The first attempt fails and is
    // answered with retry, the second with cancel, which makes two questions.
    const testsupport::RecordHolder holder(path(), 2);
    ASSERT_TRUE(holder.held());
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrRetry).answer(rtl::mrCancel);
    TLTable given;
    given.SetNormalName(ProgramDir + QStringLiteral("ARCHIV.DBF"));
    ASSERT_EQ(given.OpenWithRetry(), 1);
    given.SetOrder(given.TagArea(QStringLiteral("NOM_P")));
    // Record 4 is not the one being written. The caller's table must stand here again after the
    // search for 000042.
    given.Go(4);
    EXPECT_EQ(WriteDocumentToArchive(&given, nullptr, busy, modified), 0);
    EXPECT_TRUE(modified);
    EXPECT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(given.RecNo(), 4u);
    given.Close();
}

}  // namespace

namespace {

// Cargo declarations in the archive (their date in FV54A, their number in FV7) and rates of the dollar
// up to 10 March 2024.
class RateDateChoice : public DocumentOpening {
  protected:
    RateDateChoice() {
        // The last row has to agree with the constant latest, which the expected results are built
        // on.
        ratestest::makeRatesTable(dir_.path() + "/",
                                  {{"840", 1, 90.0, "20240301"}, {"840", 1, 91.0, "20240310"}});
        // The rates are cached in a global object, so what an earlier test loaded is dropped
        // before this table is used.
        ValKurs().ClearCache();
        xbase::Table::create(dir_.file("ARCHIV.DBF"),
                             {{"FKOD_ARC", 'C', 6, 0}, {"FV54A", 'D', 8, 0}, {"FV7", 'C', 30, 0}},
                             xbase::TableKind::Fox);
        xbase::Table::create(dir_.file("ARCH_KAR.DBF"), {{"FNOM_P", 'C', 6, 0}}, xbase::TableKind::Fox);
        for (const char* file : {"ARCHIV.DBF", "ARCH_KAR.DBF"}) {
            sx_Use(dir_.file(file), "KEYED", xbase::kOpenExclusive, xbase::kDriverCdx);
            // sx_FieldName(1) names the first field of the table just opened, FKOD_ARC or FNOM_P,
            // so one loop can index both files.
            sx_IndexTag({}, "NOM_P", sx_FieldName(1), 0, false, {});
            sx_Close();
        }
    }
    ~RateDateChoice() override { ValKurs().ClearCache(); }
    // The module of the kind on a new record of its first table with the date and number.
    void document(TArchivModule& module, int kind, const char* date, const char* number) {
        ASSERT_TRUE(module.SetArchive(ProgramDir, kind, anArchive));
        // The single 1 opens just the first table. The module is left standing on the record
        // appended below, and that is the record OpenShownDocument then works with.
        ASSERT_TRUE(module.OpenTables({1, 0, 0, 0, 0, 0, 0}));
        TLTable& main = *module.Table(1);
        main.AppendBlank();
        // Records of other kinds stay blank, which is what the case of kind 42 without a rate date
        // needs.
        if (kind == 0) {
            main.Replace(QStringLiteral("FV54A"), xbase::kReplaceText, QString::fromLatin1(date));
            main.PutFieldText(QStringLiteral("FV7"), QString::fromUtf8(number));
        }
        main.Commit();
    }
    static rtl::DateTime day(int d, int m = 3, int y = 2024) { return rtl::encodeDate(y, m, d); }
    static const rtl::DateTime latest;
};
// Equal to the date of the last row written by makeRatesTable.
const rtl::DateTime RateDateChoice::latest = rtl::encodeDate(2024, 3, 10);

TEST_F(RateDateChoice, TheDateTheDocumentIsFilledOnByModeDateAndNumber) {
    const rtl::DateTime before = day(1, 1, 2024);
    const struct Case {
        const char* why;
        int kind;
        const char* date;
        const char* number;
        int mode;
        bool keep;
        const char* answer;  // the button pressed; nullptr: nothing is asked
        // result is the return value, inUse the global rate date afterwards, set and restore what
        // the entry remembers. For 5 March, mode 1 returns 0, puts 5 March in use and notes 10
        // March to go back to. Mode 2 returns 10 March, puts it in use and notes nothing.
        rtl::DateTime result, inUse, set, restore;
    } cases[] = {
        {"no rate-date field", 42, "", "", 0, false, nullptr, 0, before, 0, 0},
        {"before the rates", 0, "19960104", "1", 0, false, nullptr, 0, before, 0, 0},
        {"after the latest rates", 0, "20240311", "1", 0, false, nullptr, 0, before, 0, 0},
        {"on the latest rates", 0, "20240310", "1", 0, false, nullptr, 0, before, latest, latest},
        {"its own date", 0, "20240305", "1", 1, false, nullptr, 0, day(5), day(5), latest},
        {"the latest rates", 0, "20240305", "1", 2, false, nullptr, latest, latest, 0, 0},
        {"asked: yes", 0, "20240305", "1", 0, false, "Да", 0, day(5), day(5), latest},
        {"asked: no", 0, "20240305", "1", 0, false, "Нет", latest, latest, 0, 0},
        {"conditional, asked", 0, "20240305", "Усл 5", 0, false, "Нет", latest, latest, 0, 0},
        {"conditional kept", 0, "20240305", "Усл 5", 2, true, nullptr, 0, day(5), day(5), latest},
        {"conditional inside", 0, "20240305", "5 Усл", 2, false, nullptr, 0, day(5), day(5), latest},
    };
    // The edges: a document of 10 March notes that date twice and leaves the rate date alone,
    // while one of 11 March notes nothing. In mode 2 a number with "Усл" can still give the
    // document's own date: "Усл 5" does with keep set, "5 Усл" does without it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A value that no expected change produces, so a rate date left alone is recognisable.
        ValKurs().RateDate = before;
        TArchivModule module;
        document(module, c.kind, c.date, c.number);
        TShowDocument shown;
        // Filled with 1 so that an expected 0 proves the fields were written.
        shown.RateDateSet = shown.RestoreRateDate = 1;
        vcl::ScriptedDialogs user;
        if (c.answer)
            user.press(QString::fromUtf8(c.answer));
        EXPECT_EQ(OpenShownDocument(module, shown, c.mode, c.keep), c.result);
        EXPECT_EQ(ValKurs().RateDate, c.inUse);
        EXPECT_EQ(shown.RateDateSet, c.set);
        EXPECT_EQ(shown.RestoreRateDate, c.restore);
        ASSERT_EQ(user.asked().size(), c.answer ? 1u : 0u);
        if (c.kind == 0) {
            // Rebuilds the date from its parts: "20240305" gives 05, 03 and 2024, joined as
            // 05.03.2024.
            EXPECT_EQ(module.DocDate, rtl::strToDate(QStringLiteral("%1.%2.%3")
                                                         .arg(QString::fromLatin1(c.date).mid(6, 2),
                                                              QString::fromLatin1(c.date).mid(4, 2),
                                                              QString::fromLatin1(c.date).left(4))));
        }
        if (c.answer) {
            const vcl::DialogRecord& q = user.asked()[0];
            EXPECT_TRUE(q.text.startsWith(QStringLiteral("Заполнять на дату из документа?")));
            EXPECT_TRUE(q.text.contains(QStringLiteral(
                "Дата документа - 05.03.2024; дата последних курсов в архиве валют - 10.03.2024.")))
                << q.text.toStdString();
            EXPECT_TRUE(q.text.contains(QStringLiteral("Для выбора даты нажмите \"Выбрать\"")));
            EXPECT_EQ(q.buttons,
                      (QStringList{QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Выбрать")}));
        }
    }
}

TEST_F(RateDateChoice, APickedDateIsPutInUseAndTheLatestRatesAreWhatGoesBack) {
    const struct Case {
        const char* typed;  // nullptr: the dialog is cancelled
        rtl::DateTime result, set, restore;
        // 15 March lies after the last rates of 10 March, so a warning appears, yet the picked
        // date stays in use. 7 March lies before them and gives none.
        bool warned;
    } cases[] = {
        {"07.03.2024", day(7), day(7), latest, false},
        {"15.03.2024", day(15), day(15), latest, true},
        {nullptr, latest, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "cancelled");
        ValKurs().RateDate = 0;
        TArchivModule module;
        document(module, 0, "20240305", "1");
        TShowDocument shown;
        // Two dialogs follow each other: the question, answered with the button for choosing a
        // date, then the date dialog. Cancelling the second falls back on the latest rates and
        // leaves nothing to restore.
        vcl::ScriptedDialogs user;
        user.press(QStringLiteral("Выбрать"));
        if (c.typed)
            user.type(QString::fromLatin1(c.typed), QStringLiteral("OK"));
        else
            user.press(QStringLiteral("Отмена"));
        EXPECT_EQ(OpenShownDocument(module, shown, 0, false), c.result);
        ASSERT_EQ(user.asked().size(), 2u);
        EXPECT_EQ(user.asked()[1].title, QStringLiteral("Укажите дату"));
        EXPECT_EQ(ValKurs().RateDate, c.result);
        EXPECT_EQ(module.RateDate, c.result);
        EXPECT_EQ(shown.RateDateSet, c.set);
        EXPECT_EQ(shown.RestoreRateDate, c.restore);
        // The warning waits for no one: it is on show beside the program.
        QList<TfrmErrorMessage*> warnings;
        // The warning is not modal and so does not pass through the scripted dialogs; it is looked
        // for among the visible top-level windows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<TfrmErrorMessage*>(w); m && m->isVisible())
                warnings << m;
        ASSERT_EQ(warnings.size(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(warnings[0]->lblMessage->text(), QStringLiteral("Внимание!"));
            EXPECT_TRUE(warnings[0]->edLines->toPlainText().contains(
                QStringLiteral("Будет использована валюта на10.03.2024")))
                << warnings[0]->edLines->toPlainText().toStdString();
            // Removed so that the next round, which expects no warning, does not find this one.
            delete warnings[0];
        }
    }
}

TEST(PickDateDialog, WeekendsAreRedAndTheTypedDateIsTheOneChosen) {
    TPickDateDialog dialog;
    dialog.SetDate(rtl::encodeDate(2024, 3, 10));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Укажите дату"));
    EXPECT_EQ(dialog.edDate->text(), QStringLiteral("10.03.2024"));
    for (Qt::DayOfWeek d : {Qt::Saturday, Qt::Sunday})
        EXPECT_EQ(dialog.Calendar->weekdayTextFormat(d).foreground().color(), QColor(Qt::red)) << d;
    EXPECT_NE(dialog.Calendar->weekdayTextFormat(Qt::Monday).foreground().color(), QColor(Qt::red));
    // A selection made in the calendar rewrites the text field, and Date() returns that same day.
    dialog.Calendar->setSelectedDate(QDate(2024, 3, 12));
    EXPECT_EQ(dialog.edDate->text(), QStringLiteral("12.03.2024"));
    EXPECT_EQ(dialog.Date(), rtl::encodeDate(2024, 3, 12));
}

TEST_F(DocumentOpening, ReleasingGivesBackTheRateDateAndTellsTheWindowThatAsked) {
    TMainFormTalvir form;
    QWidget parent;
    QStringList told;
    ShellHooks().FindDocumentWindow = [&](int kind) { return kind == 0 ? &parent : nullptr; };
    ShellHooks().DocumentReleased = [&](QWidget* w, int kind, int record) {
        told << QStringLiteral("%1 %2 %3").arg(w == &parent).arg(kind).arg(record);
    };
    // Reads the open documents as the user sees them, by the text of the form's actions, to check
    // that releasing an entry also removes its item.
    const auto windowItems = [&] {
        QStringList items;
        for (const QAction* a : form.findChildren<QAction*>())
            if (a->text().startsWith(QStringLiteral("Редактирование ")))
                items << a->text();
        return items;
    };
    const rtl::DateTime earlier = rtl::encodeDate(2024, 3, 1), later = rtl::encodeDate(2024, 3, 5);
    // The rate date goes back only when one was set: with set 0 it stays at 5 March although 1
    // March is noted. A rate date of 0 stands for today, so with today to restore it stays 0. In
    // the told text, "1 98 42" means the right window, the kind released and the record saved;
    // without a record, or without a window of the parent kind, nobody is told.
    const struct Case {
        const char* why;
        rtl::DateTime set, restore, inUse;
        int parent, record;
        rtl::DateTime after;
        const char* told;
    } cases[] = {
        {"set, differs: put back", later, earlier, later, 999, kNoRecord, earlier, ""},
        {"not set: left", 0, earlier, later, 999, kNoRecord, later, ""},
        {"unset is today", later, rtl::currentDate(), 0, 999, kNoRecord, 0, ""},
        {"the window that asked hears", 0, 0, later, 0, 42, later, "1 98 42"},
        {"nothing saved: no one hears", 0, 0, later, 0, kNoRecord, later, ""},
        {"no window of the kind", 0, 0, later, 7, 42, later, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        told.clear();
        ValKurs().RateDate = c.inUse;
        TShowDocument shown;
        shown.Caption = ShownDocumentCaption(98);
        shown.DocType = 98;
        shown.RateDateSet = c.set;
        shown.RestoreRateDate = c.restore;
        shown.ParentKind = c.parent;
        // The entry is put into the list by hand, so lstDocumentsChange has to be called for the
        // form's actions to follow.
        form.ShownDocuments << shown;
        form.lstDocumentsChange();
        EXPECT_EQ(windowItems(), QStringList{QStringLiteral("Редактирование Платежное поручение")});
        EXPECT_TRUE(ReleaseShownDocument(98, c.record));
        EXPECT_EQ(ValKurs().RateDate, c.after);
        EXPECT_EQ(told.join(u','), QString::fromLatin1(c.told));
        EXPECT_TRUE(form.ShownDocuments.isEmpty());
        EXPECT_TRUE(windowItems().isEmpty());
    }
    // Each round released its own entry, so none of this kind is left.
    EXPECT_FALSE(ReleaseShownDocument(98, 42));
}

TEST_F(DocumentOpening, EntriesAreKeyedByTheKindsTitleOnePerKind) {
    TMainFormTalvir form;
    ShellHooks().OpenDocumentWindow = [&](const TDocOpenRequest&, TDocOpenSource& s) {
        delete s.SourceDocument;
        return 1;
    };
    EXPECT_EQ(CreateNewDocument({98, 0, {}}, 0), 1);
    // The second document of kind 98 replaces the first entry instead of adding one, and the later
    // parent, 91, is the one kept.
    EXPECT_EQ(CreateNewDocument({98, 0, {}}, 91), 1);
    ASSERT_EQ(form.ShownDocuments.size(), 1);
    EXPECT_EQ(form.ShownDocuments[0].Caption, QStringLiteral("Платежное поручение"));
    EXPECT_EQ(form.ShownDocuments[0].ParentKind, 91);
}

// "Документ → ГТД → Из архива" over an archive browser on a declaration of 5 March 2024.
TEST_F(RateDateChoice, TheDeclarationFromTheArchiveIsFilledOnTheDatePickedForIt) {
    TMainFormTalvir form;
    ArchiveFolderPath = ProgramDir;  // the window took the archive folder of its settings
    makeFieldDescTable("VAR.DBF");
    sx_Use(dir_.file("DBF/VAR.DBF"), "KEYED", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "FIELD", "FIELD", 0, false, {});
    sx_Close();
    {
        // The module lives in this block alone, so it is gone before the menu command opens the
        // archive. Its record is the first in the table, the number FakeBrowser::RecNo reports.
        TArchivModule module;
        document(module, 0, "20240305", "10001/050324/0000001");
    }
    FakeBrowser* browser = installBrowser();
    browser->answers = {abSelect};
    QList<double> filledOn;
    ShellHooks().OpenDocumentWindow = [&](const TDocOpenRequest&, TDocOpenSource& s) {
        // The window receives the picked date in its source, not just through the global rate
        // date.
        filledOn << s.RateDate;
        delete s.SourceDocument;
        return 1;
    };
    ValKurs().RateDate = 0;
    vcl::ScriptedDialogs user;
    // Two answers for two dialogs: choose a date instead of the document's 5 March, then type 7
    // March and confirm.
    user.press(QStringLiteral("Выбрать")).type(QStringLiteral("07.03.2024"), QStringLiteral("OK"));
    QAction* item = form.findChild<QAction*>(QStringLiteral("mnuDeclArch"));
    ASSERT_NE(item, nullptr);
    const std::shared_ptr<BrowserLog> log = browser->log;
    item->trigger();
    EXPECT_EQ(log->shown, 1);
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_TRUE(user.asked()[0].text.startsWith(QStringLiteral("Заполнять на дату из документа?")));
    EXPECT_EQ(user.asked()[1].title, QStringLiteral("Укажите дату"));
    EXPECT_EQ(filledOn, QList<double>{day(7)});
    ASSERT_EQ(form.ShownDocuments.size(), 1);
    EXPECT_EQ(form.ShownDocuments[0].RateDateSet, day(7));
    // The rate date was 0 before the command, yet 10 March is noted: what comes back on release is
    // the date of the latest rates, not the earlier value.
    EXPECT_EQ(form.ShownDocuments[0].RestoreRateDate, latest);
    EXPECT_EQ(ValKurs().RateDate, day(7));
    // The editor's close gives the latest rates back.
    EXPECT_TRUE(ReleaseShownDocument(0, kNoRecord));
    EXPECT_EQ(ValKurs().RateDate, latest);
}

}  // namespace
