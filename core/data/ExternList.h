// The external documents: files of other programs that go with a document of a kind (an inventory, a
// scanned paper ...), one record each of EXTDOCS.DBF in the reference folder. The list is read once,
// in ID order, when the main window is first shown.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class TCopyFile {
  public:
    QString File;  // at most 12 characters
    QString View;  // at most 12 characters
    QString Field;
    QString DocName;
    QString ShortName;
    int Id = 0;
    bool Remote = false;
    int Level = 0;
    int IntrnType = 0;  // the document kind code + 1
    int ExtrnType = 0;
};

class TExternList {
  public:
    // Reads DbfDir + "EXTDOCS.DBF"; a table that does not open (after the table layer's questions)
    // leaves the list empty.
    TExternList();

    int Count() const { return static_cast<int>(items_.size()); }
    // Raises rtl::ListError for an index outside the list.
    const TCopyFile& GetItem(int index) const;
    // The first entry after From (-1: from the first) for documents of kind Kind; -1 when none.
    int FindNextOfLevel(int kind, int from) const;

  private:
    std::vector<std::unique_ptr<TCopyFile>> items_;
};

// The process-wide list: made when the main window is first shown, freed with it.
extern std::unique_ptr<TExternList> ExternList;
