/*
 * Splits the rule texts of a task into targets, field and expression, and decides for one rule and
 * one result area whether it stores, only evaluates or stays out. The list is read once and keeps
 * the order of the dictionary; the use of a rule is then asked afresh for each result, since it
 * hangs on the alias and on whether that result has the field.
 */
#include "converter/run/EvalRules.h"

#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"

namespace converter {

std::vector<EvalRule> readEvalRules(const xbase::Value& section, std::vector<std::string>* malformed) {
    std::vector<EvalRule> rules;
    if (section.type != xbase::ValueType::Array || !section.array)
        return rules;
    for (const xbase::Value& pair : section.array->items) {
        if (pair.type != xbase::ValueType::Array || !pair.array || pair.array->items.size() < 2)
            continue;
        const xbase::Value& key = pair.array->items[0];
        const xbase::Value& value = pair.array->items[1];
        if (value.type != xbase::ValueType::Character)
            continue;
        EvalRule rule;
        rule.key = key.type == xbase::ValueType::Character ? key.text : std::string();
        const std::string& text = value.text;
        rule.text = text;
        const size_t first = text.find(',');
        // Only the first two commas split the text, so "DST1,SUM,Round(A,2)" keeps "Round(A,2)"
        // whole. Without a first comma the second search is skipped, as npos + 1 would wrap to 0.
        const size_t second = first == std::string::npos ? std::string::npos : text.find(',', first + 1);
        if (second == std::string::npos) {
            if (malformed)
                malformed->push_back(rule.key + "=" + text);
            continue;
        }
        rule.targets = rusUp(trimmed(text.substr(0, first)));
        rule.field = trimmed(text.substr(first + 1, second - first - 1));
        rule.expression = trimmed(text.substr(second + 1));
        rules.push_back(std::move(rule));
    }
    return rules;
}

RuleUse ruleUse(const EvalRule& rule, const std::string& alias, bool fieldExists) {
    const std::string a = rusUp(alias);
    const bool own = rule.targets.empty() || rule.targets == a;
    // Targets with bars name each alias between two of them, the outer ones taken as given: the main
    // program writes "DST1|DST3|DST5|DST7" for every one of the four.
    const bool listed = rule.targets.find('|') != std::string::npos &&
                        ("|" + rule.targets + "|").find("|" + a + "|") != std::string::npos;
    if (!own && !listed)
        return RuleUse::None;
    // A rule that names a field the result lacks is not even evaluated there, though its targets
    // match.
    if (!rule.field.empty() && !fieldExists)
        return RuleUse::None;
    // A barred list never equals a single alias, so "DST1|DST3,SUM,1" on DST3 is evaluated but
    // stores nothing.
    return own && !rule.field.empty() ? RuleUse::Store : RuleUse::Evaluate;
}

}  // namespace converter
