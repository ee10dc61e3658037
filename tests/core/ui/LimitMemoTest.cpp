/*
 * Drives a TLimitMemo through its line breaking, its line limit and the keys it hands on to its
 * parent. BreakLine is checked alone as a pure split of one line, then through inserted text,
 * where the broken lines, the caret and OnChange have to agree. The limit is met by pasting and by
 * lowering it over existing text. For the keys, a plain widget stands as the parent and an event
 * filter on it records each TMemoLeaveEvent that arrives.
 */
#include "core/ui/LimitMemo.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// The size is an upper bound for the head, and a line that fits comes back whole with an empty
// rest. A bracket in the first position gives no break, as the head would be empty, so
// "(abcdefghijklm" is cut at 10 characters. A blank before a bracket stays in the head, while
// "abcde fghijklm" loses its blank: 5 and 8 characters remain of 14, and blankDropped accounts for
// the missing one.
TEST(LimitMemo, LongLinesBreakAtABlankAfterPunctuationOrBeforeABracket) {
    const struct {
        const char* line;
        int size;
        const char* head;
        const char* rest;
        bool blankDropped;
    } cases[] = {
        {"abc,defghijklm", 10, "abc,", "defghijklm", false},
        {"abcdefghijklmno", 10, "abcdefghij", "klmno", false},
        {"abc (12345678)", 10, "abc ", "(12345678)", false},
        {"abcde fghijklm", 10, "abcde", "fghijklm", true},
        {"abcd/ fghijklm", 10, "abcd/", "fghijklm", true},
        {"ab'cdefghijklm", 10, "ab'", "cdefghijklm", false},
        {"(abcdefghijklm", 10, "(abcdefghi", "jklm", false},
        {"a b", 1, "a", " b", false},
        {"abc", 10, "abc", "", false},
    };
    for (const auto& c : cases) {
        const TLimitMemo::Break b = TLimitMemo::BreakLine(QString::fromUtf8(c.line), c.size);
        EXPECT_EQ(b.head, QString::fromUtf8(c.head)) << c.line;
        EXPECT_EQ(b.rest, QString::fromUtf8(c.rest)) << c.line;
        EXPECT_EQ(b.blankDropped, c.blankDropped) << c.line;
    }
}

TEST(LimitMemo, TypedTextIsBrokenIntoLinesAndTheCaretKeepsItsCharacter) {
    TLimitMemo memo;
    memo.SetMaxLineSize(10);
    memo.SetMaxLines(5);
    int changes = 0;
    memo.OnChange = [&](TLimitMemo*) { ++changes; };
    memo.insertPlainText(QStringLiteral("abcdefghijklmnopqrstuvwxy"));
    EXPECT_EQ(memo.Lines(), (QStringList{"abcdefghij", "klmnopqrst", "uvwxy"}));
    EXPECT_EQ(memo.LineNo(), 2);
    EXPECT_EQ(memo.CharNo(), 5);
    EXPECT_GT(changes, 0);
    // Without a line limit nothing is broken.
    TLimitMemo free;
    free.SetMaxLineSize(10);
    free.insertPlainText(QStringLiteral("abcdefghijklmnopqrstuvwxy"));
    EXPECT_EQ(free.Lines().size(), 1);
}

TEST(LimitMemo, MoreLinesThanAllowedAreCutUnlessTheHandlerRefuses) {
    const QString pasted = QStringLiteral("one\ntwo\nthree\nfour\nfive");
    const struct {
        bool handler;
        bool cut;
        QStringList lines;
    } cases[] = {
        {false, false, {"one", "two", "three"}},
        {true, true, {"one", "two", "three"}},
        {true, false, {"one", "two", "three", "four", "five"}},
    };
    // A handler's answer decides: true cuts to three lines, false keeps all five. Without a
    // handler the text is cut. How often the handler is asked is left open.
    for (const auto& c : cases) {
        TLimitMemo memo;
        memo.SetMaxLines(3);
        int asked = 0;
        if (c.handler)
            memo.OnLimitExceed = [&](TLimitMemo*) {
                ++asked;
                return c.cut;
            };
        memo.insertPlainText(pasted);
        EXPECT_EQ(memo.Lines(), c.lines) << c.handler << c.cut;
        EXPECT_EQ(asked > 0, c.handler);
    }
    // Lowering the limit checks the text again; trailing empty lines go with cut text.
    TLimitMemo memo;
    // This text has six lines. The limit keeps "a", "b" and an empty line, and that empty line
    // then goes too, leaving two. Setting plain text clears the modified flag, so the flag seen
    // below comes from the cut.
    memo.setPlainText(QStringLiteral("a\nb\n\nc\n\n"));
    memo.SetMaxLines(3);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("a\nb"));
    EXPECT_TRUE(memo.document()->isModified());
}

// The window a limited memo sits on, hearing which keys left the text.
class Owner : public QObject {
  public:
    QList<int> keys;
    // Returning false lets the event go on to the form. The type has to be compared before the
    // cast, because ordinary events pass here too.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == TMemoLeaveEvent::kType)
            keys << static_cast<TMemoLeaveEvent*>(e)->Key();
        return false;
    }
};

// Up leaves from the first line and Down from an empty last line or from the last line of a full
// memo. With room left, Down on a non-empty last line adds a line instead. Shift keeps the key in
// the text, and Return leaves when WantReturns is off. A maxLines of 0 means no limit.
TEST(LimitMemo, KeysThatLeaveTheTextGoToTheWindow) {
    const struct {
        const char* text;
        int caret;
        int key;
        Qt::KeyboardModifiers modifiers;
        int maxLines;
        bool wantReturns;
        int left;  // the key the window heard, 0 for none
        const char* after;
        int lineAfter;
    } cases[] = {
        {"ab\ncd", 1, Qt::Key_Up, Qt::NoModifier, 0, true, Qt::Key_Up, "ab\ncd", 0},
        {"ab\ncd", 1, Qt::Key_Up, Qt::ShiftModifier, 0, true, 0, "ab\ncd", 0},
        {"ab\ncd", 4, Qt::Key_Up, Qt::NoModifier, 0, true, 0, "ab\ncd", 0},
        {"ab\n", 3, Qt::Key_Down, Qt::NoModifier, 0, true, Qt::Key_Down, "ab\n", 1},
        {"ab\ncd", 4, Qt::Key_Down, Qt::NoModifier, 2, true, Qt::Key_Down, "ab\ncd", 1},
        {"ab\ncd", 5, Qt::Key_Down, Qt::NoModifier, 0, true, 0, "ab\ncd\n", 2},
        {"ab\ncd", 1, Qt::Key_Down, Qt::NoModifier, 0, true, 0, "ab\ncd", 1},
        {"ab", 1, Qt::Key_Return, Qt::NoModifier, 0, false, Qt::Key_Return, "ab", 0},
        {"ab", 1, Qt::Key_Return, Qt::NoModifier, 0, true, 0, "a\nb", 1},
    };
    for (const auto& c : cases) {
        QWidget form;
        Owner owner;
        form.installEventFilter(&owner);
        auto* memo = new TLimitMemo(&form);
        memo->setPlainText(QString::fromUtf8(c.text));
        memo->SetMaxLines(c.maxLines);
        memo->SetWantReturns(c.wantReturns);
        // The caret is placed after the text is set, since setting text moves it. textCursor()
        // gives a copy, which has no effect until it is set back.
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(c.caret);
        memo->setTextCursor(cursor);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.key == Qt::Key_Return ? "\r" : "");
        QCoreApplication::sendEvent(memo, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers);
        QCoreApplication::sendEvent(memo, &release);
        EXPECT_EQ(owner.keys, c.left ? QList<int>{c.left} : QList<int>{}) << c.text << " " << c.key;
        EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(c.after)) << c.text << " " << c.key;
        EXPECT_EQ(memo->LineNo(), c.lineAfter) << c.text << " " << c.key;
    }
}

}  // namespace
