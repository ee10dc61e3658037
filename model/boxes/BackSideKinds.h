// The back side of a document as stored rows: the twenty back-side kinds (box, letter, whether the rows
// belong to a goods item, copy targets, captions, field list), the six-character GRAFA key of a kind's
// rows, the field definition lines every row layout is built from, and the readers that look at stored
// rows without the back-side editor. The NAME;VALUE line rules of the row records live in BackTable.h.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class TLTable;

inline constexpr int BackSideKindCount = 20;

// One entry of the kinds table.
struct TBackSideKind {
    int box = 0;               // 0 where the kind belongs to no printed box
    QChar letter = u'*';       // "*" where the box has no letter
    bool perGoods = false;     // rows belong to a goods item (or an additional sheet)
    QList<int> copyTargets;    // kinds the editor offers to copy the rows into
    QString copyCaption;       // how the kind is named as a copy target
    QString windowCaption;     // "%.2d" takes the goods number
};

// The kind's entry; kinds are 0 to 19 (no range check, as the callers never pass others).
const TBackSideKind& BackSideKind(int kind);
// The kind's box and letter; the goods number is multiplied by the kind's per-goods flag.
void BackBoxInfo(int kind, int& box, QChar& letter, int& goods);
// "%.3d" goods (0 for a kind not per goods) + "%.2d" box + letter: 00018*, 005311, 00200*.
QString BackRowKey(int goods, int kind);
// "|18*|21*|29*|...|": every kind but the three box 44 kinds, built once.
const QString& BackSideKindCodes();

// One parsed field definition line.
struct TAvailField {
    QString Name;        // at most 10 characters
    QChar Type;          // C, N, D, M
    int Width = 0;
    int Decimals = 0;
    QString Mask;
    QChar Picker = u' ';  // "0" + picker number, blank without a picker
    QString Caption;      // "|" starts a new caption line
    QString Companion;    // the column with the code's readable name, empty when none
    QString LinkedText;
    QStringList Linked;

    // Keeps the text and, unless it is blank, splits it at "," into the list.
    void SetLinkedFields(const QString& text);
    bool HasPicker() const { return Picker != u' '; }
    int PickerNumber() const { return HasPicker() ? Picker.unicode() - u'0' : -1; }
};

// The field definition lines of a kind, in order; none for kinds 17, 18 and any other without rows.
// The field K32 of kind 15 is left out unless the document is a value correction form.
QStringList BackFieldLines(int kind, bool correctionForm);
// The lines parsed: blank lines skipped but counted for the "FV__nnn" companion names.
std::vector<TAvailField> ParseFieldLines(const QStringList& lines);

// A TIR carnet number: 8 characters reading as a non-zero integer, or 10 whose characters 3 to 10 do.
bool IsCarnetNumber(const QString& text);

// The open back table's tags GRAFA (the row key) and N_TOV (the goods number), made in its structural
// index when it lacks them; false when they cannot be made. Without them no reader can keep to a kind's
// rows, and a save would take every row of the table for the kind's.
bool EnsureBackSideTags(TLTable& table);

// Looks for the rows of (goods, kind) in the back table, which may be open or closed (opened with retry
// and closed again). With continueFromCurrent the search starts after the current record. Wanted pairs
// ("NAME=VALUE") must all match one record's data; a row record's ";" reads as "=". With keepPosition the
// table stays open, ordered by GRAFA without a scope, on the first (or matching) record.
bool ReadBackSideLines(TLTable& table, int goods, int kind, bool continueFromCurrent,
                       const QStringList* wanted, bool keepPosition);
// ReadBackSideLines of each kind, in ascending order, until one has rows.
bool AnyBackSideLines(TLTable& table, int goods, const QList<int>& kinds);
