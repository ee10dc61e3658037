/*
 * Wraps text greedily, character by character. LayoutTxt feeds one TLayout, which gathers word_,
 * moves a finished word to line_ and puts full lines into out_. The y offset runs on across input
 * lines.
 */
#include "framework/render/TextLayout.h"

namespace {

class TLayout {
  public:
    TLayout(int boxWidth, int lineHeight, const std::function<int(const QString&)>& width)
        : boxWidth_(boxWidth), lineHeight_(lineHeight), width_(width) {}

    void add(QChar c, bool endsWord) {
        word_ += c;
        if (endsWord)
            flush();
        if (width_(word_) > boxWidth_)
            breakWord();
    }
    void endOfLine() {
        flush();
        if (!line_.isEmpty())
            emitLine();
    }
    std::vector<TTxtLine> take() { return std::move(out_); }

  private:
    void emitLine() {
        out_.push_back({line_, y_});
        y_ += lineHeight_;
        line_.clear();
    }
    void flush() {
        // With one unit per character and a box of 5, "abc " plus "de " measures 7: "abc " goes
        // out and "de " starts the next line.
        if (width_(line_ + word_) > boxWidth_) {
            if (!line_.isEmpty())
                emitLine();
            line_ = word_;
        } else {
            line_ += word_;
        }
        word_.clear();
    }
    // As much of the word as still fits after the line (strictly narrower than the box) goes on it.
    void breakWord() {
        // In the same box, with line "ab " and word "cdefgh", k falls to 1, since 3 + 1 is below
        // 5: "ab c" goes out and "defgh" stays as the word. At k = 0 the line goes out without a
        // part of the word.
        qsizetype k = word_.size() - 1;
        while (k > 0 && width_(line_ + word_.left(k)) >= boxWidth_)
            --k;
        line_ += word_.left(k);
        word_.remove(0, k);
        emitLine();
    }

    int boxWidth_, lineHeight_;
    // A reference: the caller's function must outlive the layout.
    const std::function<int(const QString&)>& width_;
    QString line_, word_;
    int y_ = 0;
    std::vector<TTxtLine> out_;
};

}  // namespace

std::vector<TTxtLine> LayoutTxt(const QStringList& Lines, int BoxWidth, int LineHeight,
                                const QString& Delimiters, const std::function<int(const QString&)>& Width) {
    TLayout layout(BoxWidth, LineHeight, Width);
    for (const QString& line : Lines) {
        for (const QChar c : line)
            layout.add(c, c == u' ' || Delimiters.contains(c));
        layout.endOfLine();
    }
    return layout.take();
}
