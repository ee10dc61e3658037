// A package that registers one class while it is loaded.
#include "platform/vcl/classes/ClassRegistry.h"

namespace {

class TPackagedThing : public QObject {
    Q_OBJECT
};

const vcl::ClassRegistration<TPackagedThing> registration;

}  // namespace

#include "TestPackage.moc"
