// Helpers of the table-layer tests: a private temporary folder, small tables written by the engine, a
// second process that holds a file or a record, and an answerer that lets that holder go while the user
// is being asked.
#pragma once

#include "platform/rtl/Questions.h"
#include "support/DbfTables.h"
#include "support/ProcessHolder.h"
#include "support/TempDir.h"

#include <QString>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace tabletest {

class TempDir : public testsupport::TempDir {
  public:
    QString folder() const { return QString::fromStdString(path()); }
};

using Field = testsupport::DbfField;

inline void makeTable(const std::string& path, const std::vector<Field>& fields,
                      const std::vector<std::vector<std::string>>& rows = {}, bool oem = true) {
    testsupport::makeDbfTable(path, fields, rows, oem);
}

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

// A second process that holds a file or a record.
using Holder = testsupport::ProcessHolder;

// The user at the screen: each question is recorded and answered in turn; an answer may first run a
// step (such as releasing a holder), as a user who waits before pressing OK.
class StepQuestioner : public rtl::Questioner {
  public:
    StepQuestioner();
    ~StepQuestioner() override;
    StepQuestioner& answer(int result, std::function<void()> before = {});

    rtl::Answer ask(const rtl::Question& q) override;
    std::optional<QString> input(const rtl::InputRequest& r) override;
    std::optional<rtl::Choice> choose(const rtl::ChoiceRequest& r) override;

    const std::vector<rtl::Question>& questions() const { return questions_; }
    QStringList texts() const;

  private:
    struct Step {
        int result;
        std::function<void()> before;
    };
    rtl::Questioner* previous_ = nullptr;
    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<rtl::Question> questions_;
};

}  // namespace tabletest
