// A command line split into arguments as the class library's run time splits one: characters of code 32
// or less separate them, double quotes group (and are dropped, also inside an argument: a"b c"d is the
// one argument ab cd), "" alone is an empty argument.
#pragma once

#include <QString>
#include <QStringList>

namespace rtl {

QStringList splitCommandLine(const QString& text);

}  // namespace rtl
