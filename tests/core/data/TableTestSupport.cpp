/*
 * Reads and writes whole files as raw bytes, and plays the user for questions asked through rtl by
 * handing out prepared answers in order.
 */
#include "TableTestSupport.h"

#include <fstream>
#include <sstream>

namespace tabletest {

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

StepQuestioner::StepQuestioner() {
    // The destructor puts the previous questioner back, so nested objects must end in the reverse
    // order of their creation.
    previous_ = rtl::setQuestioner(this);
}

StepQuestioner::~StepQuestioner() {
    rtl::setQuestioner(previous_);
}

StepQuestioner& StepQuestioner::answer(int result, std::function<void()> before) {
    steps_.push_back(Step{result, std::move(before)});
    return *this;
}

rtl::Answer StepQuestioner::ask(const rtl::Question& q) {
    // Recorded before the check below, so a question without a prepared answer still shows up in
    // questions().
    questions_.push_back(q);
    if (next_ >= steps_.size())
        throw rtl::UnansweredQuestion(QStringLiteral("No prepared answer for: ") + q.text);
    Step& step = steps_[next_++];
    // Runs before the answer is returned, so its effect is in place when the caller acts on a
    // retry.
    if (step.before)
        step.before();
    return rtl::Answer{step.result, false};
}

std::optional<QString> StepQuestioner::input(const rtl::InputRequest& r) {
    throw rtl::UnansweredQuestion(r.prompt);
}

std::optional<rtl::Choice> StepQuestioner::choose(const rtl::ChoiceRequest& r) {
    throw rtl::UnansweredQuestion(r.prompt);
}

QStringList StepQuestioner::texts() const {
    QStringList out;
    for (const rtl::Question& q : questions_)
        out << q.text;
    return out;
}

}  // namespace tabletest
