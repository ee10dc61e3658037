// The grids and the blank following each other in the viewer: a focused grid column selects its field of
// the blank and brings the mouse onto it when the mouse is over the designer, a link of the blank focuses
// the mapped column, the hints in the status bar, and a service field's hint window beside the field.
#include "WindowSupport.h"

#include "framework/designer/Fdesign.h"
#include "framework/document/Udoc.h"
#include "framework/document/Udocfld.h"
#include "framework/gridviews/dxDBGrid.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/page/Uprv.h"
#include "framework/viewer/fshowhint.h"

#include "support/FormScript.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ViewerBlank : public viewertest::ViewerWindow {
  protected:
    ViewerBlank() {
        Document(
            "decl.ppd",
            {{"",
              {{"FNUM", "?", 40, 20, u"Номер декларации"_s, 30}, {"NOTE", "?", 80, 20, u"Примечание"_s}}}});
    }
    TDocViewForm& Open() {
        TDocViewForm& v = Window();
        Select(u"Base1"_s);
        return v;
    }
    qor::TPPUPreview& View() const { return *w->Designer()->Preview; }
    QStringList Selected() const {
        QStringList names;
        for (int i = 0; View().Selection && i < View().Selection->count(); ++i)
            names << View().Selection->at(i);
        return names;
    }
    // Where the mouse goes for a field at left, top of that height.
    QPoint OnField(int left, int top, int height) const {
        return View().viewport()->mapToGlobal(
                   QPoint(View().FldToPrv(left) - View().horizontalScrollBar()->value(),
                          View().FldToPrv(top + height) - View().verticalScrollBar()->value())) +
               QPoint(3, -3);
    }
    void Focus(TdxDBGrid* grid, const QString& field) {
        grid->SetFocusedColumn(grid->ColumnByFieldName(field));
    }
    qor::TDocFld* Field(const QString& name) const { return w->Designer()->Doc().GetPage()->GetDocFld(name); }
};

TEST_F(ViewerBlank, AFocusedColumnSelectsItsFieldAndBringsTheMouse) {
    TDocViewForm& v = Open();
    ASSERT_FALSE(v.Designer()->isHidden());
    TDesignForm& d = *v.Designer();
    const struct {
        const char* where;
        QPoint mouse;  // in the designer's coordinates
        bool moves;
    } cases[] = {
        {"inside", QPoint(20, 20), true},
        {"on the far edge", QPoint(d.width(), d.height()), true},
        {"on the near edge", QPoint(0, 0), true},
        {"outside", QPoint(d.width() + 1, 5), false},
    };
    v.activateWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        View().Selection->clear();
        d.setFocus();
        v.SetStatusText(2, QString());
        const QPoint start = d.mapToGlobal(c.mouse);
        QCursor::setPos(start);
        Focus(v.MasterGrid, u"G072"_s);
        Focus(v.MasterGrid, u"NUM"_s);
        EXPECT_EQ(Selected(), QStringList{u"FNUM"_s});
        EXPECT_EQ(QCursor::pos(), c.moves ? OnField(30, 40, 20) : start);
        EXPECT_EQ(v.StatusText(2), u"Номер декларации"_s);
        EXPECT_FALSE(v.Quiet);
        EXPECT_TRUE(v.MasterGrid->View()->hasFocus());
    }
}

TEST_F(ViewerBlank, ColumnsWithoutTheirFieldOrOfTheOtherGridChangeNothing) {
    TDocViewForm& v = Open();
    View().Selection->clear();
    Focus(v.MasterGrid, u"G072"_s);  // no field of the blank
    EXPECT_EQ(Selected(), QStringList());
    // The master's columns while a detail is selected.
    v.tsAliases->setCurrentIndex(1);
    ASSERT_NE(v.Queryes()->DetailQuery, nullptr);
    View().Selection->clear();
    Focus(v.MasterGrid, u"G072"_s);
    Focus(v.MasterGrid, u"NUM"_s);
    EXPECT_EQ(Selected(), QStringList());
}

TEST_F(ViewerBlank, ALinkOfTheBlankFocusesTheMappedColumn) {
    TDocViewForm& v = Open();
    Focus(v.MasterGrid, u"NUM"_s);
    rtl::StringList params;
    params.add(u"FldName=NOTE"_s);
    View().OnLinkDoc(&View(), u"NOTE"_s, params);
    EXPECT_EQ(v.MasterGrid->FocusedColumn()->FieldName(), u"NOTE"_s);
    EXPECT_EQ(v.StatusText(2), u"Примечание"_s);
    EXPECT_FALSE(v.Quiet);

    // A field without a caption shows its hint and leaves the grid.
    Field(u"NOTE"_s)->cmdDFP(u"Caption"_s);
    Focus(v.MasterGrid, u"NUM"_s);
    v.SetStatusText(2, QString());
    View().OnLinkDoc(&View(), u"NOTE"_s, params);
    EXPECT_EQ(v.MasterGrid->FocusedColumn()->FieldName(), u"NUM"_s);
    EXPECT_EQ(v.StatusText(2), u"Примечание"_s);
}

TEST_F(ViewerBlank, HintsOfTheFieldElseOfTheTabQuery) {
    TDocViewForm& v = Open();
    View().OnHintFld(&View(), u"Поле"_s);
    EXPECT_EQ(v.StatusText(2), u"Поле"_s);
    View().OnHintFld(&View(), QString());
    EXPECT_EQ(v.StatusText(2), u"Все декларации"_s);
    v.tsAliases->setCurrentIndex(2);  // ROWS has no hint
    View().OnHintFld(&View(), QString());
    EXPECT_EQ(v.StatusText(2), QString());
}

TEST_F(ViewerBlank, AServiceFieldsWindowStaysWhileTheMouseIsOverItOrTheField) {
    TDocViewForm& v = Open();
    qor::TDocFld& field = *Field(u"FNUM"_s);
    QPoint mouse;
    bool shownWhileOver = false;
    form_script::FormScript script;
    script.act([&](QDialog& d) {
        auto& hint = static_cast<TShowHintForm&>(d);
        EXPECT_EQ(hint.HintLbl->text(), u"Номер декларации"_s);
        EXPECT_EQ(hint.Memo1->toPlainText(), MasterNum());
        EXPECT_TRUE(hint.Timer1->isActive());
        hint.CursorPos = [&] { return mouse; };
        mouse = hint.FieldRect.center();
        hint.Timer1Timer();
        mouse = hint.frameGeometry().center();
        hint.Timer1Timer();
        shownWhileOver = hint.isVisible();
        mouse = hint.frameGeometry().bottomRight() + QPoint(5, 5);
        hint.Timer1Timer();
    });
    View().OnServiceFld(&View(), v.Designer()->Doc().GetPage(), &field, 0);
    EXPECT_TRUE(shownWhileOver);
    EXPECT_FALSE(v.HintForm->isVisible());
    EXPECT_FALSE(v.HintForm->Timer1->isActive());
    EXPECT_EQ(v.StatusText(2), u"Номер декларации"_s);
}

TEST_F(ViewerBlank, AServiceFieldsMemoShowsItsLines) {
    TDocViewForm& v = Open();
    qor::TDocFld& field = *Field(u"FNUM"_s);
    field.cmdDFP(u"Caption"_s);
    TVMemo memo;
    memo.SetText(u"Первая\nВторая"_s);
    field.CreateMemo(u"Caption"_s, memo);
    QString shown;
    form_script::FormScript script;
    script.act([&](QDialog& d) {
        shown = static_cast<TShowHintForm&>(d).Memo1->toPlainText();
        d.reject();
    });
    View().OnServiceFld(&View(), v.Designer()->Doc().GetPage(), &field, 0);
    EXPECT_EQ(shown.split(u'\n'), (QStringList{u"Первая"_s, u"Вторая"_s}));
}

TEST_F(ViewerBlank, AServiceFieldNearTheScreensCornerOpensAboveAndFlushRight) {
    TDocViewForm& v = Open();
    const QRect screen = v.screen()->geometry();
    // The field's corner near the screen's bottom-right corner.
    const QPoint field = View().viewport()->mapToGlobal(QPoint(View().FldToPrv(30), View().FldToPrv(40)));
    v.move(v.pos() + screen.bottomRight() - field - QPoint(20, 30));
    const QPoint p = View().viewport()->mapToGlobal(QPoint(View().FldToPrv(30), View().FldToPrv(40)));
    QRect at;
    form_script::FormScript script;
    script.act([&](QDialog& d) {
        at = d.frameGeometry();
        d.reject();
    });
    View().OnServiceFld(&View(), v.Designer()->Doc().GetPage(), Field(u"FNUM"_s), 0);
    EXPECT_EQ(at.right(), screen.right());
    EXPECT_EQ(at.bottom() + 1, p.y());
}

}  // namespace
