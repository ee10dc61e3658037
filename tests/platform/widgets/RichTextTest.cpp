/*
 * Passes short RTF texts to InsertRichText and checks the plain text and the character formats
 * that arrive in a QTextDocument. The colour checks pick characters by their position in the
 * resulting plain text.
 */
#include "platform/widgets/RichText.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {


// The document's text and the format at a character.
QTextCharFormat formatAt(QTextDocument& doc, int position) {
    QTextCursor c(&doc);
    // A cursor without a selection reports the format of the character before it, hence the one
    // past the wanted position.
    c.setPosition(position + 1);
    return c.charFormat();
}

}  // namespace

TEST(RichText, ColourTableEntriesColourTheTextThatNamesThem) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // The table's empty first entry is colour 0, so \cf1 is (230, 0, 0) and \cf2 is (0, 128, 0),
    // its unnamed parts being zero. The first space after a control word only ends it; a second
    // one is text.
    InsertRichText(cursor,
                   u"{\\rtf\\fs20{\\colortbl;\\red230\\green0\\blue0;\\green128;}{Обычный }{\\cf1\\b красный}"
                   u"{\\cf2  зелёный}{\\cf7  вне}{\\cf1\\plain  сброшен}}"_qs);
    EXPECT_EQ(doc.toPlainText(), u"Обычный красный зелёный вне сброшен"_qs);
    EXPECT_FALSE(formatAt(doc, 0).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(formatAt(doc, 8).foreground().color(), QColor(230, 0, 0));
    EXPECT_EQ(formatAt(doc, 8).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(doc, 16).foreground().color(), QColor(0, 128, 0));
    // A number past the table and \plain keep the text's own colour.
    EXPECT_FALSE(formatAt(doc, 24).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(formatAt(doc, 28).hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RichText, ColourEndsWithItsGroupAndCfZero) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    InsertRichText(cursor, u"{\\rtf{\\colortbl;\\red0\\green0\\blue255;}{\\cf1 a\\cf0 b}c}"_qs);
    EXPECT_EQ(doc.toPlainText(), u"abc"_qs);
    EXPECT_EQ(formatAt(doc, 0).foreground().color(), QColor(0, 0, 255));
    EXPECT_FALSE(formatAt(doc, 1).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(formatAt(doc, 2).hasProperty(QTextFormat::ForegroundBrush));
}
