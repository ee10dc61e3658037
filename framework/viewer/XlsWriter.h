// An Excel 97 workbook of one sheet, written by our own code: the BIFF8 record stream "Workbook" (the
// globals with fonts, formats, the sheet's place and the shared string table, then the sheet with its
// cells: texts as LABELSST, numbers as NUMBER) inside an OLE2 compound file of 512-byte sectors. The
// stream is padded to the mini-stream cutoff, so the file needs no mini stream; a FAT longer than the
// header's 109 entries goes on in DIFAT sectors.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>

class TXlsWriter {
  public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxCols = 256;

    explicit TXlsWriter(const QString& sheetName = QStringLiteral("Sheet1"));

    // Cells outside the sheet's 65536 rows and 256 columns raise an error. An empty text leaves the cell
    // blank, as Excel keeps it (FreeXL refuses a workbook with a zero-length shared string).
    void SetString(int row, int col, const QString& text);
    void SetNumber(int row, int col, double value);

    QByteArray Workbook() const;
    QByteArray CompoundFile() const;
    // Written whole or not at all; an error names the file.
    void SaveToFile(const QString& fileName) const;

  private:
    struct Cell {
        bool number = false;
        double value = 0;
        int sst = 0;
    };
    void check(int row, int col) const;

    QString sheetName_;
    QStringList strings_;
    QHash<QString, int> stringIndex_;
    int stringUses_ = 0;
    std::map<int, std::map<int, Cell>> rows_;
};
