#include "TableTestSupport.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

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

Holder::Holder(const std::function<void()>& hold) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        close(down[1]);
        close(up[0]);
        int code = 0;
        try {
            hold();
        } catch (...) {
            code = 2;
        }
        const char ready = code == 0 ? 'R' : 'E';
        if (write(up[1], &ready, 1) != 1)
            _exit(3);
        char c;
        (void)!read(down[0], &c, 1);  // released, or the parent has gone
        // The held files go with the process; nothing is written back on the way out.
        _exit(code);
    }
    close(down[0]);
    close(up[1]);
    toChild_ = down[1];
    fromChild_ = up[0];
    char ready = 0;
    pollfd p{fromChild_, POLLIN, 0};
    if (poll(&p, 1, 10000) != 1 || read(fromChild_, &ready, 1) != 1 || ready != 'R') {
        release();
        throw std::runtime_error("the holder did not take its hold");
    }
}

Holder::~Holder() {
    release();
}

int Holder::release() {
    if (pid_ > 0) {
        const char go = 'G';
        (void)!write(toChild_, &go, 1);
        close(toChild_);
        close(fromChild_);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }
    return status_;
}

StepQuestioner::StepQuestioner() {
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
    questions_.push_back(q);
    if (next_ >= steps_.size())
        throw rtl::UnansweredQuestion(QStringLiteral("No prepared answer for: ") + q.text);
    Step& step = steps_[next_++];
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
