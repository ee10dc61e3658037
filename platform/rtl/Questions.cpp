#include "platform/rtl/Questions.h"

namespace rtl {

// Takes a single button, not a set: a mask of several matches no case and gives mrNone, as Help
// does.
int resultOfButton(DlgButton button) {
    switch (button) {
        case mbYes:
            return mrYes;
        case mbNo:
            return mrNo;
        case mbOK:
            return mrOk;
        case mbCancel:
            return mrCancel;
        case mbAbort:
            return mrAbort;
        case mbRetry:
            return mrRetry;
        case mbIgnore:
            return mrIgnore;
        case mbAll:
            return mrAll;
        case mbNoToAll:
            return mrNoToAll;
        case mbYesToAll:
            return mrYesToAll;
        case mbClose:
            return mrClose;
        case mbHelp:
            break;  // shows help and leaves the dialog open
    }
    return mrNone;
}

UnansweredQuestion::UnansweredQuestion(const QString& what) : std::runtime_error(what.toStdString()) {}

namespace {

// Stands in while no host is installed, so that a question asked too early is an error, not a hang.
class NoQuestioner : public Questioner {
  public:
    Answer ask(const Question& q) override { throw UnansweredQuestion(noHost(q.text)); }
    std::optional<QString> input(const InputRequest& r) override {
        throw UnansweredQuestion(noHost(r.prompt));
    }
    std::optional<Choice> choose(const ChoiceRequest& r) override {
        throw UnansweredQuestion(noHost(r.prompt));
    }

  private:
    static QString noHost(const QString& text) { return QStringLiteral("No dialogs host to ask: ") + text; }
};

NoQuestioner noQuestioner;
Questioner* installed = nullptr;

QString nothingLeft(const QString& text) {
    return QStringLiteral("No prepared answer for: ") + text;
}

}  // namespace

Questioner& questioner() {
    return installed ? *installed : noQuestioner;
}

// The pointer is not owned, so q must stay alive while installed. The returned pointer is what a
// caller needs to restore the earlier state, and may be null.
Questioner* setQuestioner(Questioner* q) {
    Questioner* before = installed;
    installed = q;
    return before;
}

// The check box and auto-close fields keep their defaults, and the answer's check mark is dropped;
// a caller that needs them fills a Question and goes through questioner().
int ask(DlgKind kind, const QString& title, const QString& text, DlgButtons buttons, int defaultResult) {
    Question q;
    q.kind = kind;
    q.title = title;
    q.text = text;
    q.buttons = buttons;
    q.defaultResult = defaultResult;
    return questioner().ask(q).result;
}

ScriptedQuestioner::ScriptedQuestioner() : previous_(setQuestioner(this)) {}

ScriptedQuestioner::~ScriptedQuestioner() {
    // If another questioner has been installed since, it is left in place. Nested ones should go
    // in reverse order of creation, as each holds a plain pointer to the one before.
    if (installed == this)
        setQuestioner(previous_);
}

ScriptedQuestioner& ScriptedQuestioner::answer(int result, bool checked) {
    answers_.push_back(Answer{result, checked});
    return *this;
}

// nullopt is a prepared answer too: it plays the user cancelling and uses up one turn.
ScriptedQuestioner& ScriptedQuestioner::inputAnswer(std::optional<QString> text) {
    inputAnswers_.push_back(std::move(text));
    return *this;
}

ScriptedQuestioner& ScriptedQuestioner::choiceAnswer(std::optional<Choice> choice) {
    choiceAnswers_.push_back(std::move(choice));
    return *this;
}

namespace {

// Records the question and hands out the next prepared answer of its sort.
template <typename Q, typename A>
A take(std::vector<Q>& asked, std::deque<A>& answers, const Q& q, const QString& text) {
    // Recorded before the queue is checked, so a question that ends in UnansweredQuestion still
    // shows up in the list of those asked.
    asked.push_back(q);
    if (answers.empty())
        throw UnansweredQuestion(nothingLeft(text));
    A a = std::move(answers.front());
    answers.pop_front();
    return a;
}

}  // namespace

Answer ScriptedQuestioner::ask(const Question& q) {
    return take(questions_, answers_, q, q.text);
}

std::optional<QString> ScriptedQuestioner::input(const InputRequest& r) {
    return take(inputs_, inputAnswers_, r, r.prompt);
}

std::optional<Choice> ScriptedQuestioner::choose(const ChoiceRequest& r) {
    return take(choices_, choiceAnswers_, r, r.prompt);
}

}  // namespace rtl
