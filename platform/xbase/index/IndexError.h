// Errors of the index files: a damaged page, a file that cannot be read or written, a tag that does not
// fit the format. Every message names the file and, where one is involved, the tag.
#pragma once

#include <stdexcept>
#include <string>

namespace xbase {

class IndexError : public std::runtime_error {
  public:
    // Expression: a key or FOR expression that does not compile, fails or gives the wrong type.
    // Mismatch: the index does not agree with its table.
    enum class Kind { Damaged, Io, Busy, Usage, Expression, Mismatch };

    IndexError(Kind kind, const std::string& file, const std::string& tag, const std::string& detail);

    Kind kind() const { return kind_; }
    const std::string& file() const { return file_; }
    const std::string& tag() const { return tag_; }

  private:
    Kind kind_;
    std::string file_;
    std::string tag_;
};

}  // namespace xbase
