// The embedded-collection field module: while its document is live, each field whose "Module" names it
// stands on the page as a control of the class its "EmbedColClassName" gives (TEmbedColForm or a class
// derived from it), sized to the field and coloured by its properties. The field's "Control" holds an
// id of the live control, never its address: a document saved while a field was on keeps a stale id,
// which turning off then finds nothing for.
#pragma once

#include "framework/document/handlers/ExternalHandler.h"

#include <QPointer>
#include <QWidget>

#include <map>

class TEmbedColHandler : public qor::TExternalHandler {
    Q_OBJECT
  public:
    Q_INVOKABLE TEmbedColHandler();
    ~TEmbedColHandler() override;

    void InitFld(qor::TDocFld* Fld) override;
    void TurnOnFld(qor::TAbstractDocDraw* Draw) override;
    void TurnOffFld(qor::TAbstractDocDraw* Draw) override;
    // The control made for the field on the parent, or nullptr when its class is not a registered
    // collection form.
    virtual QWidget* FldToControl(qor::TDocFld* Fld, QWidget* Parent, qor::TAbstractDocDraw* Draw);
    virtual void ControlToFld(QWidget* Control, qor::TDocFld* Fld);
    // The live control of an id a field holds; nullptr for an id of none.
    QWidget* ControlOf(int Id) const;

  private:
    std::map<int, QPointer<QWidget>> controls_;
    int lastId_ = 0;
};
