// The communications bar: one window for the whole program, attached to the main window or to the
// document window whose communications button is down, and placed under that window's toolbar. The
// communications layer makes it; until a maker is installed there is no bar and the buttons only
// change their state.
#pragma once

#include <functional>
#include <memory>

class QWidget;

class TCommBar {
  public:
    virtual ~TCommBar() = default;
    // Normal style for the main window, stay-on-top for a document window.
    virtual void SetOwnerForm(QWidget* owner) = 0;
    virtual void AlignToOwner() = 0;
    virtual void SetShown(bool shown) = 0;
};

// The bar, made by the installed maker on first use; nullptr without a maker.
TCommBar* GetPnlComm();
// Installs the maker (an empty one removes it); a bar made before is freed.
void SetCommBarMaker(std::function<std::unique_ptr<TCommBar>()> maker);
// Whether one is installed (the program's wiring check reads it).
bool CommBarMakerInstalled();
