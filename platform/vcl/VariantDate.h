// Dates carried in variants, as the class library's variants carry them: a date or date-time, or a
// number that is a date-time serial (days from 30 December 1899, 45322 being 31 January 2024), and, where
// the caller allows it, a text in the short date format.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QDate>
#include <QVariant>

#include <optional>

namespace vcl {

bool isNumberVariant(const QVariant& v);
// The date-time the variant holds; nullopt for none (an invalid date, a text not allowed or not a date).
std::optional<rtl::DateTime> variantDate(const QVariant& v, bool textToo = false);
// The calendar day of a date-time (invalid below day 1), and back.
QDate toQDate(rtl::DateTime date);
rtl::DateTime fromQDate(const QDate& date);

}  // namespace vcl
