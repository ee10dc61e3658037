// Script texts as the parser reads them. A source has a name (a file name or a label, also the folder that
// relative file names of the text are taken from), the character last fetched, the position of the
// current character (-1 before the first) and a literal mode. Advancing skips blanks, control characters
// and comments in braces (nested) unless the source is in literal mode. The memo source holds its text
// whole in memory, as Windows-1251 text read from a file; function bodies are kept as such sources and
// read again on every call.
#pragma once

#include <QString>

class TParserSource {
  public:
    virtual ~TParserSource() = default;

    QString Name;
    QChar Ch;
    int Pos = -1;
    bool Raw = false;

    virtual void LoadFromFile(const QString& fileName) = 0;
    virtual void LoadFromString(const QString& text) = 0;
    virtual void Alloc(int size) = 0;
    // Stores the character at Pos in Ch and returns it.
    virtual QChar GetChar() = 0;
    virtual int Size() const = 0;
    // One step on (see the rule in the source); false once the end was already reached, or when the end
    // comes inside a comment.
    virtual bool NextChar();
    virtual void Assign(const TParserSource& other) = 0;
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& text) = 0;
    virtual void SetChar(int index, QChar c) = 0;
    // The 0-based line of the current character (lines end at LF, CR is ignored), its 1-based column and
    // the line's text without CR and LF.
    virtual void GetLineInfo(int& column, int& line, QString& text) const = 0;
};

class TMemoParserSource : public TParserSource {
  public:
    TMemoParserSource() = default;
    TMemoParserSource(const QString& name, const QString& text);

    QString Data;

    // The file's Windows-1251 text; a file that cannot be read gives an empty text. Pos := 0; the name is
    // the caller's to set.
    void LoadFromFile(const QString& fileName) override;
    void LoadFromString(const QString& text) override;
    // size characters of code 0.
    void Alloc(int size) override;
    QChar GetChar() override;
    int Size() const override { return int(Data.size()); }
    void Assign(const TParserSource& other) override;
    QString GetText() const override { return Data; }
    // Leaves the position alone.
    void SetText(const QString& text) override { Data = text; }
    // "Вввод символа за допустимый диапазон" for an index outside the text.
    void SetChar(int index, QChar c) override;
    void GetLineInfo(int& column, int& line, QString& text) const override;
};
