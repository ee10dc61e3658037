// The selection aggregate: the selected fields of a page edited as if they were one. It is itself a field
// holding the properties every selected field has with the same type, valued as the first; the property
// inspector edits it and Commit writes the named changes back into every selected field. The group layout
// of the inspector's alignment buttons works on the page fields directly.
#pragma once

#include "framework/document/Udoc.h"
#include "framework/render/page/Usell.h"

#include <QString>
#include <QStringList>

#include <vector>

class QObject;

namespace qor {

class TAgregator : public TDocFld {
  public:
    TAgregator() = default;

    // Neither is owned; both start as nullptr.
    TDoc* Doc = nullptr;
    TSelection* Selection = nullptr;
    void SetDoc(TDoc* Page) { Doc = Page; }
    void SetSelection(TSelection* Value) { Selection = Value; }

    // Rebuilt from the selection: the properties of the first selected field that every other one has
    // with the same type, in its order and with its values. Names the page lacks are passed over.
    void Select();
    // "*" first: nothing (the page fields were changed already). "" first: every property whose text
    // differs from the first field's is written into every selected field. Otherwise each name is written
    // into every selected field (created where missing), or deleted from them when the aggregate has no
    // such property any more.
    void Commit(const QStringList& Names);

    // Align the right or bottom edges, centre across or down on the first selected field; spread the left
    // (top) edges evenly between the smallest and the largest, in selection order.
    void AllRight(QObject* Sender);
    void AllDown(QObject* Sender);
    void AllHC(QObject* Sender);
    void AllVC(QObject* Sender);
    void AllHEq(QObject* Sender);
    void AllVEq(QObject* Sender);

  private:
    // The selected fields the page has, in selection order.
    std::vector<TDocFld*> SelectedFlds() const;
    // Every other selected field's Pos := R - Size div Part, R being the first field's Pos + Size div Part.
    void AlignOn(const QString& Pos, const QString& Size, int Part);
    void Spread(const QString& Pos);
};

}  // namespace qor
