// A section of the scheme file as the conversion of one document reads it: keys by the work letter,
// lists separated by ";" (items trimmed, an item beginning with "&" evaluated), table names with ".dbf"
// added, and the names that become files of the work and target folders held to plain names.
#pragma once

#include <string>
#include <vector>

#include "converter/lib/Library.h"

namespace converter {

class SchemeSection {
  public:
    SchemeSection(Library& lib, xbase::Value section, std::string id, char work)
        : lib_(lib), section_(std::move(section)), id_(std::move(id)), work_(work) {}

    const std::string& id() const { return id_; }
    // The key's text (CP866); `fallback` when missing or empty.
    std::string text(const std::string& key, const std::string& fallback = {}) const;
    // The same for the key of this kind of work: "c", "p" or "i" before the name.
    std::string workText(const std::string& key, const std::string& fallback = {}) const;
    bool has(const std::string& key) const;
    bool hasWork(const std::string& key) const { return has(std::string(1, work_) + key); }

    // LSTASARRI of the key's text: the items, "&" ones evaluated and given as text.
    std::vector<std::string> list(const std::string& key) const;
    std::vector<std::string> workList(const std::string& key) const { return list(std::string(1, work_) + key); }

    // A list item that names a file of the work or target folder: one plain part, else the run ends
    // naming the section and the key.
    std::string plainName(const std::string& key, const std::string& item) const;

  private:
    Library& lib_;
    xbase::Value section_;
    std::string id_;
    char work_;
};

// The name with ".dbf" added when it has no dot.
std::string withDbf(const std::string& name);

}  // namespace converter
