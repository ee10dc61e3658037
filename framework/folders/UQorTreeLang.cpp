/*
 * Splits a path text into elements with a state machine that reads one character at a time and
 * never looks back. Each separator appends an element and changes the state, and other characters
 * extend the last element's name or its last parameter line. The end state then decides whether
 * the text was complete, and the special folder names are turned into their own kinds last. For
 * example, \Items(Kind=A,Code=5).Name gives a folder, a parameter element with two lines, and a
 * property.
 */
#include "framework/folders/UQorTreeLang.h"

namespace qor {

bool TTreeLangAutomat::Run() {
    Elements.clear();
    if (Text.trimmed().isEmpty())
        return false;
    // A parameter element starts with one empty line, because line() takes the last one and needs
    // it to exist.
    auto add = [this](TTreeLangElId id, bool withLine) {
        Elements.push_back({id, QString(), withLine ? QStringList{QString()} : QStringList{}});
    };
    auto name = [this]() -> QString& { return Elements.back().Name; };
    auto line = [this]() -> QString& { return Elements.back().Params.last(); };

    TTreeLangState state = lsStart;
    for (const QChar c : Text) {
        switch (state) {
            case lsStart:
                if (c == u'(') {
                    add(eidParam, true);
                    state = lsSelParName;
                } else if (c == u'\\') {
                    add(eidFolder, false);
                    state = lsSelFolder;
                } else {
                    add(eidProp, false);
                    name() += c;
                    state = lsSelProp;
                }
                break;
            case lsSelFolder:
                if (c == u'(' || c == u'.' || c == u'\\') {
                    // A step must have a name before any separator, so "\\A" and "\(Kind=A)" are
                    // refused.
                    if (name().isEmpty()) {
                        state = lsError;
                    } else if (c == u'(') {
                        add(eidParam, true);
                        state = lsSelParName;
                    } else if (c == u'.') {
                        add(eidProp, false);
                        state = lsSelProp;
                    } else {
                        add(eidFolder, false);
                    }
                } else {
                    name() += c;
                }
                break;
            case lsSelProp:
                // No character ends a property name, so later dots, backslashes and brackets
                // become part of it.
                name() += c;
                break;
            case lsSelParName:
                if (c == u'=') {
                    if (line().isEmpty())
                        state = lsError;
                    else {
                        line() += c;
                        state = lsSelParValue;
                    }
                } else {
                    // A ")" or "," before the "=" is taken into the name, so "(Kind)" never leaves
                    // this state and is refused at the end.
                    line() += c;
                }
                break;
            case lsSelParValue:
                if (c == u')' || c == u',') {
                    // The line still ends with "=" when the value is empty, as in "(Kind=)"; a
                    // value that itself ends with "=" is refused too.
                    if (line().endsWith(u'='))
                        state = lsError;
                    else if (c == u')')
                        state = lsEndPar;
                    else {
                        Elements.back().Params << QString();
                        state = lsSelParName;
                    }
                } else {
                    line() += c;
                }
                break;
            case lsEndPar:
                if (c == u'.') {
                    add(eidProp, false);
                    state = lsSelProp;
                } else if (c == u'\\') {
                    add(eidFolder, false);
                    state = lsSelFolder;
                } else {
                    state = lsError;
                }
                break;
            default:
                break;
        }
        if (state == lsError)
            break;
    }
    // A text may stop only inside a non-empty name or just after ")". "\Goods." and "(Kind=A" both
    // fail here, as does a break on lsError.
    const bool named = (state == lsSelFolder || state == lsSelProp) && !name().isEmpty();
    if (!(named || state == lsEndPar)) {
        Elements.clear();
        return false;
    }
    // Only folder steps are converted, so a property named "^" stays a property.
    for (TTreeLangEl& el : Elements) {
        if (el.Id == eidFolder && el.Name == u"^")
            el.Id = eidParent;
        else if (el.Id == eidFolder && el.Name == u"@")
            el.Id = eidSelf;
    }
    return true;
}

}  // namespace qor
