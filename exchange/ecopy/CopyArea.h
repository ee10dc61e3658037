// A table of an electronic copy opened straight into a work area of its own for the span of a scope:
// the tree, the deletion and renumbering of a declaration, the packet and the answer all walk copy
// tables so. Going, it closes its area and selects the area selected before it was opened.
#pragma once

#include <QString>

class TCopyArea {
  public:
    // Opens the file (open mode 0 shared, 1 read-only, 2 exclusive; CDX tables) and leaves its area
    // selected. A missing file leaves it closed; so does an engine error when quiet, otherwise the error
    // passes on.
    TCopyArea(const QString& file, int openMode, bool quiet = true);
    ~TCopyArea();
    TCopyArea(const TCopyArea&) = delete;
    TCopyArea& operator=(const TCopyArea&) = delete;

    bool IsOpen() const { return area_ != 0; }
    int Area() const { return area_; }
    // Selects the area again (after another table was used).
    void Select() const;
    // Closes it now.
    void Close();

  private:
    int previous_;
    int area_ = 0;
};

// Whether the walk of the selected area is over: its end, or a record number past its count.
bool AreaAtEnd();
