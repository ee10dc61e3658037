// A library holding a class's table of unimplemented operations.
#include "platform/rtl/AbstractError.h"

namespace {

const rtl::AbstractClass kPackaged{"TPackagedStub", "UPackaged", {{"TQorClassStub", 4}}};

}  // namespace

extern "C" __attribute__((visibility("default"))) const rtl::AbstractClass* packagedClass() {
    return &kPackaged;
}
