// What the module tests share: the field library loaded from the modules' own description files in a
// module folder, their packages found through the resource folder they name, a page to draw chart fields
// on, and a paint device that records the texts drawn on it with where they start.
#pragma once

#include "framework/document/handlers/Ufldlib.h"
#include "framework/render/page/PageFixture.h"
#include "framework/values/Uresour.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>

#include <cmath>
#include <memory>
#include <vector>

namespace modtest {

using namespace pagetest;

// The modules' description files copied into a folder of the test's, and the packages' folder made
// resource folder 0, as the program folder holds both.
class ModuleFolder {
  public:
    ModuleFolder() {
        QDir().mkpath(Folder());
        for (const char* name : {"qorhist12.ell", "Nestgrid.ell"})
            QFile::copy(QStringLiteral(MODULE_DESCRIPTIONS "/") + name, Folder() + "/" + name);
        SetResourcePath({QStringLiteral(MODULE_PACKAGES "/")});
    }
    ~ModuleFolder() { LoadResourcePath(); }
    ModuleFolder(const ModuleFolder&) = delete;
    ModuleFolder& operator=(const ModuleFolder&) = delete;

    QString Folder() const { return QString::fromStdString(dir.file("modules")); }

    testsupport::TempDir dir;
};

// A page whose field drawer reaches the modules through the field library.
class ModulePage : public PageTest, public ModuleFolder {
  protected:
    ModulePage() {
        library.LoadModules(Folder());
        qor::BindFldLibrary(Fd(), &library);
    }
    ~ModulePage() override { qor::BindFldLibrary(Fd(), nullptr); }

    // A module field of the page at the rectangle.
    qor::TDocFld& ModuleField(const char* module, int l, int t, int w, int h,
                              std::vector<docsupport::Prop> more) {
        more.insert(more.begin(), {{"Type", I(qor::ftExternal)}, {"Enable", I(1)}, {"Module", S(module)}});
        return Field(At(l, t, w, h, more));
    }

    // The field drawn through the library onto a recording device.
    std::unique_ptr<class TextRecorder> Record();
    // The field drawn through the library on a white page, its pixels to be read.
    void Draw() {
        Paint([&] { Fd().Draw(); });
    }

    qor::TFldLibrary library;
};

struct DrawnText {
    QString text;
    int left, top, width;
};

// One drawing call: the pen and brush colours it was made with, or the text it drew.
struct DrawnOp {
    QRgb pen, brush;
    QString text;
};

// Records every text drawn on it with its top-left corner and width, and every drawing call in order.
class TextRecorder : public QPaintDevice {
  public:
    std::vector<DrawnText> texts;
    std::vector<DrawnOp> ops;
    // The first call made with the colour as pen or brush; ops.size() when none was.
    size_t FirstWith(QRgb colour) const {
        for (size_t i = 0; i < ops.size(); ++i)
            if (ops[i].text.isEmpty() &&
                ((ops[i].pen & 0xFFFFFF) == colour || (ops[i].brush & 0xFFFFFF) == colour))
                return i;
        return ops.size();
    }
    size_t FirstText() const {
        for (size_t i = 0; i < ops.size(); ++i)
            if (!ops[i].text.isEmpty())
                return i;
        return ops.size();
    }

    QPaintEngine* paintEngine() const override { return &engine_; }

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return 400;
            case PdmHeight:
                return 300;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

  private:
    class Engine : public QPaintEngine {
      public:
        explicit Engine(TextRecorder& owner) : QPaintEngine(AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& s) override {
            if (s.state() & DirtyTransform)
                transform_ = s.transform();
            if (s.state() & DirtyFont)
                font_ = s.font();
            if (s.state() & DirtyPen)
                pen_ = s.pen().style() == Qt::NoPen ? 0xFF000000u : s.pen().color().rgb();
            if (s.state() & DirtyBrush)
                brush_ = s.brush().style() == Qt::NoBrush ? 0xFF000000u : s.brush().color().rgb();
        }
        void Op() { owner_.ops.push_back({pen_, brush_, QString()}); }
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QPointF top = transform_.map(p - QPointF(0, QFontMetricsF(font_, &owner_).ascent()));
            owner_.texts.push_back(
                {item.text(), qRound(top.x()), qRound(top.y()), int(std::ceil(item.width() - 1e-9))});
            owner_.ops.push_back({pen_, brush_, item.text()});
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { Op(); }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { Op(); }
        void drawRects(const QRectF*, int) override { Op(); }
        void drawLines(const QLineF*, int) override { Op(); }
        void drawEllipse(const QRectF&) override { Op(); }
        void drawPath(const QPainterPath&) override { Op(); }
        void drawPoints(const QPointF*, int) override { Op(); }
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
            Op();
        }
        Type type() const override { return User; }

      private:
        TextRecorder& owner_;
        QTransform transform_;
        QFont font_;
        QRgb pen_ = 0, brush_ = 0;
    };
    mutable Engine engine_{*this};
};

inline std::unique_ptr<TextRecorder> ModulePage::Record() {
    auto recorder = std::make_unique<TextRecorder>();
    {
        vcl::Canvas canvas(recorder.get());
        printer.OnPrint = [&](QObject*) { Fd().Draw(); };
        printer.MetaDraw(&canvas, 0, 0, 400, 300, 0, 0, 399, 299);
        printer.OnPrint = nullptr;
    }
    return recorder;
}

inline TVarValue F(double v) {
    TVarValue x(typFloat);
    x.WAsFloat(v);
    return x;
}

}  // namespace modtest
