// A package whose load registers a class of its own, which leaves the registry when it is unloaded.
#include "platform/vcl/classes/ClassRegistry.h"

namespace {

class TPackagedClassStub : public QObject {
    Q_OBJECT
};

const vcl::ClassRegistration<TPackagedClassStub> registration;

}  // namespace

#include "StubPackage.moc"
