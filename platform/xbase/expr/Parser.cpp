/*
 * Compiles an expression text into a tree of Node by recursive descent with one token of
 * lookahead. Each operator level is a method that calls the next tighter one, reads on while its
 * own operators follow and leaves the first token it cannot use in tok_ for its caller. The macro
 * dialect first puts variable values in place of &name in the text, then goes through the same
 * methods, which test macro_ where the dialects part. Parameter names are looked up in a stack of
 * scopes during parsing, so their nodes already point at the frame holding the values. Syntax
 * errors leave as ExprError.
 */
#include "platform/xbase/expr/Parser.h"

#include <algorithm>
#include <cstdio>

#include "platform/xbase/expr/ExprError.h"

namespace xbase {
namespace {

// Several spellings share a token: NotEqual is !=, <> or #, Power is ** or ^, Not is ! or .NOT.
// The words AND, OR and NOT without points stay Ident, because only the parser knows whether an
// operator is due at that place.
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
    // Macro dialect.
    Assign,    // :=
    LBrace,    // {
    RBrace,    // }
    Pipe,      // |
    LBracket,  // [ of an index
    RBracket,  // ]
    Amp,       // & of &(expr)
};

// The text is a view into the parsed text, so a token is valid no longer than that text; makeNode
// copies what the tree keeps. A default token is End, which is what the lexer leaves at the end of
// the text.
struct Token {
    Tok kind = Tok::End;
    int pos = 0;            // 1-based
    std::string_view text;  // as written; for strings the contents without delimiters
    double number = 0;
    int decimals = 0;
};

// ASCII letters and the underscore only, whatever the locale. A national letter, a byte from 0x80
// up, can therefore stand inside a string but not in a name.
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

// Whether a "[" after this token opens an index rather than a string: after a name, ")" or "]".
bool indexFollows(Tok t) {
    // "}" counts as well, so {10, 20}[2] indexes the array just written. After an operator, a
    // comma or at the start of the text "[" still opens a string, as in A + [x].
    return t == Tok::Ident || t == Tok::RParen || t == Tok::RBracket || t == Tok::RBrace;
}

// The names of a text's or a block's parameters, innermost last.
struct Scope {
    // Slot i of the frame holds the value of names[i], so the two always have the same length.
    std::vector<std::string> names;
    std::shared_ptr<Frame> frame;
};

class Parser {
  public:
    // The first token is read in the constructor's body, when the members below already have their
    // initial values: next() depends on macro_, at_ and tok_.
    Parser(std::string_view text, TextPage page) : text_(text), page_(page) { next(); }
    Parser(std::string_view text, TextPage page, const MacroDialect& dialect, const FunctionTable& functions)
        : text_(text), page_(page), macro_(&dialect), functions_(&functions) {
        next();
    }

    // The whole text has to be one expression: "1 2" fails at position 3, where the second number
    // starts. An empty text fails too, in parsePrimary, which meets End where it needs an operand.
    // A comma at the top level is accepted in the macro dialect alone.
    std::unique_ptr<Node> parseAll() {
        auto root = macro_ ? parseList(0) : parseOr(0);
        if (tok_.kind != Tok::End)
            fail(tok_.pos, "лишний текст после конца выражения");
        return root;
    }

    // The macro dialect's text with its own parameters.
    std::unique_ptr<Node> parseMacroText(std::shared_ptr<Frame>& frame) {
        // The scope has to be on the stack before parsing starts, as macroName resolves names
        // while the tree is built. The caller receives the very frame the Param nodes share, so
        // values put there are what those nodes refer to. The scope is never popped, hence one
        // parser serves one text.
        Scope top;
        top.names = macro_->params;
        top.frame = std::make_shared<Frame>(top.names.size());
        frame = top.frame;
        scopes_.push_back(std::move(top));
        return parseAll();
    }

  private:
    [[noreturn]] void fail(int pos, const std::string& detail) const {
        throw ExprError(ExprErrorKind::Syntax, std::string(text_), pos, "синтаксическая ошибка: " + detail,
                        page_);
    }

    // --- lexer ---

    void next() {
        // Kept before tok_ is reset: whether "[" opens an index or a string depends on the token
        // before it.
        const Tok prev = tok_.kind;
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
            ++at_;
        }
        tok_ = Token{};
        // At the end of the text this is one past the last byte, and at_ stays there, so further
        // calls keep giving End.
        tok_.pos = static_cast<int>(at_) + 1;
        if (at_ >= text_.size())
            return;
        const char c = text_[at_];
        const char c1 = at_ + 1 < text_.size() ? text_[at_ + 1] : '\0';
        // Has to be tested before strings, since the next test would take the same "[" as the
        // start of a literal.
        if (macro_ && c == '[' && indexFollows(prev)) {
            tok_.kind = Tok::LBracket;
            tok_.text = text_.substr(at_++, 1);
            return;
        }
        if (c == '"' || c == '\'' || c == '[') {
            lexString(c == '[' ? ']' : c);
            return;
        }
        // A digit after the point decides: ".5" is a number and has to be caught here, before the
        // point is taken as the start of a word such as ".T.".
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
        // In the key dialect these characters reach the error at the end, except "[", which opens
        // a string there. A ":" without "=" ends in the same error in both dialects.
        if (macro_) {
            switch (c) {
                case ':':
                    if (c1 == '=')
                        return two(Tok::Assign);
                    break;
                case '{':
                    return one(Tok::LBrace);
                case '}':
                    return one(Tok::RBrace);
                case '|':
                    return one(Tok::Pipe);
                case ']':
                    return one(Tok::RBracket);
                case '&':
                    return one(Tok::Amp);
                default:
                    break;
            }
        }
        // Two-character operators are tried before their first character alone; otherwise "<="
        // would be read as "<" and "=", and the parser would then find an operator where an
        // operand is due.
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
        // Plain char may be signed, so the byte is made unsigned before it is compared and
        // printed: 0xA0 is shown as code 160, not as a negative number. Control characters are
        // also shown by code, as they would not be readable in the message.
        const unsigned char u = static_cast<unsigned char>(c);
        char shown[32];
        if (u >= 0x21 && u < 0x7F) {
            std::snprintf(shown, sizeof shown, "'%c'", c);
        } else {
            std::snprintf(shown, sizeof shown, "с кодом %u", u);
        }
        fail(tok_.pos, std::string("недопустимый символ ") + shown);
    }

    // There is no escape: the first closing delimiter ends the string, so a literal cannot contain
    // its own. For "ab" at offset 0, start is 1, end is 3 and at_ moves to 4. An unclosed string
    // is reported at its opening delimiter, not at the end of the text.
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

    // For ".5" the first loop reads nothing and the point is taken next. Decimals count the digits
    // as written, so "12.50" has 2, not 1. There is no exponent form: "1E5" is the number 1
    // followed by the name E5, which parseAll rejects as extra text.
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
        // Here end is the offset of the closing point: for ".AND." at offset 0 it is 4, the word
        // is the 3 letters between and at_ becomes 5. A missing closing point and an empty word
        // ("..") are both refused.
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
        // Bounds the parser's own recursion, which the tree's height does not show: "(((1)))"
        // nests three levels deep here yet yields a single node, because parentheses leave none
        // behind.
        if (depth > kMaxExpressionDepth)
            fail(tok_.pos, "слишком глубокая вложенность");
    }

    // Chains such as a+b+c+... grow the tree to the left without nesting; evaluation recurses as deep as
    // the tree is, so its depth is bounded too.
    std::unique_ptr<Node> finish(std::unique_ptr<Node> n) const {
        // The children must be attached before this call, as the height is taken from them. In
        // a+b+c the leaves have depth 1, a+b has 2 and the whole has 3. Nodes without children
        // skip finish and keep the default of 1.
        for (const auto& k : n->kids)
            n->depth = std::max(n->depth, k->depth + 1);
        if (n->depth > kMaxTreeDepth)
            fail(n->pos, "слишком длинное выражение");
        return n;
    }

    // The position and text of the token are what later error messages point at, so callers pass
    // the operator or name itself and not the token that happens to be current.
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

    // One expression. In the macro dialect an assignment may stand wherever an expression does; it binds
    // loosest and to the right (a := b := 1).
    std::unique_ptr<Node> parseExpr(int depth) {
        if (!macro_)
            return parseOr(depth);
        checkDepth(depth);
        auto left = parseOr(depth);
        if (tok_.kind != Tok::Assign)
            return left;
        // A copy, because next() overwrites tok_ and the node still needs the operator's position
        // and text. The other levels do the same.
        const Token op = tok_;
        // The left side was read by parseOr, so a + b := 1 arrives here as an Add node and is
        // refused at the ":=". Parentheses leave no node, so (a) := 1 passes.
        if (!assignable(*left))
            fail(op.pos, "слева от \":=\" должны стоять переменная, поле или элемент массива");
        next();
        auto n = makeNode(NodeKind::Assign, op);
        n->kids.push_back(std::move(left));
        // Recursing instead of looping makes the operator group to the right: a := b := 1 becomes
        // Assign(a, Assign(b, 1)). The greater depth keeps a long chain within checkDepth's limit.
        n->kids.push_back(parseExpr(depth + 1));
        return finish(std::move(n));
    }

    static bool assignable(const Node& n) {
        return n.kind == NodeKind::Field || n.kind == NodeKind::Variable || n.kind == NodeKind::Param ||
               n.kind == NodeKind::Index;
    }

    // a, b, c: every one runs, the last one gives the value.
    std::unique_ptr<Node> parseList(int depth) {
        // A single expression comes back as it is, with no List node around it. The items hang
        // side by side under one node, so a long list adds just one level of depth. Unlike in
        // parseItems, an item cannot be left out here: "a,,b" is an error.
        auto first = parseExpr(depth);
        if (tok_.kind != Tok::Comma)
            return first;
        auto n = makeNode(NodeKind::List, tok_);
        n->kids.push_back(std::move(first));
        while (tok_.kind == Tok::Comma) {
            next();
            n->kids.push_back(parseExpr(depth));
        }
        return finish(std::move(n));
    }

    // The loosest operator level, grouping to the left. The right operand comes from parseAnd, so
    // a .OR. b .AND. c becomes Or(a, And(b, c)).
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
        // Reads one token past the word, then puts back both at_ and tok_, so the caller still
        // stands on NOT whatever the answer. "NOT (a)" is the operator, which means a function of
        // that name cannot be called; in "NOT = 1" the word is a name.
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

    // Binds looser than comparisons: .NOT. a = b becomes Not(Equal(a, b)). For the same reason a =
    // .NOT. b is an error unless the right side is in parentheses, since parseRelation takes its
    // operands from parseAdditive, which does not know NOT.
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

    // Sets kind only when it answers true; parseRelation relies on that, leaving its variable
    // uninitialized and reading it inside the loop alone.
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

    // Looping with the result so far as the left operand groups to the left: 10-3-2 becomes
    // (10-3)-2. Recursing on the right would make it 10-(3-2).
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

    // Powers group to the left too: 2^3^2 is built as (2^3)^2, that is 64 and not 512. The
    // operands come from parseUnary, so a sign binds tighter: -2^2 is the square of -2, and 2^-1
    // needs no parentheses.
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
        // Indexes attach to the operand before a sign applies, so -a[1] negates the item, not the
        // array.
        auto primary = parsePrimary(depth);
        return macro_ ? parseIndexes(std::move(primary), depth) : std::move(primary);
    }

    // a[i], a[i][j] and a[i, j].
    std::unique_ptr<Node> parseIndexes(std::unique_ptr<Node> n, int depth) {
        while (tok_.kind == Tok::LBracket) {
            next();
            for (;;) {
                // The node carries the position of the index expression's first token, so an error
                // about an index points inside the brackets. Each round wraps the node so far:
                // a[i, j] becomes Index(Index(a, i), j), the same tree as a[i][j].
                const Token at = tok_;
                auto index = makeNode(NodeKind::Index, at);
                index->kids.push_back(std::move(n));
                index->kids.push_back(parseExpr(depth + 1));
                n = finish(std::move(index));
                if (tok_.kind != Tok::Comma)
                    break;
                next();
            }
            expect(Tok::RBracket, "ожидается \"]\"");
        }
        return n;
    }

    // {a, b} or {|a, b| body}; elements left out of an array are NIL.
    std::unique_ptr<Node> parseBrace(int depth) {
        const Token open = tok_;
        next();
        if (tok_.kind == Tok::Pipe)
            return parseBlock(open, depth);
        auto n = makeNode(NodeKind::ArrayMake, open);
        n->type = ValueType::Array;
        // {} must skip parseItems, which always adds at least one item and would make it an array
        // of one NIL.
        if (tok_.kind != Tok::RBrace)
            parseItems(*n, Tok::RBrace, depth);
        expect(Tok::RBrace, "ожидается \"}\" или \",\"");
        return finish(std::move(n));
    }

    // Items separated by commas up to `close` (left where it is); in the macro dialect an item left out
    // (F(a, , c), {1, , 3}) is NIL.
    void parseItems(Node& n, Tok close, int depth) {
        // A comma or the closing token where an item should start stands for a NIL item, also
        // after the last comma: {1, } has two items and {,} has two NILs. In the key dialect the
        // same text goes to parseExpr and fails.
        for (;;) {
            if (macro_ && (tok_.kind == Tok::Comma || tok_.kind == close))
                n.kids.push_back(makeNode(NodeKind::Constant, tok_));
            else
                n.kids.push_back(parseExpr(depth + 1));
            if (tok_.kind != Tok::Comma)
                break;
            next();
        }
    }

    // The parameters are visible only while the body is parsed. Enclosing scopes stay on the stack
    // below them, so an inner block can name an outer block's parameters; such nodes share the
    // outer frame and keep it alive for as long as they exist.
    std::unique_ptr<Node> parseBlock(const Token& open, int depth) {
        next();  // the "|" before the parameters
        Scope scope;
        while (tok_.kind == Tok::Ident) {
            scope.names.push_back(upperName(tok_.text));
            next();
            if (tok_.kind != Tok::Comma)
                break;
            next();
        }
        expect(Tok::Pipe, "ожидается \"|\" после параметров блока");
        auto code = std::make_shared<BlockCode>();
        // Taken before the scope is moved onto the stack, which leaves the local one without its
        // names.
        code->paramCount = scope.names.size();
        code->frame = std::make_shared<Frame>(scope.names.size());
        scope.frame = code->frame;
        scopes_.push_back(std::move(scope));
        // {||} has no body to parse and gets a NIL constant, so a block always has a tree to
        // evaluate.
        code->body = tok_.kind == Tok::RBrace ? makeNode(NodeKind::Constant, tok_) : parseList(depth + 1);
        scopes_.pop_back();
        expect(Tok::RBrace, "ожидается \"}\" в конце блока");
        // The text is copied because the block may outlive it. The host and the function table are
        // held by plain pointer, so both have to outlive the block.
        code->text = std::string(text_);
        code->page = page_;
        code->host = macro_->host;
        code->functions = functions_;
        auto n = makeNode(NodeKind::BlockMake, open);
        n->type = ValueType::Block;
        // The body hangs on the block and not among the node's kids, where finish would not see
        // it, so height and limit are worked out here. Otherwise blocks nested in blocks would
        // escape the limit.
        n->depth = code->body->depth + 1;
        if (n->depth > kMaxTreeDepth)
            fail(n->pos, "слишком длинное выражение");
        n->block = std::move(code);
        return n;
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
                // The inner node is returned as it is: grouping shows only in the tree's shape. In
                // the macro dialect the parentheses may hold a list, (a, b), whose value is that
                // of b.
                auto inner = macro_ ? parseList(depth + 1) : parseOr(depth + 1);
                expect(Tok::RParen, "ожидается \")\"");
                return inner;
            }
            case Tok::LBrace:
                return parseBrace(depth);
            case Tok::Amp: {
                next();
                // The name form was already replaced in the text by expandMacros, so what arrives
                // here is &(expr). An "&" separated from its name by a blank was not replaced and
                // fails here.
                if (tok_.kind != Tok::LParen)
                    fail(tok_.pos, "после \"&\" ожидается имя или \"(\"");
                next();
                auto n = makeNode(NodeKind::MacroRun, t);
                n->kids.push_back(parseList(depth + 1));
                expect(Tok::RParen, "ожидается \")\"");
                return finish(std::move(n));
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
            // IF(...) and IIF(...) are the same construct and get their own node kind. The number
            // of arguments is not checked at this point.
            auto n = makeNode(upper == "IIF" || upper == "IF" ? NodeKind::Iif : NodeKind::Call, name);
            n->name = upper;
            if (tok_.kind != Tok::RParen)
                parseItems(*n, Tok::RParen, depth);
            expect(Tok::RParen, "ожидается \")\" или \",\"");
            return finish(std::move(n));
        }
        if (tok_.kind == Tok::Arrow) {
            next();
            // In the macro dialect ALIAS->( runs an expression in that area; the key dialect
            // accepts nothing but a field name after the arrow.
            if (macro_ && tok_.kind == Tok::LParen) {
                const Token open = tok_;
                next();
                auto n = makeNode(NodeKind::InArea, open);
                n->alias = upperName(name.text);
                n->kids.push_back(parseList(depth + 1));
                expect(Tok::RParen, "ожидается \")\"");
                return finish(std::move(n));
            }
            if (tok_.kind != Tok::Ident)
                fail(tok_.pos, "после \"->\" ожидается имя поля");
            const Token field = tok_;
            next();
            auto n = makeNode(NodeKind::Field, field);
            n->name = upperName(field.text);
            n->alias = upperName(name.text);
            // FIELD-> means the current table, hence the empty alias. dynamicName stays false, so
            // in the macro dialect FIELD->X names the field even where a parameter or a variable X
            // exists.
            if (n->alias == "FIELD" || n->alias == "_FIELD")
                n->alias.clear();
            // Only the macro dialect has memory variables; in the key dialect M stays an ordinary
            // table alias.
            if (macro_ && (n->alias == "M" || n->alias == "MEMVAR")) {
                n->kind = NodeKind::Variable;
                n->alias.clear();
            }
            return n;
        }
        if (macro_)
            return macroName(name);
        auto n = makeNode(NodeKind::Field, name);
        n->name = upperName(name.text);
        return n;
    }

    // A bare name of the macro dialect: NIL, a parameter of the text or of a block around it, else a
    // field of the current area or a memory variable, told apart when it runs.
    std::unique_ptr<Node> macroName(const Token& name) {
        const std::string upper = upperName(name.text);
        if (upper == "NIL")
            return makeNode(NodeKind::Constant, name);
        // Innermost scope first, so in {|x| {|x| x}} the last x is the inner block's. A parameter
        // hides a field or variable of the same name, and NIL, tested earlier, cannot be hidden by
        // a parameter.
        for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
            const auto it = std::find(scope->names.begin(), scope->names.end(), upper);
            if (it != scope->names.end()) {
                auto n = makeNode(NodeKind::Param, name);
                n->name = upper;
                n->frame = scope->frame;
                n->paramIndex = static_cast<int>(it - scope->names.begin());
                return n;
            }
        }
        auto n = makeNode(NodeKind::Field, name);
        n->name = upper;
        n->dynamicName = true;
        return n;
    }

    void expect(Tok kind, const char* what) {
        if (tok_.kind != kind)
            fail(tok_.pos, what);
        next();
    }

    std::string_view text_;
    TextPage page_;
    // Null in the key dialect; the lexer and the parser both switch on it. It points at the
    // caller's dialect, which must live until parsing ends.
    const MacroDialect* macro_ = nullptr;
    const FunctionTable* functions_ = nullptr;
    std::vector<Scope> scopes_;
    // Offset of the first byte after tok_. The two belong together, so looking ahead has to save
    // and restore both.
    size_t at_ = 0;
    Token tok_;
};

bool nameChar(char c) {
    return isLetter(c) || isDigit(c);
}

// &name: the text of the memory variable takes the macro's place (a "." right after the name ends it
// and goes too). Strings are left alone.
std::string expandMacros(const std::string& text, TextPage page, MacroHost* host) {
    // A single pass: inserted text is not scanned again, so an "&" inside a variable's value is
    // not replaced here.
    std::string out;
    out.reserve(text.size());
    char last = 0;  // the last byte written that is not a blank: "[" after a name is an index
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const bool string = c == '"' || c == '\'' || (c == '[' && !(nameChar(last) || last == ')' ||
                                                                    last == ']' || last == '}'));
        // Strings are copied whole, so the "&D" in "R&D" is not taken for a variable. An unclosed
        // string is copied to the end of the text, leaving the lexer to report it.
        if (string) {
            const char close = c == '[' ? ']' : c;
            const size_t end = text.find(close, i + 1);
            const size_t stop = end == std::string::npos ? text.size() : end + 1;
            out.append(text, i, stop - i);
            last = close;
            i = stop;
            continue;
        }
        if (c == '&' && i + 1 < text.size() && isLetter(text[i + 1])) {
            size_t end = i + 1;
            while (end < text.size() && nameChar(text[end]))
                ++end;
            const std::string name = upperName(std::string_view(text).substr(i + 1, end - i - 1));
            const Value* v = host ? host->findVariable(name) : nullptr;
            // The error carries the text as it was before any replacement, and i counts in that
            // same text, so the position points at the "&".
            if (!v || v->type != ValueType::Character) {
                throw ExprError(ExprErrorKind::UnknownVariable, text, static_cast<int>(i) + 1,
                                "нет строковой переменной " + name + " для макроподстановки", page);
            }
            out += v->text;
            // The inserted text counts as if it had been written there: with V holding ARR, the
            // "[" in &V[1] follows a name and opens an index.
            if (!v->text.empty())
                last = v->text.back();
            // The point lets text follow the name directly: with V holding NAME, &V.1 gives NAME1,
            // while &V1 would look up V1. Just one point is dropped, so an operator right after
            // needs its own: &V..AND. leaves .AND. intact.
            i = end < text.size() && text[end] == '.' ? end + 1 : end;
            continue;
        }
        out += c;
        if (c != ' ' && c != '\t')
            last = c;
        ++i;
    }
    return out;
}

}  // namespace

// The key dialect: no lists, assignments, arrays or blocks, and a bare name is a field.
std::unique_ptr<Node> parseExpression(std::string_view text, TextPage page) {
    Parser p(text, page);
    return p.parseAll();
}

// The text is rewritten in place, because positions in the tree count in the expanded text;
// messages about the tree have to quote that one. If the expansion throws, the caller's text is
// unchanged.
std::unique_ptr<Node> parseMacro(std::string& text, TextPage page, const MacroDialect& dialect,
                                 const FunctionTable& functions, std::shared_ptr<Frame>& frame) {
    if (text.find('&') != std::string::npos)
        text = expandMacros(text, page, dialect.host);
    // The parser keeps a view of the text, so the expansion has to be finished before it is
    // created.
    Parser p(text, page, dialect, functions);
    return p.parseMacroText(frame);
}

}  // namespace xbase
