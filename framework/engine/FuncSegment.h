// The function table of a data source: user functions by name, each as three texts (Enter, Run, Exit) and
// a flag that hands the function to the data source's driver. Names may repeat; a look-up scans from the
// last item back with the framework's name comparison, so a later definition hides an earlier one.
#pragma once

#include "framework/engine/ParserSource.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TFuncDef {
  public:
    uint8_t Flag = 0;  // not 0: the driver executes the function under its name
    std::unique_ptr<TParserSource> Enter;
    std::unique_ptr<TParserSource> Run;
    std::unique_ptr<TParserSource> Exit;
};

class TFuncSegment {
  public:
    TFuncSegment() = default;
    TFuncSegment(const TFuncSegment&) = delete;
    TFuncSegment& operator=(const TFuncSegment&) = delete;
    ~TFuncSegment();

    TFuncDef* cmdFunc(const QString& name, uint8_t flag, std::unique_ptr<TParserSource> enter,
                      std::unique_ptr<TParserSource> run, std::unique_ptr<TParserSource> exit);
    // The last item of the name; -1 when none.
    int cmdFuncIndexByName(const QString& name) const;
    // "Неизвестная функция" for an index outside the table.
    TFuncDef* cmdFuncByIndex(int index) const;
    QString cmdFuncNameByIndex(int index) const;
    TFuncDef* cmdFuncByName(const QString& name) const;
    // The list's index error for an index outside the table, and nothing changes.
    void cmdDropFuncByIndex(int index);
    void cmdDropFuncByName(const QString& name);
    // Renames the item; its flag is set when flag is 1 and cleared otherwise.
    void cmdDefineFuncByIndex(int index, const QString& newName, int flag);
    void cmdDefineFuncByName(const QString& name, const QString& newName, int flag);
    void cmdClearFuncSegment();
    int cmdSizeOfFuncSegment() const { return int(items_.size()); }

  private:
    struct Item {
        QString name;
        std::unique_ptr<TFuncDef> def;
    };
    const Item& at(int index) const;
    void checkIndex(int index) const;

    std::vector<Item> items_;
};

// "Неизвестная функция".
[[noreturn]] void throwUnknownFunction();
