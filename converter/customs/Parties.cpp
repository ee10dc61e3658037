// The parties of the declaration as the other forms show them: the DTS sheet's sender and recipient
// (IZ_GTD_DTS) and the parts of box 2 or 8 (CONV_2GR_D). The boxes' fields are those of the main
// program's organisation block: the number (OKPO), the name, the taxpayer number, the address parts
// (index, country, town, street) and the identification codes.
#include "converter/customs/Customs.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;

struct Party {
    std::string number, name, taxpayer;
    std::vector<std::string> address;
    std::string id, code;
};

Party partyOfBox(int box) {
    if (box == 9)
        return {"FV9A", "FV9B", "FV9L", {"FV9BIND", "FV9F", "FV9D", "FV9C"}, "FV9E", "FV9L"};
    const std::string p = "FV" + std::to_string(box);
    return {p + "A", p + "C", p + "L", {p + "B", p + "F", p + "D", p + "E"}, p + "K", p + "L"};
}

std::string addressOf(const Party& party) {
    std::string out;
    for (const std::string& name : party.address) {
        const std::string text = fieldText(name);
        if (!text.empty())
            out += (out.empty() ? "" : ", ") + text;
    }
    return out;
}

std::string cut(const std::string& s, size_t from, size_t width) {
    return from < s.size() ? trimmed(s.substr(from, width)) : std::string();
}

bool exportDeclaration(Library& lib, FunctionCall& c) {
    return callNamed(lib, c, "T_D", {}).logical;
}

}  // namespace

void registerPartyFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    // IZ_GTD_DTS(position): 1..4 the sender, 5..8 the recipient: number, name (39 characters), address
    // (32) and its continuation (39). The sender is box 2 of an export, else box 8, or 9 when IZ_8_9
    // asks for it (2 or 9); the recipient is box 8 of an export, else box 2. The taxpayer number follows
    // the name with the taxpayer-number setting (ISINN), which the DTS sheet shares with the forms.
    t.add("IZ_GTD_DTS", 1, 1, [&lib](FunctionCall& c) {
        const int position = c.integer(0);
        if (position < 1 || position > 8)
            throw xbase::FunctionError(xbase::ExprErrorKind::Runtime,
                                       "нет позиции участника " + std::to_string(position));
        const bool exporting = exportDeclaration(lib, c);
        const int choice = static_cast<int>(runNumber(lib, "IZ_8_9"));
        const int senderBox = exporting ? 2 : (choice == 2 || choice == 9) ? 9 : 8;
        const Party party = partyOfBox(position <= 4 ? senderBox : exporting ? 8 : 2);
        std::string out;
        switch ((position - 1) % 4) {
            case 0:
                out = fieldText(party.number);
                break;
            case 1: {
                out = cut(fieldText(party.name), 0, 39);
                const std::string taxpayer = fieldText(party.taxpayer);
                if (runFlag(lib, "ISINN") && !taxpayer.empty())
                    out += " *" + taxpayer;
                break;
            }
            case 2:
                out = cut(addressOf(party), 0, 32);
                break;
            default:
                out = cut(addressOf(party), 32, 39);
        }
        c.result.setCharacter(out);
    }, 'C');
    // CONV_2GR_D(position): of box 2 for an export, else box 8: 1 the number, 2 the name with the
    // taxpayer number (NAIM_INN), 3 the address, 4 and 5 the codes.
    t.add("CONV_2GR_D", 1, 1, [&lib](FunctionCall& c) {
        const Party party = partyOfBox(exportDeclaration(lib, c) ? 2 : 8);
        switch (c.integer(0)) {
            case 1:
                c.result.setCharacter(fieldText(party.number));
                return;
            case 2:
                c.result = callNamed(lib, c, "NAIM_INN",
                                     {Value::character(fieldText(party.name)),
                                      Value::character(fieldText(party.taxpayer))});
                return;
            case 3:
                c.result.setCharacter(addressOf(party));
                return;
            case 4:
                c.result.setCharacter(fieldText(party.id));
                return;
            case 5:
                c.result.setCharacter(fieldText(party.code));
                return;
            default:
                throw xbase::FunctionError(xbase::ExprErrorKind::Runtime,
                                           "нет части графы " + std::to_string(c.integer(0)));
        }
    }, 'C');
}

}  // namespace converter
