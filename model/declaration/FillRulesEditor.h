// What the editor window does when the declaration's fill-rules code changes under it: it stores the code
// and applies its fill rules. The window implements it beside its widget base; without one the document
// keeps the code itself.
#pragma once

class TFillRulesEditor {
  public:
    virtual ~TFillRulesEditor() = default;
    virtual void SetFillRulesCode(int code) = 0;
};
