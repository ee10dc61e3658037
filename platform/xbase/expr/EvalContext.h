// What an xBase expression sees of the table it runs on. The expression layer does not know the table
// file: a work area (or a test) implements this interface, and compiled expressions read fields, the
// record number and the deleted flag through it. Field values are the raw bytes of the current record,
// decoded by the evaluator according to the field's type letter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xbase {

// The code page of a table's character data; case mapping of Cyrillic letters depends on it.
enum class TextPage : uint8_t {
    Cp866,   // tables opened with OEM translation
    Cp1251,  // everything else
};

// Engine settings that expressions depend on (CTOD, DTOC, the = rule on strings).
enum class DateFormat : uint8_t {
    American,  // mm/dd/yy
    Ansi,      // yy.mm.dd
    British,   // dd/mm/yy
    French,    // dd/mm/yy
    German,    // dd.mm.yy
    Italian,   // dd-mm-yy
    Spanish,   // dd/mm/yy
};

struct ExprSettings {
    DateFormat dateFormat = DateFormat::German;
    bool century = true;  // four-digit years in DTOC and CTOD
    int epoch = 1960;     // two-digit years are read into [epoch, epoch + 99]
    bool exact = false;   // SET EXACT: with it off, "ABC" = "AB" is true
};

// A field as found by name. `index` is the context's own field number, handed back to fieldData().
struct FieldInfo {
    int index = 0;
    char type = 'C';  // C, N, F, D, L, M, I, B, Y, ... as stored in the field descriptor
    int width = 0;
    int decimals = 0;
};

class EvalContext {
  public:
    virtual ~EvalContext() = default;

    // Field lookup, without regard to letter case; nullopt when the table has no such field.
    virtual std::optional<FieldInfo> findField(std::string_view name) const = 0;

    // Raw bytes of a field in the current record (width bytes; blanks on the phantom record at EOF).
    // The view stays valid until the record changes.
    virtual std::string_view fieldData(int index) const = 0;

    // Whole contents of a memo field of the current record, in the table's code page; empty when none.
    virtual std::string memoData(int index) const = 0;

    virtual uint32_t recNo() const = 0;
    virtual uint32_t recCount() const = 0;
    virtual bool deleted() const = 0;

    // The context of another open table named by its alias ("ALIAS->FIELD"); nullptr when no table has
    // that alias. The alias of this table itself may give `this`.
    virtual EvalContext* aliasContext(std::string_view alias) const = 0;

    virtual TextPage textPage() const = 0;

    // Engine-wide settings in force; the defaults of the engine unless the host overrides it.
    virtual const ExprSettings& settings() const {
        static const ExprSettings defaults;
        return defaults;
    }
};

}  // namespace xbase
