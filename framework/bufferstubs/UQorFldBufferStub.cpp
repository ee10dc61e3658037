/*
 * Copies values by name between property lists or table records and the variables of a script's
 * data source. A caller finds the source with DSByName and hands it to a copying method, which
 * works on its Vars segment; that pointer must be set. Record copies go to the functions of
 * UDBRecVars, while DSToFld converts through the virtual PutValue, which a derived stub can
 * replace.
 */
#include "framework/bufferstubs/UQorFldBufferStub.h"

#include "framework/bufferstubs/UDBRecVars.h"

#include "framework/engine/DSSegment.h"
#include "framework/engine/Parser.h"

TDS* TQorFldBufferStub::DSByName(const QString& name) const {
    if (!Engine || !Engine->Segment)
        return nullptr;
    const int index = Engine->Segment->cmdDSIndexByName(name);
    return index < 0 ? nullptr : Engine->Segment->cmdDSByIndex(index);
}

void TQorFldBufferStub::FldToDS(const qor::TDocFld& props, TDS& ds, bool createVars, bool withTypes) const {
    for (int i = 0; i < props.cmdFPC(); ++i)
        PutIntoVar(*ds.Vars, props.cmdFPN(i), *props.GetFldPrps(i), createVars, withTypes);
}

void TQorFldBufferStub::DSToFld(const TDS& ds, qor::TDocFld& props, bool onlyProps, bool keepGoing) const {
    const TVarSegment& vars = *ds.Vars;
    for (int i = 0; i < vars.cmdSizeOfVarSegment(); ++i) {
        const QString name = vars.cmdVarNameByIndex(i);
        // The last variable of a name is the one the script reads.
        if (vars.cmdVarIndexByName(name) != i)
            continue;
        const TVarValue& var = *vars.cmdVarByIndex(i);
        TVarValue* prop = props.GetFldPrp(name);
        if (!prop) {
            if (!onlyProps)
                props.cmdCFP(name, var.VarType(), &var);
            continue;
        }
        // When the error is passed on, properties of earlier variables keep the values they have
        // already taken.
        try {
            PutValue(*prop, var);
        } catch (const std::exception&) {
            if (!keepGoing)
                throw;
        }
    }
}

void TQorFldBufferStub::PrepareDS(const vcl::TableDataset& dataset, TDS& ds) const {
    PrepareVars(dataset, *ds.Vars);
}

void TQorFldBufferStub::DBRecToDS(const vcl::TableDataset& dataset, TDS& ds, bool createVars,
                                  bool withTypes) const {
    DBRecToVars(dataset, *ds.Vars, createVars, withTypes);
}

void TQorFldBufferStub::DSToDBRec(const TDS& ds, vcl::TableDataset& dataset) const {
    VarsToDBRec(*ds.Vars, dataset);
}

// Converts in a temporary of the property's type, so a conversion that raises leaves prop with its
// old value.
void TQorFldBufferStub::PutValue(TVarValue& prop, const TVarValue& var) const {
    TVarValue converted(prop.VarType());
    converted.vLet(var);
    prop = converted;
}
