// Helpers of the value-tree tests: a private folder, tables made from fixture texts or from rows given
// in the test, a document root of the tests' own, and the text of a log file.
#pragma once

#include "model/tree/DocumentRoot.h"
#include "model/tree/GraphParent.h"
#include "platform/xbase/dbf/DbfFormat.h"
#include "support/TempDir.h"

#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace treetest {

class TempDir : public testsupport::TempDir {
  public:
    QString folder() const { return QString::fromStdString(path()); }
    QString qfile(const char* name) const { return QString::fromStdString(file(name)); }
};

// A FoxPro table with the fields and rows; each row gives the texts of the fields in order ("YYYYMMDD"
// for dates, "T"/"F" for logicals, numbers as text). Text is stored translated to CP866.
void makeTable(const std::string& path, const std::vector<xbase::FieldSpec>& fields,
               const std::vector<QStringList>& rows);
// The same from tests/fixtures/tree/<name>: lines "NAME TYPE WIDTH [DECIMALS]", a line "--", then rows
// with cells separated by "|" (blanks around a cell are dropped); lines starting with "#" are comments.
void makeFixtureTable(const char* fixture, const std::string& path);
// Opens the table shared with translation, the new area selected; with a key, ordered by a new tag.
int16_t openTable(const std::string& path, const std::string& tag = {}, const std::string& key = {});

// The file's lines, read as Windows-1251; none when it does not exist.
QStringList logLines(const QString& path);

// A document root of the tests: a node with a state and a work-area set.
class TestDocument : public TGraphParent, public TDocumentRoot {
  public:
    explicit TestDocument(const QString& name = QStringLiteral("Doc")) : TGraphParent(name, 1, nullptr) {}
    uint8_t GetState() const override { return State; }
    const TWorkAreaSet& GetCurrArchiv() const override { return Areas; }
    QObject* GetBoundForm() const override { return Form; }

    uint8_t State = dsIdle;
    TWorkAreaSet Areas{};
    QObject* Form = nullptr;
};

// A goods item of the tests.
class TestAddition : public TGraphParent, public TAdditionNode {
  public:
    using TGraphParent::TGraphParent;
};

}  // namespace treetest
