// The pieces of an update script that a property and a list of them write, shared by the printed
// document's properties and the settings lists of the newer components.
#pragma once

#include "framework/values/Uvar.h"

#include <QString>

#include <functional>

class TPPUCoder;

namespace qor {

// Between single quotes, a quote inside written twice.
QString QuotedName(QString name);
// A type code as Self.CFP takes it.
TVarValue TypeCode(TVarType type);
// Equal when the other value read in this one's type is; untyped and binary values never are, and a value
// that cannot be read in this type is not either.
bool PropValuesEqual(const TVarValue& mine, const TVarValue& other);
// A Self.SFP of the newer value when the values differ; when the type changed, Self.DFP, Self.CFP with the
// newer type and Self.SFP.
void ComparePropValues(const TVarValue& newer, const TVarValue& older, const QString& args, TPPUCoder& coder);
// A new update script of the operations write hands its coder; a script that fails half-way is removed,
// so no partial update is left to run.
void WriteUpdateScript(const QString& scriptFile, const std::function<void(TPPUCoder&)>& write);

}  // namespace qor
