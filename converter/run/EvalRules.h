// The task's Eval rules of a document: "targets,field,expression", applied in order to every new result
// record. The targets are empty (every result), one result alias, or aliases between bars
// ("DST1|DST3|DST5|DST7", "|DST1|DST3|"); a rule whose targets are empty or the alias itself and whose
// field the result has stores the expression's value there; any other rule that applies only evaluates
// it (AddDict into the extra parameters).
#pragma once

#include <string>
#include <vector>

#include "platform/xbase/expr/Value.h"

namespace converter {

struct EvalRule {
    std::string key;  // the task file's key and the rule as written, for the error text
    std::string text;
    std::string targets;     // trimmed, upper case
    std::string field;       // trimmed
    std::string expression;  // everything after the second comma
};

// The rules of the AEVALS dictionary (key, value pairs); values that are no text are left out, and a
// text without its two commas goes to `malformed` as "key=text".
std::vector<EvalRule> readEvalRules(const xbase::Value& section,
                                    std::vector<std::string>* malformed = nullptr);

enum class RuleUse { None, Evaluate, Store };

// What the rule does on a new record of the result area `alias` (any case), which has the field or not.
RuleUse ruleUse(const EvalRule& rule, const std::string& alias, bool fieldExists);

}  // namespace converter
