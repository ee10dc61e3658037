// What the parser changes for the time a function body, a used or trapped file or an event is read, and
// gives back however the reading ends: the current source with its character, and the Debug flag, which
// inside such texts stays on only while GoDown is on.
#pragma once

#include "framework/engine/Parser.h"
#include "framework/engine/ParserDebug.h"

class TextScope {
  public:
    TextScope(TParser& parser, TParserSource* text)
        : parser_(parser), source_(parser.Source), ch_(parser.Ch), debug_(parser.Debug) {
        if (debug_) {
            debugFlag_ = debug_->Debug;
            debug_->Debug = debug_->Debug && debug_->GoDown;
        }
        if (text)
            parser.Source = text;
    }
    ~TextScope() {
        parser_.Source = source_;
        parser_.Ch = ch_;
        if (debug_)
            debug_->Debug = debugFlag_;
    }
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;

  private:
    TParser& parser_;
    TParserSource* source_;
    QChar ch_;
    TParserDebug* debug_;
    bool debugFlag_ = false;
};
