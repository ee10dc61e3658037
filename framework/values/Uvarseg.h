// A variable segment: the ordered table of named values that a data source keeps its variables in (and
// constants, and the evaluation stack its entries). Names may repeat and keep their order of insertion;
// they match by CompareNames. The segment owns its values; a value it hands out stays valid until its
// entry is removed.
#pragma once

#include "framework/values/Uvar.h"

#include "platform/rtl/StringList.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TVarSegment : public rtl::Object {
  public:
    TVarSegment() = default;
    TVarSegment(const TVarSegment&) = delete;
    TVarSegment& operator=(const TVarSegment&) = delete;
    ~TVarSegment() override;

    // Into the first entry of the name, converted to its type (a conversion error changes nothing), or
    // into a new entry of the text's own type.
    TVarValue* cmdCreateString(const QString& name, const QString& text);
    TVarValue* cmdCreateInteger(const QString& name, int32_t value);
    // Always a new entry: an empty value of the type, or a copy of value converted to it (a conversion
    // error adds nothing).
    TVarValue* cmdVar(const QString& name, TVarType type);
    TVarValue* cmdConst(const QString& name, TVarType type, const TVarValue& value);

    // A bad index or an absent name is the list's index error, and nothing changes.
    virtual void cmdDropVarByIndex(int index);
    void cmdDropVarByName(const QString& name);
    QString cmdVarNameByIndex(int index) const;
    // Renames the entry and converts its value to the type.
    void cmdDefineVarByIndex(int index, const QString& newName, TVarType type);
    void cmdDefineVarByName(const QString& oldName, const QString& newName, TVarType type);

    // "Переменная отсутствует в сегменте" for a bad index or an absent name.
    TVarValue* cmdVarByIndex(int index) const;
    TVarValue* cmdVarByName(const QString& name) const;
    // The last entry of the name (searched from the end), -1 when none.
    int cmdVarIndexByName(const QString& name) const;

    // Frees the values first entry first.
    void cmdClearVarSegment();
    int cmdSizeOfVarSegment() const { return int(entries_.size()); }

  protected:
    TVarValue* append(const QString& name, TVarValue value);
    void checkIndex(int index) const;

  private:
    struct Entry {
        QString name;
        std::unique_ptr<TVarValue> value;
    };
    int firstIndexOf(const QString& name) const;
    TVarValue* createOrWrite(const QString& name, TVarType type,
                             const std::function<void(TVarValue&)>& write);

    std::vector<Entry> entries_;
};

// The segment's message for a value it does not hold.
[[noreturn]] void throwNoVariable();
