// Update scripts as the document comparison writes them: each case a list of operations and the script's
// lines. The writer's tests check the lines; the engine's tests run the scripts back and check that a
// document stub receives the same operations and values.
#pragma once

#include "framework/ValueSupport.h"

#include <limits>
#include <vector>

struct PPUOperation {
    const char* name;
    const char* args;
    std::vector<TVarValue> values;
};

struct PPUCase {
    const char* title;
    std::vector<PPUOperation> operations;
    QStringList lines;  // the file's lines without their CR LF
};

// Under a decimal point and the date form dd.mm.yyyy hh:nn:ss.
inline std::vector<PPUCase> ppuCases() {
    const QString longLine(300, u'x');
    return {
        {"nothing", {}, {"Block(", ")"}},
        {"one value", {{"Self.SFP", "'F1','Left'", {integer(10)}}}, {"Block(", "Self.SFP('F1','Left',10))"}},
        {"two operations",
         {{"Self.CDF", "'F2'", {}}, {"self.sfp", "'F1','Top'", {integer(0)}}},
         {"Block(", "Self.CDF('F2'),", "self.sfp('F1','Top',0))"}},
        {"negative integers",
         {{"Self.SFP", "'F1','L'", {integer(-5)}},
          {"Self.SFP", "'F1','T'", {integer(std::numeric_limits<int32_t>::min())}}},
         {"Block(", "Self.SFP('F1','L',(0-5)),", "Self.SFP('F1','T',(0-2147483647-1)))"}},
        {"float and date-time",
         {{"Self.SFP", "'F1','W'", {flt(2.5)}}, {"Self.SFP", "'F1','D'", {dateTime(37622.5)}}},
         {"Block(", "Self.SFP('F1','W',Convert('2.5',Float)),",
          "Self.SFP('F1','D',Convert('01.01.2003 12:00:00',DateTime)))"}},
        {"quotes",
         {{"Self.SFP", "'F1','S'", {str("O'Brien")}}, {"Self.SFP", "'F1','M'", {memo({"say \"hi\"", "b"})}}},
         {"Block(", "Self.SFP('F1','S','O''Brien'),", "Self.SFP('F1','M',\"say \"\"hi\"\"\"+", "\"b\"))"}},
        {"a memo line that begins as the long memo form",
         {{"Self.SFP", "'F1','M'", {memo({"--<--", "a'b"})}}},
         {"Block(", "Self.SFP('F1','M',\"\"+'--<--'+", "\"a'b\"))"}},
        {"memos whole and empty",
         {{"Self.SFP", "'F1','M'", {memo({longLine})}}, {"Self.SFP", "'F1','E'", {memo({})}}},
         {"Block(", "Self.SFP('F1','M',\"" + longLine + "\"),", "Self.SFP('F1','E',\"\"))"}},
        {"type codes",
         {{"Self.CFP", "'F1','A'", {integer(0)}},
          {"Self.CFP", "'F1','B'", {integer(1)}},
          {"Self.CFP", "'F1','C'", {integer(2)}},
          {"Self.CFP", "'F1','D'", {integer(3)}},
          {"Self.CFP", "'F1','E'", {integer(4)}},
          {"Self.CFP", "'F1','P'", {integer(5)}}},
         {"Block(", "Self.CFP('F1','A',String),", "Self.CFP('F1','B',Integer),", "Self.CFP('F1','C',Float),",
          "Self.CFP('F1','D',DateTime),", "Self.CFP('F1','E',Memo),", "Self.CFP('F1','P',5))"}},
        {"values no script can give",
         {{"Self.SFP", "'F1','X'", {TVarValue(typAnyType)}},
          {"Self.DFP", "'F1','Y'", {}},
          {"Self.SFP", "'F1','Z'", {binary("ab")}}},
         {"Block(", "Self.DFP('F1','Y'))"}},
    };
}

// The values a stub is to receive for an operation: the names its arguments quote, then its value. An
// any or binary value's operation is not written, so it has none.
inline QStringList ppuReceived(const PPUOperation& op) {
    QStringList got;
    const QString name = QString::fromUtf8(op.name);
    if (!op.values.empty() && op.values.front().VarType() > typMemo)
        return got;
    QString args = QString::fromUtf8(op.args);
    QString entry = name.mid(name.indexOf(u'.') + 1).toUpper();
    for (const QString& a : args.split(u',', Qt::SkipEmptyParts))
        entry += "|0:" + a.mid(1, a.size() - 2);
    for (const TVarValue& v : op.values)
        entry += "|" + QString::number(int(v.VarType())) + ":" + v.RAsString();
    got << entry;
    return got;
}
