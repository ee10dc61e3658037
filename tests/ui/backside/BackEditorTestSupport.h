// Ground of the back-side editor tests: a back table in a private folder filled from rows given one a
// line, a document of the tests, and the editor prepared over them as OpenBackSideEditor prepares it.
#pragma once

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "model/boxes/BackRowsTestSupport.h"
#include "model/boxes/BackTableTestSupport.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/backside/BackSideHooks.h"
#include "ui/backside/FrmBackGtd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace backeditor {

// The editor prepared over a new back table at path holding recs, for a document of the test's own.
inline TFrmBackGtd& openBackEditor(std::unique_ptr<TFrmBackGtd>& window, TArcDocument& document, TLTable& back,
                                   const std::string& path, int kind, const std::vector<backrows::Rec>& recs,
                                   int goods) {
    backrows::makeBackTable(path, recs);
    backrows::pointAt(back, path);
    window = std::make_unique<TFrmBackGtd>();
    EXPECT_TRUE(window->PrepareEditor(&document, back, goods, nullptr, kind));
    return *window;
}

// A box 44 row in the editor's field panel, new (append) or the current one, as the panel shows it
// without the box 44 documents dialog.
inline void box44PanelRow(TFrmBackGtd& w, bool isNew = true) {
    if (isNew)
        w.Temp()->append();
    else
        w.Temp()->edit();
    w.LoadRowIntoPanel();
    w.SetMode(1);
}

class BackEditorTest : public ::testing::Test {
  protected:
    TFrmBackGtd& openEditor(int kind, const std::vector<backrows::Rec>& recs, int goods = 1) {
        if (window)
            window->ReleaseBackTable();
        return openBackEditor(window, doc, back, path, kind, recs, goods);
    }
    vcl::PictureEdit* entry(const QString& field) const {
        return window->findChild<vcl::PictureEdit*>(QStringLiteral("edFld") + field);
    }
    void TearDown() override {
        if (window)
            window->ReleaseBackTable();
        window.reset();
        BackSideHooks() = TBackSideHooks();
        BackSideClipboardText() = [] { return QString(); };
    }

    testsupport::TempDir dir;
    std::string path = dir.file("BACK.DBF");
    TLTable back;
    backtest::TestDoc doc;
    std::unique_ptr<TFrmBackGtd> window;
};

}  // namespace backeditor
