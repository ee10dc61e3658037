// The template editor over a real designer window and a template loaded from a file: the document handed
// to the designer and back, either side going first, and the six dialogs answered through their
// controls by a scripted user.
#include "framework/templateeditor/UQorDocTemplEditor.h"

#include "framework/designer/DesignerSupport.h"

#include "framework/designer/Fdesign.h"
#include "framework/designer/PageTabs.h"
#include "framework/document/Udoc.h"
#include "framework/document/Uunibut.h"
#include "framework/folders/UQorDocTemplate.h"
#include "framework/render/Uprint.h"
#include "framework/templateeditor/TemplColForms.h"
#include "framework/templateeditor/TemplEditForms.h"
#include "framework/templateeditor/TemplTableForms.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qor;

namespace {

// Writes one string property of a field. cmdCDF runs first for the same field; repeating it on a
// field that is already there keeps earlier properties, which is how FolderSettings gathers its
// caption, type and library over several calls.
void str(TDoc& d, const QString& fld, const QString& prop, const QString& value) {
    TVarValue v(typString);
    v.WAsString(value);
    d.cmdCDF(fld, QString());
    d.cmdCFP(fld, prop, typString, &v);
}
// The integer twin of str. It also stores type codes: a field's Property holds typString or
// typDateTime as a plain number, and the dialogs show that number as a type name.
void num(TDoc& d, const QString& fld, const QString& prop, int32_t value) {
    TVarValue v(typInteger);
    v.WAsInteger(value);
    d.cmdCDF(fld, QString());
    d.cmdCFP(fld, prop, typInteger, &v);
}

// The nested dialog of a step: its form, as the step's function gets it.
template <class F>
F& As(QDialog& d) {
    auto* form = qobject_cast<F*>(&d);
    EXPECT_NE(form, nullptr) << d.objectName().toStdString();
    return *form;
}
// Clicks the first button with this exact caption and returns at once, since the click may close
// the dialog. isVisibleTo skips buttons hidden inside the dialog, and a missing button is reported
// as a failure without stopping the step.
void Press(QDialog& d, const QString& caption) {
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == caption && b->isVisibleTo(&d))
            return b->click();
    ADD_FAILURE() << "No button " << caption.toStdString();
}
// Reads what the grid displays, not what it stores: a property of typString comes out as "Строка".
QStringList Column(const TdxDBGrid& grid, int col) {
    QStringList out;
    for (int r = 0; r < grid.RecordRowCount(); ++r)
        out << grid.CellText(r, col);
    return out;
}

// "Decl": a folder with two properties (one with a hint), a sub-folder, a named path and an embedded
// collection field; "Goods": a collection of "Plain" items with two grid columns; "Plain": two
// properties and a card field filled in place.
class TemplateEditor : public Designer {
  protected:
    // Builds the template in memory, saves it and loads it into templ, so every test starts from a
    // document that has been through a file. Decl is made current at the end, and it is the page
    // the dialogs work on until a test shows another.
    TemplateEditor() {
        TQorDocTemplate source;
        TPPUMulDoc& doc = source.Doc;
        // A new document already has one page, which is renamed here; Goods and Plain are then
        // added by cmdCDP, whose result is the index of the new page. The order Decl, Goods, Plain
        // is relied on by the tests that compare page names or pick a page by index.
        doc.cmdHRDP(0, u"Decl"_s);
        TDoc& decl = *doc.GetDocs(0);
        str(decl, u"FolderSettings"_s, u"FolderNameCaption"_s, u"Декларация"_s);
        num(decl, u"FolderSettings"_s, u"FolderType"_s, 0);
        str(decl, u"FolderSettings"_s, u"FolderStyleLib"_s, u"lib"_s);
        num(decl, u"Number"_s, u"Property"_s, typString);
        str(decl, u"Number"_s, u"Hint"_s, u"Номер"_s);
        num(decl, u"Date"_s, u"Property"_s, typDateTime);
        str(decl, u"SubFolders"_s, u"Goods"_s, u"Товары;Goods"_s);
        // View type 1 is what the sub-folder dialog displays as "Только грид".
        num(decl, u"Goods"_s, u"ViewType"_s, 1);
        str(decl, u"TemplPaths"_s, u"Sender"_s, u"\\^\\Sender"_s);
        // EmbedColClassName makes Emb the only field offered in the last look-up column of the
        // sub-folder dialog. Emb has no Property, so it is not among the folder's properties until
        // a test adds it.
        str(decl, u"Emb"_s, u"EmbedColClassName"_s, u"X"_s);
        TDoc& goods = *doc.GetDocs(doc.cmdCDP(u"Goods"_s));
        num(goods, u"FolderSettings"_s, u"FolderType"_s, 1);
        str(goods, u"FolderSettings"_s, u"ColItemType"_s, u"Plain"_s);
        num(goods, u"FolderSettings"_s, u"GridHeight"_s, 2);
        str(goods, u"Grids"_s, u"Code"_s, u"Code"_s);
        str(goods, u"Grids"_s, u"Name"_s, u"Name"_s);
        // Only Code gets a caption and a size. Name has neither, so the collection dialog has to
        // fall back to the field name for its caption.
        str(goods, u"Code"_s, u"GridCaption"_s, u"Код"_s);
        num(goods, u"Code"_s, u"GridSize"_s, 50);
        TDoc& plain = *doc.GetDocs(doc.cmdCDP(u"Plain"_s));
        num(plain, u"Code"_s, u"Property"_s, typString);
        str(plain, u"Code"_s, u"Hint"_s, u"Код товара"_s);
        num(plain, u"Name"_s, u"Property"_s, typString);
        // Card gets no Property either, so it stays out of the field names the collection dialog
        // offers for Plain, which are just Code and Name.
        for (auto [prop, value] : {std::pair{"Left", 10},
                                   {"Top", 10},
                                   {"Width", 60},
                                   {"Height", 20},
                                   {"Type", 0},
                                   {"Enable", 1},
                                   {"Focus", 1}})
            num(plain, u"Card"_s, QString::fromLatin1(prop), value);
        str(plain, u"Card"_s, u"Caption"_s, u"x"_s);
        file = path("C/templ.ppd");
        source.Save(file);
        templ->Load(file);
        templ->SetCurFolderTemplByName(u"Decl"_s);
    }
    // Kept apart from the constructor so that a test can change the template or the designer
    // before the two are linked.
    void Open() { editor = std::make_unique<TQorDocTemplateEditor>(templ.get(), designer.get()); }
    void Show(const QString& page) { designer->SelectDoc(templ->Doc.IndexOf(page)); }
    TDoc& Page(const QString& name) { return *templ->Doc.GetDoc(name); }
    // Switches the designer to the page first and then asks the template for its current folder,
    // so it relies on the template following the designer's selection. Use it only while both are
    // alive and linked.
    TQorFolderTemplateDynamic& View(const QString& page) {
        Show(page);
        return *templ->GetCurFolderTempl();
    }
    // Everything the dialogs edit, of every page and of the root.
    QString Snapshot() {
        // Flattens the values into one string, so that two states can be compared with a single
        // check. Pages are read by index here, without going through the designer as View does.
        QStringList out;
        const TTemplDocInfo doc = templ->GetTemplDocInfo();
        out << doc.RootName << doc.RootCaption << doc.RootTemplate << doc.PrintScript;
        for (int i = 0; i < templ->Doc.GetCount(); ++i) {
            auto t = templ->GetFoldersTempl(i);
            out << t->Name << t->FolderInfo->FolderNameCaption << QString::number(t->FolderInfo->FolderType)
                << t->FolderInfo->FolderStyleLib << t->PropsInfo->GetPropsNames() << *t->Paths
                << t->ColInfo->ColItemType << t->ColInfo->Columns << QString::number(t->ColInfo->GridHeight);
            for (const TTemplSubInfo& s : t->SubsInfo->Items)
                out << s.SubName << s.SubTempl << QString::number(s.ViewType);
        }
        return out.join(u'|');
    }

    // Where the constructor saved the template; the linking test saves over it and loads it again.
    QString file;
    // The three objects are held by pointers so that a test can destroy them in any order. When a
    // test does not, members go in reverse order of declaration, and the editor is gone before the
    // designer and the template it links.
    std::unique_ptr<TQorDocTemplate> templ = std::make_unique<TQorDocTemplate>();
    std::unique_ptr<TDesignForm> designer = std::make_unique<TDesignForm>();
    std::unique_ptr<TQorDocTemplateEditor> editor;
    // Answers dialogs from a queue. Steps are queued before the call that opens the dialog and are
    // used in the order dialogs open, so the step of an outer dialog comes before those of the
    // dialogs it opens itself.
    form_script::FormScript user;
};

// ------------------------------------------------------------------------------------------ linking

TEST_F(TemplateEditor, LinkingHandsTheTemplatesDocumentToTheDesignerAndBackWithEveryChange) {
    // Asks for the current folder before linking, so that the null check on Current after Open
    // shows the link has dropped it.
    templ->GetCurFolderTempl();
    designer->SetMenuItem(u"All"_s, true);
    Open();
    // Compares addresses: the designer works on the template's own document, not on a copy of it.
    EXPECT_EQ(&designer->Doc(), &templ->Doc);
    EXPECT_EQ(templ->Current, nullptr);
    EXPECT_EQ(designer->ScrDocs->count(), 3);
    EXPECT_EQ(designer->EDocName->text(), "Decl");

    // A page added in the designer, a field of another one still being typed into, a dialog's change.
    designer->PageAdd();
    Show(u"Plain"_s);
    // Opens the in-place editor on the card field. The typed text sits in that editor's widget,
    // and the page is then changed while the editor is still open.
    designer->Preview->EditField(Page(u"Plain"_s).cmdDFH(u"Card"_s));
    auto* typing = qobject_cast<QTextEdit*>(designer->Preview->Printer->Editor());
    ASSERT_NE(typing, nullptr);
    typing->setPlainText(u"typed"_s);
    Show(u"Decl"_s);
    user.act([](QDialog& d) {
        As<TTemplPathsInfoEditForm>(d).PathsMemo->setPlainText(u"A=1"_s);
        Press(d, u"Применить"_s);
    });
    editor->EditCurPathsInfo();
    // Back to the field to leave a second text unfinished. Nothing closes this editor before the
    // link is undone, so "still typing" can reach the file only if unlinking takes the pending
    // text into the document.
    Show(u"Plain"_s);
    designer->Preview->EditField(Page(u"Plain"_s).cmdDFH(u"Card"_s));
    qobject_cast<QTextEdit*>(designer->Preview->Printer->Editor())->setPlainText(u"still typing"_s);
    // Fills the template's current folder once more, this time for the null check after the editor
    // is gone.
    templ->GetCurFolderTempl();
    editor.reset();

    // Unlinked, the designer is back on a document of its own with a single unnamed page, its lock
    // button up and its toolbar hidden.
    EXPECT_NE(&designer->Doc(), &templ->Doc);
    EXPECT_EQ(templ->Current, nullptr);
    EXPECT_FALSE(designer->btnLock->Down());
    EXPECT_TRUE(designer->ToolBar->isHidden());
    EXPECT_EQ(designer->Doc().PageNames(), QStringList({""}));
    // Saving and loading into a second template proves that the changes reached the template's
    // document and its file. The page from PageAdd is the fourth, hence "Страница4" at the end of
    // the list.
    templ->Save(file);
    TQorDocTemplate again;
    again.Load(file);
    EXPECT_EQ(again.Doc.PageNames(), QStringList({"Decl", "Goods", "Plain", "Страница4"}));
    EXPECT_EQ(again.Doc.GetDoc(u"Plain"_s)->GetDocFld(u"Card"_s)->GetString(u"Caption"_s, ""),
              "still typing");
    again.SetCurFolderTemplByName(u"Decl"_s);
    EXPECT_EQ(*again.GetCurFolderTempl()->GetTemplPaths(), QStringList({"A=1"}));
}

TEST_F(TemplateEditor, EitherSideGoingFirstLeavesNothingDangling) {
    // The designer closes first: the template keeps its document, the dialogs still work on it.
    Open();
    // From here the editor has only the template. The folder dialog must still open on Decl, the
    // current page, and write the new caption there.
    designer.reset();
    user.act([](QDialog& d) {
        As<TTemplFolderInfoEditForm>(d).FolderNameCaptionEd->setText(u"Д"_s);
        Press(d, u"Применить"_s);
    });
    editor->EditCurFoldInfo();
    editor.reset();
    EXPECT_EQ(templ->GetFolderTempl(u"Decl"_s)->FolderInfo->FolderNameCaption, "Д");

    // The template goes first: the designer is back on its own document and the editor does nothing.
    designer = std::make_unique<TDesignForm>();
    // Replaces the editor destroyed above, linking the same template to a fresh designer.
    Open();
    Show(u"Plain"_s);
    // Leaves an in-place editor open on a field of the template's page, the hardest moment for the
    // document to go: the preview must let go of both the field and the page.
    designer->Preview->EditField(Page(u"Plain"_s).cmdDFH(u"Card"_s));
    templ.reset();
    EXPECT_EQ(designer->Doc().GetCount(), 1);
    // The preview has to follow the designer to its own page, not merely the designer's document
    // pointer.
    EXPECT_EQ(designer->Preview->Doc(), designer->Doc().GetPage());
    // No step is queued for these calls, so a dialog opening without a template would fail the
    // test.
    editor->EditCurFoldInfo();
    editor->EditCurDocInfo();
    EXPECT_TRUE(editor->GetProps(u"Plain"_s).isEmpty());
    // The designer must remain usable on its own document while the editor, now without a
    // template, still exists.
    designer->PageAdd();
    editor.reset();
    EXPECT_FALSE(designer->btnLock->Down());
}

TEST_F(TemplateEditor, EveryOperationDoesNothingWithoutACurrentPage) {
    templ->Doc.cmdHSDP(-1);
    Open();
    // Deselects the page again, because linking may have selected one; the calls below need the
    // state without a current page whatever Open did.
    templ->Doc.cmdHSDP(-1);
    // No step: a dialog that opened would fail the test.
    editor->EditCurFoldInfo();
    editor->EditCurPropsInfo();
    editor->EditCurSubsInfo();
    editor->EditCurPathsInfo();
    editor->EditCurColInfo();
    editor->EditCurDocInfo();
    EXPECT_TRUE(user.asked().empty());
}

// ---------------------------------------------------------------------------------------- dialogs

TEST_F(TemplateEditor, EachDialogShowsTheCurrentPageAndCancelWritesNothing) {
    Open();
    const QString before = Snapshot();
    QStringList shown;
    // Queues one step that notes the title, runs the checks, then spoils the controls and cancels.
    // The checks come first because they need the untouched values. The step runs after this
    // lambda has returned, so read is captured by copy, while shown outlives all the steps and is
    // captured by reference.
    const auto cancel = [&](std::function<void(QDialog&)> read) {
        user.act([&shown, read](QDialog& d) {
            shown << d.windowTitle();
            read(d);
            for (QLineEdit* e : d.findChildren<QLineEdit*>())
                e->setText(u"changed"_s);
            for (TdxDBGrid* grid : d.findChildren<TdxDBGrid*>())
                if (grid->RecordRowCount() > 0)
                    grid->SetCellText(0, 0, u"changed"_s);
            Press(d, u"Отмена"_s);
        });
    };
    cancel([](QDialog& d) {
        auto& f = As<TTemplFolderInfoEditForm>(d);
        EXPECT_EQ(f.FoldNameEdit->text(), "Decl");
        EXPECT_EQ(f.FolderNameCaptionEd->text(), "Декларация");
        // FolderType 0 from the fixture, shown by name.
        EXPECT_EQ(f.FoldTypeEd->currentText(), "Папка");
        EXPECT_EQ(f.StylLibEd->text(), "lib");
    });
    editor->EditCurFoldInfo();
    cancel([](QDialog& d) {
        auto& f = As<TTemplPropsInfoEditForm>(d);
        EXPECT_EQ(Column(*f.Grid, 0), QStringList({"Number", "Date"}));
        // The look-up shows the type names and offers them all.
        EXPECT_EQ(Column(*f.Grid, 1), QStringList({"Строка", "Дата"}));
        EXPECT_EQ(f.Grid->Columns(1)->Choices(), VarTypeNamesList());
    });
    editor->EditCurPropsInfo();
    cancel([](QDialog& d) {
        auto& f = As<TTemplSubsInfoEditForm>(d);
        EXPECT_EQ(Column(*f.Grid, 0), QStringList({"Goods"}));
        EXPECT_EQ(f.Grid->CellText(0, 3), "Только грид");
        // The template column offers every page of the document, and the embedded-field column
        // only the fields that carry EmbedColClassName.
        EXPECT_EQ(f.Grid->Columns(2)->Choices(), QStringList({"Decl", "Goods", "Plain"}));
        EXPECT_EQ(f.Grid->Columns(3)->Choices(), ColViewTypeList());
        EXPECT_EQ(f.Grid->Columns(4)->Choices(), QStringList({"Emb"}));
    });
    editor->EditCurSubsInfo();
    cancel([](QDialog& d) {
        // A named path is shown as one "name=value" line, here made of the field name Sender and
        // its string.
        EXPECT_EQ(As<TTemplPathsInfoEditForm>(d).PathsMemo->toPlainText(), "Sender=\\^\\Sender");
        // The memo is not a line edit, so the common step does not touch it and the text is
        // changed here.
        As<TTemplPathsInfoEditForm>(d).PathsMemo->setPlainText(u"X=1"_s);
    });
    editor->EditCurPathsInfo();
    cancel([](QDialog& d) {
        auto& f = As<TTemplDocInfoEditForm>(d);
        // The fixture sets neither value: these are the defaults of a template without a root
        // description.
        EXPECT_EQ(f.DocNameEdit->text(), "Documents");
        EXPECT_EQ(f.DocCaptionEd->text(), "Документ");
    });
    editor->EditCurDocInfo();
    // The collection dialog opens only for a collection, and Goods is the one page of that type.
    Show(u"Goods"_s);
    cancel([](QDialog& d) {
        auto& f = As<TTemplColInfoEditForm>(d);
        EXPECT_EQ(f.ColItemEd->currentText(), "Plain");
        EXPECT_EQ(Column(*f.Grid, 0), QStringList({"Code", "Name"}));
        EXPECT_EQ(Column(*f.Grid, 1), QStringList({"Код", "Name"}));
        // The two header rows come from GridHeight in the fixture.
        EXPECT_EQ(f.SetUpColGrid->HeaderRows(), 2);
    });
    editor->EditCurColInfo();
    // The list of titles also shows that all six dialogs opened, in the order of the calls.
    EXPECT_EQ(shown,
              QStringList({"Редактор свойств папки", "Поля папки", "Список подпапок", "Редактирование путей",
                           "Редактор свойств документа", "Свойства коллекции "}));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(TemplateEditor, TheFolderDialogRenamesThePageTheDesignerShows) {
    Open();
    user.act([](QDialog& d) {
        auto& f = As<TTemplFolderInfoEditForm>(d);
        f.FoldNameEdit->setText(u"Declaration"_s);
        f.FolderNameCaptionEd->setText(u"Декл."_s);
        // The list index is stored as the folder type, so Decl becomes a collection here.
        f.FoldTypeEd->setCurrentIndex(1);
        f.StylLibEd->setText(u"styles"_s);
        Press(d, u"Применить"_s);
    });
    editor->EditCurFoldInfo();
    // The page is renamed in place and stays first; the designer's name box and tab must show the
    // new name without the page being selected again.
    EXPECT_EQ(templ->Doc.PageNames(), QStringList({"Declaration", "Goods", "Plain"}));
    EXPECT_EQ(designer->EDocName->text(), "Declaration");
    EXPECT_EQ(designer->ScrDocs->tabText(0), "Declaration");
    const TTemplFolderInfo info = *View(u"Declaration"_s).GetTemplFolderInfo();
    EXPECT_EQ(info.FolderNameCaption, "Декл.");
    EXPECT_EQ(info.FolderType, 1);
    EXPECT_EQ(info.FolderStyleLib, "styles");
}

TEST_F(TemplateEditor, PropertiesFromTheCardAreTickedIgnoringCaseThenKeptDroppedOrAdded) {
    Open();
    QStringList offered, ticked;
    user.act([](QDialog& d) {
        auto& f = As<TTemplPropsInfoEditForm>(d);
        // Changes only the case of the first name, so that the ticks in the nested dialog have to
        // match "NUMBER" with the field Number.
        f.Grid->SetCellText(0, 0, u"NUMBER"_s);
        // The click returns only after the nested dialog has been answered by the next step, so
        // the checks below see its result.
        f.AddFromTempBtn->click();
        // The ticks decide the rows: Number stays with the name as typed, Date is unticked and
        // goes, and Emb is added as a string.
        EXPECT_EQ(Column(*f.Grid, 0), QStringList({"NUMBER", "Emb"}));
        EXPECT_EQ(Column(*f.Grid, 1), QStringList({"Строка", "Строка"}));
        Press(d, u"Применить"_s);
    });
    user.act([&](QDialog& d) {
        auto& f = As<TSelCardFldForm>(d);
        offered = f.Names();
        ticked = f.CheckedNames();
        f.CheckNames({u"number"_s, u"Emb"_s});
        Press(d, u"Применить"_s);
    });
    editor->EditCurPropsInfo();
    // Every field of the page is offered, even those holding settings such as FolderSettings, in
    // the order the fixture created them. Two are ticked because two are in the grid.
    EXPECT_EQ(offered,
              QStringList({"FolderSettings", "Number", "Date", "SubFolders", "Goods", "TemplPaths", "Emb"}));
    EXPECT_EQ(ticked, QStringList({"Number", "Date"}));
    const auto props = View(u"Decl"_s).GetTemplPropsInfo();
    // The typed "NUMBER" is applied to the existing field, which keeps its own spelling.
    EXPECT_EQ(props->GetPropsNames(), QStringList({"Number", "Emb"}));
    EXPECT_EQ(props->GetProp(u"Emb"_s)->VarType, typString);
}

TEST_F(TemplateEditor, SubFoldersTakeNewRowsWithDefaultsAndMoveWithinTheEnds) {
    Open();
    user.act([](QDialog& d) {
        auto& f = As<TTemplSubsInfoEditForm>(d);
        // A new row starts with view type 0, no popup and an empty embedded field; it lands below
        // Goods, as row 1.
        f.Navigator->Button(nbInsert)->click();
        EXPECT_EQ(f.SubsTbl.fieldValue(u"ViewType"_s), 0);
        EXPECT_EQ(f.SubsTbl.fieldValue(u"Popup"_s), false);
        EXPECT_EQ(f.SubsTbl.FieldText(u"EmColFld"_s), "");
        f.Grid->SetCellText(1, 0, u"Items"_s);
        f.Grid->SetCellText(1, 2, u"Plain"_s);
        // The view type chosen in the cell's own list, as a user picks it.
        ASSERT_TRUE(f.Grid->SetFocusedField(u"ViewType"_s));
        ASSERT_TRUE(f.Grid->ShowEditor());
        auto* list = qobject_cast<QComboBox*>(f.Grid->InplaceEditor());
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->isEditable());
        list->setCurrentIndex(2);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return, sent straight to the list, ends the cell's editing. The field then holds the
        // index of the chosen line, 2, which is read back later as ecvEmbedCol.
        QCoreApplication::sendEvent(list, &enter);
        EXPECT_EQ(f.SubsTbl.fieldValue(u"ViewType"_s), 2);
        f.Grid->SetCellText(1, 4, u"Emb"_s);
        // The cell takes text: "1" becomes a popup flag that is true.
        f.Grid->SetCellText(1, 5, u"1"_s);
        // Posts the new row before it is moved.
        f.Navigator->Button(nbPost)->click();
        f.MoveDownBtn->click();  // the last row stays
        EXPECT_EQ(Column(*f.Grid, 0), QStringList({"Goods", "Items"}));
        f.MoveUpBtn->click();
        EXPECT_EQ(Column(*f.Grid, 0), QStringList({"Items", "Goods"}));
        // Records count from 1, and the moved row stays current: Items went from second to first,
        // so the number is 1.
        EXPECT_EQ(f.SubsTbl.RecNo(), 1);
        f.MoveUpBtn->click();  // the first row stays
        EXPECT_EQ(Column(*f.Grid, 0), QStringList({"Items", "Goods"}));
        Press(d, u"Применить"_s);
    });
    editor->EditCurSubsInfo();
    const auto subs = View(u"Decl"_s).GetTemplSubsInfo();
    ASSERT_EQ(subs->Items.size(), 2u);
    EXPECT_EQ(subs->Items[0].SubName, "Items");
    EXPECT_EQ(subs->Items[0].SubTempl, "Plain");
    EXPECT_EQ(subs->Items[0].ViewType, ecvEmbedCol);
    EXPECT_EQ(subs->Items[0].EmColFld, "Emb");
    EXPECT_TRUE(subs->Items[0].Popup);
    EXPECT_EQ(subs->Items[1].SubName, "Goods");

    // An empty table: the moves do nothing.
    user.act([](QDialog& d) {
        auto& f = As<TTemplSubsInfoEditForm>(d);
        // Each click removes the current row; the two rows left by the first part take two rounds.
        while (!f.SubsTbl.IsEmpty())
            f.Navigator->Button(nbDelete)->click();
        f.MoveUpBtn->click();
        f.MoveDownBtn->click();
        EXPECT_EQ(f.Grid->RecordRowCount(), 0);
        Press(d, u"Применить"_s);
    });
    editor->EditCurSubsInfo();
    EXPECT_TRUE(View(u"Decl"_s).GetTemplSubsInfo()->Items.empty());
}

TEST_F(TemplateEditor, ARowThatFailsToPostKeepsTheDialogOpenAndShowsTheError) {
    Open();
    // The same scenario for both dialogs with a navigator, the operation being called through a
    // member pointer.
    for (const auto run :
         {&TQorDocTemplateEditor::EditCurPropsInfo, &TQorDocTemplateEditor::EditCurSubsInfo}) {
        user.act([](QDialog& d) {
            auto* grid = d.findChild<TdxDBGrid*>();
            d.findChild<QToolButton*>(u"nbInsert"_s)->click();
            // The new row still lacks its required name, so applying fails and the dialog must
            // stay open for the correction that follows.
            Press(d, u"Применить"_s);
            EXPECT_TRUE(d.isVisible());
            // The failed row is still in the grid as the last one, ready to be filled in; the
            // second press can then close the dialog.
            grid->SetCellText(grid->RecordRowCount() - 1, 0, u"Added"_s);
            Press(d, u"Применить"_s);
        });
        // Queued second because the error message opens while the first step is still running.
        user.press(u"OK"_s);
        (editor.get()->*run)();
        // At least two because the list keeps growing over the loop. The error is last, having
        // opened after the dialog.
        ASSERT_GE(user.asked().size(), 2u);
        EXPECT_EQ(user.asked().back().sort, "error");
        EXPECT_TRUE(user.asked().back().text.contains(u"должно иметь значение"_s))
            << user.asked().back().text.toStdString();
    }
    EXPECT_TRUE(View(u"Decl"_s).GetTemplPropsInfo()->GetProp(u"Added"_s));
    EXPECT_EQ(View(u"Decl"_s).GetTemplSubsInfo()->Items.back().SubName, "Added");
}

TEST_F(TemplateEditor, TheCollectionDialogChangesItemTypeColumnsOrderAndTheGridsLook) {
    Open();
    Show(u"Decl"_s);
    editor->EditCurColInfo();  // a plain folder: nothing to show
    EXPECT_TRUE(user.asked().empty());
    Show(u"Goods"_s);
    user.act([](QDialog& d) {
        auto& f = As<TTemplColInfoEditForm>(d);
        EXPECT_EQ(f.ColItemEd->count(), 3);
        EXPECT_EQ(f.SelCardFld->Names(), QStringList({"Code", "Name"}));
        // Hints run parallel to the names, with an empty string where the fixture gave none.
        EXPECT_EQ(f.SelCardFld->HintList, QStringList({"Код товара", ""}));
        // Another item type empties the columns, since they named fields of the old one, and the
        // fields on offer change at once.
        f.ColItemEd->setCurrentText(u"Decl"_s);
        EXPECT_EQ(f.GridPrpsTbl.RecordCount(), 0);
        EXPECT_EQ(f.SelCardFld->Names(), QStringList({"Number", "Date"}));
        f.AddGridPrpCapt->click();
        // Captions come from the hint where there is one: Number has "Номер", while Date shows its
        // own name. New columns are 30 wide.
        EXPECT_EQ(Column(*f.Grid, 1), QStringList({"Номер", "Date"}));
        EXPECT_EQ(Column(*f.Grid, 2), QStringList({"30", "30"}));
        // Moves the current row, Number, below Date. The preview opened next and the stored
        // columns must both show Date first.
        f.MoveDownBtn->click();
        f.PreviewBtn->click();
        Press(d, u"Применить"_s);
    });
    user.act([](QDialog& d) {
        As<TSelCardFldForm>(d).CheckNames({u"Number"_s, u"Date"_s});
        Press(d, u"Применить"_s);
    });
    user.act([](QDialog& d) {
        auto& f = As<TSetUpColGridForm>(d);
        EXPECT_EQ(f.SampleGrid->columnCount(), 2);
        EXPECT_EQ(f.SampleGrid->horizontalHeaderItem(0)->text(), "Date");
        EXPECT_EQ(f.SampleGrid->columnWidth(1), 30);
        f.HeaderRowsEd->setValue(3);
        // Dragging the header of the sample is how a width is set: the first column, Date, is
        // stored as 77 and Number keeps 30.
        f.SampleGrid->horizontalHeader()->resizeSection(0, 77);
        f.HeaderColorBtn->click();
        // The red byte is the lowest in the stored colour, so red 0x10, green 0x20 and blue 0x30
        // give 0x302010. For the same reason pure red is stored as 0x0000FF below.
        EXPECT_EQ(f.HeaderColor(), 0x302010);
        f.HeaderFontColorBtn->click();
        Press(d, u"Применить"_s);
    });
    // These two steps answer the colour dialogs in the order the buttons are pressed, background
    // first and then text.
    user.act(choosingColor(QColor(0x10, 0x20, 0x30)));
    user.act([](QDialog& d) {
        // Preset with the header's text colour, the system's window text.
        EXPECT_EQ(static_cast<QColorDialog&>(d).currentColor(), vcl::toQColor(kDefaultHeaderFontColor));
        choosingColor(QColor(0xFF, 0, 0))(d);
    });
    editor->EditCurColInfo();
    const TTemplColInfo col = *View(u"Goods"_s).GetTemplColInfo();
    EXPECT_EQ(col.ColItemType, "Decl");
    EXPECT_EQ(col.Columns, QStringList({"Date", "Number"}));
    ASSERT_EQ(col.GridProps.Items.size(), 2u);
    EXPECT_EQ(col.GridProps.Items[0].Size, 77);
    EXPECT_EQ(col.GridProps.Items[1].Caption, "Номер");
    EXPECT_EQ(col.GridProps.Items[1].Size, 30);
    EXPECT_EQ(col.GridHeight, 3);
    EXPECT_EQ(col.HeaderColor, 0x302010);
    EXPECT_EQ(col.HeaderFontColor, 0x0000FF);
}

TEST_F(TemplateEditor, AfterTheFolderDialogACollectionKeepsItsItemTypeAndGrid) {
    Open();
    Show(u"Goods"_s);
    user.act([](QDialog& d) {
        // Only the caption changes, but it shares the FolderSettings field with the item type and
        // the grid height, so writing it must leave those two properties alone.
        As<TTemplFolderInfoEditForm>(d).FolderNameCaptionEd->setText(u"Товары"_s);
        Press(d, u"Применить"_s);
    });
    editor->EditCurFoldInfo();
    user.act([](QDialog& d) {
        auto& f = As<TTemplColInfoEditForm>(d);
        EXPECT_EQ(f.ColItemEd->currentText(), "Plain");
        EXPECT_EQ(Column(*f.Grid, 0), QStringList({"Code", "Name"}));
        EXPECT_EQ(f.SetUpColGrid->HeaderRows(), 2);
        Press(d, u"Отмена"_s);
    });
    editor->EditCurColInfo();
}

TEST_F(TemplateEditor, PathsAndTheRootDescriptionRoundTrip) {
    Open();
    user.act([](QDialog& d) {
        // The text ends with a line break, which must not turn into an empty third path.
        As<TTemplPathsInfoEditForm>(d).PathsMemo->setPlainText(u"Sender=\\^\\Sender\nGoods=\\Goods\\*\n"_s);
        Press(d, u"Применить"_s);
    });
    editor->EditCurPathsInfo();
    EXPECT_EQ(*View(u"Decl"_s).GetTemplPaths(), QStringList({"Sender=\\^\\Sender", "Goods=\\Goods\\*"}));

    user.act([](QDialog& d) {
        auto& f = As<TTemplDocInfoEditForm>(d);
        EXPECT_EQ(f.RootTemplateEd->count(), 3);
        EXPECT_EQ(f.RootTemplateEd->itemText(2), "Plain");
        f.DocNameEdit->setText(u"Decls"_s);
        f.DocCaptionEd->setText(u"ДТ"_s);
        // The list holds the pages in document order, so index 0 stores "Decl" as the root
        // template.
        f.RootTemplateEd->setCurrentIndex(0);
        f.PrintScriptEd->setText(u"print.jx7"_s);
        Press(d, u"Применить"_s);
    });
    editor->EditCurDocInfo();
    const TTemplDocInfo info = templ->GetTemplDocInfo();
    EXPECT_EQ(info.RootName, "Decls");
    EXPECT_EQ(info.RootCaption, "ДТ");
    EXPECT_EQ(info.RootTemplate, "Decl");
    EXPECT_EQ(info.PrintScript, "print.jx7");
}

}  // namespace
