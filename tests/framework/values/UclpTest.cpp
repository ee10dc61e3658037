/*
 * Puts a stream on the clipboard under a numeric format and reads it back into another stream.
 */
#include "framework/values/Uclp.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

TEST(Clipboard, AStreamGoesAndComesBackWhole) {
    // Starts from an empty clipboard, so the format cannot be there already.
    QGuiApplication::clipboard()->clear();
    const uint16_t format = 49321;
    EXPECT_EQ(ClipboardMimeType(format), "application/x-corvanta-49321");
    EXPECT_FALSE(ClipboardFormat(format));

    // The explicit length is needed because the data begins with a zero byte, which would
    // otherwise end the text.
    QByteArray fields("\x00\x01\xFF fields", 10);
    QBuffer source(&fields);
    source.open(QIODevice::ReadOnly);
    source.seek(4);  // the whole stream, whatever its position
    StreamToClipboard(format, source);
    EXPECT_TRUE(ClipboardFormat(format));
    EXPECT_FALSE(ClipboardFormat(format + 1));

    QBuffer target;
    target.open(QIODevice::ReadWrite);
    target.write("ab");
    EXPECT_TRUE(ClipboardToStream(format, target));
    EXPECT_EQ(target.data(), QByteArray("ab") + fields);  // at the stream's position

    QBuffer untouched;
    untouched.open(QIODevice::ReadWrite);
    untouched.write("x");
    // A format that is absent must leave both the target's bytes and its position alone.
    EXPECT_FALSE(ClipboardToStream(format + 1, untouched));
    EXPECT_EQ(untouched.data(), "x");
    EXPECT_EQ(untouched.pos(), 1);
}
