/*
 * Holds the answer in one static object, so a reference once handed out shows later answers too.
 */
#include "model/boxes/ClassifierAnswerStandIn.h"

namespace {

TClassifierAnswer& answer() {
    static TClassifierAnswer a;
    return a;
}

}  // namespace

const TClassifierAnswer& LastClassifierAnswer() {
    return answer();
}

void SetLastClassifierAnswer(const QString& code, const QString& text) {
    answer() = {code, text};
}
