/*
 * Two recursive converters that treat an object the same way from opposite sides. Binary to text
 * pulls values from a ComponentReader and appends to one string; text to binary pulls tokens from
 * a Lexer, one token ahead, and hands them to a ComponentWriter. In both, an object is a list of
 * properties and then a list of child objects, each closed by its own end marker, so reads and
 * writes must keep that order. A converter serves a single run, and a failure raises before any
 * partial result is returned.
 */
#include "importscheme/ObjectText.h"

#include <strings.h>

#include <cctype>
#include <climits>

namespace {

[[noreturn]] void badText() {
    throw EComponentStream(QStringLiteral("Invalid stream format"));
}

// Bounds the recursion, and with it the call stack, on nested input. The root object has depth 0,
// so depth 64 still passes and 65 raises.
void checkDepth(int depth) {
    if (depth > kMaxObjectDepth)
        badText();
}

// --- binary to text ------------------------------------------------------------------------------

class BinaryToText {
  public:
    explicit BinaryToText(std::string_view binary) : r_(binary) {}

    std::string run() {
        r_.readSignature();
        convertObject(0);
        // out_ is a member, so without the explicit move the whole text would be copied;
        // afterwards its content is unspecified.
        return std::move(out_);
    }

  private:
    // Counted in bytes of the source string, not in characters written: a byte put out as #13
    // counts as one.
    static constexpr size_t kLineLength = 64;

    void indent(int level) { out_.append(size_t(level) * 2, ' '); }
    void newLine(int level) {
        out_ += "\r\n";
        indent(level);
    }

    void convertObject(int level) {
        checkDepth(level);
        if ((uint8_t(r_.nextValue()) & 0xF0) == 0xF0)
            badText();  // filer flags of inherited forms: never in a scheme
        // The stream holds the class before the name, while the text puts the name first and
        // leaves out name and colon when the name is empty.
        const std::string className = r_.readStr();
        const std::string name = r_.readStr();
        indent(level);
        out_ += "object ";
        if (!name.empty())
            out_ += name + ": ";
        out_ += className + "\r\n";
        // The properties end at the first end marker and the child objects at the second; each
        // marker has to be consumed before the next list can be read.
        while (!r_.endOfList())
            convertProperty(level + 1);
        r_.readListEnd();
        while (!r_.endOfList())
            convertObject(level + 1);
        r_.readListEnd();
        indent(level);
        out_ += "end\r\n";
    }

    void convertProperty(int level) {
        indent(level);
        out_ += r_.readStr();
        out_ += " = ";
        convertValue(level);
        out_ += "\r\n";
    }

    // Splits the bytes into quoted runs and # codes, so it's becomes 'it'#39's'. A string of 100
    // bytes starts on a line of its own and is written as a piece of 64, a plus sign and a piece
    // of 36; one of exactly 64 stays on the property's line.
    void convertString(const std::string& s, int level) {
        if (s.empty()) {
            out_ += "''";
            return;
        }
        const int deeper = level + 1;
        if (s.size() > kLineLength)
            newLine(deeper);
        size_t i = 0;
        // Offset of the first byte on the current output line; the line length is measured from
        // here, across several runs and codes.
        size_t segment = 0;
        while (i < s.size()) {
            bool lineBreak = false;
            const auto c = uint8_t(s[i]);
            // The unsigned comparison keeps bytes from 0x80 up inside the quotes; as a signed char
            // they would count as below the space.
            if (c >= ' ' && c != '\'') {
                const size_t start = i;
                do
                    ++i;
                while (i < s.size() && uint8_t(s[i]) >= ' ' && s[i] != '\'' && i - segment < kLineLength);
                lineBreak = i - segment >= kLineLength;
                out_ += '\'';
                out_.append(s, start, i - start);
                out_ += '\'';
            } else {
                out_ += '#' + std::to_string(c);
                ++i;
                lineBreak = i - segment >= kLineLength;
            }
            // The check for remaining bytes prevents a plus sign with nothing after it when the
            // string ends exactly at a line limit.
            if (lineBreak && i < s.size()) {
                out_ += " +";
                newLine(deeper);
                segment = i;
            }
        }
    }

    // The kind is consumed first and passed on to the reads that depend on it. The text does not
    // show which integer or string kind was stored, so the way back gives the writer just the
    // number or the bytes to choose from.
    void convertValue(int level) {
        const TValueType kind = r_.readValue();
        switch (kind) {
            case vaInt8:
            case vaInt16:
            case vaInt32:
                out_ += std::to_string(r_.readIntegerOf(kind));
                break;
            case vaString:
            case vaLString:
                convertString(r_.readStringOf(kind), level);
                break;
            case vaIdent:
                out_ += r_.readStr();
                break;
            case vaFalse:
                out_ += "False";
                break;
            case vaTrue:
                out_ += "True";
                break;
            case vaSet: {
                out_ += '[';
                bool first = true;
                for (const std::string& m : r_.readSetBody()) {
                    if (!first)
                        out_ += ", ";
                    out_ += m;
                    first = false;
                }
                out_ += ']';
                break;
            }
            case vaCollection:
                convertCollection(level);
                break;
            default:
                badText();
        }
    }

    // A collection in the root object has level 1 and counts as depth 1; one inside its items has
    // level 3 and counts as depth 2.
    void convertCollection(int level) {
        // Every collection takes two levels of indentation: its items and their properties.
        checkDepth((level + 1) / 2);
        out_ += '<';
        // With no items the loop writes nothing and the value is <>; otherwise the closing bracket
        // directly follows the last end.
        while (!r_.endOfList()) {
            newLine(level + 1);
            out_ += "item\r\n";
            if (r_.readValue() != vaList)
                badText();  // item order values: never in a scheme
            while (!r_.endOfList())
                convertProperty(level + 2);
            r_.readListEnd();
            indent(level + 1);
            out_ += "end";
        }
        r_.readListEnd();
        out_ += '>';
    }

    ComponentReader r_;
    std::string out_;
};

// --- text to binary ------------------------------------------------------------------------------

struct Token {
    enum Kind { Eof, Symbol, Ident, Integer, String } kind = Eof;
    std::string text;  // identifier, symbol or the string's bytes
    int32_t value = 0;
};

// Holds one current token, loaded by the constructor and replaced by each next(). A caller that
// needs the text after advancing must copy it first, since token() returns a reference to the
// member.
class Lexer {
  public:
    explicit Lexer(std::string_view text) : in_(text) { next(); }

    const Token& token() const { return token_; }

    void next() {
        // Zero is kept out of the skipped range because a zero byte ends the text, just as running
        // out of input does.
        while (pos_ < in_.size() && uint8_t(in_[pos_]) >= 1 && uint8_t(in_[pos_]) <= ' ')
            ++pos_;
        // Resetting first means that the return below leaves an Eof token, and further calls at
        // the end give Eof again.
        token_ = Token{};
        if (pos_ >= in_.size() || in_[pos_] == '\0')
            return;
        const char c = in_[pos_];
        if (std::isalpha(uint8_t(c)) || c == '_') {
            const size_t start = pos_;
            while (pos_ < in_.size() && (std::isalnum(uint8_t(in_[pos_])) || in_[pos_] == '_'))
                ++pos_;
            token_.kind = Token::Ident;
            token_.text = std::string(in_.substr(start, pos_ - start));
        } else if (std::isdigit(uint8_t(c)) ||
                   (c == '-' && pos_ + 1 < in_.size() && std::isdigit(uint8_t(in_[pos_ + 1])))) {
            readInteger();
        } else if (c == '\'' || c == '#') {
            readString();
        } else {
            token_.kind = Token::Symbol;
            token_.text = std::string(1, c);
            ++pos_;
        }
    }

  private:
    // Gathers the digits as a positive number and applies the sign last. The limit inside the loop
    // is 2147483648, one above INT32_MAX, so that -2147483648 can be read; it also stops long
    // digit runs before the 64-bit value overflows.
    void readInteger() {
        const bool negative = in_[pos_] == '-';
        if (negative)
            ++pos_;
        int64_t v = 0;
        while (pos_ < in_.size() && std::isdigit(uint8_t(in_[pos_]))) {
            v = v * 10 + (in_[pos_++] - '0');
            if (v > int64_t(INT32_MAX) + 1)
                badText();
        }
        if (negative)
            v = -v;
        // Without a minus sign 2147483648 is still too large. A letter or point right after the
        // digits, as in 12a or 1.5, raises instead of starting a new token.
        if (v > INT32_MAX || (pos_ < in_.size() && (std::isalpha(uint8_t(in_[pos_])) || in_[pos_] == '.')))
            badText();
        token_.kind = Token::Integer;
        token_.value = int32_t(v);
    }

    // Pieces in apostrophes ('' inside stands for one) and "#n" codes, written without a gap.
    void readString() {
        // Pieces that touch add to the same token, so 'it'#39's' and 'it''s' both give the four
        // bytes of it's. A line end inside apostrophes raises.
        token_.kind = Token::String;
        while (pos_ < in_.size()) {
            if (in_[pos_] == '\'') {
                ++pos_;
                for (;;) {
                    if (pos_ >= in_.size() || in_[pos_] == '\r' || in_[pos_] == '\n')
                        badText();
                    if (in_[pos_] == '\'') {
                        // This must be tested before the closing apostrophe is accepted, or a
                        // doubled one would end the piece.
                        if (pos_ + 1 < in_.size() && in_[pos_ + 1] == '\'') {
                            token_.text += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    token_.text += in_[pos_++];
                }
            } else if (in_[pos_] == '#') {
                ++pos_;
                int code = 0;
                const size_t start = pos_;
                // At most four digits are taken, so the code cannot overflow an int; #1024 is read
                // whole and then refused, as a code stands for one byte.
                while (pos_ < in_.size() && std::isdigit(uint8_t(in_[pos_])) && pos_ - start < 4)
                    code = code * 10 + (in_[pos_++] - '0');
                if (pos_ == start || code > 255)
                    badText();
                token_.text += char(code);
            } else {
                break;
            }
        }
    }

    std::string_view in_;
    size_t pos_ = 0;
    Token token_;
};

class TextToBinary {
  public:
    explicit TextToBinary(std::string_view text) : lex_(text) {}

    // The end check comes after the root object, so a second object behind it raises.
    std::string run() {
        w_.writeSignature();
        convertObject(0);
        if (lex_.token().kind != Token::Eof)
            badText();
        return w_.bytes();
    }

  private:
    const Token& tok() const { return lex_.token(); }
    // Keywords match without regard to case, so END closes a block as end does.
    bool isIdent(const char* word) const {
        return tok().kind == Token::Ident && strcasecmp(tok().text.c_str(), word) == 0;
    }
    bool isSymbol(char c) const { return tok().kind == Token::Symbol && tok().text[0] == c; }
    std::string ident() {
        if (tok().kind != Token::Ident)
            badText();
        std::string s = tok().text;
        lex_.next();
        return s;
    }
    void expectSymbol(char c) {
        if (!isSymbol(c))
            badText();
        lex_.next();
    }
    void expectIdent(const char* word) {
        if (!isIdent(word))
            badText();
        lex_.next();
    }

    // Mirrors the binary side: class, name, properties, end marker, children, end marker. Once a
    // child object has been read, a further property raises because only another object or end may
    // follow.
    void convertObject(int depth) {
        checkDepth(depth);
        expectIdent("object");
        std::string name;
        std::string className = ident();
        // The first identifier is taken as the class until a colon shows that it was the name.
        if (isSymbol(':')) {
            lex_.next();
            name = std::move(className);
            className = ident();
        }
        w_.writeStr(className);
        w_.writeStr(name);
        // Also stops when the text runs out: convertProperty then finds no identifier and raises.
        while (!isIdent("end") && !isIdent("object"))
            convertProperty(depth);
        w_.writeListEnd();
        while (isIdent("object"))
            convertObject(depth + 1);
        w_.writeListEnd();
        expectIdent("end");
    }

    // The lexer gives Font.Name as three tokens; they are joined again because the binary form
    // stores the path as one string.
    void convertProperty(int depth) {
        std::string name = ident();
        while (isSymbol('.')) {
            lex_.next();
            name += '.' + ident();
        }
        // The limit applies to the joined path, not to its single parts.
        if (name.size() > 255)
            badText();
        w_.writeStr(name);
        expectSymbol('=');
        convertValue(depth);
    }

    // Called with the value's first token current and leaves the token after the value current. A
    // collection goes one depth further than the property that holds it.
    void convertValue(int depth) {
        switch (tok().kind) {
            case Token::Integer:
                w_.writeInteger(tok().value);
                lex_.next();
                return;
            case Token::String: {
                std::string s = tok().text;
                lex_.next();
                // Joins the pieces of a wrapped string before writing, so the line breaks of the
                // text leave no trace in the binary. A plus sign must be followed by another
                // string.
                while (isSymbol('+')) {
                    lex_.next();
                    if (tok().kind != Token::String)
                        badText();
                    s += tok().text;
                    lex_.next();
                }
                w_.writeString(s);
                return;
            }
            case Token::Ident:
                if (isIdent("False") || isIdent("True"))
                    w_.writeBoolean(isIdent("True"));
                else if (tok().text.size() <= 255)
                    w_.writeIdent(tok().text);
                else
                    badText();
                lex_.next();
                return;
            case Token::Symbol:
                if (isSymbol('[')) {
                    convertSet();
                    return;
                }
                if (isSymbol('<')) {
                    convertCollection(depth + 1);
                    return;
                }
                break;
            case Token::Eof:
                break;
        }
        badText();
    }

    // The opening bracket is still the current token here and is skipped first. An empty set is
    // accepted, but a comma must be followed by a member.
    void convertSet() {
        lex_.next();
        std::vector<std::string> members;
        if (!isSymbol(']')) {
            for (;;) {
                members.push_back(ident());
                if (members.back().size() > 255)
                    badText();
                if (!isSymbol(','))
                    break;
                lex_.next();
            }
        }
        expectSymbol(']');
        w_.writeSet(members);
    }

    // Entered with the opening bracket current. Item properties keep the collection's depth, so
    // only a further collection inside them adds to it.
    void convertCollection(int depth) {
        checkDepth(depth);
        lex_.next();
        w_.writeValue(vaCollection);
        while (isIdent("item")) {
            lex_.next();
            w_.writeValue(vaList);
            // Each item is a property list with its own end marker; the collection's marker
            // follows after the last item.
            while (!isIdent("end"))
                convertProperty(depth);
            w_.writeListEnd();
            lex_.next();
        }
        w_.writeListEnd();
        expectSymbol('>');
    }

    Lexer lex_;
    ComponentWriter w_;
};

}  // namespace

std::string ObjectBinaryToText(std::string_view binary) {
    return BinaryToText(binary).run();
}

std::string ObjectTextToBinary(std::string_view text) {
    return TextToBinary(text).run();
}
