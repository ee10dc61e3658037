// The test bases' manager class, registered once for the test program.
#include "WindowSupport.h"

namespace {

const TQorDBManagerRegistration registration(u"TViewerTestManager"_s, [](const QString& file) {
    return std::unique_ptr<TQorDBManager>(new viewertest::TViewerTestManager(file));
});

}  // namespace
