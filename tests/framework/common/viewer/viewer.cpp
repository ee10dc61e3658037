// viewer [entries [text]]: a program that hosts the framework's log under its own name, logs the entries
// ("text #n") and ends.
#include "framework/common/UqOrLogManager.h"

#include <QString>

#include <cstdlib>

int main(int argc, char** argv) {
    const int entries = argc > 1 ? std::atoi(argv[1]) : 0;
    const QString text = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("entry");
    qOrLogManager = std::make_unique<TqOrLogManager>(QString());
    for (int i = 1; i <= entries; ++i)
        qOrLog(QStringLiteral("%1 #%2").arg(text).arg(i));
    qOrLogManager.reset();
    return 0;
}
