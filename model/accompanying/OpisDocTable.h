// One section of an inventory of documents: a table box whose rows name a document handed in (its kind
// from the document-category book, number, date, copy or original, sheets, copies, the declaration it
// was attached to before, a note, and in section III the customs office's request). The rows of all three
// sections share the inventory's second archive table, told apart by the section digit after the
// inventory's archive number in the key of tag NOM_P.
#pragma once

#include "model/transit/P8DocTable.h"
#include "model/tree/GraphTable.h"
#include "model/tree/RowObject.h"

#include <QPointer>

#include "platform/rtl/DateTime.h"

#include <QString>

#include <functional>

#include <vector>

class TSpravValue;
class TValue;

// The code cell's editor: a masked line with the book's button; its mask binds only what is typed, so an
// empty code leaves the cell without a mask error.
class TEmptyValidComboEdit : public vcl::ComboEdit {
  public:
    using vcl::ComboEdit::ComboEdit;
};

// The declaration number dialog of the previous-declaration column (title, number in and out, code,
// sequence, date; true on OK). The number editor's layer sets it; unset, the plain cell editor opens.
using TDeclNumberEditor = std::function<bool(const QString& title, QString& number, QString& code,
                                             QString& sequence, rtl::DateTime& date)>;
TDeclNumberEditor& OpisDeclNumberEditor();

// The main window's debug switch: while it is on, a filled document name is never replaced from the book.
extern bool KeepFilledDocumentNames;

class TOpisDocData : public TGraphParent {
  public:
    TOpisDocData(TGraphParent* parent, uint8_t section);

    // Every value but the section index.
    void Assign(TGraphParent* source) override;
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    bool IsEmpty() const;
    // The editing rule of a filled row's column.
    bool CellEditable(int column) const;
    // Whether a name from the book may replace the filled name for the code.
    bool ConfirmNameRewrite(const QString& code) const;

    TValue* tzRazdel;
    TValue* tzQuery;
    TValue* tzQueryD;
    TSpravValue* tzVidName;
    TValue* tzNumber;
    TValue* tzDate;
    TValue* tzCopy;
    TValue* tzList;
    TValue* tzKol;
    TSpravValue* tzPred1;
    TValue* tzPred2;
    TValue* tzPred3;
    TValue* tzPrim;

  private:
    // The thirteen values in their order.
    std::vector<TGraphParent*> values() const;
};

class TOpisDocRow : public TRowObject {
  public:
    explicit TOpisDocRow(TGraphTable* table);

    void Assign(TGraphParent* source) override;
    void SaveToArchive(int16_t workArea) override;
    QString GetCellText(int column) const override;
    void SetCellText(int column, const QString& text) override;
    void LoadRow(int16_t workArea, int16_t descWorkArea, int mode) override;
    bool IsEmptyRow() const override;

    void SetRowHighlight(uint8_t kind);
    uint8_t RowHighlight() const { return highlight_; }
    uint8_t Section() const { return section_; }
    TOpisDocData* Data() const { return data_; }

  private:
    uint8_t section_;
    uint8_t highlight_ = 0;
    TOpisDocData* data_;
};

class TOpisDocTable : public TGraphTable {
  public:
    // Section index 0, 1 or 2; the node "tzDocTables[n]" (n = section + 1) bound to "DOCTABLE_" + section.
    TOpisDocTable(uint8_t section, int archiveIndex, TGraphParent* parent);

    bool CanEditCell(int column, int row) const override;
    QString GetColumnTitle(int column) const override;
    int GetColumnMaxLength(int column) const override;
    int GetColumnDataType(int column) const override;
    QString GetColumnMask(int column) const override;
    Qt::Alignment GetColumnAlignment(int column) const override;
    void CellButtonClick(int column) override;
    uint8_t GetCellHighlight(int column, int row) const override;
    void SetCellHighlight(int column, int row, uint8_t kind) override;
    TRowObject* CreateRow() override;
    int ColumnCount() const override { return 12; }
    int FixedColumnCount() const override { return 1; }

    using TGraphTable::GetCellEditor;
    // After CanEditCell allowed it: the copy mark is chosen in "Что представлено?" and the previous
    // declaration in the number dialog (no editor then); Cancel there, and every other column, give the
    // window's cell editor. The row and column are remembered.
    QWidget* GetCellEditor(int column, int row) override;
    int EditRow() const { return editRow_; }
    int EditColumn() const { return editColumn_; }

    // The in-place editors on the editor window, made on first use (nullptr without a window): the code
    // editor, whose button runs the kind book, and the date editor with its date chooser. An empty code is
    // taken as it is: the mask only binds what is typed.
    vcl::ComboEdit* CreateCodeEditor();
    vcl::ComboEdit* CreateDateEditor();
    vcl::ComboEdit* CodeEditor() const { return codeEditor_; }
    vcl::ComboEdit* DateEditor() const { return dateEditor_; }
    // A modified editor's text goes into the remembered cell; the editor hides and the cell is forgotten.
    void EditorExit(vcl::ComboEdit* editor);
    // The code editor's button: the kind book of the row; a choice goes into the editor.
    void EditorClick();

    // The section's rows from and into archive table 2: the records whose NOM_P key is the document's
    // archive number (six digits) and the section digit.
    void LoadRows(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveRows(int16_t workArea);
    // Row n (1 to the row count); nullptr outside.
    TOpisDocData* RowData(int n);
    uint8_t Section() const { return section_; }

  private:
    uint8_t section_;
    int editRow_ = 0;
    int editColumn_ = -1;
    QPointer<vcl::ComboEdit> codeEditor_;
    QPointer<vcl::ComboEdit> dateEditor_;
};
