// Document references of the forms: box 7's number (GRAFA7), the excise check of PROV_FORMS, key
// lines of text blocks (GETVALFIELD), names with the taxpayer number, licences and series.
#include "converter/customs/Customs.h"
#include "converter/customs/TextBlocks.h"
#include "converter/runtime/SelectedArea.h"
#include "converter/lib/Dict.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"
#include "platform/win/CodePage.h"
#include "platform/win/PathResolver.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/expr/DateText.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

// Gives exactly the width in bytes: short text is padded with blanks on the right, longer text is
// cut.
std::string fitted(std::string s, size_t width) {
    s.resize(width, ' ');
    return s;
}

// Builds "first/second/third" from the extra parameters, each falling back to its piece of the
// number. "10101/20240305/123" without parameters becomes "10101   /20240305/0000123".
std::string grafa7(Library& lib, const std::string& number) {
    const auto parts = splitText(number, "/");
    // A number with fewer than three pieces gives empty text for those it lacks, so no index runs
    // past the end.
    const auto part = [&](size_t i) { return i < parts.size() ? trimmed(parts[i]) : std::string(); };
    const Value nd1 = extraParam(lib, "ND_1"), nd2 = extraParam(lib, "ND_2"), nd3 = extraParam(lib, "ND_3");
    const std::string first = nd1.type == ValueType::Character ? trimmed(nd1.text) : part(0);
    std::string second;
    // A Date in ND_2 decides alone, even an empty one, which leaves the middle blank. Otherwise
    // the text's piece counts only as 8 characters that form a real date; "050324" gives 8 blanks.
    if (nd2.type == ValueType::Date)
        second = nd2.julian ? xbase::dtosFromJulian(nd2.julian) : std::string();
    else if (part(1).size() == 8 && xbase::julianFromDtos(part(1)) != 0)
        second = part(1);
    std::string third = nd3.type == ValueType::Character ? trimmed(nd3.text) : part(2);
    // Zeros bring the last piece up to 7 characters; a longer one stays whole, and an empty one
    // becomes "0000000".
    if (third.size() < 7)
        third.insert(0, 7 - third.size(), '0');
    return fitted(first, 8) + "/" + fitted(second, 8) + "/" + third;
}

}  // namespace

void registerDocumentFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    t.add("GRAFA7", 1, 1, [&lib](FunctionCall& c) { c.result.setCharacter(grafa7(lib, c.text(0))); }, 'C');
    // PROV_FORMS(direction, goods code): marked excise goods of an import, by Aktciz.dbf of the
    // reference folder (kept open once opened).
    t.add("PROV_FORMS", 2, 3, [&lib](FunctionCall& c) {
        // The direction need only begin with these letters. They are converted by oemText because
        // the argument is compared as DOS code page bytes. Any other direction answers false
        // before the table is looked for.
        if (rusUp(trimmed(c.text(0))).rfind(oemText("ИМ"), 0) != 0) {
            c.result.setLogical(false);
            return;
        }
        const int before = xbase::workAreas().selected();
        int area = xbase::workAreas().areaOf("AKTCIZ");
        if (area == 0) {
            const Value* folder = lib.runtime().memvars().find("CNSIPATH");
            // Without a character CNSIPATH the bare file name is used. The path is assembled in
            // the DOS code page, so it is converted to UTF-8 as a whole before it is resolved.
            const std::string path =
                (folder && folder->type == ValueType::Character ? folder->text + "\\" : std::string()) + "Aktciz.dbf";
            area = lib.runtime().openTable(win::resolvePath(win::toUtf8(path, win::CodePage::Cp866)), "AKTCIZ",
                                           xbase::kOpenReadOnly, xbase::kDriverCdx);
            if (area == 0) {
                c.result.setLogical(false);
                return;
            }
        }
        // Opening the table may have changed the selection. The caller's area is put back first,
        // so that SelectedArea starts from it and not from the area just opened.
        xbase::workAreas().select(before);
        SelectedArea selected(area);
        sx_SetOrder(1);
        // SPETCMAR is read only after a successful seek; for a code that is not found there is no
        // record to read it from.
        c.result.setLogical(sx_Seek(trimmed(c.text(1))) && sx_GetLogical("SPETCMAR"));
    }, 'L');
    // GETVALFIELD(key, area, type, text): the block is the text, else FIELD_DATA of the area, read in
    // the DOS code page (the blocks are written in the Windows one).
    t.add("GETVALFIELD", 2, 4, [](FunctionCall& c) {
        // With a text given, FIELD_NAME is still read from the area: the block needs it besides
        // the data, and only FIELD_DATA is replaced.
        const TextBlock block = given(c, 3) ? TextBlock{trimmed(fieldValue(c.arg(1), "FIELD_NAME").text), c.text(3)}
                                            : textBlock(c.arg(1));
        c.result = blockValue(block.data, trimmed(c.text(0)), block.separator(), given(c, 2) ? c.text(2) : "C",
                              c.settings);
    });
    t.add("NAIM_INN", 1, 2, [&lib](FunctionCall& c) {
        std::string name = trimmed(c.text(0));
        const std::string inn = given(c, 1) ? trimmed(c.text(1)) : std::string();
        if (runFlag(lib, "ISINN") && !inn.empty()) {
            // A name of 71 or more bytes is cut to 68, so that with " *" the taxpayer number
            // starts at byte 71. Names up to 70 bytes stay whole, and without ISINN or a number
            // nothing is cut.
            if (name.size() > 70)
                name.resize(68);
            name += " *" + inn;
        }
        c.result.setCharacter(name);
    }, 'C');
    t.add("UDLIC", 1, 1, [](FunctionCall& c) {
        // The argument is the beginning of the field names: the date is read from that text
        // followed by "8d", and the other parts likewise.
        const std::string p = trimmed(c.text(0));
        const Value issued = fieldValue(p + "8d");
        // A date field is written in the call's date settings; a field of another type is shown as
        // its trimmed text.
        const std::string date = issued.type == ValueType::Date ? xbase::dateToText(issued.julian, c.settings)
                                                                : trimmed(issued.text);
        c.result.setCharacter(fieldText(p + "8Abr") + " " + fieldText(p + "8cs") + " " + oemText("№ ") +
                              fieldText(p + "8cn") + " " + oemText("Выдан ") + date + " " + fieldText(p + "8e"));
    }, 'C');
    // VYB_AK(text, part): part 1 the series (the letters before the first digit), else the number.
    t.add("VYB_AK", 1, 2, [](FunctionCall& c) {
        const std::string s = trimmed(c.text(0));
        const size_t digit = s.find_first_of("0123456789");
        // "AB 123456" splits into "AB" and "123456". Without a digit the position is npos, so the
        // series takes the whole text and the number is empty; a text that starts with a digit has
        // an empty series.
        const std::string series = trimmed(s.substr(0, digit));
        const std::string number = digit == std::string::npos ? std::string() : trimmed(s.substr(digit));
        c.result.setCharacter(intArg(c, 1, 1) == 1 ? series : number);
    }, 'C');
}

}  // namespace converter
