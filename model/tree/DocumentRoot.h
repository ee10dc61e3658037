// What the value tree needs of the document that roots it: its state byte (change notifications start
// work only while it is idle), the work areas of its seven archive tables and the form it is bound to.
// The document classes implement it beside their tree node base; goods items carry the marker below, so
// nodes find their document and their goods item by walking up the tree.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

class TGraphParent;
class TValue;

// Document states.
inline constexpr uint8_t dsIdle = 0;
inline constexpr uint8_t dsLoading = 1;
inline constexpr uint8_t dsBinding = 2;
inline constexpr uint8_t dsSaving = 3;
inline constexpr uint8_t dsCreating = 4;
inline constexpr uint8_t dsRecalcPayments = 6;
inline constexpr uint8_t dsConverting = 7;

// Work areas of archive tables 1 to 7 (index 0 is table 1); 0 means the slot has no open table.
using TWorkAreaSet = std::array<int16_t, 7>;

class TDocumentRoot {
  public:
    virtual ~TDocumentRoot() = default;

    virtual uint8_t GetState() const = 0;
    // The work-area set of the last load or save.
    virtual const TWorkAreaSet& GetCurrArchiv() const = 0;
    // The form the document is bound to; nullptr until bound.
    virtual QObject* GetBoundForm() const = 0;

    // The document's archive-number value (its text is the archive number); nullptr when none.
    virtual TValue* GetArchNumValue() const { return nullptr; }
    // The document kind code; 0 when unknown.
    virtual int GetDocKind() const { return 0; }

    bool IsIdle() const { return GetState() == dsIdle; }
    // Values are being read in or shown: their change handlers stay quiet.
    bool IsLoadingOrBinding() const { return GetState() == dsLoading || GetState() == dsBinding; }
};

// With tracing on, the line loadin.log gets when a node of a document is loaded from another work area
// than its document's table of the node's slot: path, area given, slot, the document's seven areas, then
// the stored field name of a value when one is given. Nothing when they agree, for work area 0 and
// outside documents. Tracing is looked at first: the check climbs to the document for every value loaded.
void LogAreaMismatch(const TGraphParent& node, int16_t workArea, const QString* storedFieldName = nullptr);

// Marks a goods item (one record of the kind's table 2) among the nodes of a document.
class TAdditionNode {
  public:
    virtual ~TAdditionNode() = default;
};

// A correction or copy that cannot be applied to a document.
class TCorrectDocumErr : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};
