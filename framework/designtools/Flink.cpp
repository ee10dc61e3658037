/*
 * Edits the link of a field: a resource reference in one edit and parameter lines in a memo.
 * EditLink fills the window from the field, runs it and writes both back once it is confirmed,
 * while Browse changes just the window's own controls. A picked document is loaded for a moment to
 * propose its declared parameters.
 */
#include "framework/designtools/Flink.h"

#include "framework/designer/DesignerControls.h"
#include "framework/multidoc/MultiDoc.h"
#include "framework/values/Fresour.h"
#include "framework/values/Uresour.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using designer::Named;

namespace {

// The "LinkParams" lines of the page's field "Settings"; nullptr when it has none.
const TVMemo* DeclaredParams(const qor::TDoc* page) {
    // A null page is accepted, so Browse can pass on what it gets without a test.
    const qor::TDocFld* settings = page ? page->GetDocFld(QStringLiteral("Settings")) : nullptr;
    return settings ? settings->GetMemo(QStringLiteral("LinkParams"), nullptr) : nullptr;
}

}  // namespace

TLinkForm::TLinkForm(QWidget* Owner)
    : QDialog(Owner),
      EDoc(Named(new QLineEdit(this), "EDoc")),
      BBrowse(Named(new QPushButton(QStringLiteral("..."), this), "BBrowse")),
      MParams(Named(new QPlainTextEdit(this), "MParams")),
      BCancel(Named(new QPushButton(QStringLiteral("Отменить"), this), "BCancel")),
      BOk(Named(new QPushButton(QStringLiteral("Применить"), this), "BOk")) {
    setObjectName(QStringLiteral("LinkForm"));
    setWindowTitle(QStringLiteral("Ссылка на документ"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Документ :"), this), 0, 0);
    layout->addWidget(EDoc, 0, 1);
    layout->addWidget(BBrowse, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Параметры"), this), 1, 0, 1, 3);
    layout->addWidget(MParams, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BCancel);
    buttons->addWidget(BOk);
    layout->addLayout(buttons, 3, 0, 1, 3);
    // Enter in the reference edit confirms the window; in the memo it starts a new line.
    BOk->setDefault(true);
    connect(BBrowse, &QPushButton::clicked, this, &TLinkForm::Browse);
    connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TLinkForm::Execute() {
    return designer::ExecuteForm(*this, {BCancel->text(), BOk->text()});
}

void TLinkForm::Browse() {
    const QString ext = QStringLiteral("ppd"), title = QStringLiteral("Документ");
    // The edit holds a resource reference, not a file name; GetResource below turns it into the
    // file.
    EDoc->setText(EDoc->text().isEmpty() ? AddResource(ext, title)
                                         : ReplaceResource(EDoc->text(), ext, title));
    // Emptied before the file is checked, so parameters of the document named before do not stay
    // beside a new reference.
    MParams->clear();
    const QString file = GetResource(EDoc->text());
    if (file.isEmpty() || !QFileInfo(designer::Resolved(file)).isFile())
        return;
    qor::TMultiDoc doc;
    doc.SetActive(true);
    doc.Load(file);
    // The default document is asked first, and the first page when that gives no memo. The pointer
    // is not owned here and is used up while doc is still in scope.
    const TVMemo* params = doc.DefaultDoc().cmdDFC() > 0 ? DeclaredParams(&doc.DefaultDoc()) : nullptr;
    if (!params)
        params = DeclaredParams(doc.GetDocs(0));
    if (params)
        MParams->setPlainText(params->toStringList().join(u'\n'));
}

bool EditLink(qor::TDocFld& Fld, QWidget* Owner) {
    TLinkForm form(Owner);
    form.EDoc->setText(Fld.GetString(QStringLiteral("Link"), QString()));
    if (const TVMemo* params = Fld.GetMemo(QStringLiteral("LinkParams"), nullptr))
        form.MParams->setPlainText(params->toStringList().join(u'\n'));
    // The field is first written after this test, so a cancelled window leaves it as it was.
    if (!form.Execute())
        return false;
    // Written even when the edit is empty: clearing the reference stores an empty "Link" and does
    // not delete the property.
    Fld.CreateString(QStringLiteral("Link"), form.EDoc->text());
    TVMemo params;
    // An empty memo leaves params without lines, and that selects the deletion below.
    if (!form.MParams->toPlainText().isEmpty())
        params.SetText(form.MParams->toPlainText());
    if (params.isEmpty())
        Fld.cmdDFP(QStringLiteral("LinkParams"));
    else
        Fld.CreateMemo(QStringLiteral("LinkParams"), params);
    return true;
}
