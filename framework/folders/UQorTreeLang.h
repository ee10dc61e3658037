// The folder-path language: \Goods\0.Code, \Items(Kind=A,Code=5).Name, \^\Sender. A path is an optional
// parameter list or property name first, or "\"-separated folder steps, each optionally followed by one
// parenthesised list of name=value conditions; a final "." takes the rest of the text as a property
// name. "^" steps to the logical parent, "@" stays. Names and values keep their blanks.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qor {

enum TTreeLangElId { eidFolder, eidParent, eidSelf, eidProp, eidParam };
enum TTreeLangState {
    lsStart,
    lsSelFolder,
    lsSelProp,
    lsSelParName,
    lsSelParValue,
    lsEndPar,
    lsEnd,
    lsError
};

struct TTreeLangEl {
    TTreeLangElId Id;
    QString Name;
    QStringList Params;  // eidParam only: lines name=value
};

class TTreeLangAutomat {
  public:
    // Parses Text into Elements; a refused text leaves no elements and answers false.
    bool Run();

    QString Text;
    std::vector<TTreeLangEl> Elements;
};

}  // namespace qor
