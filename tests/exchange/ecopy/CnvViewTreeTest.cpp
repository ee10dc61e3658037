// The viewer's tree over copy tables whose entries carry key expressions and tree levels: its lines, the
// choice of declarations, the grid filtered by the chosen one, the branch deletion and the renumbering,
// and the pictures' item.
#include "CopyFixture.h"

#include "core/data/Souz.h"
#include "exchange/checkerrors/frmRCReport.h"
#include "exchange/ecopy/CnvView.h"
#include "exchange/ecopy/CopyTree.h"
#include "exchange/ecopy/DbPictForm.h"
#include "platform/widgets/ApolloGrid.h"
#include "support/FormScript.h"
#include "ui/transit/frmChangeNd.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace copytest;
using namespace Qt::Literals::StringLiterals;

namespace {

const Row kBlank{"", "", "", "пустая", ""};
// The three keys are what kKey yields for kFirst, kSecond and kThird: office 1000500, date
// 20030814 cut down to 140803, and number 7000001 give 1000500/140803/7000001.
const QString kFirstKey = u"1000500/140803/7000001"_s;
const QString kSecondKey = u"1000500/150803/0000002"_s;
const QString kThirdKey = u"1000500/160803/Z000003"_s;

// A blank record of the attachments' table yields a blank key.
const std::string kKeyOrBlank = std::string("IIF(EMPTY(G073),\"\",") + kKey + ")";

// Only entry 40 gets the guarded expression, since kKey alone leaves its two slashes even for a
// blank record and so never yields an empty key. Entry keeps a bare pointer, which stays valid
// because kKeyOrBlank lives as long as the program.
std::vector<Entry> treeEntries() {
    std::vector<Entry> entries = standardEntries();
    for (Entry& e : entries)
        if (e.id == 40)
            e.key = kKeyOrBlank.c_str();
    return entries;
}

class CnvViewTreeTest : public ::testing::Test {
  protected:
    // The tables must be on disk before the viewer is made and shown. kFirst stands twice in
    // DCLHEAD, so one key owns two lines; DCLPLATR and DCLNOREM belong to entries outside the
    // remote check.
    CnvViewTreeTest() : f(treeEntries()) {
        Settings()->SetGlobal->UseUK->Value = true;
        Settings()->SetGlobal->UseKGTD->Value = true;
        f.table(u"DCLHEAD.DBF"_s, {kFirst, kSecond, kFirst, kThird});
        f.table(u"DCLTOVAR.DBF"_s, {kSecond, kFirst});
        f.table(u"DCLPLATR.DBF"_s, {kFirst});
        f.table(u"DCLPICT2.DBF"_s, {kBlank, kFirst});
        f.table(u"AKTDOSM.DBF"_s, {kSecond});
        f.table(u"DCLNOREM.DBF"_s, {kFirst});
        view = new TfrmCnvView;
        view->SetMode(0);
        view->show();
    }
    // The viewer goes first, while f still holds the entry list and the folders. The QPointer is
    // null if the form has already been destroyed, and deleting null does nothing.
    ~CnvViewTreeTest() override { delete view.data(); }

    // The tree's line with the text; after is how many such lines to pass over first.
    QTreeWidgetItem* line(const QString& text, int after = 0) const {
        // The match is exact over all levels, so the leading space in " Товары" counts, and the
        // bare "ГТД" finds only lines without a key.
        QList<QTreeWidgetItem*> found =
            view->outPackets->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return after < found.size() ? found[after] : nullptr;
    }
    // A failed assertion here leaves only this helper; the calling test runs on. The selection is
    // shown by a direct call, so the checks that follow need not wait for the tree's own signals.
    void choose(QTreeWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        view->outPackets->setCurrentItem(item);
        view->ShowTreeSelection(view->Folder());
    }

    // Declared before the viewer so that it is built first and destroyed last.
    CopyFolder f;
    QPointer<TfrmCnvView> view;
};

TEST_F(CnvViewTreeTest, ALineForEveryRecordAndUnderItOneForEachTableOfTheRemoteCheckThatHoldsItsKey) {
    // "1000500/140803/" is 15 characters long, so the 16th is the number's first: 7 turns the
    // short name into КД, Z into ЗУВ, and 0 leaves ГТД. Lines beneath another carry the plain
    // short name without a key, which is why 7000001 reads ГТД under Свой. DCLNOREM still gets a
    // top line though the remote check does not take it, while DCLPLATR, not taken either, gives
    // none under 7000001.
    EXPECT_EQ(view->TreeLines(), (QStringList{
                                     u"КД  #1000500/140803/7000001# "_s,
                                     u" Товары"_s,
                                     u"ГТД  #1000500/150803/0000002# "_s,
                                     u" Товары"_s,
                                     u"АТД"_s,
                                     u"КД  #1000500/140803/7000001# "_s,
                                     u" Товары"_s,
                                     u"ЗУВ  #1000500/160803/Z000003# "_s,
                                     u"АТД  #1000500/150803/0000002# "_s,
                                     u"ГТД"_s,
                                     u" Товары"_s,
                                     u"Свой  #1000500/140803/7000001# "_s,
                                     u"ГТД"_s,
                                     u" Товары"_s,
                                 }));
    // The documents hang under their declaration and take its key.
    QTreeWidgetItem* goods = line(u" Товары"_s, 1);
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->parent()->text(0), u"ГТД  #1000500/150803/0000002# "_s);
    EXPECT_EQ(TfrmCnvView::NodeKey(goods), kSecondKey);
    // The first bare "ГТД" is the one under the act, so its key comes from the АТД line above it.
    EXPECT_EQ(TfrmCnvView::NodeKey(line(u"ГТД"_s)), kSecondKey);
    EXPECT_EQ(LineKey(u"no key here"_s), QString());
}

TEST_F(CnvViewTreeTest, TheSelectionHoldsEachDeclarationOnceAndOnlyFromTablesOfTheRemoteCheck) {
    // Opening the folder pressed ">>": every declaration of a table of the remote check.
    EXPECT_EQ(view->SelectedKeys(), (QStringList{kFirstKey, kSecondKey, kThirdKey}));
    EXPECT_TRUE(view->SelectionHasCode(0));
    EXPECT_FALSE(view->SelectionHasCode(66)) << "the act's key came with the declaration first";

    view->btnRemoveAll->click();
    EXPECT_TRUE(view->SelectedKeys().isEmpty());
    for (QPushButton* b : {view->btnRemove, view->btnRemoveAll, view->btnCheck, view->btnRegister})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(view->btnAdd->isEnabled());
    EXPECT_TRUE(view->btnAddAll->isEnabled());

    view->outPackets->setCurrentItem(line(u"Свой  #1000500/140803/7000001# "_s));
    view->btnAdd->click();
    EXPECT_TRUE(view->SelectedKeys().isEmpty()) << "a table the remote check does not take";
    // A goods line stands for the declaration it hangs under, so it adds kSecondKey with code 0.
    // The act added next has the same key and neither repeats it nor changes the code.
    view->outPackets->setCurrentItem(line(u" Товары"_s, 1));
    view->btnAdd->click();
    view->outPackets->setCurrentItem(line(u"АТД  #1000500/150803/0000002# "_s));
    view->btnAdd->click();
    EXPECT_EQ(view->SelectedKeys(), QStringList{kSecondKey});
    EXPECT_TRUE(view->SelectionHasCode(0));
    EXPECT_FALSE(view->SelectionHasCode(66));
    for (QPushButton* b : {view->btnRemove, view->btnRemoveAll, view->btnCheck, view->btnRegister})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // The same act added to an empty list brings its own code 66: whichever line comes first with
    // a key decides the code.
    view->btnRemoveAll->click();
    view->outPackets->setCurrentItem(line(u"АТД  #1000500/150803/0000002# "_s));
    view->btnAdd->click();
    EXPECT_TRUE(view->SelectionHasCode(66));
    EXPECT_FALSE(view->SelectionHasCode(0));
    view->lbSelected->setCurrentRow(0);
    view->btnRemove->click();
    EXPECT_TRUE(view->SelectedKeys().isEmpty());
}

TEST_F(CnvViewTreeTest, AChosenLineFiltersTheGridByItsKeyAsALiteralAndPicksItInTheReport) {
    // The number A"00001 fills all seven characters of G073 and holds the double quote that kKey
    // itself uses around its strings. The table is replaced after the viewer has read it, hence
    // the second OpenFolder.
    f.table(u"DCLHEAD.DBF"_s, {kFirst, {"1000500", "20030814", "A\"00001", "кавычка", ""}});
    view->OpenFolder();
    auto* report = new TfrmRCReport(view);
    report->cbDecl->addItems({u"Все декларации"_s, kFirstKey, u"1000500/140803/A\"00001"_s});
    report->show();
    view->btnShowHide->click();
    choose(line(u"ГТД  #1000500/140803/A\"00001# "_s));
    // The key is set in single quotes, so its double quote stays an ordinary character and one of
    // the two records passes the filter.
    EXPECT_EQ(view->szMainDoc->filter(),
              u"("_s + QString::fromLatin1(kKey) + u")=='1000500/140803/A\"00001'"_s);
    EXPECT_EQ(view->szMainDoc->visibleCount(), 1u);
    EXPECT_EQ(report->cbDecl->currentText(), u"1000500/140803/A\"00001"_s);
    report->close();
}

TEST_F(CnvViewTreeTest, ADeletedBranchLeavesTheTablesFromEntry35OnAndTheFolderIsOpenedAgain) {
    // A table that does not open is passed over.
    writeFile(f.copy(u"DCLPLATR.DBF"_s), "no table");
    form_script::FormScript user;
    // The answers are used in order: the first trigger meets "Нет" and all four records stay, the
    // second meets "Да" and deletes.
    user.press(u"Нет"_s).press(u"Да"_s);
    view->outPackets->setCurrentItem(line(u" Товары"_s));
    view->miDeleteBranch->trigger();
    EXPECT_EQ(f.recordCount(u"DCLHEAD.DBF"_s), 4);
    view->miDeleteBranch->trigger();
    EXPECT_EQ(user.asked().back().text,
              u"Удалить документы с текущим ND?\nВы действительно хотите удалить из пакета документов все "
              u"документы с текущем номером ГТД?\nУдаление приведет к физическому удалению записей из пакета "
              u"документов."_s);
    // Both records of 7000001 go, the first and the third, not just the one whose branch was
    // current.
    EXPECT_EQ(f.column(f.copy(u"DCLHEAD.DBF"_s), "G073"), (QStringList{u"0000002"_s, u"Z000003"_s}));
    EXPECT_EQ(f.column(f.copy(u"DCLTOVAR.DBF"_s), "G073"), QStringList{u"0000002"_s});
    // Entry 40 lies beyond the deletion's range, so its 7000001 record stays beside the blank one.
    EXPECT_EQ(f.column(f.copy(u"DCLPICT2.DBF"_s), "G073"), (QStringList{QString(), u"7000001"_s}));
    EXPECT_EQ(f.column(f.copy(u"DCLNOREM.DBF"_s), "G073"), QStringList{u"7000001"_s})
        << "entry 68 keeps its own";
    EXPECT_EQ(view->TreeLines().value(0), u"ГТД  #1000500/150803/0000002# "_s);
    EXPECT_FALSE(view->SelectedKeys().contains(kFirstKey));
}

TEST_F(CnvViewTreeTest, RenumberingRewritesTheDeclarationsExactKeyInEveryTableOfTheRemoteCheck) {
    form_script::FormScript user;
    // The step is queued before the menu item is triggered, because the dialog has to be answered
    // while it is open.
    user.act([](QDialog& d) {
        auto* form = qobject_cast<TfrmChangeNd*>(&d);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), u"Изменение ND"_s);
        form->SplitNumber(u"2000600/010104/0000009"_s);
        form->OKBtn->click();
    });
    view->outPackets->setCurrentItem(line(u" Товары"_s));
    view->miChangeNd->trigger();
    // Nothing left in the queue proves that the dialog did appear; otherwise the checks inside the
    // step would never have run.
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(f.column(f.copy(u"DCLHEAD.DBF"_s), "G071"),
              (QStringList{u"2000600"_s, u"1000500"_s, u"2000600"_s, u"1000500"_s}));
    EXPECT_EQ(f.column(f.copy(u"DCLHEAD.DBF"_s), "G073").value(0), u"0000009"_s);
    EXPECT_EQ(f.column(f.copy(u"DCLTOVAR.DBF"_s), "G071"), (QStringList{u"1000500"_s, u"2000600"_s}));
    EXPECT_EQ(f.column(f.copy(u"DCLPICT2.DBF"_s), "G071"), (QStringList{QString(), u"2000600"_s}))
        << "entries above 34 of the remote check too";
    // DCLPLATR holds the same key but is not taken by the remote check, so it keeps the old
    // office.
    EXPECT_EQ(f.column(f.copy(u"DCLPLATR.DBF"_s), "G071"), QStringList{u"1000500"_s});
    // The new number begins with 0 instead of 7, so the line changes from КД to ГТД along with its
    // key.
    EXPECT_EQ(view->TreeLines().value(0), u"ГТД  #2000600/010104/0000009# "_s);
}

TEST(CopyTree, RenumberingTakesTheExactKeyNotTheKeysItBegins) {
    // G073 is padded to seven characters; trimming it makes the key of 70000 end right after its
    // last digit, and so a true beginning of the key of 7000001. A comparison by beginning would
    // renumber both records.
    const std::string trimmed = std::string(kKey).replace(std::string(kKey).find("G073"), 4, "TRIM(G073)");
    CopyFolder f({{0, "DCLHEAD.DBF", "", trimmed.c_str(), "Декларация", "ГТД", true, 0}});
    f.table(u"DCLHEAD.DBF"_s,
            {{"1000500", "20030814", "70000", "", ""}, {"1000500", "20030814", "7000001", "", ""}});
    RenumberDeclaration(f.copyFolder(), u"1000500/140803/70000"_s, u"3000700"_s, rtl::encodeDate(2004, 1, 2),
                        u"0000001"_s);
    EXPECT_EQ(f.column(f.copy(u"DCLHEAD.DBF"_s), "G071"), (QStringList{u"3000700"_s, u"1000500"_s}));
}

TEST_F(CnvViewTreeTest, RenameKeyChangesTheLinesAndChoicesOfTheOldKeyOnly) {
    view->RenameKey(kSecondKey, u"NEW"_s);
    EXPECT_EQ(view->TreeLines().value(2), u"ГТД  #NEW# "_s);
    EXPECT_EQ(view->TreeLines().value(8), u"АТД  #NEW# "_s);
    EXPECT_EQ(view->TreeLines().value(0), u"КД  #1000500/140803/7000001# "_s);
    EXPECT_EQ(view->SelectedKeys(), (QStringList{kFirstKey, u"NEW"_s, kThirdKey}));
    // The report renames through the checker's renamer.
    static_cast<TCheckerRenamer*>(view.data())->RenameDeclaration(kFirstKey, u"ONE"_s);
    EXPECT_EQ(view->SelectedKeys().value(0), u"ONE"_s);
}

TEST_F(CnvViewTreeTest, PicturesOpenForTheChosenLinesDeclaration) {
    QString key, folder;
    // The hook is shared beyond this test and the lambda refers to local variables, so the saved
    // one must be put back before they go out of scope.
    const TShowDeclarationPicturesHook saved = DeclarationPicturesHook();
    DeclarationPicturesHook() = [&](const QString& k, const QString& d) {
        key = k;
        folder = d;
    };
    view->outPackets->setCurrentItem(line(u" Товары"_s, 1));
    view->miPictures->trigger();
    DeclarationPicturesHook() = saved;
    EXPECT_EQ(key, kSecondKey);
    EXPECT_EQ(folder, f.copyFolder());
}

}  // namespace
