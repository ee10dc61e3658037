// How the description of the goods (box 31) is built for a commodity code: the names of the code and of
// its parent groups from the commodity classifier NEW.DBF, widest group first (or the outside
// classifier's last answer for that code), and the description rules of OPS31.DBF, which for ranges of
// 9-character codes ask the user for particular facts in the builder window.
#pragma once

#include <QString>
#include <QStringList>

class TMemValue;

// Fills the list with the classifier names of the code, each followed by a blank, widest group first;
// the classifier's last answer for the same code is taken alone instead.
void CollectClassifierNames(const QString& code, QStringList& list);
// The same for a code with its additional code.
void CollectClassifierNamesAdd(const QString& code, const QString& addCode, QStringList& list);

// Whether a 9-character code lies in a range of the description rules.
bool InRangeOps31(const QString& code);
bool InRangeOps31Add(const QString& code, const QString& addCode);

// What became of a run of the description builder.
enum class TBuilderOutcome {
    Refused,     // the code has not 9 characters: nothing was done
    OutOfRange,  // no rule asks for anything (told unless quiet)
    Accepted,    // the builder window closed with OK
    Cancelled,
};

// Runs the builder for the code (with the additional code when withAdd) on the list, or on the memo's
// lines when no list is given. After OK the list, or the memo, holds the composed description; the memo
// then binds itself to its document's form again.
TBuilderOutcome RunDescriptionBuilder(TMemValue& goodDesc, const QString& code, const QString& addCode,
                                      bool withAdd, QStringList* list, bool quiet);

// The title of the dialog in which the user corrects a description.
QString CorrectDescriptionTitle();
