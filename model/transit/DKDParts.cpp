/*
 * Builds the four fixed parts of the common block and adds the two behaviours they have beyond
 * plain storage. Each constructor walks the given field lists with a cursor, taking one list for
 * each node it makes, and registers the node with add, so a single sequence of lines sets the
 * binding, the load order and the save order. After that the inherited TDKDPart methods do the
 * work. TCustSender also copies the departure office into an empty licence office, and TCustomData
 * fills in a form time after loading.
 */
#include "model/transit/DKDParts.h"

#include "core/text/TextEdit.h"
#include "model/boxes/Custom.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/Valute.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Hands out the field lists of a part's nodes one after the other, in the order the part makes them.
class FieldCursor {
  public:
    // Only a reference is kept, so the list must outlive the cursor; the constructors below use it
    // as a local for their own argument.
    explicit FieldCursor(const QList<QStringList>& fields) : fields_(fields) {}
    // Past the end of the list value() gives an empty QStringList, so a table with too few rows
    // leaves the last nodes without fields instead of failing. The position moves on by one at
    // each call, even for an empty row.
    QStringList next() { return fields_.value(next_++); }

  private:
    const QList<QStringList>& fields_;
    qsizetype next_ = 0;
};

}  // namespace

// --- TCustSender -------------------------------------------------------------------------------------

TCustSender::TCustSender(const QString& name, TGraphParent* parent, const QList<QStringList>& fields)
    : TDKDPart(name, parent) {
    FieldCursor f(fields);
    // Both helpers take the next row when they are called, so a node's fields depend on where its
    // line stands and not on its name.
    auto value = [&](const QString& node) { return add(new TValue(node, this, f.next())); };
    auto office = [&](const QString& node) { return add(new TCustom(node, this, f.next())); };
    CustSend = office(u"CustSend"_s);
    CustOrder = office(u"CustOrder"_s);
    CustRecive = office(u"CustRecive"_s);
    CustRecive2 = office(u"CustRecive2"_s);
    CustRecive3 = office(u"CustRecive3"_s);
    InPlomb = value(u"InPlomb"_s);
    DateDost = value(u"DateDost"_s);
    LNPNumber = value(u"LNPNumber"_s);
    // This office takes the ninth row, between two plain values. Moving, adding or dropping a line
    // here shifts the fields of every node after it unless the table's rows change in the same
    // way.
    LNPCustom = office(u"LNPCustom"_s);
    InspectNumber = value(u"InspectNumber"_s);
    DateTelix = value(u"DateTelix"_s);
    FileTelix = value(u"FileTelix"_s);
    TransferDate = value(u"TransferDate"_s);
    PodtvDate = value(u"PodtvDate"_s);
    OutDate = value(u"OutDate"_s);
    InDate = value(u"InDate"_s);
    OutDoc = value(u"OutDoc"_s);
    InDoc = value(u"InDoc"_s);
    // Set last, when LNPCustom already exists, because the handler reads it.
    CustSend->Code()->OnChange = [this](TValue*) { CustSendChanged(); };
}

void TCustSender::CustSendChanged() {
    // The test is on the code alone, but the whole office is copied. Once LNPCustom has a code,
    // later changes of the departure office leave it as it is: after a first code A has been
    // copied, a change to B keeps A.
    if (LNPCustom->Code()->IsEmpty())
        LNPCustom->Assign(CustSend);
    // Without a form there are no controls to bind, and the copy above still stands.
    if (QObject* form = GetForm())
        LNPCustom->BindControls(form);
}

// --- TOkdt -------------------------------------------------------------------------------------------

TOkdt::TOkdt(const QString& name, TGraphParent* parent, const QList<QStringList>& fields)
    : TDKDPart(name, parent) {
    FieldCursor f(fields);
    auto value = [&](const QString& node) { return add(new TValue(node, this, f.next())); };
    // Row 0 goes to this office; the sixteen values after it take rows 1 to 16.
    PostDost = add(new TCustom(u"PostDost"_s, this, f.next()));
    Number = value(u"Number"_s);
    DateConfirm = value(u"DateConfirm"_s);
    SrokDost = value(u"SrokDost"_s);
    Confirm = value(u"Confirm"_s);
    DateEntry = value(u"DateEntry"_s);
    LNPNumber = value(u"LNPNumber"_s);
    Weight = value(u"Weight"_s);
    CardNumber = value(u"CardNumber"_s);
    UnloadSign = value(u"UnloadSign"_s);
    DateInOkdt = value(u"DateInOkdt"_s);
    NCDeliv = value(u"NCDeliv"_s);
    DCDeliv = value(u"DCDeliv"_s);
    NBDeliv = value(u"NBDeliv"_s);
    RegDate = value(u"RegDate"_s);
    Sniffed = value(u"Sniffed"_s);
    SniffeDate = value(u"SniffeDate"_s);
}

// --- TCargo ------------------------------------------------------------------------------------------

TCargo::TCargo(const QString& name, TGraphParent* parent, const QList<QStringList>& fields)
    : TDKDPart(name, parent) {
    FieldCursor f(fields);
    auto value = [&](const QString& node) { return add(new TValue(node, this, f.next())); };
    tzGR05 = value(u"tzGR05"_s);
    tzGR05_Full = value(u"tzGR05_Full"_s);
    tzGR05_OUT = value(u"tzGR05_OUT"_s);
    tzGR06 = value(u"tzGR06"_s);
    // The fifth row is handed over whole, as this node takes several fields; the rows before and
    // after it serve plain values.
    Valute = add(new TValute(u"Valute"_s, this, f.next(), 4));
    TotalCost = value(u"TotalCost"_s);
    TotalCostGtd = value(u"TotalCostGtd"_s);
    VidTransp = value(u"VidTransp"_s);
    VidDost = value(u"VidDost"_s);
    CodeMer = value(u"CodeMer"_s);
    GarantNo = value(u"GarantNo"_s);
    DateMer = value(u"DateMer"_s);
    Prim = value(u"Prim"_s);
    Naklad = value(u"Naklad"_s);
    DocNumbers = value(u"DocNumbers"_s);
    TransNumbers = value(u"TransNumbers"_s);
    TransVin = value(u"TransVin"_s);
    TrailNumbers = value(u"TrailNumbers"_s);
    TrailNums2 = value(u"TrailNums2"_s);
    ContNumbers = value(u"ContNumbers"_s);
}

// --- TCustomData -------------------------------------------------------------------------------------

TCustomData::TCustomData(const QString& name, TGraphParent* parent, const QList<QStringList>& fields)
    : TDKDPart(name, parent) {
    FieldCursor f(fields);
    auto value = [&](const QString& node) { return add(new TValue(node, this, f.next())); };
    TelexNumber = value(u"TelexNumber"_s);
    TelexDate = value(u"TelexDate"_s);
    CopyDate = value(u"CopyDate"_s);
    NotifyNumber = value(u"NotifyNumber"_s);
    NotifyDate = value(u"NotifyDate"_s);
    NotifyFormDate = value(u"NotifyFormDate"_s);
    ReportDate = value(u"ReportDate"_s);
    Collected = value(u"Collected"_s);
    RecordNumber = value(u"RecordNumber"_s);
    FormTime = value(u"FormTime"_s);
    FileName = value(u"FileName"_s);
    CorrectDate = value(u"CorrectDate"_s);
    MDPLet = value(u"MDPLet"_s);
    Reserve1 = value(u"Reserve1"_s);
    Reserve2 = value(u"Reserve2"_s);
    Reserve3 = value(u"Reserve3"_s);
    NDocIn = value(u"NDocIn"_s);
    NDocOut = value(u"NDocOut"_s);
    OformDate = value(u"OformDate"_s);
    ShtampNumber = value(u"ShtampNumber"_s);
    CaseDate = value(u"CaseDate"_s);
    CaseNumber = value(u"CaseNumber"_s);
    GoFileName = value(u"GoFileName"_s);
    Pay_Date = value(u"Pay_Date"_s);
    OldDoc = value(u"OldDoc"_s);
    OldDocType = value(u"OldDocType"_s);
    // An information line, not a plain value, so the part reads and writes it through ReadFields
    // and WriteFields. It takes row 27, and Gtd_Custom the last one.
    Smelled = add(new TInfoLine(u"Smelled"_s, this, f.next()));
    Gtd_Custom = value(u"Gtd_Custom"_s);
}

void TCustomData::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    // The archive values must be in place first: the test below looks at the loaded form time, and
    // a load after it could overwrite the default.
    TDKDPart::LoadValues(workArea, descWorkArea, mode);
    // The time the form was made defaults to the time it is opened; a kind that keeps no such time
    // shows the current one every time.
    if (FormTime->StoredFieldName().isEmpty() || IsBlank(FormTime->GetText()))
        FormTime->SetText(rtl::formatDateTime(u"hh:nn"_s, rtl::now()));
}
