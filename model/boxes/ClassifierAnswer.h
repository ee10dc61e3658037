// The last answer of the outside commodity-classifier program: the code the user picked there and its
// description text. The program's main window receives the answers and keeps the last one for the rest of
// the run; it installs itself as the source, and the goods description takes the text for that code in
// place of the classifier table's names.
#pragma once

#include <QString>

struct TClassifierAnswer {
    QString Code;
    QString Text;
};

class TClassifierAnswerSource {
  public:
    virtual ~TClassifierAnswerSource() = default;
    virtual TClassifierAnswer LastClassifierAnswer() const = 0;
};

// The source asked from now on; nullptr removes it.
void SetClassifierAnswerSource(const TClassifierAnswerSource* source);
// The one installed; nullptr when none.
const TClassifierAnswerSource* InstalledClassifierAnswerSource();
// The source's last answer; both empty without a source.
TClassifierAnswer LastClassifierAnswer();
