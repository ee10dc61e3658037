/*
 * Keeps one pointer for the whole run and passes each request for the last answer on to it; the
 * source is not owned here, so it must be removed before it is destroyed.
 */
#include "model/boxes/ClassifierAnswer.h"

namespace {

const TClassifierAnswerSource*& classifierAnswerSource() {
    static const TClassifierAnswerSource* source = nullptr;
    return source;
}

}  // namespace

void SetClassifierAnswerSource(const TClassifierAnswerSource* source) {
    classifierAnswerSource() = source;
}

const TClassifierAnswerSource* InstalledClassifierAnswerSource() {
    return classifierAnswerSource();
}

TClassifierAnswer LastClassifierAnswer() {
    const TClassifierAnswerSource* source = classifierAnswerSource();
    return source ? source->LastClassifierAnswer() : TClassifierAnswer();
}
