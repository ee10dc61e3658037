// The viewer's search panel worked through its buttons: the quick search's filter and the count, the
// switch to the complex search and back by its form, the panel closed with either search showing, the
// quick panel's widths; the sort orders of the master; the key filter from its dialog and from a script.
#include "WindowSupport.h"

#include "framework/dbmanager/UQorDBManager.h"
#include "framework/dbmanager/USearchForm.h"

#include "support/FormScript.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class ViewerSearch : public viewertest::ViewerWindow {
  protected:
    TDBSearchForm* Complex() const { return w->TSPanel->findChild<TDBSearchForm*>(); }
    QStringList Searches() {
        QStringList s = viewertest::TViewerTestManager::Searches;
        viewertest::TViewerTestManager::Searches.clear();
        return s;
    }
};

TEST_F(ViewerSearch, TheQuickSearchFiltersAndTheCountFollows) {
    TDocViewForm& v = OpenRows();
    EXPECT_TRUE(v.SearchPanel->isHidden());
    v.STabloBtn->trigger();
    EXPECT_FALSE(v.SearchPanel->isHidden());
    EXPECT_FALSE(v.TabloSplit->isHidden());
    EXPECT_EQ(v.SearchPanel->height(), 24);
    EXPECT_FALSE(v.LSPanel->isHidden());
    EXPECT_TRUE(v.TSPanel->isHidden());

    v.Manager()->SetLSFld(u"NAME"_s);
    v.ESearch->setText(u"y"_s);
    v.btnFilter->trigger();
    EXPECT_EQ(v.StatusText(1), u"Количество записей 1"_s);

    // Closing the panel drops the quick filter: the master shows every record again.
    Searches();
    v.STabloBtn->trigger();
    EXPECT_EQ(Searches(), QStringList{u"light"_s});
    EXPECT_TRUE(v.SearchPanel->isHidden());
    EXPECT_TRUE(v.TabloSplit->isHidden());
    EXPECT_EQ(v.Queryes()->MasterQuery->Count(), 5);
}

TEST_F(ViewerSearch, TheComplexSearchAndBack) {
    TDocViewForm& v = OpenRows();
    v.STabloBtn->trigger();
    Searches();
    v.CngSearchTypeBtn->trigger();
    EXPECT_EQ(Searches(), QStringList{u"light"_s});
    EXPECT_TRUE(v.LSPanel->isHidden());
    EXPECT_FALSE(v.TSPanel->isHidden());
    EXPECT_EQ(v.SearchPanel->height(), 55);
    ASSERT_NE(Complex(), nullptr);
    EXPECT_FALSE(Complex()->isHidden());

    // The complex form's own callback brings the quick search back.
    Complex()->FindBtn->click();
    EXPECT_EQ(Searches(), QStringList{u"tablo"_s});
    EXPECT_FALSE(v.LSPanel->isHidden());
    EXPECT_TRUE(v.TSPanel->isHidden());
    EXPECT_EQ(v.SearchPanel->height(), 24);
    EXPECT_TRUE(Complex()->isHidden());

    // Closing the panel while the complex search shows clears and hides it.
    v.CngSearchTypeBtn->trigger();
    Searches();
    v.STabloBtn->trigger();
    EXPECT_EQ(Searches(), QStringList{u"tablo"_s});
    EXPECT_TRUE(Complex()->isHidden());
    EXPECT_TRUE(v.SearchPanel->isHidden());
}

TEST_F(ViewerSearch, TheQuickPanelsWidths) {
    TDocViewForm& v = OpenRows();
    v.STabloBtn->trigger();
    // The edit keeps its minimum.
    v.LSPanel->resize(220, v.LSPanel->height());
    EXPECT_EQ(v.LSPanel->widgetForAction(v.btnField)->width(), 100);
    EXPECT_EQ(v.ESearch->width(), 80);
}

TEST_F(ViewerSearch, SortOrdersOfTheMaster) {
    DocProfile(Profile().replace(u"sTagName=NUM\n[BYNOTE"_s,
                                 u"sTagName=NUM\nSortCaption=По номеру\nUseInSort=1\n[BYNOTE"_s));
    TDocViewForm& v = Window();
    Select(u"Base1"_s);
    TLinkedQuery& master = *v.Queryes()->MasterQuery;
    ASSERT_EQ(v.SortCombo->count(), 2);
    EXPECT_EQ(v.SortCombo->itemText(0), u"По номеру"_s);
    EXPECT_EQ(v.SortCombo->currentIndex(), 0);
    v.SortCombo->setCurrentIndex(1);
    EXPECT_EQ(master.Table.GetCurIndex()->GetIndexName(), u"BYNOTE"_s);
    v.Quiet = true;
    v.SortCombo->setCurrentIndex(0);
    v.Quiet = false;
    EXPECT_EQ(master.Table.GetCurIndex()->GetIndexName(), u"BYNOTE"_s);
    v.SortCombo->setCurrentIndex(1);
    v.SortCombo->setCurrentIndex(0);
    EXPECT_EQ(master.Table.GetCurIndex()->GetIndexName(), u"BYNUM"_s);
}

TEST_F(ViewerSearch, TheKeyFilterFromItsDialogAndFromAScript) {
    TDocViewForm& v = Window();
    Select(u"Base1"_s);
    EXPECT_EQ(v.StatusText(1), u"Количество записей 3"_s);
    // From a script: the master is queried again, the count stays as it was shown.
    v.CmdSetKeyFilter(
        QVariantList{false, false, true, false, u""_s, u""_s, QDate(2024, 2, 1), QDate(2024, 2, 1)});
    EXPECT_EQ(v.Queryes()->MasterQuery->Count(), 1);
    EXPECT_EQ(v.StatusText(1), u"Количество записей 3"_s);
    // Applying the dialog queries again and shows the count.
    form_script::FormScript script;
    script.press(u"Применить"_s);
    v.KeyFilterLBtn->trigger();
    EXPECT_EQ(v.StatusText(1), u"Количество записей 1"_s);
}

}  // namespace
