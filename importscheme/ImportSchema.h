// An import scheme: which cells of which sheets of a workbook become which values of which fields of
// which target tables. A tree of items: the scheme holds tables, a table fields, a field its value
// sources (cell blocks, generated values, groups of further sources). Beside the tables the scheme keeps
// holders of what belongs nowhere and the size of every sheet when the blocks were laid out, from which
// anchored blocks follow a workbook of other dimensions.
#pragma once

#include "importscheme/Preprocess.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/FieldType.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

enum TRangeKind { rkRange, rkVariable, rkGroup };
enum THrzReadDirection { rdhLeftToRight, rdhRightToLeft };
enum TVrtReadDirection { rdvTopToBottom, rdvBottomToTop };
enum TReadOrder { rdbColumns, rdbRows };
enum TRangeGroupType { gtToRow, gtToCol };

// The class library's anchor set: bit 1 << kind.
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = unsigned;
constexpr TAnchors anchor(TAnchorKind kind) {
    return 1u << kind;
}
inline constexpr TAnchors kDefaultAnchors = anchor(akLeft) | anchor(akTop);

// A cell rectangle with its edges; empty when Right < Left or Bottom < Top, so (0, 0, 0, 0) is one cell.
struct TCellRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool isEmpty() const { return Right < Left || Bottom < Top; }
    bool contains(int col, int row) const {
        return Left <= col && col <= Right && Top <= row && row <= Bottom;
    }
    bool intersects(const TCellRect& other) const;
    bool operator==(const TCellRect&) const = default;
};

struct TCell {
    int Col = 0;
    int Row = 0;
    bool operator==(const TCell&) const = default;
};

// A sheet of the open workbook as the reader lists it.
struct TSheetSize {
    QString Name;
    int Cols = 0;
    int Rows = 0;
};

class TImportSchema;
class TSchemaItemsCollection;
class TCustomArea;
class TRange;
class TFieldArea;
class TDataSetArea;

// The base of every item: an item of a collection.
class TSchemaItem {
  public:
    explicit TSchemaItem(TSchemaItemsCollection* collection) : collection_(collection) {}
    virtual ~TSchemaItem() = default;
    TSchemaItem(const TSchemaItem&) = delete;
    TSchemaItem& operator=(const TSchemaItem&) = delete;

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    // name=value entries as delimited text with ";"
    QString ExtendedProps() const { return extendedProps_.delimitedText(); }
    void SetExtendedProps(const QString& text) { extendedProps_.setDelimitedText(text); }
    rtl::StringList& ExtendedPropsList() { return extendedProps_; }
    const rtl::StringList& ExtendedPropsList() const { return extendedProps_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }

    TSchemaItemsCollection* Collection() const { return collection_; }
    TImportSchema* Schema() const;
    int Index() const;
    // Moves the item to that place of its collection, as the class library's collection items do; a place
    // outside the collection is taken as its nearest end.
    void SetIndex(int index);

    virtual QString GetDisplayName() const;
    virtual QString Describe() const { return GetDisplayName(); }
    virtual void Validate(QStringList& lines) const = 0;
    // Copies the stored properties and everything below.
    virtual void Assign(const TSchemaItem& source);

  private:
    friend class TSchemaItemsCollection;
    TSchemaItemsCollection* collection_;
    QString caption_;
    rtl::StringList extendedProps_ = makeExtendedProps();
    bool readOnly_ = false;

    static rtl::StringList makeExtendedProps();
};

class TCustomArea : public TSchemaItem {
  public:
    using TSchemaItem::TSchemaItem;

    virtual void MoveTo(TCustomArea* target) { (void)target; }
    virtual TCustomArea* ParentArea() const { return nullptr; }
    virtual int ValueCount() const { return 0; }
    virtual int CycleLength() const = 0;
    virtual bool ContainsCell(int col, int row) const = 0;
    virtual bool Intersects(const TCellRect& rect) const = 0;
};

// An owning list of items that knows the scheme it belongs to, through its owner or directly.
class TSchemaItemsCollection {
  public:
    TSchemaItemsCollection(TImportSchema* schema, TCustomArea* owner) : schema_(schema), owner_(owner) {}
    virtual ~TSchemaItemsCollection() = default;
    TSchemaItemsCollection(const TSchemaItemsCollection&) = delete;
    TSchemaItemsCollection& operator=(const TSchemaItemsCollection&) = delete;

    int Count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    TSchemaItem* ItemAt(int index) const { return items_.at(size_t(index)).get(); }
    int IndexOf(const TSchemaItem* item) const;
    TImportSchema* Schema() const;
    TCustomArea* Owner() const { return owner_; }

    TSchemaItem* AddItem();
    void Delete(int index);
    void Clear() { items_.clear(); }
    void Move(int from, int to);
    // Takes the item out of its collection and appends it here.
    void Adopt(TSchemaItem* item);
    // Makes this list a copy of the other, item for item.
    void AssignItems(const TSchemaItemsCollection& source);

  protected:
    virtual std::unique_ptr<TSchemaItem> CreateItem() = 0;

  private:
    TImportSchema* schema_;
    TCustomArea* owner_;
    std::vector<std::unique_ptr<TSchemaItem>> items_;
};

template <class T>
class TItemList : public TSchemaItemsCollection {
  public:
    using TSchemaItemsCollection::TSchemaItemsCollection;
    T* Items(int index) const { return static_cast<T*>(ItemAt(index)); }
    T* Add() { return static_cast<T*>(AddItem()); }

  protected:
    std::unique_ptr<TSchemaItem> CreateItem() override { return std::make_unique<T>(this); }
};

using TRangeList = TItemList<TRange>;
using TFieldAreaList = TItemList<TFieldArea>;
using TDataSetAreaList = TItemList<TDataSetArea>;

// A value source: a cell block (rkRange), a generated value (rkVariable) or a group of sources (rkGroup).
class TRange : public TCustomArea {
  public:
    explicit TRange(TSchemaItemsCollection* collection);

    TRangeKind Kind() const { return kind_; }
    void SetKind(TRangeKind kind);
    int RepeatCount() const { return repeatCount_; }
    void SetRepeatCount(int count) { repeatCount_ = uint16_t(count); }
    TPreprocessRules& PreprocessRules() { return rules_; }
    const TPreprocessRules& PreprocessRules() const { return rules_; }
    void SetPreprocessRules(const TPreprocessRules& rules) { rules_ = rules; }

    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Right() const { return bounds_.Right; }
    int Bottom() const { return bounds_.Bottom; }
    const TCellRect& Bounds() const { return bounds_; }
    void SetLeft(int v) { SetBounds(v, bounds_.Top, bounds_.Right, bounds_.Bottom); }
    void SetTop(int v) { SetBounds(bounds_.Left, v, bounds_.Right, bounds_.Bottom); }
    void SetRight(int v) { SetBounds(bounds_.Left, bounds_.Top, v, bounds_.Bottom); }
    void SetBottom(int v) { SetBounds(bounds_.Left, bounds_.Top, bounds_.Right, v); }
    void SetBounds(int left, int top, int right, int bottom);

    TReadOrder ReadOrder() const { return readOrder_; }
    void SetReadOrder(TReadOrder order) { readOrder_ = order; }
    const QString& SourceDataSetName() const { return sourceDataSetName_; }
    void SetSourceDataSetName(const QString& sheet);
    THrzReadDirection HrzReadDirection() const { return hrz_; }
    void SetHrzReadDirection(THrzReadDirection d) { hrz_ = d; }
    TVrtReadDirection VrtReadDirection() const { return vrt_; }
    void SetVrtReadDirection(TVrtReadDirection d) { vrt_ = d; }
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors);
    int Step() const { return step_; }
    void SetStep(int step) { step_ = step; }
    const QString& StartValue() const { return startValue_; }
    void SetStartValue(const QString& value) { startValue_ = value; }
    TRangeGroupType GroupType() const { return groupType_; }
    void SetGroupType(TRangeGroupType type) { groupType_ = type; }
    TRangeList& Areas() { return areas_; }
    const TRangeList& Areas() const { return areas_; }

    QString GetDisplayName() const override;
    QString FullName() const;
    QString Describe() const override;
    void Validate(QStringList& lines) const override;
    void Assign(const TSchemaItem& source) override;

    void MoveTo(TCustomArea* target) override;
    TCustomArea* ParentArea() const override { return Collection() ? Collection()->Owner() : nullptr; }
    TFieldArea* OwnerFieldArea() const;
    int ValueCount() const override;
    int CycleLength() const override;
    bool ContainsCell(int col, int row) const override;
    bool Intersects(const TCellRect& rect) const override;
    // The record of the first value in the field's records; 0 without a field.
    int FirstRecordOf() const;

    // Cells of the block in reading order.
    int CellCount() const;
    TCell FirstCell() const;
    TCell LastCell() const;
    TCell NextCell(TCell cell) const;
    // The k-th cell in reading order, k from 0.
    TCell CellAt(int k) const;

    void RecordAnchors();
    void ApplyAnchors();

  private:
    TRangeKind kind_ = rkRange;
    uint16_t repeatCount_ = 1;
    TPreprocessRules rules_;
    TCellRect bounds_;
    TReadOrder readOrder_ = rdbColumns;
    QString sourceDataSetName_;
    THrzReadDirection hrz_ = rdhLeftToRight;
    TVrtReadDirection vrt_ = rdvTopToBottom;
    TAnchors anchors_ = kDefaultAnchors;
    int step_ = 0;
    QString startValue_;
    TRangeGroupType groupType_ = gtToRow;
    TRangeList areas_;
    // The anchor references and the sheet size they were taken on; not stored.
    int x_ = 0;
    int y_ = 0;
    int w0_ = 0;
    int h0_ = 0;
    bool adjusting_ = false;
};

// A target field and the sources of its values.
class TFieldArea : public TCustomArea {
  public:
    explicit TFieldArea(TSchemaItemsCollection* collection)
        : TCustomArea(collection), areas_(nullptr, this) {}

    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name) { fieldName_ = name; }
    int FieldPrecision() const { return fieldPrecision_; }
    void SetFieldPrecision(int v) { fieldPrecision_ = v; }
    int FieldSize() const { return fieldSize_; }
    void SetFieldSize(int v) { fieldSize_ = v; }
    vcl::TFieldType FieldType() const { return fieldType_; }
    void SetFieldType(vcl::TFieldType type) { fieldType_ = type; }
    bool KeyField() const { return keyField_; }
    void SetKeyField(bool on) { keyField_ = on; }
    bool AutoFill() const { return autoFill_; }
    void SetAutoFill(bool on) { autoFill_ = on; }
    TRangeList& Areas() { return areas_; }
    const TRangeList& Areas() const { return areas_; }

    QString GetDisplayName() const override;
    QString Describe() const override;
    void Validate(QStringList& lines) const override;
    void Assign(const TSchemaItem& source) override;

    void MoveTo(TCustomArea* target) override;
    TCustomArea* ParentArea() const override { return Collection() ? Collection()->Owner() : nullptr; }
    int ValueCount() const override;
    int CycleLength() const override;
    bool ContainsCell(int col, int row) const override;
    bool Intersects(const TCellRect& rect) const override;

  private:
    QString fieldName_;
    int fieldPrecision_ = 0;
    int fieldSize_ = 0;
    vcl::TFieldType fieldType_ = vcl::ftUnknown;
    bool keyField_ = false;
    bool autoFill_ = false;
    TRangeList areas_;
};

// A target table: its file name and fields.
class TDataSetArea : public TCustomArea {
  public:
    explicit TDataSetArea(TSchemaItemsCollection* collection)
        : TCustomArea(collection), areas_(nullptr, this) {}

    const QString& DataSetName() const { return dataSetName_; }
    void SetDataSetName(const QString& name) { dataSetName_ = name; }
    TFieldAreaList& Areas() { return areas_; }
    const TFieldAreaList& Areas() const { return areas_; }

    QString GetDisplayName() const override;
    QString Describe() const override;
    void Validate(QStringList& lines) const override;
    void Assign(const TSchemaItem& source) override;

    int ValueCount() const override;
    int CycleLength() const override;
    bool ContainsCell(int col, int row) const override;
    bool Intersects(const TCellRect& rect) const override;

  private:
    QString dataSetName_;
    TFieldAreaList areas_;
};

class TImportSchema {
  public:
    TImportSchema();
    TImportSchema(const TImportSchema&) = delete;
    TImportSchema& operator=(const TImportSchema&) = delete;

    // "sheet=C:R" entries as delimited text with ";"
    QString DataBounds() const { return dataBounds_.delimitedText(); }
    void SetDataBounds(const QString& text) { dataBounds_.setDelimitedText(text); }
    const rtl::StringList& DataBoundsList() const { return dataBounds_; }
    TDataSetAreaList& Areas() { return areas_; }
    const TDataSetAreaList& Areas() const { return areas_; }
    TDataSetAreaList& UnassignedAreas() { return unassigned_; }
    const TDataSetAreaList& UnassignedAreas() const { return unassigned_; }

    void ResetUnassigned();
    // The holder of fields that belong to no table, and its first field, which holds the ranges that
    // belong to no field. Null only while a load has emptied the holders it is about to fill.
    TDataSetArea* UnassignedTable() const;
    TFieldArea* UnassignedRanges() const;
    void MoveToUnassigned(TRange* range);
    void MoveAllToUnassigned(std::vector<TRange*>& ranges);

    // (columns, rows) recorded for the sheet; (0, 0) when none.
    TCell SheetSize(const QString& sheet) const;
    void UpdateDataBounds(const std::vector<TSheetSize>& sheets);
    void AdjustRanges();

    // The ranges of every table, then of the holders, that hold the cell on the sheet; groups expanded.
    void RangesAt(const QString& sheet, int col, int row, std::vector<TRange*>& list) const;
    void ValidateAll(QStringList& lines) const;

    // Nothing for an empty name. Raises what the file system raises.
    void SaveToFile(const QString& fileName, bool textForm = true) const;
    // Nothing for an empty name. On any failure the scheme is emptied and rtl::Exception
    // "Файл схемы имеет несовместимый формат." raised.
    void LoadFromFile(const QString& fileName);

  private:
    rtl::StringList dataBounds_;
    TDataSetAreaList areas_;
    TDataSetAreaList unassigned_;
};

// The first range of the item (a table, field or range) that holds the cell on the sheet.
TRange* FindRangeAt(TCustomArea* item, const QString& sheet, int col, int row);
// The first field of the table with exactly that name.
TFieldArea* FieldAreaByName(const TDataSetArea* table, const QString& name);
// X * C / W0 with a 64-bit intermediate, rounded to the nearest, halves away from zero.
int MulDiv(int number, int numerator, int denominator);
