// The last answer of the outside commodity-classifier program: the code the user picked there and its
// description text. The main window receives each answer and keeps it here for the rest of the run;
// the goods description takes the text for that code in place of the classifier table's names.
#pragma once

#include <QString>

struct TClassifierAnswer {
    QString Code;
    QString Text;
};

// Both empty at start; each answer replaces the one before.
const TClassifierAnswer& LastClassifierAnswer();
void SetLastClassifierAnswer(const QString& code, const QString& text);
