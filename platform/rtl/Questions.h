// The one way a routine below the user interface asks the user something: a message with buttons, a
// line of input, a choice from a list. The program installs the dialogs host of the class-library layer;
// tests install a ScriptedQuestioner, which hands back prepared answers and records what was asked.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

namespace rtl {

// Modal results, numbered as the class library numbers them.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
    mrClose = 11,
};

enum class DlgKind { Warning, Error, Information, Confirmation, Custom };

// Button set as a bit mask.
enum DlgButton : unsigned {
    mbYes = 0x1,
    mbNo = 0x2,
    mbOK = 0x4,
    mbCancel = 0x8,
    mbAbort = 0x10,
    mbRetry = 0x20,
    mbIgnore = 0x40,
    mbAll = 0x80,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
    mbHelp = 0x400,
    mbClose = 0x800,
};
using DlgButtons = unsigned;

// The modal result a button gives.
int resultOfButton(DlgButton button);

struct Question {
    DlgKind kind = DlgKind::Confirmation;
    QString title;
    QString text;
    DlgButtons buttons = mbOK;
    int defaultResult = mrNone;  // the button that has the focus and that an auto-close presses
    int autoCloseSeconds = 0;    // > 0: the dialog closes itself after this time with defaultResult
    QString checkBoxText;        // not empty: the dialog shows a check box with this caption
    bool checkBoxChecked = false;
};

struct Answer {
    int result = mrNone;
    bool checked = false;  // the check box, when the question had one
};

struct InputRequest {
    QString title;
    QString prompt;
    QString value;  // the text shown first
    QString mask;   // an edit mask or picture; empty for free text
    bool password = false;
};

struct ChoiceRequest {
    QString title;
    QString prompt;
    QStringList items;
    int index = 0;          // the item chosen first
    bool multiple = false;  // a check list: the answer is in `checked`
    QList<bool> checked;    // for a check list, the marks shown first
};

struct Choice {
    int index = -1;
    QList<bool> checked;
};

class Questioner {
  public:
    virtual ~Questioner() = default;
    virtual Answer ask(const Question& q) = 0;
    // nullopt when the user cancelled.
    virtual std::optional<QString> input(const InputRequest& r) = 0;
    virtual std::optional<Choice> choose(const ChoiceRequest& r) = 0;
};

// Raised when a question is asked and nobody can answer it (no host installed, or a scripted answerer
// that ran out of answers): a hidden question must never block or pass unnoticed.
class UnansweredQuestion : public std::runtime_error {
  public:
    explicit UnansweredQuestion(const QString& what);
};

// The installed questioner. With none installed every question raises UnansweredQuestion.
Questioner& questioner();
// Installs q (not owned); nullptr removes it. Returns the one installed before.
Questioner* setQuestioner(Questioner* q);

// Shortcut for the common case: ask and give the modal result.
int ask(DlgKind kind, const QString& title, const QString& text, DlgButtons buttons,
        int defaultResult = mrNone);

// Test answerer: each question takes the next prepared answer of its sort, in order, and is recorded.
// A question with no answer left raises UnansweredQuestion. Installs itself for its lifetime.
class ScriptedQuestioner : public Questioner {
  public:
    ScriptedQuestioner();
    ~ScriptedQuestioner() override;
    // Installed by address: a copy would restore the wrong questioner when it goes.
    ScriptedQuestioner(const ScriptedQuestioner&) = delete;
    ScriptedQuestioner& operator=(const ScriptedQuestioner&) = delete;

    ScriptedQuestioner& answer(int result, bool checked = false);
    ScriptedQuestioner& inputAnswer(std::optional<QString> text);
    ScriptedQuestioner& choiceAnswer(std::optional<Choice> choice);

    Answer ask(const Question& q) override;
    std::optional<QString> input(const InputRequest& r) override;
    std::optional<Choice> choose(const ChoiceRequest& r) override;

    const std::vector<Question>& questions() const { return questions_; }
    const std::vector<InputRequest>& inputs() const { return inputs_; }
    const std::vector<ChoiceRequest>& choices() const { return choices_; }
    // Answers prepared and not used.
    size_t pending() const { return answers_.size() + inputAnswers_.size() + choiceAnswers_.size(); }

  private:
    Questioner* previous_ = nullptr;
    std::deque<Answer> answers_;
    std::deque<std::optional<QString>> inputAnswers_;
    std::deque<std::optional<Choice>> choiceAnswers_;
    std::vector<Question> questions_;
    std::vector<InputRequest> inputs_;
    std::vector<ChoiceRequest> choices_;
};

}  // namespace rtl
