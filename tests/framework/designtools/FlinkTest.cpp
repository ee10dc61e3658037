/*
 * Checks the window that edits a field's link to another document, both as TLinkForm and through
 * EditLink, which runs it modally for a given field. Browse opens the resource picker, puts the
 * reference of the chosen file in EDoc and refills MParams from the LinkParams that file declares.
 * The documents are real files saved into the fixture's resource folder, and the user's answers
 * are queued before the call that opens a window.
 */
#include "framework/designtools/Flink.h"

#include "framework/ResourceFolders.h"
#include "support/FormScript.h"

#include "framework/document/Udoc.h"
#include "framework/multidoc/MultiDoc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

TVMemo Lines(const QStringList& lines) {
    TVMemo memo;
    memo.addStrings(lines);
    return memo;
}

// Creates "Settings" even for an empty list. The first page therefore has that field in each
// document built here, and only the Default document can be without it.
void DeclareParams(qor::TDoc& page, const QStringList& lines) {
    qor::TDocFld* settings = page.GetDocFlds(page.cmdHCDF("Settings", -1));
    if (!lines.isEmpty())
        settings->CreateMemo("LinkParams", Lines(lines));
}

// The resource folder C:\Res\ holding documents whose Default document and first page declare parameters
// (an empty list: a "Settings" without them; none: no "Settings").
class LinkWindow : public ResourceFolders {
  protected:
    LinkWindow() {
        settings("[Setup]\r\nResourcePath=C:\\Res\\\r\n");
        QDir().mkpath(path("C/Res"));
    }
    void document(const QString& name, std::optional<QStringList> defaults, QStringList firstPage) {
        qor::TMultiDoc doc;
        doc.SetActive(true);
        doc.AddDoc("P1");
        DeclareParams(*doc.GetDocs(0), firstPage);
        // P2 declares nothing, so a lookup that took the last page instead of the first would come
        // back empty.
        doc.AddDoc("P2");
        if (defaults)
            DeclareParams(doc.DefaultDoc(), *defaults);
        doc.Save(path("C/Res/" + name));
    }
    // The picker's user: the file of that name chosen, checking the picker was opened for documents.
    std::function<void(QDialog&)> choosing(const QString& file) {
        // The name is captured by value because the picker runs this later. A failed ASSERT leaves
        // just this lambda, and the test body goes on.
        return [file](QDialog& d) {
            const auto* filter = d.findChild<QComboBox*>("FilterComboBox");
            EXPECT_EQ(filter->currentText(), "Документ (*.ppd)");
            auto* files = d.findChild<QListWidget*>("FileListBox");
            const QList<QListWidgetItem*> found = files->findItems(file, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << file.toStdString();
            files->setCurrentItem(found.first());
            d.findChild<QPushButton*>("SpeedButton6")->click();
        };
    }
    form_script::FormScript user;
};

}  // namespace

TEST_F(LinkWindow, BrowsingProposesTheParametersTheDocumentDeclares) {
    document("Both.ppd", QStringList{"D=1"}, {"P=1"});
    document("PageOnly.ppd", std::nullopt, {"P=2"});
    document("DefaultWithout.ppd", QStringList{}, {"P=3"});
    document("None.ppd", std::nullopt, {});
    struct Case {
        QString file;
        QStringList memo;
    };
    // The Default document's parameters win over the first page's. The page is the fallback both
    // when the Default document has no "Settings" and when its "Settings" lacks LinkParams.
    const Case cases[] = {
        {"Both.ppd", {"D=1"}}, {"PageOnly.ppd", {"P=2"}}, {"DefaultWithout.ppd", {"P=3"}}, {"None.ppd", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        TLinkForm form;
        // Leftover text must go in every case, including None.ppd, where nothing replaces it.
        form.MParams->setPlainText("old=1");
        user.act(choosing(c.file));
        form.Browse();
        // The reference is "@" and the upper-cased file name: Both.ppd becomes @BOTH.PPD.
        EXPECT_EQ(form.EDoc->text(), "@" + c.file.toUpper());
        EXPECT_EQ(form.MParams->toPlainText(), c.memo.join('\n'));
    }
}

TEST_F(LinkWindow, AnEmptyEditAsksForANewDocumentAFilledOneReplacesIt) {
    document("Both.ppd", QStringList{"D=1"}, {"P=1"});
    document("PageOnly.ppd", std::nullopt, {"P=2"});
    TLinkForm form;
    user.act(choosing("Both.ppd")).act(choosing("PageOnly.ppd"));
    form.Browse();
    EXPECT_EQ(user.asked()[0].sort, "ResourceForm");
    EXPECT_EQ(user.asked()[0].text, "C:\\Res\\");  // AddResource starts in folder 0
    form.Browse();
    EXPECT_EQ(user.asked()[1].text, GetResource("@BOTH.PPD"));  // ReplaceResource starts at the file
    EXPECT_EQ(form.EDoc->text(), "@PAGEONLY.PPD");
    EXPECT_EQ(form.MParams->toPlainText(), "P=2");
}

TEST_F(LinkWindow, AMissingFileEmptiesTheMemoAndNoDocumentIsTheDocumentError) {
    TLinkForm form;
    form.EDoc->setText("@MISSING.PPD");
    form.MParams->setPlainText("old=1");
    // Cancelling the picker keeps EDoc, yet the parameters are read again for it. The file does
    // not exist, so "old=1" is cleared.
    user.press("Отмена");
    form.Browse();
    EXPECT_EQ(form.EDoc->text(), "@MISSING.PPD");
    EXPECT_EQ(form.MParams->toPlainText(), "");

    QFile bad(path("C/Res/Bad.ppd"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The length is passed explicitly because the literal contains zero bytes, where a plain C
    // string would end.
    bad.write(QByteArray("\x03\x00\x00\x00three fields promised", 24));  // a page cut short
    bad.close();
    form.EDoc->setText("@BAD.PPD");
    user.press("Выбрать");
    // Unlike a missing file, a damaged one is reported to the caller of Browse as an exception.
    EXPECT_THROW(form.Browse(), qor::EDocDamaged);
}

TEST_F(LinkWindow, OkWritesTheLinkAndWritesOrDeletesTheParameters) {
    qor::TDocFld fld;
    fld.CreateString("Link", "@OLD.PPD");
    fld.CreateMemo("LinkParams", Lines({"A=1", "B=2"}));
    user.act([](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>("EDoc")->text(), "@OLD.PPD");
        EXPECT_EQ(d.findChild<QPlainTextEdit*>("MParams")->toPlainText(), "A=1\nB=2");
        d.findChild<QLineEdit*>("EDoc")->setText("@NEW.PPD");
        d.findChild<QPlainTextEdit*>("MParams")->setPlainText("C=3");
        d.findChild<QPushButton*>("BOk")->click();
    });
    EXPECT_TRUE(EditLink(fld));
    EXPECT_EQ(fld.GetString("Link", ""), "@NEW.PPD");
    EXPECT_EQ(fld.GetMemo("LinkParams", nullptr)->toStringList(), QStringList({"C=3"}));

    user.act([](QDialog& d) {
        d.findChild<QPlainTextEdit*>("MParams")->clear();
        d.findChild<QPushButton*>("BOk")->click();
    });
    EXPECT_TRUE(EditLink(fld));
    // Confirming an empty memo removes the property instead of storing an empty one.
    EXPECT_EQ(fld.GetFldPrp("LinkParams"), nullptr);

    user.press("Отменить");
    qor::TDocFld bare;
    EXPECT_FALSE(EditLink(bare));
    // Cancelling must not create Link or LinkParams on a field that had neither.
    EXPECT_EQ(bare.cmdFPC(), 0);
    EXPECT_EQ(user.asked()[0].title, "Ссылка на документ");
}
