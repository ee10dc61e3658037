// Saving a cargo declaration as the user does it in the window: a box typed into, the save button
// pressed and the question answered; and the window closed. A save writes every archive table of the
// declaration or none: a fault at any table leaves every table and tag as it was and the document as
// the user left it.
#include "../../model/declaration/GoodsTestSupport.h"
#include "DclFormFixture.h"

#include "core/base/ArchList.h"
#include "core/data/LTable.h"
#include "core/ui/ExtLabelVar.h"
#include "model/boxes/BackSideKinds.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/GraphB.h"
#include "model/declaration/AdditionList.h"
#include "model/tree/MemoValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/FormScript.h"
#include "support/NoBusyFileWait.h"
#include "support/RecordHolder.h"
#include "ui/docwindow/DocManager.h"
#include "ui/shell/DocumentOpening.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a case does to one archive table before the save.
enum class Fault { None, MissingTag, LockedRecord, WriteError };

// The record of another document every archive table holds, and the number a new document is given.
const QString kOther = u"000001"_s;
constexpr int kNew = 42;

// The archive choice as the user makes it to open the document kept in the user files: the source
// "Польз. файлы", then the choice.
class UserFilesChoice : public TArchiveBrowser {
  public:
    void FillSourceTypes(bool, bool) override {}
    QList<int> SourceObjects() const override { return {0, srcUserFiles}; }
    int SelectedSource() const override { return selected_; }
    void SelectSource(int index) override { selected_ = index; }
    bool TableOpen() const override { return true; }
    int RecordCount(int) const override { return 1; }
    void SetNewEnabled(bool) override {}
    void First() override {}
    int ShowModal() override {
        selected_ = 1;
        return abSelect;
    }
    uint32_t RecNo() const override { return 1; }
    std::optional<QString> FieldText(const QString&) const override { return std::nullopt; }
    QList<uint32_t> MarkedRecords() const override { return {}; }
    QString StorageFolder() const override { return {}; }
    void CloseTables() override {}

  private:
    int selected_ = 0;
};

class FormDclViewSaveTest : public dcltest::DclFormFixture {
  protected:
    // The field that holds the document's number: the seventh table has one of its own.
    static QString keyFieldOf(int t) { return t == 7 ? DocCodeFieldName(0) : u"FKOD_ARC"_s; }
    // The declaration's archive and working tables (table 6 of the kind has none): the header and goods
    // tables with every field the declaration stores there, the back table of the back-side tests, the
    // other tables with their keys alone; the other document's record in each archive table, a row of
    // the working back and seventh tables, and the tags the save finds a document's records by. The
    // fault goes to archive table `faulty`; the header table can be made short of fields the
    // declaration has.
    void makeTables(int faulty = 0, Fault fault = Fault::None, const QStringList& lackingFields = {}) {
        open();
        form->BuildMenuItems();
        form->BuildToolbar();
        const auto specs = [](const QStringList& names, const QStringList& memos, int width) {
            std::vector<xbase::FieldSpec> out;
            for (const QString& n : names)
                out.push_back(
                    {n.toStdString(), memos.contains(n) ? 'M' : 'C', memos.contains(n) ? 10 : width, 0});
            return out;
        };
        std::map<int, std::vector<xbase::FieldSpec>> fields;
        QStringList names, memos;
        goodstest::collectFields(dcl, 1, names, memos);
        names << u"FMESTO"_s << u"FSTATUS"_s << u"FSLKT"_s << u"FDATEOP"_s << u"FTIMEOP"_s << u"FDOCID"_s;
        names.removeDuplicates();
        names.removeAll(u"FKOD_ARC"_s);
        for (const QString& lacking : lackingFields)
            names.removeAll(lacking);
        fields[1] = specs(QStringList{u"FKOD_ARC"_s} + names, memos, 60);
        names.clear();
        memos.clear();
        goodstest::collectItemFields(dcl->Item(1), names, memos);
        names.removeAll(u"FKOD_ARC"_s);
        names.removeAll(u"FV32"_s);
        fields[2] = {{"FKOD_ARC", 'C', 6, 0}, {"FV32", 'N', 3, 0}};
        for (const xbase::FieldSpec& f : specs(names, memos, 40))
            fields[2].push_back(f);
        for (int t : {4, 5, 7})
            fields[t] = {{keyFieldOf(t).toStdString(), 'C', 6, 0}, {"N_TOV", 'C', 3, 0}};
        for (int t : {1, 2, 3, 4, 5, 7}) {
            const std::string key = keyFieldOf(t).toStdString();
            const std::string tagKey = t == 1   ? key
                                       : t == 2 ? key + "+STRZERO(FV32,3)"
                                       : t == 3 ? key + "+STRZERO(N_TOV,3)+PR_GR+D_GR"
                                                : key + "+N_TOV";
            // The payment links are opened in their link order, F000 for the declaration.
            const std::vector<std::string> tags = t == 1   ? std::vector<std::string>{"KODARC", "NOM_P"}
                                                  : t == 3 ? std::vector<std::string>{"NOM_P", "OBTYPE"}
                                                  : t == 7 ? std::vector<std::string>{"NOM_P", "F000"}
                                                           : std::vector<std::string>{"NOM_P"};
            TArchSlot slot;
            ArchiveSlots().GetSlot(t - 1, slot);
            for (const bool archive : {true, false}) {
                const std::string path =
                    dir.file((archive ? slot.ArchiveTable : slot.WorkTable).toStdString());
                const std::string base = path.substr(0, path.size() - 4);
                for (const char* ext : {".DBF", ".CDX", ".FPT"})
                    std::remove((base + ext).c_str());
                if (t == 3)
                    treetest::makeFixtureTable("archob.txt", path, "boxes/w63");
                else
                    treetest::makeTable(path, fields[t], {});
                sx_Use(path, "MAKEARCH", xbase::kOpenExclusive, xbase::kDriverCdx);
                sx_SetTranslate(true);
                if (archive || t == 3 || t == 7) {
                    sx_AppendBlank();
                    sx_Replace(key, xbase::kReplaceText, std::string_view(archive ? "000001" : "000000"));
                    if (t == 2)
                        sx_Replace("FV32", xbase::kReplaceInteger, int32_t(1));
                    else if (t == 3)
                        sx_Replace("N_TOV", xbase::kReplaceInteger, int32_t(1));
                    else if (t != 1)
                        sx_Replace("N_TOV", xbase::kReplaceText, std::string_view("1"));
                }
                if (!archive && t == 3) {
                    // A back-side row of a merged kind for goods item 1.
                    const QString code = BackSideKindCodes().section(u'|', 1, 1);
                    sx_Replace("PR_GR", xbase::kReplaceText, std::string_view(code.left(2).toStdString()));
                    sx_Replace("D_GR", xbase::kReplaceText, std::string_view(code.mid(2).toStdString()));
                    sx_Replace("FIELD_NAME", xbase::kReplaceText, std::string_view("---"));
                }
                if (!(archive && t == faulty && fault == Fault::MissingTag))
                    for (const std::string& tag : tags)
                        sx_IndexTag({}, tag, tagKey, 0, false, {});
                // A record of the new document cannot be indexed: its write fails at this table.
                if (archive && t == faulty && fault == Fault::WriteError)
                    sx_IndexTag({}, "BAD", "STR(1/(VAL(" + key + ")-" + std::to_string(kNew) + "),6)", 0,
                                false, {});
                sx_Commit();
                sx_Close();
            }
        }
        treetest::makeTable(dir.file("LOCKS.DBF"), {{"NAME", 'C', 10, 0}, {"COUNTER", 'C', 10, 0}},
                            {{u"ARCHIV"_s, QString::number(kNew - 1)}});
        // The declaration's rows in box 47 of its goods item and in box B, which go to tables 4 and 5.
        auto* item = static_cast<TAdditionList*>(dcl->Item(1));
        item->Box47()->PutRow(item->Box47()->RowCount() + 1, item->Box47()->CreateRow());
        dcl->tzGRB->FTable()->PutRow(dcl->tzGRB->FTable()->RowCount() + 1, dcl->tzGRB->FTable()->CreateRow());
        dcl->SetModified(false);
        form->show();
        form->activateWindow();
        QCoreApplication::processEvents();
    }
    // Every archive table as it stands: its records (deleted flag and bytes, memo texts) and the entries
    // of each of its tags.
    QStringList archiveState() {
        QStringList state;
        for (int t : {1, 2, 3, 4, 5, 7}) {
            TArchSlot slot;
            ArchiveSlots().GetSlot(t - 1, slot);
            TLTable table;
            table.OpenMode = 1;
            table.SetNormalName(WorkDir + slot.ArchiveTable);
            if (table.OpenWithRetry() != 1) {
                state << slot.ArchiveTable + u" not open"_s;
                continue;
            }
            const DeletedVisible visible;
            table.SetOrder(0);
            state << slot.ArchiveTable + u' ' + QString::number(table.RecCount());
            for (table.GoTop(); !table.Eof(); table.Skip()) {
                QString line = QString::number(table.RecNo()) + (table.IsDeleted() ? u"*"_s : u" "_s) +
                               QString::fromLatin1(table.GetRecordBuffer().toHex());
                for (int f = 1; f <= table.FieldCount(); ++f)
                    if (table.FieldType(table.FieldName(f)).startsWith(u'M'))
                        line += u'|' + table.GetText(table.FieldName(f));
                state << line;
            }
            for (int order = 1; !table.TagName(order).isEmpty(); ++order) {
                table.SetOrder(order);
                QString line = table.TagName(order) + u':';
                for (table.GoTop(); !table.Eof(); table.Skip())
                    line += u' ' + QString::number(table.RecNo()) + u'=' + table.KeyData();
                state << line;
            }
            table.Close();
        }
        return state;
    }
    // The texts of a field in every record of a table of the folder, in record order.
    QStringList column(const QString& file, const QString& field) {
        TLTable table;
        table.OpenMode = 1;
        table.SetNormalName(WorkDir + file);
        if (table.OpenWithRetry() != 1)
            return {u"<not open>"_s};
        QStringList texts;
        for (table.GoTop(); !table.Eof(); table.Skip())
            texts << table.GetTrimText(field);
        table.Close();
        return texts;
    }
    // The archive table's rows of the document.
    int rowsOf(int t, int number) {
        TArchSlot slot;
        ArchiveSlots().GetSlot(t - 1, slot);
        return int(column(slot.ArchiveTable, keyFieldOf(t)).count(ArchKey(number)));
    }
    // The user clicks the box, takes out what it holds and types the text; the save commits it.
    void typeIntoBox(const QString& box, const QString& text) {
        auto* label = child<TExtLabelVar>(box);
        ASSERT_TRUE(label) << box.toStdString();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), label->mapToGlobal(QPointF(3, 3)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), label->mapToGlobal(QPointF(3, 3)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &release);
        ASSERT_TRUE(form->FEditor && form->FEditor->isVisible()) << "no editor on " << box.toStdString();
        const auto key = [this](int code, const QString& text = {}) {
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
            QCoreApplication::sendEvent(form->FEditor, &press);
        };
        key(Qt::Key_End);
        for (qsizetype n = form->FEditor->text().size(); n > 0; --n)
            key(Qt::Key_Backspace);
        // A key's code is its character upper-cased, as the keyboard gives it.
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(form->FEditor, &key);
        }
    }
    // The user types into box 30 of the new declaration and saves it, answering Yes: it takes the next
    // number; the number's message is closed.
    void saveNew(form_script::FormScript& user) {
        typeIntoBox(u"dbeFV30"_s, u"СКЛАД"_s);
        user.press(u"Да"_s);
        pressSave();
        ASSERT_EQ(dcl->KeyValue()->GetAsInteger(), kNew);
        closeMessages();
    }
    void pressSave() {
        auto* button = child<QToolButton>(u"btnSaveDoc"_s);
        ASSERT_TRUE(button);
        button->click();
    }
    // The user closes the window with its close button; true when it went.
    bool closeWindow() {
        auto* button = qobject_cast<QAbstractButton*>(form->FCloseButton);
        if (!button)
            return false;
        // A closed window deletes itself, and its document with it.
        QPointer<TFormDclView> window(form.release());
        dcl = nullptr;
        button->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (window) {
            form.reset(window.data());
            dcl = form->Declaration();
            return false;
        }
        return true;
    }
    // The declaration opened again as the user opens it from the user files ("Польз. файлы" of the
    // archive choice); nullptr when none opens.
    std::unique_ptr<TArcDocument> reopenFromUserFiles() {
        // The goods items read their units and the tariff's rate signs and orders in their books.
        testsupport::indexedTable(dir, "ED_IZM2.DBF", {{"KOD", 'C', 3, 0}, {"NAME", 'C', 20, 0}}, {},
                                  {"KOD"});
        dcltest::makeTariffBooks(dir);
        // The choice reads the kind's field descriptions.
        treetest::makeTable(dir.file("VAR.DBF"), {{"FIELD", 'C', 10, 0}}, {});
        sx_Use(dir.file("VAR.DBF"), "MAKEVAR", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "FIELD", "FIELD", 0, false, {});
        sx_Close();
        ShellHooks().MakeArchiveBrowser = [](QWidget*, int) -> std::unique_ptr<TArchiveBrowser> {
            return std::make_unique<UserFilesChoice>();
        };
        TPreparedSource prepared;
        TShowDocument shown;
        ChooseArchiveSource(0, true, prepared, shown);
        ShellHooks().MakeArchiveBrowser = {};
        return std::unique_ptr<TArcDocument>(prepared.Document);
    }
    static void closeMessages() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("TfrmErrorMessage"))
                delete w;
    }
    void TearDown() override {
        closeMessages();
        // A closed declaration written to the archive became the document manager's source.
        FreeDocManager();
        DclFormFixture::TearDown();
    }
};

TEST_F(FormDclViewSaveTest, ASaveWritesEveryTableOfTheDeclaration) {
    makeTables();
    typeIntoBox(u"dbeFV30"_s, u"СКЛАД"_s);
    form_script::FormScript user;
    user.press(u"Да"_s);
    pressSave();
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.startsWith(u"Записать документ в архив?"_s));
    for (int t : {1, 2, 3, 4, 5, 7})
        EXPECT_GE(rowsOf(t, kNew), 1) << "table " << t;
    EXPECT_EQ(dcl->KeyValue()->GetAsInteger(), kNew);
    EXPECT_FALSE(dcl->Modified());
    EXPECT_TRUE(form->windowTitle().contains(u"архивный номер 42"_s)) << form->windowTitle().toStdString();
}

TEST_F(FormDclViewSaveTest, AFaultAtAnyTableLeavesEveryTableAndTheDocumentAsTheyWere) {
    struct Case {
        Fault fault;
        int table;
        // The record is held in the working table the back side comes from, which the save opens
        // after it wrote the document's own tables.
        bool working = false;
    };
    std::vector<Case> cases;
    for (Fault fault : {Fault::MissingTag, Fault::LockedRecord, Fault::WriteError})
        for (int t : {1, 2, 3, 4, 5, 7})
            cases.push_back({fault, t});
    cases.push_back({Fault::LockedRecord, 3, true});
    const testsupport::NoBusyFileWait atOnce;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.fault) << " at table " << c.table << (c.working ? " (working)" : ""));
        makeTables(c.working ? 0 : c.table, c.fault);
        const QStringList before = archiveState();
        typeIntoBox(u"dbeFV30"_s, u"СКЛАД"_s);
        form_script::FormScript user;
        rtl::ScriptedQuestioner busy;
        std::optional<testsupport::RecordHolder> holder;
        // An archive table held elsewhere: the table layer asks before the question and the user stops
        // waiting; otherwise the save is answered, fails and is told.
        const bool heldArchive = c.fault == Fault::LockedRecord && !c.working;
        if (c.fault == Fault::LockedRecord) {
            TArchSlot slot;
            ArchiveSlots().GetSlot(c.table - 1, slot);
            holder.emplace(dir.file((c.working ? slot.WorkTable : slot.ArchiveTable).toStdString()), 1);
            ASSERT_TRUE(holder->held());
            // A held working table is asked about again when the failed save keeps the document there.
            busy.answer(rtl::mrCancel).answer(rtl::mrCancel);
        }
        if (!heldArchive)
            user.press(u"Да"_s).press(u"Закрыть"_s);
        pressSave();
        holder.reset();
        if (heldArchive) {
            ASSERT_EQ(busy.questions().size(), 1u);
            EXPECT_TRUE(busy.questions()[0].text.contains(u"занят другим пользователем"_s));
            EXPECT_TRUE(user.asked().empty());
        } else {
            ASSERT_EQ(user.asked().size(), 2u);
            EXPECT_TRUE(user.asked()[1].text.startsWith(u"Ошибка записи документа в архив."_s));
        }
        EXPECT_EQ(archiveState(), before);
        // The window keeps the document as the user left it: no number, still modified.
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->windowTitle().endsWith(u"(новый документ)"_s)) << form->windowTitle().toStdString();
        EXPECT_EQ(dcl->KeyValue()->GetAsInteger(), 0);
        EXPECT_TRUE(dcl->Modified());
        EXPECT_EQ(child<TExtLabelVar>(u"dbeFV30"_s)->TextValue(), u"СКЛАД"_s);
    }
}

TEST_F(FormDclViewSaveTest, ClosingAModifiedDeclarationAsksBeforeItSaves) {
    // The header table lacks a field the declaration compares with its archived copy (box 53's).
    makeTables(0, Fault::None, {u"FV53A"_s});
    form_script::FormScript user;
    ASSERT_NO_FATAL_FAILURE(saveNew(user));
    typeIntoBox(u"dbeFV30"_s, u"ТЕРМИНАЛ"_s);
    user.press(u"Да"_s);
    ASSERT_TRUE(closeWindow());
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_TRUE(user.asked()[1].text.startsWith(u"Записать документ в архив?"_s))
        << user.asked()[1].text.toStdString();
    EXPECT_EQ(user.asked()[1].buttons, (QStringList{u"Да"_s, u"Нет"_s, u"Добавить"_s, u"Отмена"_s}));
    EXPECT_EQ(rowsOf(1, kNew), 1);
    EXPECT_EQ(column(u"ARCHIV.DBF"_s, u"FV30"_s).last(), u"ТЕРМИНАЛ"_s);
}

TEST_F(FormDclViewSaveTest, AFailedSaveOnClosingTellsWhyClosesAndLeavesTheDocumentInTheUserFiles) {
    makeTables(2, Fault::WriteError);
    const QStringList before = archiveState();
    typeIntoBox(u"dbeFV30"_s, u"СКЛАД"_s);
    form_script::FormScript user;
    user.press(u"Да"_s).press(u"Закрыть"_s);
    ASSERT_TRUE(closeWindow());
    ASSERT_EQ(user.asked().size(), 2u);
    const QString told = user.asked()[1].text;
    EXPECT_EQ(user.asked()[1].buttons, QStringList{u"Закрыть"_s});
    for (const QString& part : {u"Ошибка записи документа в архив."_s, u"деление на ноль"_s,
                                u"Документ не был записан в архив и ему не был присвоен архивный номер."_s,
                                u"Отредактированный документ сохранился в пользовательских файлах"_s})
        EXPECT_TRUE(told.contains(part)) << part.toStdString() << " in " << told.toStdString();
    EXPECT_EQ(archiveState(), before);
    EXPECT_EQ(column(u"USEROSN.DBF"_s, u"FV30"_s).value(0), u"СКЛАД"_s);
    const std::unique_ptr<TArcDocument> reopened = reopenFromUserFiles();
    ASSERT_TRUE(reopened);
    auto* value = dynamic_cast<TValue*>(reopened->FindValue(u"FV30"_s, 3));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->GetText(), u"СКЛАД"_s);
    EXPECT_EQ(reopened->KeyValue()->GetAsInteger(), 0);
}

TEST_F(FormDclViewSaveTest, AnUnmodifiedDeclarationWithAPendingUpdateWritesItOnClosingUnasked) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the write fails" : "the write goes through");
        makeTables();
        form_script::FormScript user;
        ASSERT_NO_FATAL_FAILURE(saveNew(user));
        // What a command did to the archived copy's values (the broker's book of operations, for one)
        // without the document counting as changed.
        dcl->FV_Dollar->SetTextQuietly(u"91.5"_s);
        form->FArchiveUpdatePending = true;
        ASSERT_FALSE(dcl->Modified());
        if (fails) {
            // The header record cannot be indexed with the new value.
            sx_Use(dir.file("ARCHIV.DBF"), "BADTAG", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_IndexTag({}, "BAD", "STR(1/(VAL(FV_DOLLAR)-91.5),6)", 0, false, {});
            sx_Close();
            user.press(u"Закрыть"_s);
        }
        const QStringList before = archiveState();
        ASSERT_TRUE(closeWindow());
        ASSERT_EQ(user.asked().size(), fails ? 2u : 1u);
        if (fails) {
            // Told as a failed save is told, the window closed all the same, the archive as it was.
            EXPECT_TRUE(user.asked()[1].text.startsWith(u"Ошибка записи документа в архив."_s));
            EXPECT_EQ(archiveState(), before);
            EXPECT_EQ(column(u"USEROSN.DBF"_s, u"FV_DOLLAR"_s).value(0).toDouble(), 91.5);
            continue;
        }
        EXPECT_EQ(column(u"ARCHIV.DBF"_s, u"FV_DOLLAR"_s).last().toDouble(), 91.5);
    }
}

}  // namespace
