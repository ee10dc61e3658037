#include "ui/docwindow/DocKindForms.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "model/declaration/DclMainInternal.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/DocumentModelStandIn.h"
#include "model/transit/PrilInternal.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "ui/docwindow/DocFormStandIn.h"
#include "ui/docwindow/DocShowForm.h"

#include <QHash>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// The model class of each kind; the kinds whose classes are built make them here, the rest are
// registered by their layers.
std::map<int, TDocumentModelClassMaker>& modelMakers() {
    static std::map<int, TDocumentModelClassMaker> makers{
        {0, [](int) { return new TDclMainInternal(0); }},
        {35, [](int) { return new TDclMainInternal(35, u"TTempMainInternal"_s); }},
        {154, [](int) { return new TDclMainInternal(154, u"TSTFMainInternal"_s); }},
        {49, [](int) { return new TPrilInternal(49, u"TTir6Internal"_s); }},
        {56, [](int) { return new TPrilInternal(56, u"TTirInternal"_s); }},
        {63, [](int) { return new TPrilInternal(63, u"TPril6Internal"_s); }},
        {70, [](int) { return new TPrilInternal(70, u"TPril8Internal"_s); }},
    };
    return makers;
}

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
    static QHash<QString, TDocumentFormMaker> makers;
    return makers;
}

}  // namespace

TArcDocument* MakeDocumentModel(int kind) {
    if (kind == 105)
        throw rtl::Exception(u"Документ не поддерживается"_s);
    const auto found = modelMakers().find(kind);
    TArcDocument* document = found != modelMakers().end() && found->second ? found->second(kind) : nullptr;
    if (!document)
        throw rtl::Exception(u"Невозможно создание документа с выбранным типом"_s);
    if (kind == 14) {
        document->SetState(dsCreating);
        if (TArcAddition* first = document->Item(1))
            if (auto* number = dynamic_cast<TValue*>(first->FindValue(u"GtdNumTov"_s, 3)))
                number->SetText(u"1"_s);
    }
    document->SetState(dsIdle);
    return document;
}

void RegisterDocumentModel(int kind, TDocumentModelClassMaker maker) {
    modelMakers()[kind] = std::move(maker);
}

void InstallDocumentFactories() {
    SetDocumentModelMaker([](int kind) { return MakeDocumentModel(kind); });
}

QString DocumentFormClass(int kind, int variant) {
    if (kind == 84 && variant != 0)
        return u"TfrmPass117"_s;
    for (const TFormRow& row : kFormRows)
        if (row.Kind == kind)
            return QString::fromUtf16(row.ClassName);
    return {};
}

void RegisterDocumentForm(const QString& className, TDocumentFormMaker maker) {
    formMakers()[className] = std::move(maker);
}

TDocShowForm* CreateDocumentForm(int kind, int variant) {
    const QString className = DocumentFormClass(kind, variant);
    if (className.isEmpty())
        throw rtl::Exception(u"Ошибка создания формы документа\rDocType="_s + QString::number(kind));
    const TDocumentFormMaker maker = formMakers().value(className);
    TDocShowForm* form = maker ? maker(kind, variant) : new TDocFormStandIn(className);
    form->FDocKind = kind;
    form->FDocVariant = variant;
    try {
        form->setObjectName(className);
        form->PrepareForm();
        form->BuildMenuItems();
        form->BuildToolbar();
    } catch (...) {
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
    if (!folder.isEmpty() && !folder.endsWith(u'\\'))
        folder += u'\\';
    return folder + name;
}

QString FieldDescTableName(int kind) {
    static const QHash<int, QString> names{
        {0, u"VAR.DBF"_s},        {7, u"VARDKD.DBF"_s},    {14, u"VARKTS.DBF"_s},   {21, u"VARDTS.DBF"_s},
        {28, u"VARDTS2.DBF"_s},   {42, u"VARKAR.DBF"_s},   {49, u"VARTIR6.DBF"_s},  {56, u"VARTIR.DBF"_s},
        {63, u"VARPRIL6.DBF"_s},  {70, u"VARPRIL8.DBF"_s}, {84, u"VARPAS.DBF"_s},   {91, u"VARDK.DBF"_s},
        {98, u"VARPLT.DBF"_s},    {112, u"VAROP.DBF"_s},   {126, u"VARCMR.DBF"_s},  {133, u"VARTSD.DBF"_s},
        {147, u"VARSF.DBF"_s},    {168, u"VAR_RF.DBF"_s},  {175, u"VARSMGS.DBF"_s}, {182, u"VARZUV.DBF"_s},
        {189, u"VARAKT.DBF"_s},   {210, u"VARKALTR.DBF"_s}, {35, u"USERVGTD.DBF"_s}, {154, u"USERSTF.DBF"_s},
    };
    return names.value(kind);
}

void BindFieldDescTable(TSouz& table, int kind) {
    const QString name = FieldDescTableName(kind);
    if (name.isEmpty()) {
        table.SetNormalName(QString());
        return;
    }
    // The user's own descriptions live with the user tables, the others with the table catalogues.
    const QString folder = kind == 35 || kind == 154 ? SharedFolderPath : DbfDir;
    table.SetNormalName(folder + name);
    table.setExclusive(false);
    table.setReadOnly(true);
    table.setTableType(vcl::TableType::Cdx);
    table.setIndexName(u"FIELD"_s);
}
