// The tables the catalogue writer makes, in the demo's table list format (one table a line: file,
// folder, tags, keys, fields) with their rows as CSV: the field-description tables of the modelled
// kinds, the table catalogue DBNAMES.DBF with every table's structure, and the index catalogue
// INDEXES.DBF with every tag.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct TTableField {
    QString Name;
    QChar Type = u'C';
    int Width = 10;
    int Decimals = 0;
};

struct TTableTag {
    QString Name;
    QString Key;
};

struct TTableSpec {
    QString File;    // "VAR.DBF"
    QString Folder;  // "DBF", ".", "ARCHIV", "PRINTER" as in the demo's list
    std::vector<TTableTag> Tags;
    std::vector<TTableField> Fields;
    std::vector<QStringList> Rows;  // CSV cells in field order
    bool Ntx = false;
};

// Fields written NAME:TYPE:WIDTH[:DECIMALS] separated by ","; raises std::runtime_error on one it
// cannot read.
std::vector<TTableField> ParseFieldList(const QString& text);
// A line of the demo's table list; raises std::runtime_error on a line it cannot read.
TTableSpec ParseTableLine(const QString& line);
QString TableLine(const TTableSpec& table);
QString CsvText(const TTableSpec& table);
// The fixed-column structure description of a catalogue record, one line a field ended by CR LF.
QString StructureText(const std::vector<TTableField>& fields);
