// A page view shown offscreen on a virtual page, with a clock the test moves and the pointer and keys
// sent as Qt events to the real widgets.
#pragma once

#include "PageFixture.h"

#include "framework/render/page/Uprv.h"

#include <QApplication>
#include <QTest>

namespace pagetest {

// Show has to run before any event is sent or any property is read, because doc is null until
// then. Members are destroyed in reverse order, so the view goes before both the page and the
// selection it points to.
class PreviewTest : public ::testing::Test {
  protected:
    // The members are already built when this body runs, so the density set here counts from Show
    // onwards and not for the view's own construction.
    PreviewTest() {
        vcl::setPixelsPerInch(96);
        vcl::Printer::systemHasPrinter() = [] { return false; };
        view.Selection = &selection;
        view.VirtualMode = true;
        view.VirtualWidth = 600;
        view.VirtualHeight = 800;
        // The lambda reads now on each call, so a test moves the view's time just by assigning to
        // that member.
        view.Clock = [this] { return now; };
        view.resize(300, 200);
    }
    ~PreviewTest() override { vcl::setPixelsPerInch(0); }

    void Show(std::initializer_list<docsupport::Fld> flds) {
        // The view lets the page it shows go before that page is freed.
        auto page = makeDoc(flds);
        view.SetDoc(page.get());
        doc = std::move(page);
        // The window is made active before FocusCursor, since Qt gives keyboard focus only inside
        // the active window.
        view.Printer->PreparePrinter();
        view.show();
        QApplication::setActiveWindow(&view);
        view.Printer->Preview();
        view.FocusCursor();
    }
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        QTest::mousePress(view.Printer, b, m, QPoint(x, y));
    }
    void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        QTest::mouseRelease(view.Printer, b, m, QPoint(x, y));
    }
    // Two Clicks in a row start one unit apart on the view's clock, while a bare Press and Release
    // leave the clock where it was.
    void Click(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        Press(x, y, b, m);
        Release(x, y, b, m);
        now += 1;
    }
    // A move with the left button held.
    void Drag(int x, int y, Qt::KeyboardModifiers m = {}) {
        // Qt expects no causing button on a move; the held button goes in the argument after it,
        // and that alone separates Drag from Hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view.Printer->mapToGlobal(QPointF(x, y)),
                         Qt::NoButton, Qt::LeftButton, m);
        QApplication::sendEvent(view.Printer, &move);
    }
    void Hover(int x, int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view.Printer->mapToGlobal(QPointF(x, y)),
                         Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(view.Printer, &move);
    }
    // The events go straight to the cursor widget whatever has the focus, and they carry no text,
    // only the key code and modifiers.
    void Key(int key, Qt::KeyboardModifiers m = {}) {
        QKeyEvent down(QEvent::KeyPress, key, m);
        QApplication::sendEvent(view.Cursor, &down);
        QKeyEvent up(QEvent::KeyRelease, key, m);
        QApplication::sendEvent(view.Cursor, &up);
    }
    // A missing property reads as -999, but the field itself must exist because the pointer is
    // used unchecked.
    int Get(const char* fld, const char* prop) { return doc->GetDocFld(fld)->GetInteger(prop, -999); }
    QStringList Selected() const { return selection.toStringList(); }

    double now = 100;
    qor::TSelection selection;
    // The pages outlive the view that shows them.
    std::unique_ptr<qor::TDoc> doc;
    qor::TPPUPreview view;
};

inline std::vector<docsupport::Prop> Box(int l, int t, int w, int h,
                                         std::vector<docsupport::Prop> more = {}) {
    // The defaults go in front of the caller's list, so a caller can name "Type" again further on,
    // as the design tool test does to get a text field.
    more.insert(more.begin(), {{"Type", I(qor::ftCaption)}, {"Enable", I(1)}});
    return At(l, t, w, h, more);
}
inline std::vector<docsupport::Prop> Edit(int l, int t, const QString& caption,
                                          std::vector<docsupport::Prop> more = {}) {
    more.insert(more.begin(), {{"Focus", I(1)}, {"Caption", S(caption)}});
    return Box(l, t, 60, 20, more);
}

}  // namespace pagetest
