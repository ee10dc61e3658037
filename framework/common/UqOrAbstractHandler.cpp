#include "framework/common/UqOrAbstractHandler.h"

#include "framework/values/ModuleInfo.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString kLineEnd = QStringLiteral("\n\r");

// Installed as the unit is initialised, as the program starts. The build links this unit into every
// program that links the folder (see its CMakeLists.txt), although nothing calls it by name.
const bool installed = [] {
    rtl::setAbstractErrorHandler(qOrAbstractErrorHandler);
    return true;
}();

}  // namespace

extern "C" const bool qOrAbstractHandlerUnit = installed;

QString AbstractReport(const rtl::AbstractClass& cls) {
    const QString package = qor::inMainProgram(&cls) ? QStringLiteral("Main Program")
                                                     : QFileInfo(qor::moduleFileOf(&cls)).fileName();
    QString report =
        QStringLiteral("Class %1 (Unit: %2; package: %3) contains the following abstract methods:")
            .arg(QString::fromLatin1(cls.className),
                 cls.unitName ? QString::fromLatin1(cls.unitName) : QStringLiteral("Unknown"), package) +
        kLineEnd;
    std::vector<rtl::AbstractMethod> methods = cls.methods;
    std::stable_sort(
        methods.begin(), methods.end(),
        [](const rtl::AbstractMethod& a, const rtl::AbstractMethod& b) { return a.slot < b.slot; });
    for (const rtl::AbstractMethod& m : methods)
        report += QStringLiteral("Introduced in: %1; VMT: %2")
                      .arg(QString::fromLatin1(m.introducedIn))
                      .arg(m.slot) +
                  kLineEnd;
    return report;
}

void qOrAbstractErrorHandler(const rtl::AbstractClass& cls) {
    throw rtl::AbstractError(AbstractReport(cls));
}
