// The screen, keyboard and compatibility routines of the library: the converter has no screen, so they
// answer the empty value of their kind, pass their argument through or do nothing.
#include "converter/lib/Library.h"

namespace converter {

void registerStubFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    for (const char* name : {"ALERT", "M_MKEYSTAT", "M_MGETXPOS", "M_MGETYPOS", "FRMOPEN", "ALTD"})
        t.add(name, 0, -1, [](xbase::FunctionCall& c) { c.result.setNumeric(0); }, 'N');
    t.add("EVIND", 0, -1, [](xbase::FunctionCall& c) { c.result.setLogical(true); }, 'L');
    t.add("M_ISMOUSE", 0, -1, [](xbase::FunctionCall& c) { c.result.setLogical(false); }, 'L');
    for (const char* name : {"FRMCLOSE", "J_DISPBEGIN", "J_DISPEND", "J_WAITWIN", "__SETFORMA", "__ATPROMPT",
                             "__MENUTO", "M_MYRANGE", "M_MKEYLWIN", "M_MKEYRWIN", "M_MSHOW", "M_MHIDE", "OL_YIELD",
                             "SX_KILLTAG", "GTSYS"})
        t.add(name, 0, -1, [](xbase::FunctionCall& c) { c.result.setNil(); });
    // Compatibility stubs and the engine calls without effect here: the first argument comes back.
    for (const char* name :
         {"SETSHARE", "KSETNUM", "INPUTMODE", "DISKTYPE", "RNALIAS", "TRACTID", "SIGNATURE", "RANDOM", "DLRNDSEED",
          "DLRND", "MEMBERNAME", "KSETSCROLL", "KBDSTAT", "KEYSEC", "SOUND", "NUMDISKF", "FILESTR", "CHARWIN",
          "INVERTATTR", "CLIPBRDWR", "CLIPBRDRD", "CCLONE", "READUPDATE", "M_KEYSTAT", "TRUENAME", "DIRMAKE",
          "DISKFREE", "NETDISK", "DELETEFILE", "_DBFHANDLE", "SCREENMARK", "COLORWIN", "STRSCREEN", "LIKE",
          "DOSPARAM", "ENVPARAM", "SX_TURBOAREA", "SX_TABLETYPE", "SX_SETPASS", "SX_DBFENCRYPT", "SX_DBFDECRYPT",
          "SX_ISFLOCKED", "SX_BLOB2FILE", "SX_FILE2BLOB", "J_NEEDTURBO"})
        t.add(name, 0, -1, [](xbase::FunctionCall& c) {
            if (c.has(0))
                c.result = c.arg(0);
            else
                c.result.setNil();
        });
}

}  // namespace converter
