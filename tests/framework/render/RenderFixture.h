// What the renderer's tests share: a fixed screen resolution of 96, no system printer (a PDF file only
// when a test names one), and reading back what was drawn.
#pragma once

#include "framework/render/Uprint.h"
#include "platform/vcl/Printer.h"
#include "platform/vcl/Screen.h"
#include "support/TempDir.h"

#include "platform/vcl/InkedBox.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

namespace rendertest {

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vcl::setPixelsPerInch(96);
        vcl::Printer::systemHasPrinter() = [this] {
            ++printerQuestions;
            return false;
        };
        printer().setOutputFileName(QString());
        printer().setDeviceMode(vcl::DeviceMode{});
    }
    void TearDown() override {
        if (printer().printing())
            printer().abort();
        printer().setOutputFileName(QString());
        printer().setDeviceMode(vcl::DeviceMode{});
        vcl::Printer::systemHasPrinter() = [] { return false; };
        vcl::setPixelsPerInch(0);
    }
    static vcl::Printer& printer() { return vcl::Printer::instance(); }
    QString file(const char* name) const { return QString::fromStdString(dir.file(name)); }
    // Print into a PDF file of the test's folder from now on.
    QString printToPdf() {
        const QString pdf = file("page.pdf");
        printer().setOutputFileName(pdf);
        return pdf;
    }

    testsupport::TempDir dir;
    int printerQuestions = 0;
};

using vcltest::inked;

// Expects each listed pixel of the canvas (logical coordinates) to have its colour.
inline void expectPixels(vcl::Canvas& canvas, std::initializer_list<std::pair<QPoint, vcl::Color>> pixels) {
    for (const auto& [at, colour] : pixels)
        EXPECT_EQ(canvas.pixel(at.x(), at.y()), colour) << "at " << at.x() << "," << at.y();
}

}  // namespace rendertest
