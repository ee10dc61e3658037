// The set-up under which update scripts run in the tests: a class data source "Doc" holding a stub of the
// class named, its commands declared as driver functions, the type names as the constants 0 to 4, and
// Update, which runs a script file with Self = Doc. Run it in a ScriptEngine and call DOC.Update('file').
#pragma once

#include <QString>

inline QString docStubSetup(const QString& stubClass) {
    QString setup =
        "Block(DS('Doc', 7), Const('DOC', 0, 'Global', 'Doc'), Func('Create', 'Doc', 1, , , ), "
        "DOC.Create('" +
        stubClass + "'), Func('Update', 'Doc', 0, Param('F', 0), , Use(F))";
    for (const char* op : {"Properties", "CDP", "DDP", "SDP", "SFP", "CFP", "DFP", "CDF", "DDF"})
        setup += QStringLiteral(", Func('%1', 'Doc', 1, , , )").arg(op);
    const char* const types[] = {"String", "Integer", "Float", "DateTime", "Memo"};
    for (int t = 0; t < 5; ++t)
        setup += QStringLiteral(", Const('%1', 1, 'Global', %2)").arg(types[t]).arg(t);
    return setup + ")";
}
