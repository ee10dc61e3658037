/*
 * Every key is read through text(), which the presence test, the work-letter reading and the list
 * splitter all rest on. A list passes from that text through splitting and trimming to the run
 * time, which evaluates the items marked "&". list() does not check its items as file names, so a
 * caller that makes files from them must pass each one through plainName().
 */
#include "converter/run/SchemeSection.h"

#include <QString>

#include "converter/lib/Dict.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/run/TaskValues.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"

namespace converter {

std::string SchemeSection::text(const std::string& key, const std::string& fallback) const {
    return taskText(section_, key.c_str(), fallback);
}

std::string SchemeSection::workText(const std::string& key, const std::string& fallback) const {
    return text(std::string(1, work_) + key, fallback);
}

// A number or a logical counts as present because it reads as non-empty text, while a key with
// empty text counts as missing.
bool SchemeSection::has(const std::string& key) const {
    return !text(key).empty();
}

std::vector<std::string> SchemeSection::list(const std::string& key) const {
    const std::string whole = text(key);
    std::vector<std::string> items;
    if (whole.empty())
        return items;
    Runtime& rt = lib_.runtime();
    for (const std::string& raw : splitText(whole, ";")) {
        std::string item = trimmed(raw);
        if (!item.empty() && item[0] == '&') {
            // As LSTASARRI: the item's value, its text kept when it does not evaluate.
            Runtime::Quiet quiet(rt);
            // The item is replaced only after a successful run, so after an expression error, or a
            // result that is neither text nor number, it keeps its text with the "&".
            try {
                xbase::Expression e = rt.compile(item.substr(1));
                const xbase::Value& v = rt.run(e);
                if (v.type == xbase::ValueType::Character)
                    item = trimmed(v.text);
                else if (v.type == xbase::ValueType::Numeric)
                    item = lstrim0(v.number);
            } catch (const xbase::ExprError&) {
            }
        }
        // A piece that trims to nothing is still added, so the items after it keep their
        // positions.
        items.push_back(item);
    }
    return items;
}

std::string SchemeSection::plainName(const std::string& key, const std::string& item) const {
    const QString name = QString::fromStdString(win::toUtf8(item, win::CodePage::Cp866));
    // The separator tests also refuse a path such as "sub\a.dbf", which stays inside the folder
    // but is not one plain part.
    if (IsInsideFolderPath(name) && !name.contains(u'\\') && !name.contains(u'/'))
        return item;
    ErrorObject e;
    e.description = oemText("Недопустимое имя файла \"") + item + oemText("\" в ключе ") + std::string(1, work_) +
                    key + oemText(" секции [") + id_ + "]";
    lib_.fatal(e, 2);
}

std::string withDbf(const std::string& name) {
    const size_t slashAt = name.find_last_of("\\/");
    const size_t dot = name.rfind('.');
    // A dot counts only after the last separator: "a.b\c" becomes "a.b\c.dbf", while "c.txt" stays
    // as it is.
    return dot != std::string::npos && (slashAt == std::string::npos || dot > slashAt) ? name : name + ".dbf";
}

}  // namespace converter
