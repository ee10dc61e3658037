// What the page tests share: a screen of 96 pixels per inch, pages built in one line each, and a renderer
// whose screen pass runs the test's drawing so pixels can be read back.
#pragma once

#include "framework/render/page/FldHandlers.h"
#include "framework/render/page/Udocdraw.h"
#include "platform/vcl/Printer.h"
#include "platform/vcl/Screen.h"

#include "framework/document/DocSupport.h"

#include <functional>

#include <gtest/gtest.h>

namespace pagetest {

using docsupport::makeDoc;

inline TVarValue I(int v) {
    TVarValue x(typInteger);
    x.WAsInteger(v);
    return x;
}
inline TVarValue S(const QString& v) {
    TVarValue x(typString);
    x.WAsString(v);
    return x;
}
inline TVarValue M(const QStringList& lines) {
    TVarValue x(typMemo);
    TVMemo memo;
    memo.addStrings(lines);
    x.WAsMemo(memo);
    return x;
}
// The four position properties, then the rest.
inline std::vector<docsupport::Prop> At(int l, int t, int w, int h, std::vector<docsupport::Prop> more = {}) {
    std::vector<docsupport::Prop> props{{"Left", I(l)}, {"Top", I(t)}, {"Width", I(w)}, {"Height", I(h)}};
    props.insert(props.end(), more.begin(), more.end());
    return props;
}

// A field library that records the names of the fields it is asked to draw.
struct DrawnFields : qor::TFldHandlerLibrary {
    QStringList drawn;
    void DrawFld(qor::TAbstractDocDraw* d) override { drawn << d->Data().FieldName; }
    void DemoFld(qor::TAbstractDocDraw*) override {}
    void EditFld(qor::TAbstractDocDraw*) override {}
    void PostFld(qor::TAbstractDocDraw*) override {}
    void RecalcFld(qor::TAbstractDocDraw*) override {}
    void LocateFld(qor::TAbstractDocDraw*) override {}
    void CrossFld(qor::TAbstractDocDraw*) override {}
    void TurnOnFld(qor::TAbstractDocDraw*) override {}
    void TurnOffFld(qor::TAbstractDocDraw*) override {}
};

// A renderer and a document drawer on it.
class PageRig {
  public:
    PageRig() {
        vcl::setPixelsPerInch(96);
        vcl::Printer::systemHasPrinter() = [] { return false; };
        printer.VirtualPaper = true;
        printer.PaperWidth = 200;
        printer.PaperHeight = 100;
        printer.PrinterChange();
        draw.Data().Printer = &printer;
        draw.Data().DocPen = vcl::Pen{};
        draw.Data().DocFont.setSize(10);
    }
    ~PageRig() { vcl::setPixelsPerInch(0); }
    PageRig(const PageRig&) = delete;
    PageRig& operator=(const PageRig&) = delete;

    // Runs the drawing in a screen pass over a white page.
    void Paint(const std::function<void()>& drawing) {
        printer.OnPrint = [&](QObject*) {
            printer.Clear();
            drawing();
        };
        printer.Preview();
        printer.OnPrint = nullptr;
    }
    vcl::Color Pixel(int x, int y) { return printer.Canvas().pixel(x, y); }
    bool Inked(int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (Pixel(x, y) != vcl::clWhite)
                    return true;
        return false;
    }
    qor::TFldDraw& Fd() { return draw.FldDraw(); }
    qor::TFOData& Data() { return draw.Data(); }
    void Show(qor::TDoc& doc) { draw.Doc = &doc; }

    // The only field of a page of its own, current in the field drawer.
    qor::TDocFld& Field(std::vector<docsupport::Prop> props) {
        doc = std::make_unique<qor::TDoc>();
        const int h = doc->cmdHCDF("F", -1);
        for (const auto& p : props)
            doc->cmdHCFP(h, p.name, p.value.VarType(), &p.value);
        Show(*doc);
        Fd().Fld = doc->GetDocFld("F");
        Data().FieldName = "F";
        return *Fd().Fld;
    }

    TPPUPrinter printer;
    qor::TDocDraw draw;
    std::unique_ptr<qor::TDoc> doc;
};

class PageTest : public ::testing::Test, public PageRig {};

}  // namespace pagetest
