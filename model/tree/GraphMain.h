// Field nodes: tree nodes that stand for one field of an archive table (a value or a whole table box).
// Each owns a field description read from the kind's field-description table, one row per field name
// with columns per document mode: how the field shows and edits in this mode, how it is copied between
// documents and whether the archive table has it at all.
#pragma once

#include "model/tree/GraphParent.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <memory>

// Field states.
inline constexpr uint8_t fsHidden = 0;
inline constexpr uint8_t fsNotApplicable = 1;  // shown empty, saved empty
inline constexpr uint8_t fsReadOnly = 2;
inline constexpr uint8_t fsEditable = 3;

// Copy modes between documents.
inline constexpr uint8_t cmNever = 0;
inline constexpr uint8_t cmIntoEmpty = 1;
inline constexpr uint8_t cmAlways = 2;

struct TFieldDescription {
    int32_t DescRecNo = 0;   // the description row read; 0 when none
    QChar FieldType = u' ';  // C, D, I, L, M, N; blank when undescribed
    uint8_t FieldWidth = 0;
    uint8_t Decimals = 0;
    uint8_t FieldState = fsEditable;
    int32_t ModeCode = 0;
    QString PictureMask;  // at most 100 characters
    int32_t HelpContext = 0;
    int32_t MenuContext = -1;  // -1: none
    QString Caption;           // at most 60 characters
    uint8_t CopyMode = cmNever;
    bool NoTrim = false;  // stored with its spaces
    QString BoxNumber;    // at most 15 characters
    bool InArchive = true;
};

// A node whose other values follow the visibility of one of its field nodes (a code and its shadow name).
class TVisibilityFollower {
  public:
    virtual ~TVisibilityFollower() = default;
    virtual void FieldVisibilityChanged(TGraphMain* field, bool visible) = 0;
};

class TGraphMain : public TGraphParent {
  public:
    // The stored field name is kept in upper case; leading digits a caller puts before it are ignored
    // by the archive field routines.
    TGraphMain(const QString& name, TGraphParent* parent, const QString& storedFieldName);
    TGraphMain(const QString& name, int archiveIndex, TGraphParent* parent, const QString& storedFieldName);
    ~TGraphMain() override;

    // After the fourteen of every node:
    virtual bool GetEditable() const;
    // true: editable; false: not applicable unless already not applicable or read-only.
    virtual void SetEditable(bool on);
    virtual bool IsEmpty() const = 0;

    const QString& StoredFieldName() const { return storedFieldName_; }
    TFieldDescription& Description() { return desc_; }
    const TFieldDescription& Description() const { return desc_; }

    uint8_t GetState() const { return desc_.FieldState; }
    bool IsVisible() const { return desc_.FieldState != fsHidden; }
    uint8_t GetCopyMode() const { return desc_.CopyMode; }
    const QString& GetCaption() const { return desc_.Caption; }
    int32_t GetMenuContext() const { return desc_.MenuContext; }
    QChar GetFieldType() const { return desc_.FieldType; }
    int32_t GetModeCode() const { return desc_.ModeCode; }
    uint8_t GetFieldWidth() const { return desc_.FieldWidth; }
    const QString& GetBoxNumber() const { return desc_.BoxNumber; }
    int32_t GetHelpContext() const { return desc_.HelpContext; }
    bool IsInArchive() const { return desc_.InArchive; }
    bool GetNoTrim() const { return desc_.NoTrim; }

    void SetCaption(const QString& text);
    void SetPictureMask(const QString& text);
    void SetFieldWidth(int width);  // the low 8 bits
    // The net result is the given state; 0 hides, 1 and 2 show and stop editing, 3 shows and edits.
    void SetState(uint8_t state);
    // true: editable unless read-only or editable already; false: hidden. A parent that follows its
    // fields' visibility hears of a change.
    void SetVisible(bool on);

    // Field nodes alive in the process; the main window resets and reports the count.
    static int LiveCount();
    static void ResetLiveCount();

  private:
    QString storedFieldName_;
    TFieldDescription desc_;
};

// Every field node among the node's children gets the state byte as it is (no visibility rules, its own
// children untouched); other children are descended into.
void SetStateAll(TGraphParent* node, uint8_t state);
// Copies the field descriptions of the source tree over those of a target of the same shape, child by
// child up to the shorter list and up to the first pair of different classes. Values stay as they are.
void CopyFieldInfo(TGraphParent* target, TGraphParent* source);

// Reads the description row of the field (name padded to the width of FIELD) for the document mode from
// the description work area into desc. Fields hidden or not applicable in the mode empty the text that
// the caller has just read. The selected work area is selected again afterwards, also after an error.
void ReadFieldDescription(int16_t descWorkArea, const QString& fieldName, int mode, QString& text,
                          TFieldDescription& desc);

// For its lifetime each description row is read once for a work area and mode, however many values ask
// for it: the goods items of a document all read the same rows. Put around the load of one document,
// while its description table stays as it is; an inner one leaves the outer's rows in use.
class TDescriptionReadCache {
  public:
    TDescriptionReadCache();
    ~TDescriptionReadCache();
    TDescriptionReadCache(const TDescriptionReadCache&) = delete;
    TDescriptionReadCache& operator=(const TDescriptionReadCache&) = delete;

  private:
    struct Rows;
    std::unique_ptr<Rows> rows_;  // only in the outermost
};

// The load under way: 0 outside a TDescriptionReadCache, else a number of the outermost one, new for
// each. Other reference rows that every goods item reads again (the rate signs) are kept on it.
uint64_t DocumentLoadNumber();

// Writes, whether tracing is on or not, one line per field node of the subtree with a stored field name:
// the path, ": ", the field name, " - ", the caption and "(нет в архиве)" for a field the archive lacks.
// An empty file name means the program's log.
void DumpValueTree(const TGraphParent* node, const QString& logFileName);
