// A table walked by a customs function under a scope of its own: the area is selected for the time of
// the walk, and its scope, record and found state, and the area selected before, come back however the
// walk ends, an error included.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace converter {

class KeptPosition {
  public:
    explicit KeptPosition(int area);
    ~KeptPosition();
    KeptPosition(const KeptPosition&) = delete;
    KeptPosition& operator=(const KeptPosition&) = delete;

    // Limits the area to the records whose key begins with (or equals) the key, at its first one.
    void limitTo(std::string_view key);

  private:
    int previous_;
    uint32_t record_;
    bool found_;
    std::string top_, bottom_;
};

// Runs the step on each goods line (SRC2) of the declaration (SRC1): the lines whose key begins with the
// first 6 characters of the head's key (its archive number), in the lines' order.
void forEachGoodsLine(const std::function<void()>& step);

}  // namespace converter
