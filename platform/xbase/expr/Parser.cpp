#include "platform/xbase/expr/Parser.h"

#include <algorithm>
#include <cstdio>

#include "platform/xbase/expr/ExprError.h"

namespace xbase {
namespace {

enum class Tok {
    End,
    Number,
    String,
    Ident,
    True,
    False,
    And,
    Or,
    Not,
    LParen,
    RParen,
    Comma,
    Arrow,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Power,
    Dollar,
    Equal,
    ExactEqual,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
};

struct Token {
    Tok kind = Tok::End;
    int pos = 0;            // 1-based
    std::string_view text;  // as written; for strings the contents without delimiters
    double number = 0;
    int decimals = 0;
};

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

std::string upperName(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = upperAscii(c);
    return r;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    }
    return true;
}

class Parser {
  public:
    Parser(std::string_view text, TextPage page) : text_(text), page_(page) { next(); }

    std::unique_ptr<Node> parseAll() {
        auto root = parseOr(0);
        if (tok_.kind != Tok::End)
            fail(tok_.pos, "лишний текст после конца выражения");
        return root;
    }

  private:
    [[noreturn]] void fail(int pos, const std::string& detail) const {
        throw ExprError(ExprErrorKind::Syntax, std::string(text_), pos, "синтаксическая ошибка: " + detail,
                        page_);
    }

    // --- lexer ---

    void next() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
            ++at_;
        }
        tok_ = Token{};
        tok_.pos = static_cast<int>(at_) + 1;
        if (at_ >= text_.size())
            return;
        const char c = text_[at_];
        const char c1 = at_ + 1 < text_.size() ? text_[at_ + 1] : '\0';
        if (c == '"' || c == '\'' || c == '[') {
            lexString(c == '[' ? ']' : c);
            return;
        }
        if (isDigit(c) || (c == '.' && isDigit(c1))) {
            lexNumber();
            return;
        }
        if (c == '.') {
            lexDotWord();
            return;
        }
        if (isLetter(c)) {
            size_t end = at_ + 1;
            while (end < text_.size() && (isLetter(text_[end]) || isDigit(text_[end])))
                ++end;
            tok_.kind = Tok::Ident;
            tok_.text = text_.substr(at_, end - at_);
            at_ = end;
            return;
        }
        auto two = [&](Tok kind) {
            tok_.kind = kind;
            tok_.text = text_.substr(at_, 2);
            at_ += 2;
        };
        auto one = [&](Tok kind) {
            tok_.kind = kind;
            tok_.text = text_.substr(at_, 1);
            at_ += 1;
        };
        switch (c) {
            case '(':
                return one(Tok::LParen);
            case ')':
                return one(Tok::RParen);
            case ',':
                return one(Tok::Comma);
            case '+':
                return one(Tok::Plus);
            case '-':
                return c1 == '>' ? two(Tok::Arrow) : one(Tok::Minus);
            case '*':
                return c1 == '*' ? two(Tok::Power) : one(Tok::Star);
            case '/':
                return one(Tok::Slash);
            case '%':
                return one(Tok::Percent);
            case '^':
                return one(Tok::Power);
            case '$':
                return one(Tok::Dollar);
            case '#':
                return one(Tok::NotEqual);
            case '=':
                return c1 == '=' ? two(Tok::ExactEqual) : one(Tok::Equal);
            case '!':
                return c1 == '=' ? two(Tok::NotEqual) : one(Tok::Not);
            case '<':
                if (c1 == '=')
                    return two(Tok::LessEqual);
                if (c1 == '>')
                    return two(Tok::NotEqual);
                return one(Tok::Less);
            case '>':
                return c1 == '=' ? two(Tok::GreaterEqual) : one(Tok::Greater);
            default:
                break;
        }
        const unsigned char u = static_cast<unsigned char>(c);
        char shown[32];
        if (u >= 0x21 && u < 0x7F) {
            std::snprintf(shown, sizeof shown, "'%c'", c);
        } else {
            std::snprintf(shown, sizeof shown, "с кодом %u", u);
        }
        fail(tok_.pos, std::string("недопустимый символ ") + shown);
    }

    void lexString(char close) {
        const size_t start = at_ + 1;
        size_t end = start;
        while (end < text_.size() && text_[end] != close)
            ++end;
        if (end >= text_.size())
            fail(tok_.pos, "строка не закрыта");
        tok_.kind = Tok::String;
        tok_.text = text_.substr(start, end - start);
        at_ = end + 1;
    }

    void lexNumber() {
        const size_t start = at_;
        while (at_ < text_.size() && isDigit(text_[at_]))
            ++at_;
        int decimals = 0;
        // A point belongs to the number only when a digit follows: "1.AND." is 1 .AND.
        if (at_ + 1 < text_.size() && text_[at_] == '.' && isDigit(text_[at_ + 1])) {
            ++at_;
            while (at_ < text_.size() && isDigit(text_[at_]))
                ++at_, ++decimals;
        }
        tok_.kind = Tok::Number;
        tok_.text = text_.substr(start, at_ - start);
        tok_.decimals = decimals;
        tok_.number = parseNumber(tok_.text);
    }

    void lexDotWord() {
        // .T. .F. .AND. .OR. .NOT.
        size_t end = at_ + 1;
        while (end < text_.size() && isLetter(text_[end]))
            ++end;
        if (end >= text_.size() || text_[end] != '.' || end == at_ + 1)
            fail(tok_.pos, "непонятный оператор");
        const std::string_view word = text_.substr(at_ + 1, end - at_ - 1);
        if (equalsNoCase(word, "T") || equalsNoCase(word, "Y")) {
            tok_.kind = Tok::True;
        } else if (equalsNoCase(word, "F") || equalsNoCase(word, "N")) {
            tok_.kind = Tok::False;
        } else if (equalsNoCase(word, "AND")) {
            tok_.kind = Tok::And;
        } else if (equalsNoCase(word, "OR")) {
            tok_.kind = Tok::Or;
        } else if (equalsNoCase(word, "NOT")) {
            tok_.kind = Tok::Not;
        } else {
            fail(tok_.pos, "непонятный оператор");
        }
        tok_.text = text_.substr(at_, end + 1 - at_);
        at_ = end + 1;
    }

    // --- parser ---

    void checkDepth(int depth) const {
        if (depth > kMaxExpressionDepth)
            fail(tok_.pos, "слишком глубокая вложенность");
    }

    // Chains such as a+b+c+... grow the tree to the left without nesting; evaluation recurses as deep as
    // the tree is, so its depth is bounded too.
    std::unique_ptr<Node> finish(std::unique_ptr<Node> n) const {
        for (const auto& k : n->kids)
            n->depth = std::max(n->depth, k->depth + 1);
        if (n->depth > kMaxTreeDepth)
            fail(n->pos, "слишком длинное выражение");
        return n;
    }

    static std::unique_ptr<Node> makeNode(NodeKind kind, const Token& at) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->pos = at.pos;
        n->opText = std::string(at.text);
        return n;
    }

    std::unique_ptr<Node> binary(NodeKind kind, const Token& op, std::unique_ptr<Node> l,
                                 std::unique_ptr<Node> r) {
        auto n = makeNode(kind, op);
        n->kids.push_back(std::move(l));
        n->kids.push_back(std::move(r));
        return finish(std::move(n));
    }

    // AND and OR written without points, as filter builders write them between conditions ("(A)OR(B)").
    // Where an operator is due a name cannot stand, so these words can only be the operators there.
    bool bareWord(std::string_view word) const {
        return tok_.kind == Tok::Ident && equalsNoCase(tok_.text, word);
    }

    std::unique_ptr<Node> parseOr(int depth) {
        checkDepth(depth);
        auto left = parseAnd(depth);
        while (tok_.kind == Tok::Or || bareWord("OR")) {
            const Token op = tok_;
            next();
            left = binary(NodeKind::Or, op, std::move(left), parseAnd(depth));
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd(int depth) {
        auto left = parseNot(depth);
        while (tok_.kind == Tok::And || bareWord("AND")) {
            const Token op = tok_;
            next();
            left = binary(NodeKind::And, op, std::move(left), parseNot(depth));
        }
        return left;
    }

    // NOT written without points, as conditions built for SQL-minded engines write it ("(not deleted())").
    // The word is the operator only where an operand follows it; alone or before an operator it is a name.
    bool bareNot() {
        if (!bareWord("NOT"))
            return false;
        const size_t at = at_;
        const Token tok = tok_;
        next();
        const Tok following = tok_.kind;
        at_ = at;
        tok_ = tok;
        switch (following) {
            case Tok::Ident:
            case Tok::Number:
            case Tok::String:
            case Tok::True:
            case Tok::False:
            case Tok::LParen:
            case Tok::Not:
                return true;
            default:
                return false;
        }
    }

    std::unique_ptr<Node> parseNot(int depth) {
        checkDepth(depth);
        if (tok_.kind == Tok::Not || bareNot()) {
            const Token op = tok_;
            next();
            auto n = makeNode(NodeKind::Not, op);
            n->kids.push_back(parseNot(depth + 1));
            return finish(std::move(n));
        }
        return parseRelation(depth);
    }

    static bool relation(Tok t, NodeKind& kind) {
        switch (t) {
            case Tok::Equal:
                kind = NodeKind::Equal;
                return true;
            case Tok::ExactEqual:
                kind = NodeKind::ExactEqual;
                return true;
            case Tok::NotEqual:
                kind = NodeKind::NotEqual;
                return true;
            case Tok::Less:
                kind = NodeKind::Less;
                return true;
            case Tok::Greater:
                kind = NodeKind::Greater;
                return true;
            case Tok::LessEqual:
                kind = NodeKind::LessEqual;
                return true;
            case Tok::GreaterEqual:
                kind = NodeKind::GreaterEqual;
                return true;
            case Tok::Dollar:
                kind = NodeKind::Contains;
                return true;
            default:
                return false;
        }
    }

    std::unique_ptr<Node> parseRelation(int depth) {
        auto left = parseAdditive(depth);
        NodeKind kind;
        while (relation(tok_.kind, kind)) {
            const Token op = tok_;
            next();
            left = binary(kind, op, std::move(left), parseAdditive(depth));
        }
        return left;
    }

    std::unique_ptr<Node> parseAdditive(int depth) {
        auto left = parseMultiplicative(depth);
        while (tok_.kind == Tok::Plus || tok_.kind == Tok::Minus) {
            const Token op = tok_;
            next();
            left = binary(op.kind == Tok::Plus ? NodeKind::Add : NodeKind::Subtract, op, std::move(left),
                          parseMultiplicative(depth));
        }
        return left;
    }

    std::unique_ptr<Node> parseMultiplicative(int depth) {
        auto left = parsePower(depth);
        while (tok_.kind == Tok::Star || tok_.kind == Tok::Slash || tok_.kind == Tok::Percent) {
            const Token op = tok_;
            next();
            const NodeKind kind = op.kind == Tok::Star    ? NodeKind::Multiply
                                  : op.kind == Tok::Slash ? NodeKind::Divide
                                                          : NodeKind::Modulo;
            left = binary(kind, op, std::move(left), parsePower(depth));
        }
        return left;
    }

    std::unique_ptr<Node> parsePower(int depth) {
        auto left = parseUnary(depth);
        while (tok_.kind == Tok::Power) {
            const Token op = tok_;
            next();
            left = binary(NodeKind::Power, op, std::move(left), parseUnary(depth));
        }
        return left;
    }

    std::unique_ptr<Node> parseUnary(int depth) {
        checkDepth(depth);
        if (tok_.kind == Tok::Minus || tok_.kind == Tok::Plus) {
            const Token op = tok_;
            next();
            auto n = makeNode(op.kind == Tok::Minus ? NodeKind::Negate : NodeKind::UnaryPlus, op);
            n->kids.push_back(parseUnary(depth + 1));
            return finish(std::move(n));
        }
        return parsePrimary(depth);
    }

    std::unique_ptr<Node> parsePrimary(int depth) {
        checkDepth(depth);
        const Token t = tok_;
        switch (t.kind) {
            case Tok::Number: {
                next();
                auto n = makeNode(NodeKind::Constant, t);
                n->value.setNumeric(t.number, t.decimals);
                n->type = ValueType::Numeric;
                return n;
            }
            case Tok::String: {
                next();
                auto n = makeNode(NodeKind::Constant, t);
                n->value.setCharacter(t.text);
                n->type = ValueType::Character;
                return n;
            }
            case Tok::True:
            case Tok::False: {
                next();
                auto n = makeNode(NodeKind::Constant, t);
                n->value.setLogical(t.kind == Tok::True);
                n->type = ValueType::Logical;
                return n;
            }
            case Tok::LParen: {
                next();
                auto inner = parseOr(depth + 1);
                expect(Tok::RParen, "ожидается \")\"");
                return inner;
            }
            case Tok::Ident:
                return parseName(depth);
            case Tok::End:
                fail(t.pos, "неожиданный конец выражения");
            default:
                fail(t.pos, "неожиданный \"" + std::string(t.text) + "\"");
        }
    }

    std::unique_ptr<Node> parseName(int depth) {
        const Token name = tok_;
        next();
        if (tok_.kind == Tok::LParen) {
            next();
            const std::string upper = upperName(name.text);
            auto n = makeNode(upper == "IIF" || upper == "IF" ? NodeKind::Iif : NodeKind::Call, name);
            n->name = upper;
            if (tok_.kind != Tok::RParen) {
                for (;;) {
                    n->kids.push_back(parseOr(depth + 1));
                    if (tok_.kind != Tok::Comma)
                        break;
                    next();
                }
            }
            expect(Tok::RParen, "ожидается \")\" или \",\"");
            return finish(std::move(n));
        }
        if (tok_.kind == Tok::Arrow) {
            next();
            if (tok_.kind != Tok::Ident)
                fail(tok_.pos, "после \"->\" ожидается имя поля");
            const Token field = tok_;
            next();
            auto n = makeNode(NodeKind::Field, field);
            n->name = upperName(field.text);
            n->alias = upperName(name.text);
            if (n->alias == "FIELD" || n->alias == "_FIELD")
                n->alias.clear();
            return n;
        }
        auto n = makeNode(NodeKind::Field, name);
        n->name = upperName(name.text);
        return n;
    }

    void expect(Tok kind, const char* what) {
        if (tok_.kind != kind)
            fail(tok_.pos, what);
        next();
    }

    std::string_view text_;
    TextPage page_;
    size_t at_ = 0;
    Token tok_;
};

}  // namespace

std::unique_ptr<Node> parseExpression(std::string_view text, TextPage page) {
    Parser p(text, page);
    return p.parseAll();
}

}  // namespace xbase
