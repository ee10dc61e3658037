/*
 * Holds a value as bytes and converts only at the edges: text is encoded on the way in and decoded
 * when AsText or AsInteger asks for it.
 */
#include "exchange/remotecheck/Param.h"

#include "platform/rtl/FloatText.h"
#include "platform/win/TextCodec.h"

namespace {

QByteArray cp1251(const QString& text) {
    const std::string bytes = win::fromQString(text, win::CodePage::Cp1251);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace

TParam::TParam(const QString& name, const QString& text) : name_(name), value_(cp1251(text)) {}

TParam::TParam(const QString& name, QByteArray&& bytes) : name_(name), value_(std::move(bytes)) {}

QString TParam::AsText() const {
    return win::toQString(std::string_view(value_.constData(), size_t(value_.size())), win::CodePage::Cp1251);
}

int TParam::AsInteger() const {
    return rtl::strToInt(AsText());
}

bool TParam::AsBoolean() const {
    return value_ != "0";
}

QByteArray TParam::WireForm() const {
    QByteArray out = cp1251(name_);
    out += '{';
    // The size counts the value's bytes alone, without the CR LF added below: "ab" under the name
    // x goes out as "x{2}=ab".
    out += QByteArray::number(value_.size());
    out += "}=";
    out += value_;
    out += "\r\n";
    return out;
}
