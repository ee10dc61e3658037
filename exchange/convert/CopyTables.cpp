/*
 * Supplies the fixed list of DBF table names of an electronic copy, in the order written here.
 */
#include "exchange/convert/CopyTables.h"

using namespace Qt::Literals::StringLiterals;

const QStringList& CopyTableNames() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QStringList names = [] {
        QStringList list;
        for (const char* name :
             {"DCLAVTMB", "DCLCRDTS", "DCLDDGTD", "DCLDDTEC", "DCLDINFO", "DCLHEAD",  "DCLLISTD", "DCLLISTH",
              "DCLLISTL", "DCLMHC50", "DCLPLATR", "DCLPLATV", "DCLPREDD", "DCLSLOTM", "DCLSUMPP", "DCLTECHD",
              "DCLTOVAR", "DCLTPRB",  "DCLTRANS", "DTC1HEAD", "DTC1SSCV", "DTC1SSTC", "DTC2HEAD", "DTC2SSTC",
              "KTCDINFO", "KTCDOKIZ", "KTCHEAD",  "KTCPLTIZ", "KTCTOVIZ", "PASPORT"})
            list << QString::fromLatin1(name) + u".DBF"_s;
        return list;
    }();
    return names;
}
