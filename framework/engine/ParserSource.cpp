#include "framework/engine/ParserSource.h"

#include "framework/values/AnsiText.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"

// 1. Pos moves on; past the end it stays at the end, and the step onto the end succeeds once.
// 2. Outside literal mode, blanks, control characters and comments in braces are stepped over; the end
//    inside a comment fails, the end after blanks answers as step 1.
bool TParserSource::NextChar() {
    const bool wasInside = Pos < Size();
    ++Pos;
    if (Pos >= Size()) {
        Pos = Size();
        return wasInside;
    }
    if (Raw)
        return true;
    for (;;) {
        const QChar c = GetChar();
        if (c == u'{') {
            int depth = 0;
            do {
                const QChar d = GetChar();
                if (d == u'{')
                    ++depth;
                else if (d == u'}')
                    --depth;
                ++Pos;
                if (depth > 0 && Pos >= Size()) {
                    Pos = Size();
                    return false;
                }
            } while (depth > 0);
        } else if (c.unicode() <= 32) {
            ++Pos;
        } else {
            return true;
        }
        if (Pos >= Size()) {
            Pos = Size();
            return wasInside;
        }
    }
}

TMemoParserSource::TMemoParserSource(const QString& name, const QString& text) {
    Name = name;
    Data = text;
}

void TMemoParserSource::LoadFromFile(const QString& fileName) {
    Data.clear();
    try {
        if (const auto bytes = win::readFileIfExists(win::resolvePath(fileName.toStdString())))
            Data = qor::fromAnsi(QByteArray::fromStdString(*bytes));
    } catch (const std::exception&) {
        // An unreadable file reads as an empty text.
    }
    Pos = 0;
}

void TMemoParserSource::LoadFromString(const QString& text) {
    Data = text;
    Pos = 0;
}

void TMemoParserSource::Alloc(int size) {
    Data = QString(qMax(size, 0), QChar(0));
}

QChar TMemoParserSource::GetChar() {
    Ch = Pos >= 0 && Pos < Size() ? Data[Pos] : QChar(0);
    return Ch;
}

void TMemoParserSource::Assign(const TParserSource& other) {
    Data = other.GetText();
}

void TMemoParserSource::SetChar(int index, QChar c) {
    if (index < 0 || index >= Size())
        throw rtl::Exception(QStringLiteral("Вввод символа за допустимый диапазон"));
    Data[index] = c;
}

void TMemoParserSource::GetLineInfo(int& column, int& line, QString& text) const {
    const int at = qBound(0, Pos, Size());
    line = int(Data.left(at).count(u'\n'));
    const qsizetype start = at == 0 ? 0 : Data.lastIndexOf(u'\n', at - 1) + 1;
    qsizetype end = Data.indexOf(u'\n', at);
    if (end < 0)
        end = Data.size();
    column = int(at - start) + 1;
    text = Data.mid(start, end - start);
    text.remove(u'\r');
}
