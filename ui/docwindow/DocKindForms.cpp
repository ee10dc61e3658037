/*
 * Maps a document kind to its model and to its editor window. Models come from the document
 * factory, and makers registered here are passed on to it. Windows take two steps: kind and
 * variant give a class name, and the name finds the maker that some layer has registered, so
 * registration has to come before the first window of that class is created.
 */
#include "ui/docwindow/DocKindForms.h"

#include "core/base/ProgramPaths.h"
#include "model/declaration/DeclarationVariants.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/DocumentFactory.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "ui/docwindow/DocShowForm.h"

#include <QHash>


using namespace Qt::Literals::StringLiterals;

namespace {

struct TFormRow {
    int Kind;
    const char16_t* ClassName;
};

// The window class of each kind (kind 84 has a second class for its variants other than 0).
const TFormRow kFormRows[] = {
    {0, u"TFormDclView"},  {7, u"TfrmDkdView"},  {14, u"TfrmKTSView"}, {21, u"TfrmDTS1View"},
    {28, u"TfrmDTS2View"}, {35, u"TFormDclView"}, {42, u"TfrmKaTRView"}, {49, u"TfrmTIR6"},
    {56, u"TfrmTIRView"},  {63, u"TfrmPril6"},    {70, u"TfrmPril8"},    {84, u"TfrmPassport"},
    {91, u"TfrmDKView"},   {98, u"TfrmPlatView"}, {112, u"TfrmOpis"},    {126, u"TfrmCmrView"},
    {133, u"TfrmTsdView"}, {147, u"TfrmSfView"},  {175, u"TSMGSForm"},   {182, u"TZUVForm"},
    {189, u"TfrmAktDosm"}, {203, u"TfrmConView"},
};

QHash<QString, TDocumentFormMaker>& formMakers() {
    // Made on the first call, so makers may be registered during static initialisation whatever
    // the order of the units.
    static QHash<QString, TDocumentFormMaker> makers;
    return makers;
}

}  // namespace

TArcDocument* MakeDocumentModel(int kind) {
    TArcDocument* document = CreateDocumentModel(kind);
    if (kind == 14) {
        // A new document of kind 14 starts with "1" in the first item's "GtdNumTov". The value is
        // set in the creating state, before the model goes idle like the others.
        document->SetState(dsCreating);
        if (TArcAddition* first = document->Item(1))
            if (auto* number = dynamic_cast<TValue*>(first->FindValue(u"GtdNumTov"_s, 3)))
                number->SetText(u"1"_s);
    }
    document->SetState(dsIdle);
    return document;
}

void RegisterDocumentModel(int kind, TDocumentModelClassMaker maker) {
    if (maker)
        SetDocumentKindMaker(kind, [kind, maker = std::move(maker)] { return maker(kind); });
    else
        SetDocumentKindMaker(kind, {});
}

void InstallDocumentFactories() {
    // The declaration's own makers: kind 0 through the declaration's general maker, the temporary
    // declaration, kind 154, the correction form and the release application by their own classes.
    RegisterDeclarationVariantModels();
}

QString DocumentFormClass(int kind, int variant) {
    // Tested before the table, which knows only the kind: 84 with variant 1 gives "TfrmPass117",
    // with variant 0 the table's "TfrmPassport".
    if (kind == 84 && variant != 0)
        return u"TfrmPass117"_s;
    for (const TFormRow& row : kFormRows)
        if (row.Kind == kind)
            return QString::fromUtf16(row.ClassName);
    return {};
}

void RegisterDocumentForm(const QString& className, TDocumentFormMaker maker) {
    // A second registration under the same name replaces the first.
    formMakers()[className] = std::move(maker);
}

TDocShowForm* CreateDocumentForm(int kind, int variant) {
    const QString className = DocumentFormClass(kind, variant);
    // Every kind's window joins the factory at start; a class without one is a hole in the wiring.
    const TDocumentFormMaker maker = className.isEmpty() ? TDocumentFormMaker() : formMakers().value(className);
    if (!maker)
        throw rtl::Exception(u"Ошибка создания формы документа\rDocType="_s + QString::number(kind));
    TDocShowForm* form = maker(kind, variant);
    // Kind and variant are stored before the set-up calls, so those calls can already rely on
    // them.
    form->FDocKind = kind;
    form->FDocVariant = variant;
    try {
        form->setObjectName(className);
        form->PrepareForm();
        form->BuildMenuItems();
        form->BuildToolbar();
    } catch (...) {
        // The caller has no pointer to the window yet, so a failed set-up must delete it here.
        delete form;
        throw;
    }
    return form;
}

QString HelpFileOfKind(int kind) {
    QString name;
    switch (kind) {
        case 0:
        case 35:
        case 154:
            name = u"FILLGTD.HLP"_s;
            break;
        case 7:
            name = u"FILLTD.HLP"_s;
            break;
        case 14:
            name = u"FILLKTS.HLP"_s;
            break;
        case 21:
            name = u"FILLDTS.HLP"_s;
            break;
        case 98:
            name = u"FILLPLT.HLP"_s;
            break;
        case 105:
            name = u"FILLZPR.HLP"_s;
            break;
        default:
            name = u"TALVIR.HLP"_s;
    }
    QString folder = ProgramDir;
    // The separator is added only where it is lacking; with an empty program folder the bare file
    // name is returned.
    if (!folder.isEmpty() && !folder.endsWith(u'\\'))
        folder += u'\\';
    return folder + name;
}
