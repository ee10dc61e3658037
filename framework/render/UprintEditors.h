// The in-place editors the renderer opens over a field: a masked caption answers that it wants Tab, so
// that Tab reaches the renderer's key handler instead of moving the focus; the text editor is a plain
// multi-line editor of its own class, as the page view tells it apart from a caption's.
#pragma once

#include "platform/vcl/MaskedEdit.h"

#include <QTextEdit>

class TPPUMaskEdit : public vcl::MaskEdit {
    Q_OBJECT
  public:
    using vcl::MaskEdit::MaskEdit;

  protected:
    bool focusNextPrevChild(bool) override { return false; }
};

class TMyMemo : public QTextEdit {
    Q_OBJECT
  public:
    using QTextEdit::QTextEdit;
};
