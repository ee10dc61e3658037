// A design-tool package: its load registers TRecordingTool, an editing tool (no browser) that counts the
// service-field events it is handed in its property "serviced".
#include "framework/render/page/Udetool.h"
#include "platform/vcl/classes/ClassRegistry.h"

class TRecordingTool : public qor::TDesignTool {
    Q_OBJECT
  public:
    Q_INVOKABLE TRecordingTool() = default;

    bool IsBrowser() override { return false; }
    void ServiceFld(QObject*, qor::TDoc*, qor::TDocFld*, int Index) override {
        setProperty("serviced", property("serviced").toInt() + 1);
        setProperty("servicedIndex", Index);
    }
};

namespace {
const vcl::ClassRegistration<TRecordingTool> registration;
}

#include "ToolPackage.moc"
