#include "DocWindowTestSupport.h"

#include "core/data/LTable.h"
#include "core/settings/Settings.h"
#include "platform/rtl/DateTime.h"
#include "core/text/ResourceText.h"
#include "ui/docwindow/DocPrint.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Questions.h"
#include "support/FormScript.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// The seven archive and working tables of kind 7 with an index on the key, and the archive counter.
class DocSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folders.describe(7);
        for (int nameKind : {0, 2})
            for (int t = 1; t <= 7; ++t) {
                TArchSlot slot;
                ArchiveSlots().GetSlot(7 + t - 1, slot);
                const QString name = nameKind == 0 ? slot.ArchiveTable : slot.WorkTable;
                if (name.isEmpty())
                    continue;
                const std::string path = folders.dir.path() + "/" + name.toStdString();
                if (t == 1) {
                    treetest::makeTable(path, {{"FNOM_P", 'C', 6, 0}, {"FKOD_ARC", 'C', 6, 0}, {"FMESTO", 'N', 4, 0},
                                               {"FSTATUS", 'C', 16, 0}, {"FSLKT", 'N', 2, 0}, {"FDATEOP", 'D', 8, 0},
                                               {"FTIMEOP", 'C', 8, 0}, {"FV2", 'C', 20, 0}},
                                        {});
                    index(path, "KODARC", "FNOM_P");
                    index(path, "NOM_P", "FNOM_P");
                } else if (t == 2) {
                    treetest::makeTable(path, {{"FNOM_P", 'C', 6, 0}, {"FV32", 'N', 3, 0}, {"FMESTO", 'N', 4, 0},
                                               {"FSTATUS", 'C', 16, 0}, {"FV31", 'C', 20, 0}},
                                        {});
                    index(path, "NOM_P", "FNOM_P+STR(FV32,3)");
                } else {
                    treetest::makeTable(path, {{"FNOM_P", 'C', 6, 0}}, {});
                    index(path, "NOM_P", "FNOM_P");
                }
            }
        treetest::makeTable(folders.dir.path() + "/LOCKS.DBF", {{"NAME", 'C', 10, 0}, {"COUNTER", 'C', 10, 0}},
                            {{u"ARCHIV"_s, u"41"_s}});
        doc = new TestDoc(7);
        doc->TypeValue()->SetText(u"1"_s);
        doc->sender->SetText(u"ОТПРАВИТЕЛЬ"_s);
        doc->SetModified(true);
        form.FDocKind = 7;
        form.BindDocument(doc);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmErrorMessage*>(w))
                delete w;
    }
    static void index(const std::string& path, const char* tag, const char* key) {
        sx_Use(path, "MAKEIDX", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, tag, key, 0, false, {});
        sx_Close();
    }
    QStringList column(const char* table, const char* field) {
        TLTable t;
        t.OpenMode = 1;
        t.SetNormalName(WorkDir + QString::fromLatin1(table));
        QStringList texts;
        if (t.OpenWithRetry() != 1)
            return {u"<not open>"_s};
        for (t.GoTop(); !t.Eof(); t.Skip())
            texts << t.GetTrimText(QString::fromLatin1(field));
        return texts;
    }
    int save(bool ask = true, int mode = 1) {
        bool closing = false;
        bool pending = true;
        return form.SaveDocuments(doc, mode, ask, false, closing, pending);
    }
    Folders folders;
    TestForm form{1};
    TestDoc* doc = nullptr;
};

TEST_F(DocSaveTest, WorkingTablesHoldTheDocumentAfterTheirWrite) {
    ASSERT_TRUE(form.SaveToWorkTables());
    EXPECT_EQ(column("USERDKD.DBF", "FV2"), QStringList{u"ОТПРАВИТЕЛЬ"_s});
    ASSERT_TRUE(form.SaveToWorkTables());
    EXPECT_EQ(column("USERDKD.DBF", "FV2"), QStringList{u"ОТПРАВИТЕЛЬ"_s});
    EXPECT_FALSE(form.FBusy);
    EXPECT_FALSE(form.FNavigating);
    EXPECT_EQ(doc->AutoSaveMode, 0);
}

TEST_F(DocSaveTest, NewDocumentTakesTheNextNumberOnYes) {
    form_script::FormScript answers;
    answers.press(u"Да"_s);
    EXPECT_EQ(save(), 42);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE((answers.asked()[0].title + answers.asked()[0].text).contains(u"Записать документ в архив?"_s));
    EXPECT_EQ(answers.asked()[0].buttons, (QStringList{u"Да"_s, u"Нет"_s}));
    EXPECT_EQ(column("ARCH_DKD.DBF", "FNOM_P"), QStringList{u"000042"_s});
    EXPECT_EQ(column("LOCKS.DBF", "COUNTER"), QStringList{u"42"_s});
    // A second save from the same window writes under the number without a question.
    form_script::FormScript none;
    EXPECT_EQ(save(), 42);
    EXPECT_TRUE(none.asked().empty());
    EXPECT_EQ(column("ARCH_DKD.DBF", "FNOM_P"), QStringList{u"000042"_s});
}

TEST_F(DocSaveTest, TheModelComparesWithItsArchivedCopyBeforeTheSaveHoldsTheTables) {
    // As the declaration does: its archived copy is read through tables of its own.
    class Comparing : public TestDoc {
      public:
        Comparing() : TestDoc(7) {}
        bool DiffersFromArchive() override {
            TLTable own;
            own.OpenMode = 1;
            own.SetNormalName(ArchiveFolderPath + u"ARCH_DKD.DBF"_s);
            QString message;
            opened = own.TryOpen(message) == 1;
            return false;
        }
        bool opened = false;
    };
    auto* comparing = new Comparing;
    comparing->SetModified(true);
    TestForm window(1);
    window.FDocKind = 7;
    window.BindDocument(comparing);
    form_script::FormScript answers;
    answers.press(u"Да"_s);
    bool closing = false;
    bool pending = false;
    EXPECT_GT(window.SaveDocuments(comparing, 1, true, false, closing, pending), 0);
    EXPECT_TRUE(comparing->opened);
}

TEST_F(DocSaveTest, ASetIsSavedByItsForAllAnswers) {
    RegisterDocumentModel(7, [](int kind) { return new TestDoc(uint8_t(kind)); });
    struct Case {
        QString button;
        int records;
    };
    for (const Case& c : {Case{u"Нет для всех"_s, 0}, Case{u"Да для всех"_s, 3}}) {
        auto* set = new TArcDocSet(7);
        for (int n = 1; n <= 3; ++n) {
            set->SelectDocument(n);
            set->CurrentDocument()->TypeValue()->SetText(u"1"_s);
            set->CurrentDocument()->SetModified(true);
        }
        TestForm window(1);
        window.FDocKind = 7;
        window.BindDocument(set);
        form_script::FormScript answers;
        answers.press(c.button);
        bool closing = false;
        bool pending = true;
        const int result = window.SaveDocuments(set, 1, true, false, closing, pending);
        EXPECT_EQ(answers.asked().size(), 1u) << c.button.toStdString();
        EXPECT_EQ(column("ARCH_DKD.DBF", "FNOM_P").size(), c.records) << c.button.toStdString();
        EXPECT_EQ(result > 0, c.records > 0);
        EXPECT_EQ(set->AnyModified(), c.records == 0);
        EXPECT_EQ(pending, c.records == 0);
    }
    RegisterDocumentModel(7, {});
}

TEST_F(DocSaveTest, AnswersGiveTheirWriteCodes) {
    struct Case {
        QString button;
        int result;
    };
    for (const Case& c : {Case{u"Нет"_s, -999}, Case{u"Отмена"_s, -1000}}) {
        form_script::FormScript answers;
        answers.press(c.button);
        bool closing = true;
        bool pending = true;
        EXPECT_EQ(form.SaveDocuments(doc, 6, true, false, closing, pending), c.result) << c.button.toStdString();
        EXPECT_TRUE(pending);
    }
    EXPECT_TRUE(column("ARCH_DKD.DBF", "FNOM_P").isEmpty());
    EXPECT_EQ(save(true, 5), -999);
}

TEST_F(DocSaveTest, ARefusedSaveWritesNothing) {
    class Refusing : public TestForm {
      public:
        Refusing() : TestForm(1) {}
        bool CanSaveToArchive(int) override { return false; }
    } refusing;
    auto* other = new TestDoc(7);
    other->SetModified(true);
    refusing.BindDocument(other);
    bool closing = false;
    bool pending = true;
    EXPECT_EQ(refusing.SaveDocuments(other, 1, false, false, closing, pending), -1000);
    EXPECT_TRUE(column("ARCH_DKD.DBF", "FNOM_P").isEmpty());
}

TEST_F(DocSaveTest, TheQuestionOffersWhatTheSaveAllows) {
    struct Case {
        int number;
        bool closing, notLast, conditional;
        QStringList buttons;
        QString firstLine;
    };
    for (const Case& c :
         {Case{0, false, false, false, {u"Да"_s, u"Нет"_s}, u"\"Да\" - сохранение документа в архиве с присвоением архивного номера"_s},
          Case{5, true, true, false, {u"Да"_s, u"Нет"_s, u"Да для всех"_s, u"Нет для всех"_s, u"Добавить"_s, u"Отмена"_s},
               u"\"Да\" - сохранение документа в архиве с текущим архивным номером"_s},
          Case{5, true, true, true, {u"Закрыть"_s, u"Продолжить"_s}, u"\"Закрыть\" - прекратить работу с документом"_s},
          Case{5, false, false, true, {u"OK"_s}, u"У Вас нет прав ни на корректировку документа, ни на создание нового"_s}}) {
        form_script::FormScript answers;
        answers.press(c.buttons.first());
        form.AskSaveQuestion(c.number, c.closing, c.notLast, c.conditional);
        ASSERT_EQ(answers.asked().size(), 1u);
        QStringList shown = answers.asked()[0].buttons;
        shown.sort();
        QStringList wanted = c.buttons;
        wanted.sort();
        EXPECT_EQ(shown, wanted) << c.number << c.closing << c.conditional;
        EXPECT_TRUE(answers.asked()[0].text.contains(c.firstLine)) << answers.asked()[0].text.toStdString();
    }
}

// A document with box 7 in three parts.
class Box7Doc : public TestDoc {
  public:
    Box7Doc() : TestDoc(7) {
        state_ = dsCreating;
        number = new TValue(u"tzFV7"_s, this, {u"FV7"_s});
        office = new TValue(u"tzFV7_1"_s, this, {u"FV7_1"_s});
        date = new TValue(u"tzFV7_2"_s, this, {u"FV7_2"_s});
        sequence = new TValue(u"tzFV7_3"_s, this, {u"FV7_3"_s});
        state_ = dsIdle;
    }
    // The kinds search their own boxes beside the base header values.
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override {
        for (TValue* v : {number, office, date, sequence})
            if (TGraphMain* found = v->FindValue(key, keyKind))
                return found;
        return TestDoc::FindHeaderValue(key, keyKind);
    }
    TValue *number, *office, *date, *sequence;
};

TEST_F(DocSaveTest, BoxSevenIsComposedByTheRulesDate) {
    CreateSettings();
    Settings()->SetConv->NDMask->Value = u"10005020"_s;
    struct Case {
        QString rules, old, number, office;
    };
    for (const Case& c : {Case{u"1 от 23.06.2010"_s, u"10005020/010110/0001234"_s, u"100/050324/000123"_s, u"100"_s},
                          Case{u"1 от 01.01.2009"_s, u"100/010110/77"_s, u"100/050324/000077"_s, u"10005020"_s},
                          Case{u"1 от 23.06.2010"_s, u"Усл 1/2/3"_s, u"Усл 1/2/3"_s, QString()}}) {
        Settings()->SetGlobal->VerDizOv->Value = c.rules;
        Box7Doc box7;
        box7.number->SetText(c.old);
        box7.RateDateValue()->SetAsDate(rtl::encodeDate(2024, 3, 5));
        TArchivModule module;
        module.SetArchive(ArchiveFolderPath, 7, anArchive);
        ASSERT_TRUE(module.OpenAll());
        form.StoreDocument(&box7, module, 0);
        module.CloseAll();
        EXPECT_EQ(box7.number->GetText(), c.number) << c.rules.toStdString();
        EXPECT_EQ(box7.office->GetText(), c.office) << c.rules.toStdString();
        if (!c.office.isEmpty()) {
            EXPECT_EQ(box7.date->GetText(), u"05.03.2024"_s);
        }
    }
    DestroySettings();
}

TEST_F(DocSaveTest, PrintMarksThePrintedSheets) {
    for (int n = 0; n < 6; ++n)
        doc->addItem();
    doc->KeyValue()->SetText(u"000000"_s);
    int printed = 0;
    PrintBridge().PrintDocument = [&](int extCode, int record, int mode, int fillMode) {
        ++printed;
        EXPECT_EQ(extCode, 10);
        EXPECT_EQ(record, 0);
        EXPECT_EQ(mode, 4);
        EXPECT_EQ(fillMode, form.FFillMode);
        EXPECT_TRUE(form.FPrinting);
        return 1;
    };
    PrintBridge().PrintData = [] { return QByteArray("\x01\x03", 2); };
    EXPECT_EQ(form.PrintDocument(4), 1);
    EXPECT_EQ(printed, 1);
    EXPECT_FALSE(form.FPrinting);
    EXPECT_TRUE(doc->GetStatus() & asPrinted);
    QList<int> marked;
    for (int n = 1; n <= doc->ItemCount(); ++n)
        if (doc->Item(n)->GetStatus() & asPrinted)
            marked << n;
    EXPECT_EQ(marked, (QList<int>{1, 5, 6}));
    EXPECT_TRUE(StrToArchStatus(column("USERDKD.DBF", "FSTATUS").value(0)) & asPrinted);
    // Nothing during an autosave, and nothing when the working tables were not written.
    form.FAutoSaving = true;
    EXPECT_EQ(form.PrintDocument(4), 0);
    form.FAutoSaving = false;
    class Unwritten : public TestForm {
      public:
        Unwritten() : TestForm(1) {}
        bool SaveToWorkTables() override { return false; }
    } unwritten;
    unwritten.BindDocument(new TestDoc(7));
    EXPECT_EQ(unwritten.PrintDocument(4), 0);
    EXPECT_EQ(printed, 1);
    PrintBridge() = {};
}

}  // namespace
