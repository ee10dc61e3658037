// The previous-documents table of a PRIL8 goods item: a back-sheet table whose rows hold the kind, number
// and date of a previous document, its sheet of the TIR carnet, its goods number and a note. The kind's
// short name (KR_NAIM of T_DOC.DBF) rides along in the pair "_". The kind code and the date are edited in
// editors of the table's own, made on the editor window on first use and kept: the code editor (a masked
// line with an ellipsis button; the button or F4 runs the kind picker) and the date editor (a masked line
// with a four-digit year).
#pragma once

#include "model/boxes/BackTable.h"
#include "platform/vcl/ComboEdit.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <optional>

// The date selection window of the date editor: a date line and a calendar, opened on the given date (today
// for an invalid one); the chosen date, or nullopt when cancelled. It runs through the dialogs host.
std::optional<QDate> ChooseEditorDate(QWidget* parent, const QDate& start);

class TP8DocRow : public TBackDataItem {
  public:
    TP8DocRow(const QString& name, TBackTable* table);

    // For a PRIL8 goods item its consignment note number and the code of its customs office of departure
    // go into the same record first.
    void SaveToArchive(int16_t workArea) override;
    // Column 0 the row number; the others by their kind, column 1 with the kind's short name.
    QString GetCellText(int column) const override;
    // Column 1 looks the kind's short name up in T_DOC.DBF.
    void SetCellText(int column, const QString& text) override;
    // Columns 1 to 6 blank.
    bool IsEmptyRow() const override;

  protected:
    // Sets a pair without telling the row.
    void PutPair(const QString& name, const QString& value);
};

class TP8DocTable : public TBackTable {
  public:
    TP8DocTable(const QString& name, const QString& addonTitle, int archiveIndex, TGraphParent* parent,
                const QStringList& storedFieldNames, const QString& boxNo, const QString& letter);
    ~TP8DocTable() override;

    // Titles split at "\"; a "|" inside a title is its line break.
    QString GetColumnTitle(int column) const override;
    int GetColumnMaxLength(int column) const override;
    // 14 the date, 6 the sheet and goods numbers, 0 the others.
    int GetColumnDataType(int column) const override;
    QString GetColumnMask(int column) const override;
    Qt::Alignment GetColumnAlignment(int column) const override;
    // The kind picker of column 1 over T_DOC.DBF.
    void CellButtonClick(int column) override;
    TRowObject* CreateRow() override;
    int ColumnCount() const override { return 7; }
    int FixedColumnCount() const override { return 1; }

    using TGraphTable::GetCellEditor;
    // Remembers the cell and gives the editor that edits it, opened on the cell's text: the code editor for
    // column 1, the date editor for column 3, the window's cell editor for the others; nullptr when the
    // cell may not be edited or there is no editor window.
    QWidget* GetCellEditor(int column, int row) override;

    // Widens an editor narrower than its text leftwards, not past its parent's left edge.
    void EditorEnter(vcl::ComboEdit* editor);
    // A modified editor's text goes into the cell; a changed cell marks the document modified. The editor
    // is hidden and the cell forgotten.
    void EditorExit(vcl::ComboEdit* editor);
    // The button of the code editor.
    void EditorClick();
    // The button of the date editor: the date selection window; a chosen date goes into the editor.
    void DateEditorClick();

    vcl::ComboEdit* CodeEditor() const { return codeEditor_; }
    vcl::ComboEdit* DateEditor() const { return dateEditor_; }
    int EditRow() const { return editRow_; }
    int EditColumn() const { return editColumn_; }

  protected:
    // The editors on the editor window, made on first use; nullptr without a window.
    vcl::ComboEdit* CreateCodeEditor();
    vcl::ComboEdit* CreateDateEditor();
    // The code editor opened on a code cut or padded with "0" to two characters.
    vcl::ComboEdit* OpenCodeEditor(const QString& mask, const QString& code);
    // The date editor opened on the text's date; empty for a text that is no date.
    vcl::ComboEdit* OpenDateEditor(const QString& text);
    void RememberCell(int column, int row);
    // The row being edited; nullptr when none.
    TBackDataItem* EditedRow();

  private:
    vcl::ComboEdit* createEditor(QPointer<vcl::ComboEdit>& editor);

    QPointer<vcl::ComboEdit> codeEditor_;
    QPointer<vcl::ComboEdit> dateEditor_;
    int editRow_ = 0;
    int editColumn_ = -1;
};
