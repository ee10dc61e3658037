// The document manager: its source and queue of the kinds made from a declaration (DocOrder, ticking,
// moving, the numbers), the settings and placement written on close, "&Заполнить" with an editor of the
// kind open, with linked archived documents on a fixture archive, for a declaration never saved and
// with a failing opener, and the documents reported made.
#include "DocWindowTestSupport.h"

#include "core/base/DocKinds.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/GtdRegistr.h"
#include "model/tree/NdValue.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/win/IniFile.h"
#include "support/FormScript.h"
#include "ui/docwindow/DocManager.h"
#include "ui/shell/ShellHooks.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

class DocManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateSettings();
        Settings()->Documents->DocOrder->Value.clear();
        saved_ = ShellHooks();
        ShellHooks().OpenDocumentWindow = [this](const TDocOpenRequest& r, TDocOpenSource& s) {
            opened.push_back({r.Kind, s.SourceDocument, s.RateDate, s.StoredRateDate});
            if (failOpen)
                throw rtl::Exception(u"Окно не открылось"_s);
            return 1;
        };
        ShellHooks().FindDocumentWindow = [this](int kind) { return kind == editorKind ? &editor : nullptr; };
    }
    void TearDown() override {
        FreeDocManager();
        ShellHooks() = saved_;
        DestroySettings();
    }
    // A saved declaration (archive number as given) handed to the manager.
    TfrmDocMan* withSource(int archiveCode, const QString& order = QString()) {
        Settings()->Documents->DocOrder->Value = order;
        source = new TDclMainInternal(0);
        source->SetState(dsCreating);
        source->KeyValue()->SetText(QString::number(archiveCode));
        source->tzGR07->SetText(u"10000000/010120/0000012"_s);
        source->tzGR54->Date->SetAsDate(rtl::encodeDate(2020, 1, 1));
        source->SetState(dsIdle);
        DocManager()->SetSource(source);
        return DocManager();
    }
    static QStringList ticked(TfrmDocMan* m) {
        QStringList out;
        for (int i = 0; i < m->chkDocList->count(); ++i)
            out << QString::number(m->Kinds()[i]) + (m->IsTicked(i) ? u"+"_s : u"-"_s) +
                       (m->IsEnabled(i) ? QString() : u"x"_s);
        return out;
    }
    static QStringList numbers(TfrmDocMan* m) {
        QStringList out;
        for (int i = 0; i < m->lbNumbers->count(); ++i)
            out << m->lbNumbers->item(i)->text();
        return out;
    }
    // The archive of the correction form with its records of the declaration.
    void makeCorrections(const std::vector<QStringList>& rows) {
        const std::string path = folders.dir.path() + "/ARCH_K.DBF";
        treetest::makeTable(path, {{"FKOD_ARC", 'C', 6, 0}, {"NUM_KTS", 'C', 6, 0}, {"FV7", 'C', 30, 0}}, rows);
        tagTable(path, {{"KODARC", "FKOD_ARC"}});
    }

    struct TOpened {
        int Kind;
        TArcDocument* Source;
        double RateDate, StoredRateDate;
    };
    Folders folders;
    TShellHooks saved_;
    std::vector<TOpened> opened;
    bool failOpen = false;
    int editorKind = -1;
    QWidget editor;
    TDclMainInternal* source = nullptr;
};

TEST_F(DocManagerTest, KindsMadeFromADeclaration) {
    EXPECT_EQ(DocKindsMadeFrom(0), (QList<int>{14, 21, 28, 112}));
    EXPECT_EQ(DocKindsMadeFrom(21), (QList<int>{0}));
    EXPECT_EQ(LinkedDocTypes(0), (QList<int>{21, 28}));
    EXPECT_TRUE(DocKindsMadeFrom(7).isEmpty());
}

TEST_F(DocManagerTest, TheQueueFollowsDocOrderAndTheTicks) {
    TfrmDocMan* m = withSource(12);
    EXPECT_EQ(m->lblHeader->text(), u"Очередь заполнения документов на базе ГТД № 10000000/010120/0000012"_s);
    EXPECT_EQ(ticked(m), (QStringList{u"14+"_s, u"21+"_s, u"28+"_s, u"112+"_s}));
    EXPECT_TRUE(m->OKBtn->isEnabled());
    EXPECT_EQ(FindDocManager(), m);
    EXPECT_EQ(DocManager(), m);  // at most one

    // "28;14;" puts those two on top in that order; junk tokens are skipped.
    withSource(12, u"28;x;14;"_s);
    EXPECT_EQ(ticked(m), (QStringList{u"28+"_s, u"14+"_s, u"21-"_s, u"112-"_s}));
    EXPECT_EQ(numbers(m), (QStringList{u"1"_s, u"2"_s, u""_s, u""_s}));

    // Unticking the first of three ticked items moves the other two above it.
    withSource(12, u"14;21;28;"_s);
    m->chkDocList->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(ticked(m), (QStringList{u"21+"_s, u"28+"_s, u"14-"_s, u"112-"_s}));
    EXPECT_EQ(numbers(m), (QStringList{u"1"_s, u"2"_s, u""_s, u""_s}));
    EXPECT_EQ(m->chkDocList->currentRow(), 2);

    // Up and down move the selection; up is off at the top, down at the bottom.
    m->chkDocList->setCurrentRow(0);
    m->chkDocListClick();
    EXPECT_FALSE(m->btnUp->isEnabled());
    m->btnDownClick();
    EXPECT_EQ(ticked(m).first(), u"28+"_s);
    m->chkDocList->setCurrentRow(3);
    m->chkDocListClick();
    EXPECT_FALSE(m->btnDown->isEnabled());

    // No source: emptied.
    m->SetSource(nullptr);
    EXPECT_EQ(m->chkDocList->count(), 0);
    EXPECT_TRUE(m->lblHeader->text().isEmpty());
    EXPECT_FALSE(m->OKBtn->isEnabled());
}

TEST_F(DocManagerTest, ClosingWritesTheQueueTheSettingAndThePlacement) {
    TfrmDocMan* m = withSource(12, u"28;14;"_s);
    m->MarkDocumentMade(12, 112, u" Арх.№ 000003"_s);  // made: disabled, kept in the order
    m->cbUseOrder->setChecked(false);
    m->close();
    EXPECT_EQ(Settings()->Documents->DocOrder->Value, u"28;14;112;"_s);
    EXPECT_FALSE(Settings()->Documents->UseOrder->Value);
    const win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
    EXPECT_EQ(ini.readString(u"TfrmDocMan"_s, u"Saved"_s, QString()), u"1"_s);
    EXPECT_EQ(m->Source(), nullptr);
    EXPECT_EQ(m->chkDocList->count(), 0);
}

TEST_F(DocManagerTest, FillingWithAnEditorOfTheKindOpenOnlyTellsIt) {
    TfrmDocMan* m = withSource(0, u"21;"_s);
    editorKind = 21;
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    m->OKBtnClick();
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text,
              u"ДТС1 у вас уже редактируется.\rЗакройте его перед созданием нового документа."_s);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(m->IsEnabled(0));
}

TEST_F(DocManagerTest, ANeverSavedSourceMakesNewDocumentsInQueueOrder) {
    TfrmDocMan* m = withSource(0, u"21;28;"_s);
    form_script::FormScript none;
    m->OKBtnClick();
    m->OKBtnClick();
    EXPECT_TRUE(none.asked().empty());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].Kind, 21);
    EXPECT_EQ(opened[1].Kind, 28);
    EXPECT_EQ(opened[0].Source, source);
    EXPECT_EQ(opened[0].RateDate, rtl::encodeDate(2020, 1, 1));
    EXPECT_EQ(opened[0].StoredRateDate, rtl::encodeDate(2020, 1, 1));
    EXPECT_EQ(ticked(m), (QStringList{u"21+x"_s, u"28+x"_s, u"14-"_s, u"112-"_s}));
    EXPECT_FALSE(m->OKBtn->isEnabled());

    // A double click on a chosen item makes it and selects the next ready one below.
    withSource(0, u"14;21;28;"_s);
    m->chkDocList->setCurrentRow(0);
    m->chkDocListDblClick();
    EXPECT_EQ(opened.back().Kind, 14);
    EXPECT_EQ(m->chkDocList->currentRow(), 1);
    EXPECT_EQ(m->ChosenIndex, -1);
}

TEST_F(DocManagerTest, AFailingOpenerShowsItsErrorAndKeepsTheItem) {
    TfrmDocMan* m = withSource(0, u"21;"_s);
    failOpen = true;
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    m->OKBtnClick();
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].kind, rtl::DlgKind::Error);
    EXPECT_EQ(answers.questions()[0].text, u"Окно не открылось"_s);
    EXPECT_TRUE(m->IsEnabled(0));
}

TEST_F(DocManagerTest, LinkedArchivedDocumentsAreOffered) {
    makeCorrections({{u"000012"_s, u"000005"_s, u"10000000/010120/0000005"_s},
                     {u"000012"_s, u"000007"_s, u""_s},
                     {u"000013"_s, u"000009"_s, u""_s}});
    TfrmDocMan* m = withSource(12, u"14;"_s);
    // Cancel: nothing opened, the item stays ready.
    {
        form_script::FormScript script;
        script.press(u"Отмена"_s);
        m->OKBtnClick();
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, u"Следующие докумменты связаны с ГТД №10000000/010120/0000012:"_s);
        EXPECT_EQ(script.asked()[0].items,
                  (QStringList{u"КТС арх.№ 000005 (10000000/010120/0000005)"_s, u"КТС арх.№ 000007"_s}));
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(m->IsEnabled(0));
    }
    // "Загрузить" on a document that cannot be loaded (no field descriptions here) asks first: No stops.
    {
        form_script::FormScript script;
        script.press(u"Загрузить"_s);
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk).answer(rtl::mrNo);  // the table's own message, then the question
        m->OKBtnClick();
        ASSERT_EQ(answers.questions().size(), 2u);
        EXPECT_EQ(answers.questions()[1].text, u"Выбранный документ загрузить не удалось.\rСоздать новый документ?"_s);
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(m->IsEnabled(0));
    }
    // "Новый" makes a new one from the declaration.
    form_script::FormScript script;
    script.press(u"Новый"_s);
    m->OKBtnClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Kind, 14);
    EXPECT_EQ(opened[0].Source, source);
    EXPECT_FALSE(m->IsEnabled(0));
}

TEST_F(DocManagerTest, DocumentsMadeOnTheSourceAreTickedOff) {
    TfrmDocMan* m = withSource(12, u"21;"_s);
    m->MarkDocumentMade(13, 14, u" Арх.№ 000001"_s);
    EXPECT_EQ(ticked(m), (QStringList{u"21+"_s, u"14-"_s, u"28-"_s, u"112-"_s}));
    m->MarkDocumentMade(12, 14, u" Арх.№ 000001"_s);
    EXPECT_EQ(ticked(m), (QStringList{u"21+"_s, u"14+x"_s, u"28-"_s, u"112-"_s}));
    EXPECT_EQ(m->chkDocList->item(1)->text(), u"КТС Арх.№ 000001"_s);
    m->MarkDocumentMade(12, 21, u" Арх.№№ 000002, 000003"_s);
    EXPECT_EQ(m->chkDocList->item(0)->text(), u"ДТС1 Арх.№№ 000002, 000003"_s);
    EXPECT_EQ(m->chkDocList->currentRow(), 2);  // the first enabled item
}

}  // namespace
