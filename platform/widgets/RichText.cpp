/*
 * Turns RTF source into formatted text at a text cursor, in one pass over the characters. Plain
 * characters and decoded symbols go through text(), which drops them, hands them to the colour
 * table or collects them in run_; flush() inserts the collected run with the format of the current
 * group. Braces push and pop that group's state, so formats and skipping end with their group. A
 * run has a single format, so it must be flushed before a format change or a closing brace takes
 * effect.
 */
#include "platform/widgets/RichText.h"

#include "platform/win/CodePage.h"

#include <QColor>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>
#include <vector>

namespace {

// Copied from the enclosing group at "{" and dropped at "}", so a nested group starts with its
// parent's format, and a group inside a skipped one is skipped too.
struct GroupState {
    bool skip = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0;   // 0: the box's own size
    int colour = 0;       // entry of the colour table; 0 the text's own colour
    bool colourTable = false;
    int unicodeSkip = 1;  // fallback characters after \uN
};

class RtfReader {
  public:
    RtfReader(const QString& rtf, QTextCursor& cursor) : s_(rtf), cursor_(cursor) {}

    void run() {
        // The base state serves text outside braces. It is never popped, so a surplus "}" still
        // leaves a state for state() to return.
        groups_.push_back(GroupState{});
        while (pos_ < s_.size()) {
            const QChar c = s_[pos_++];
            if (c == u'{') {
                flush();
                groups_.push_back(groups_.back());
                groupStart_ = true;
                continue;
            }
            if (c == u'}') {
                // Flushed before the pop, since flush() formats with the current state: in "{\b
                // a}b" the "a" must still find bold set.
                flush();
                if (groups_.size() > 1)
                    groups_.pop_back();
                groupStart_ = false;
                continue;
            }
            // A destination word such as fonttbl counts only straight after "{", so the flag is
            // saved for control() and cleared by this character.
            const bool atStart = groupStart_;
            groupStart_ = false;
            if (c == u'\\') {
                control(atStart);
                continue;
            }
            if (c == u'\r' || c == u'\n')
                continue;  // line ends in the source mean nothing
            text(c);
        }
        flush();
    }

  private:
    GroupState& state() { return groups_.back(); }

    void text(QChar c) {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        if (state().colourTable) {
            // Each entry ends with ";"; an entry without components is the text's own colour.
            if (c == u';') {
                // In "{\colortbl;\red255\green0\blue0;}" the first ";" stores an invalid colour as
                // entry 0 and the second stores red as entry 1, which \cf1 then picks.
                colours_.push_back(entry_);
                entry_ = QColor();
            }
            return;
        }
        if (!state().skip)
            run_ += c;
    }

    void flush() {
        if (run_.isEmpty())
            return;
        QTextCharFormat f;
        f.setFontWeight(state().bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(state().italic);
        f.setFontUnderline(state().underline);
        // Half points become points, so \fs21 gives 10.5.
        if (state().halfPoints > 0)
            f.setFontPointSize(state().halfPoints / 2.0);
        if (const int c = state().colour; c > 0 && size_t(c) < colours_.size() && colours_[size_t(c)].isValid())
            f.setForeground(colours_[size_t(c)]);
        // insertText turns each line feed that paragraph() put in the run into a new block.
        cursor_.insertText(run_, f);
        run_.clear();
    }

    // Changes the format of what follows: the run so far keeps the old one.
    template <class F>
    void setFormat(F change) {
        flush();
        change(state());
    }

    void control(bool atGroupStart) {
        if (pos_ >= s_.size())
            return;
        const QChar c = s_[pos_];
        if (!c.isLetter()) {
            ++pos_;
            symbol(c);
            return;
        }
        QString word;
        // Only ASCII letters form the word, so a Cyrillic letter right after it ends the word and
        // stays in the source as text.
        while (pos_ < s_.size() && s_[pos_].isLetter() && s_[pos_].unicode() < 128)
            word += s_[pos_++];
        bool hasArg = false;
        int arg = 0;
        const qsizetype argStart = pos_;
        if (pos_ < s_.size() && (s_[pos_] == u'-' || s_[pos_].isDigit())) {
            ++pos_;
            while (pos_ < s_.size() && s_[pos_].isDigit())
                ++pos_;
            // A lone "-" or a number too large for int leaves hasArg false, and the word is
            // treated as having no argument.
            arg = s_.mid(argStart, pos_ - argStart).toInt(&hasArg);
        }
        // Just one space belongs to the control word; a second one is text.
        if (pos_ < s_.size() && s_[pos_] == u' ')
            ++pos_;
        controlWord(word, hasArg, arg, atGroupStart);
    }

    void symbol(QChar c) {
        switch (c.unicode()) {
            case '\\':
            case '{':
            case '}':
                text(c);
                break;
            case '~':
                text(QChar(0x00A0));
                break;
            case '_':
                text(QChar(0x2011));
                break;
            case '*':  // an ignorable destination: the rest of the group
                state().skip = true;
                break;
            case '\'': {
                // Near the end of the source mid gives fewer than two characters, so pos_ moves by
                // what was read and never passes the end. "\'cf" gives byte 207, which is П in
                // code page 1251.
                const QString hex = s_.mid(pos_, 2);
                pos_ += hex.size();
                bool ok = false;
                const uint byte = hex.toUInt(&ok, 16);
                if (ok) {
                    const char32_t ch =
                        win::decodeByte(static_cast<unsigned char>(byte), win::CodePage::Cp1251);
                    text(QChar(char16_t(ch)));
                }
                break;
            }
            case '\r':
            case '\n':
                paragraph();
                break;
            default:
                break;  // optional hyphens and the like show nothing
        }
    }

    void paragraph() {
        // A paragraph ends a fallback still being counted, so the next line keeps its first
        // characters.
        if (pendingSkip_ > 0)
            pendingSkip_ = 0;
        if (!state().skip && !state().colourTable)
            run_ += u'\n';
    }

    void controlWord(const QString& w, bool hasArg, int arg, bool atGroupStart) {
        static const QStringList skipped = {"fonttbl",
                                            "stylesheet",
                                            "info",
                                            "pict",
                                            "object",
                                            "header",
                                            "footer",
                                            "footnote",
                                            "listtable",
                                            "listoverridetable",
                                            "generator",
                                            "themedata",
                                            "rsidtbl"};
        if (atGroupStart && skipped.contains(w)) {
            state().skip = true;
            return;
        }
        if (atGroupStart && w == "colortbl") {
            state().colourTable = true;
            colours_.clear();
            entry_ = QColor();
            return;
        }
        if (state().colourTable) {
            const auto component = [&](auto set) {
                // The first component makes the entry valid as black, so a component left out
                // counts as 0.
                if (!entry_.isValid())
                    entry_ = QColor(0, 0, 0);
                set(std::clamp(arg, 0, 255));
            };
            if (w == "red" && hasArg)
                component([this](int v) { entry_.setRed(v); });
            else if (w == "green" && hasArg)
                component([this](int v) { entry_.setGreen(v); });
            else if (w == "blue" && hasArg)
                component([this](int v) { entry_.setBlue(v); });
            return;
        }
        const bool on = !hasArg || arg != 0;
        if (w == "par" || w == "line" || w == "sect" || w == "page")
            paragraph();
        else if (w == "tab")
            text(u'\t');
        else if (w == "b")
            setFormat([on](GroupState& g) { g.bold = on; });
        else if (w == "i")
            setFormat([on](GroupState& g) { g.italic = on; });
        else if (w == "ul")
            setFormat([on](GroupState& g) { g.underline = on; });
        else if (w == "ulnone")
            setFormat([](GroupState& g) { g.underline = false; });
        else if (w == "fs" && hasArg)
            setFormat([arg](GroupState& g) { g.halfPoints = arg; });
        else if (w == "cf")
            setFormat([arg, hasArg](GroupState& g) { g.colour = hasArg ? arg : 0; });
        else if (w == "plain")
            setFormat([](GroupState& g) {
                g.bold = g.italic = g.underline = false;
                g.halfPoints = 0;
                g.colour = 0;
            });
        else if (w == "uc" && hasArg)
            state().unicodeSkip = arg;
        else if (w == "u" && hasArg) {
            // Arguments above 32767 are written as negative numbers: -3913 becomes 61623, which is
            // U+F0B7.
            text(QChar(char16_t(arg < 0 ? arg + 65536 : arg)));
            // Set only after text(), which would otherwise swallow the character just decoded.
            pendingSkip_ = state().unicodeSkip;
        } else if (w == "emdash")
            text(QChar(0x2014));
        else if (w == "endash")
            text(QChar(0x2013));
        else if (w == "bullet")
            text(QChar(0x2022));
        else if (w == "lquote")
            text(QChar(0x2018));
        else if (w == "rquote")
            text(QChar(0x2019));
        else if (w == "ldblquote")
            text(QChar(0x201C));
        else if (w == "rdblquote")
            text(QChar(0x201D));
    }

    // Held by reference: the source and the cursor must outlive the reader, as they do in
    // InsertRichText.
    const QString& s_;
    QTextCursor& cursor_;
    qsizetype pos_ = 0;
    std::vector<GroupState> groups_;
    // The colour table's entries by number; an invalid colour is the text's own.
    std::vector<QColor> colours_;
    QColor entry_;
    QString run_;
    bool groupStart_ = false;
    int pendingSkip_ = 0;
};

}  // namespace

bool IsRichText(const QString& text) {
    return text.startsWith(QLatin1String("{\\rtf"));
}

void InsertRichText(QTextCursor& cursor, const QString& rtf) {
    RtfReader(rtf, cursor).run();
}
