// The designer stub's commands on the window's document: its pages, the fields and properties of the
// current page, the field commands, and the band roll. A band is the current page of another window,
// named by its number.
#include "framework/designer/Uqordesstb.h"

#include "framework/engine/DSSegment.h"
#include "framework/engine/DriverValues.h"
#include "framework/engine/Parser.h"
#include "framework/fields/Ufldapi.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/values/CompareNames.h"

#include "platform/rtl/Exceptions.h"

namespace {

// Carries out the commands on a window's document through four tables of the same shape. Each
// first checks the name against its list and gives up with found = false, then makes sure of the
// window or page it needs, and only then reads the parameters and calls the document, the page or
// a field function. The last name of a list is served by the closing else, so a new name needs
// both a list entry and a branch before that else. Objects come back as copies or as numbers, and
// commands without an answer return null.
qor::TDoc& NeedPage(TDesignForm* form, qor::TDoc* page) {
    // The window is checked first, so a script that holds none is told about the missing window
    // and not about a missing page.
    NeedDesignForm(form);
    if (!page)
        throw rtl::Exception(QStringLiteral("Нет текущей страницы документа"));
    return *page;
}

// The lines of a memo value, or the value's text as lines; none for no value.
TVMemo Lines(const TVarValue* value) {
    TVMemo lines;
    if (!value)
        return lines;
    if (const TVMemo* memo = value->RASMemo())
        lines = *memo;
    else
        lines.setText(value->RAsString());
    return lines;
}

// The band a window shows: its current page.
qor::TDoc* Band(int handle) {
    // An unknown window number throws, but a window without a current page gives null, which is
    // passed on to the roll call as it is.
    return DesignFormByHandle(handle).Doc().GetPage();
}

// Compares with CompareNames just as the tables' own tests do, so a name accepted here also
// matches its branch; a different comparison would let it slip into the closing else.
bool Listed(const QString& name, std::initializer_list<const char*> commands) {
    for (const char* c : commands)
        if (CompareNames(name, QLatin1String(c)))
            return true;
    return false;
}

}  // namespace

TDS& TLumidexStub::DataSourceByHandle(int handle) const {
    // Searches the data sources of the running script's segment one by one. With no engine or no
    // segment the search is skipped and ends in the same error as an unknown key.
    if (Engine && Engine->Segment)
        for (int i = 0; i < Engine->Segment->cmdSizeOfDSSegment(); ++i)
            if (TDS* ds = Engine->Segment->cmdDSByIndex(i); ds->Handle == handle)
                return *ds;
    throw rtl::Exception(QStringLiteral("Нет источника данных с ключом %1").arg(handle));
}

std::unique_ptr<TVarValue> TLumidexStub::PageCommand(const QString& name, const TPPUParams& params,
                                                     const Target& target, bool& found) {
    found =
        Listed(name, {"CDP", "DDP", "SDP", "RDP", "DPH", "DPN", "DPC", "DPS", "HDDP", "HSDP", "HDPS", "HRDP",
                      "MakeUpdate", "BeginPrint", "EndPrint", "Print", "ClearPage", "LoadPage", "SavePage"});
    if (!found)
        return nullptr;
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };
    const auto text = [&](uint16_t i) { return GetString(&params, i); };
    const auto number = [&](uint16_t i) { return GetInteger(&params, i); };
    // The comma makes the window check run before the document pointer is followed. RunName fills
    // both pointers together, so a window that is present means a document that is present.
    qor::TPPUMulDoc& doc = (NeedDesignForm(target.form), *target.doc);
    if (is("CDP")) {
        doc.cmdCDP(text(0));
    } else if (is("DDP")) {
        doc.cmdDDP(text(0));
    } else if (is("SDP")) {
        doc.cmdSDP(text(0));
    } else if (is("RDP")) {
        doc.cmdRDP(text(0), text(1));
    } else if (is("DPH")) {
        return integerValue(doc.cmdDPH(text(0)));
    } else if (is("DPN")) {
        return stringValue(doc.cmdDPN(number(0)));
    } else if (is("DPC")) {
        return integerValue(doc.cmdDPC());
    } else if (is("DPS")) {
        return stringValue(doc.cmdDPS());
    } else if (is("HDDP")) {
        doc.cmdHDDP(number(0));
    } else if (is("HSDP")) {
        doc.cmdHSDP(number(0));
    } else if (is("HDPS")) {
        return integerValue(doc.cmdHDPS());
    } else if (is("HRDP")) {
        doc.cmdHRDP(number(0), text(1));
    } else if (is("MakeUpdate")) {
        doc.cmdMakeUpdate(text(0), text(1));
    } else if (is("BeginPrint")) {
        doc.cmdBeginPrint();
    } else if (is("EndPrint")) {
        doc.cmdEndPrint();
    } else if (is("Print")) {
        doc.cmdPrint(GetFloat(&params, 0), GetFloat(&params, 1));
    } else if (is("ClearPage")) {
        // ClearPage, LoadPage and SavePage work on the page itself and fail without one; the
        // commands above need only the document, so they can be used while no page is current.
        NeedPage(target.form, target.page).Clear();
    } else if (is("LoadPage")) {
        NeedPage(target.form, target.page).cmdLoad(text(0));
    } else {
        NeedPage(target.form, target.page).cmdSave(text(0));
    }
    return nullptr;
}

std::unique_ptr<TVarValue> TLumidexStub::PropertyCommand(const QString& name, const TPPUParams& params,
                                                         const Target& target, bool& found) {
    // These commands all work on the current page, so one check after the list serves the whole
    // table, and even a plain count such as DFC fails when there is no page.
    found = Listed(name, {"CDF",  "DDF",  "DFH",  "DFN",  "DFC",  "HCDF",      "HDDF",    "CFP",  "DFP",
                          "FPH",  "FPN",  "FPC",  "SFP",  "GFP",  "FPT",       "HCFP",    "HDFP", "HFPH",
                          "HFPN", "HFPC", "HSFP", "HGFP", "HFPT", "FindFirst", "FindNext"});
    if (!found)
        return nullptr;
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };
    const auto text = [&](uint16_t i) { return GetString(&params, i); };
    const auto number = [&](uint16_t i) { return GetInteger(&params, i); };
    const auto value = [&](uint16_t i) { return GetVarValue(&params, i); };
    // The page hands out a pointer to a value it goes on using, while the caller frees the result,
    // so the value is copied; null stays null. In GFP and HGFP the copy is made in the same
    // expression as the call, while the temporary third parameter is still alive.
    const auto copy = [](const TVarValue* v) { return v ? std::make_unique<TVarValue>(*v) : nullptr; };
    qor::TDoc& page = NeedPage(target.form, target.page);
    if (is("CDF"))
        return integerValue(page.cmdCDF(text(0), text(1)));
    // Branches with an answer return at once, the others run on to the end. HCDF may be sent with
    // one parameter: HCDF("A") passes -1 as the second argument, HCDF("A", 3) passes 3. CFP and
    // HCFP take the value type as its number in TVarType, and their fourth parameter may be null.
    if (is("DDF"))
        page.cmdDDF(text(0));
    else if (is("DFH"))
        return integerValue(page.cmdDFH(text(0)));
    else if (is("DFN"))
        return stringValue(page.cmdDFN(number(0)));
    else if (is("DFC"))
        return integerValue(page.cmdDFC());
    else if (is("HCDF"))
        return integerValue(page.cmdHCDF(text(0), params.Count < 2 ? -1 : number(1)));
    else if (is("HDDF"))
        page.cmdHDDF(number(0));
    else if (is("CFP"))
        return integerValue(page.cmdCFP(text(0), text(1), TVarType(number(2)), value(3).get()));
    else if (is("DFP"))
        page.cmdDFP(text(0), text(1));
    else if (is("FPH"))
        return integerValue(page.cmdFPH(text(0), text(1)));
    else if (is("FPN"))
        return stringValue(page.cmdFPN(text(0), number(1)));
    else if (is("FPC"))
        return integerValue(page.cmdFPC(text(0)));
    else if (is("SFP")) {
        // Without a third parameter nothing is written and no error is raised. The pointer keeps
        // the value alive for the call, which takes it by reference.
        if (const std::unique_ptr<TVarValue> v = value(2))
            page.cmdSFP(text(0), text(1), *v);
    } else if (is("GFP"))
        return copy(page.cmdGFP(text(0), text(1), value(2).get()));
    else if (is("FPT"))
        return integerValue(page.cmdFPT(text(0), text(1)));
    else if (is("HCFP"))
        return integerValue(page.cmdHCFP(number(0), text(1), TVarType(number(2)), value(3).get()));
    else if (is("HDFP"))
        page.cmdHDFP(number(0), number(1));
    else if (is("HFPH"))
        return integerValue(page.cmdHFPH(number(0), text(1)));
    else if (is("HFPN"))
        return stringValue(page.cmdHFPN(number(0), number(1)));
    else if (is("HFPC"))
        return integerValue(page.cmdHFPC(number(0)));
    else if (is("HSFP")) {
        // The same rule as in SFP: a missing value leaves the property untouched.
        if (const std::unique_ptr<TVarValue> v = value(2))
            page.cmdHSFP(number(0), number(1), *v);
    } else if (is("HGFP"))
        return copy(page.cmdHGFP(number(0), number(1), value(2).get()));
    else if (is("HFPT"))
        return integerValue(page.cmdHFPT(number(0), number(1)));
    else if (is("FindFirst"))
        return integerValue(page.cmdFindFirst(Lines(value(0).get())));
    else
        return integerValue(page.cmdFindNext(Lines(value(0).get()), number(1)));
    // Reached by DDF, HDDF, DFP, SFP, HDFP and HSFP, which have nothing to answer.
    return nullptr;
}

std::unique_ptr<TVarValue> TLumidexStub::FieldCommand(const QString& name, const TPPUParams& params,
                                                      const Target& target, bool& found) {
    found =
        Listed(name, {"GetNewFldName", "CloneFldName", "CreateFldCaption", "CreateFldText", "CreateFldShape",
                      "CreateFldBitmap", "DeleteFld", "CopyFld", "AddFldToGroup", "SubFldFromGroup",
                      "UngroupFld", "UngroupDoc", "AddDoc", "FldToFront", "SetObject"});
    if (!found)
        return nullptr;
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };
    const auto text = [&](uint16_t i) { return GetString(&params, i); };
    const auto number = [&](uint16_t i) { return GetInteger(&params, i); };
    // The target page for the whole table; AddDoc and SetObject only read their source from
    // elsewhere.
    qor::TDoc& page = NeedPage(target.form, target.page);
    // The commands that name or create a field return its name as a string from their own branch,
    // so the script can address the field afterwards. The ones from DeleteFld on, AddDoc apart,
    // answer nothing.
    if (is("GetNewFldName"))
        return stringValue(qor::cmdGetNewFldName(page, number(0)));
    if (is("CloneFldName"))
        return stringValue(qor::cmdCloneFldName(page, text(0), u'~'));
    if (is("CreateFldCaption"))
        return stringValue(
            qor::cmdCreateFldCaption(page, text(0), number(1), number(2), number(3), number(4), text(5)));
    // The sixth parameter may be a memo or plain text, which Lines splits into lines; when it is
    // missing the field gets an empty memo.
    if (is("CreateFldText"))
        return stringValue(qor::cmdCreateFldText(page, text(0), number(1), number(2), number(3), number(4),
                                                 Lines(GetVarValue(&params, 5).get()), number(6)));
    if (is("CreateFldShape"))
        return stringValue(
            qor::cmdCreateFldShape(page, text(0), number(1), number(2), number(3), number(4), number(5)));
    if (is("CreateFldBitmap"))
        return stringValue(qor::cmdCreateFldBitmap(page, text(0), number(1), number(2), number(3), number(4),
                                                   text(5), number(6) != 0));
    // The flag parameters here are numbers: 0 is false and anything else, -1 included, is true.
    if (is("DeleteFld")) {
        qor::cmdDeleteFld(page, text(0), number(1) != 0);
    } else if (is("CopyFld")) {
        qor::cmdCopyFld(page, text(0), text(1), number(2) != 0);
    } else if (is("AddFldToGroup")) {
        qor::cmdAddFldToGroup(page, text(0), text(1));
    } else if (is("SubFldFromGroup")) {
        qor::cmdSubFldFromGroup(page, text(0));
    } else if (is("UngroupFld")) {
        qor::cmdUngroupFld(page, text(0), number(1) != 0);
    } else if (is("UngroupDoc")) {
        qor::cmdUngroupDoc(page);
    } else if (is("AddDoc")) {
        // Parameter 0 is the number of the window whose current page is the source; the page of
        // this stub's window is the destination. An unknown number throws, but a source window
        // without a page gives an empty memo and leaves the destination unchanged.
        qor::TDoc* source = DesignFormByHandle(number(0)).Doc().GetPage();
        // Created as a memo so that RASMemo gives cmdAddDoc a list to write to; the script
        // receives that list as the answer.
        auto names = std::make_unique<TVarValue>(typMemo);
        if (source)
            qor::cmdAddDoc(*source, page, names->RASMemo());
        return names;
    } else if (is("FldToFront")) {
        qor::cmdFldToFront(page, text(0));
    } else {
        // Fills the page from a data source: each variable goes into the Caption of the field that
        // bears its name. With variables "Name" and "Sum" and a field only for "Name", one caption
        // is written and "Sum" is passed over.
        const TVarSegment& vars = *DataSourceByHandle(number(0)).Vars;
        for (int i = 0; i < vars.cmdSizeOfVarSegment(); ++i) {
            qor::TDocFld* fld = page.GetDocFld(vars.cmdVarNameByIndex(i));
            // Both a variable without a field and a field without a Caption property end as null
            // here and are skipped without an error.
            TVarValue* caption = fld ? fld->GetFldPrp(QStringLiteral("Caption")) : nullptr;
            if (!caption)
                continue;
            const TVarValue& v = *vars.cmdVarByIndex(i);
            // Lines are copied as a memo only when both sides are memos; in every other pairing
            // the value goes over as text.
            if (caption->RASMemo() && v.RASMemo())
                caption->WAsMemo(*v.RASMemo());
            else
                caption->WAsString(v.RAsString());
        }
    }
    return nullptr;
}

std::unique_ptr<TVarValue> TLumidexStub::BandCommand(const QString& name, const TPPUParams& params,
                                                     const Target& target, bool& found) {
    found =
        Listed(name, {"BeginRoll", "Roll", "PrepareRoll", "CommitRoll", "RollBreak", "EndRoll", "SetTopBands",
                      "SetBottomBands", "SetPageHeight", "SignPages", "IsNewPage", "CurrPage", "PageHeight",
                      "CurrPageOffset", "TopBandHeight", "BottomBandHeight", "Space"});
    if (!found)
        return nullptr;
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };
    const auto number = [&](uint16_t i) { return GetInteger(&params, i); };
    // Accepted without effect, and ahead of the window check, so a script may send them even when
    // it holds no window. Left off the list, they would raise the unknown command error.
    if (is("SetTopBands") || is("SetBottomBands"))
        return nullptr;
    qor::TPPUMulDoc& doc = (NeedDesignForm(target.form), *target.doc);
    if (is("BeginRoll")) {
        // The order matters: cmdHSDP gets the number in parameter 1 and the window is updated
        // before BeginRoll receives the same number, so the roll starts on a window that already
        // reflects the call.
        doc.cmdHSDP(number(1));
        target.form->cmdUpdate();
        doc.BeginRoll(GetString(&params, 0), number(1), number(2) != 0);
    } else if (is("Roll")) {
        // Parameter 0 of Roll, PrepareRoll and CommitRoll is the number of the band's window, not
        // of a page in this document. A wrong number throws while the arguments are built, before
        // the roll is changed.
        doc.Roll(Band(number(0)), number(1), number(2));
    } else if (is("PrepareRoll")) {
        doc.PrepareRoll(Band(number(0)), number(1), number(2));
    } else if (is("CommitRoll")) {
        doc.CommitRoll(Band(number(0)), number(1), number(2));
    } else if (is("RollBreak")) {
        doc.RollBreak();
    } else if (is("EndRoll")) {
        doc.EndRoll();
    } else if (is("SetPageHeight")) {
        doc.SetPageHeight(number(0));
    } else if (is("SignPages")) {
        doc.SignPages(number(0));
    } else if (is("IsNewPage")) {
        return integerValue(doc.NewPage() ? 1 : 0);
    } else if (is("CurrPage")) {
        return integerValue(doc.CurrentPage());
    } else if (is("PageHeight")) {
        return integerValue(doc.PageHeight());
    } else if (is("CurrPageOffset")) {
        return integerValue(doc.CurrentOffset());
    } else if (is("TopBandHeight")) {
        return integerValue(doc.TopBandHeight());
    } else if (is("BottomBandHeight")) {
        return integerValue(doc.BottomBandHeight());
    } else {
        // Space is the room left above the bottom bands: with a page height of 1000, an offset of
        // 700 and bottom bands of 100 it is 200. Nothing clamps it, so at an offset of 950 the
        // script receives -50.
        return integerValue(doc.PageHeight() - doc.CurrentOffset() - doc.BottomBandHeight());
    }
    return nullptr;
}
