// The class library's edit masks, as in "90.00.0000;1; ": the mask itself, then whether the literals are
// part of the text given back (0 no, anything else yes; yes when left out), then the character shown in
// open positions ("_" when left out). Mask characters:
//   L letter, required       l letter, optional
//   A letter or digit, req.  a letter or digit, optional
//   C any character, req.    c any character, optional
//   0 digit, required        9 digit, optional          # digit or sign, optional
//   > upper case from here   < lower case from here     <> neither
//   \ the next character is a literal                   _ a blank literal
//   / the date separator     : the time separator       ! optional characters leading in the text
// Every other character is a literal.
#pragma once

#include "platform/vcl/MaskEngine.h"

namespace vcl {

class EditMask : public MaskEngine {
  public:
    explicit EditMask(const QString& mask, const Separators& seps = Separators::program());

    bool saveLiterals() const { return saveLiterals_; }
    // The text given back: literals in their places when they are saved, open positions not filled as
    // blanks; with "!" in the mask the unfilled optional positions come first.
    QString text() const;
    QString textWithLiterals() const;
    QString textWithoutLiterals() const;
    // Puts a text in: with saved literals position by position (the text as text() gives it), otherwise
    // its characters fill the open positions in order. Characters a position refuses leave it blank.
    void setText(const QString& value);

    // Every required position is filled.
    bool isComplete() const;
    // The first required position not filled; -1 when there is none.
    int firstMissing() const;

  protected:
    bool accept(int pos, QChar& c) const override;

  private:
    enum class Case : char { None, Upper, Lower };
    std::vector<Case> cases_;
    bool saveLiterals_ = true;
    bool leadingBlanks_ = false;
};

}  // namespace vcl
