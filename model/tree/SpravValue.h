// Reference-bound values: a code and its name kept together with a reference table. Typing a code looks
// the name up, typing a name looks the code up, and the reference-book window picks a record; the found
// record may fill further values. The pair writes its own children directly, without change notification,
// and a busy byte keeps it from reacting to its own writes, so a lookup never starts another one.
// TSwitchValue is a value shown as a combo box or a group of option buttons.
#pragma once

#include "model/tree/GraphParent.h"
#include "model/tree/Value.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TSouz;

// The text as an xBase string literal, for every expression built from data.
QString XbaseLiteralText(const QString& text);

// The program-wide tariff-edition switches of the hidden mode dialog; both off at start.
extern bool TariffEdition2005;
extern bool TariffEdition2004;

// The logical field that filters a reference table by the tariff edition in force: TK2005 when the table
// has it and the 2005 switch is on; else TK2004 or TK2003 by the 2004 switch when it has TK2004; else
// PK900 when present; empty when none applies.
QString TariffEditionFilterField(const std::function<bool(const QString& field)>& hasField);
// The filter of a reference table: the edition field, the extra filter alone, or "(extra) .and. field".
QString TariffEditionFilter(const std::function<bool(const QString& field)>& hasField,
                            const QString& extraFilter);

// The folder of a reference table by its folder kind: "C" the common-files folder, "U" the work folder,
// else the program's reference-table folder. A file name that names a folder is taken as it is; a drive
// letter in it raises rtl::Exception: there are no drives here.
QString SpravTablePath(QChar folderKind, const QString& tableFile);

class TSpravValue;

// A further column the reference-book window shows beside the code and the name.
struct TSpravColumn {
    QString Field;
    QString Title;
    int Width = 0;  // in characters
};

// What the reference-book window is given and what it answers; the window itself lives above the model,
// which reaches it through the hook below.
struct TSpravRequest {
    QString Caption;
    QString TablePath;  // the table's full file name
    QString KeyField;
    QString ResultField;  // at most 10 characters
    QString Tag;
    QString PositionKey;  // the key to position on
    QString ExtraFilter;  // set and switched on when not empty
    QString FilterCaption;
    QString CommentField;  // the column shown as the chosen record's comment; empty when none
    QList<TSpravColumn> ExtraColumns;
    QMap<QString, QString> DependentFields;  // name -> "source|number"
    QStringList FillFields;                  // the fields the fill list asks for
};
struct TSpravChoice {
    QString Key;                    // empty: nothing chosen
    QString Result;                 // the result field without trailing blanks
    QMap<QString, QString> Fields;  // the chosen record's fields (upper-case names) and texts
};
using TSpravBrowser = std::function<TSpravChoice(const TSpravRequest&)>;
// Installs the window; an empty one (the default) chooses nothing.
void SetSpravBrowser(TSpravBrowser browser);
// Whether one is installed (the program's wiring check reads it).
bool SpravBrowserInstalled();

// One half of a reference-bound pair: a value its pair may set without telling anybody.
class TSpravPart : public TValue {
  public:
    using TValue::TValue;
    void SetTextDirect(const QString& text) { PutText(text); }
};

class TSpravValue : public TGraphParent, public TVisibilityFollower {
  public:
    // Busy states.
    static constexpr uint8_t bsIdle = 0;
    static constexpr uint8_t bsLookup = 1;
    static constexpr uint8_t bsCreating = 4;

    // Code is stored in the first field name; Name in the second when explicitName, else in "_" + the
    // first (ShadowName): the archive normally lacks that field, so the name comes from the table.
    TSpravValue(const QString& name, TGraphParent* parent, const QStringList& fieldNames, bool explicitName,
                bool refreshName);
    ~TSpravValue() override;

    void Assign(TGraphParent* source) override;
    // The lookup of the other half, then the box that holds the pair hears of the change.
    void ChildChanged(TGraphParent* changed) override;
    TGraphMain* FindValue(const QString& key, int kind) override;
    // A shadow name is shown read-only or hidden with its code.
    void FieldVisibilityChanged(TGraphMain* field, bool visible) override;
    // After the fourteen of every node. Kind 0 by code, 1 by name.
    virtual bool Lookup(int kind);
    virtual bool Choose();

    void AddField(const QString& name, const QString& source, int number);
    void ClearFields() { dependentFields_.clear(); }
    void AddValue(const QString& fieldName, TValue* value);
    void ClearValues();
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    bool IsEmpty() const;
    void MergeEmpty(TSpravValue* other);

    TSpravPart* Code() const { return code_; }
    TSpravPart* NameValue() const { return name_; }
    bool ShadowName() const { return shadowName_; }
    const QMap<QString, QString>& DependentFields() const { return dependentFields_; }

    int TableIndex = -1;
    uint8_t RefreshName = 0;
    QChar FolderKind = u' ';
    // (sender, kind) -> handled; kind 1 a lookup, 0 the choose window.
    std::function<bool(TSpravValue*, int)> OnLookup;
    // (sender, code) -> false stops a lookup by code and keeps a chosen name from replacing a filled one.
    std::function<bool(TSpravValue*, const QString&)> OnCheckCode;
    uint8_t Busy = bsIdle;
    QString TableFile;
    QString WindowTitle;
    QString CodeField = QStringLiteral("KOD");
    QString NameField = QStringLiteral("NAME");
    QString CodeTag = QStringLiteral("KOD");
    QString NameTag = QStringLiteral("NAME");
    QString ExtraFilter;
    QString FilterCaption;
    // The book's column the picker shows as a note on the current record; empty when the book has none.
    QString CommentField;
    // Columns the picker shows besides its own.
    QList<TSpravColumn> ExtraColumns;

  protected:
    // The lookup of the other half when the code or the name changed, unless the pair is busy or its
    // document is not idle (a shadow name follows its code always).
    void LookupChanged(TGraphParent* changed);

  private:
    struct Search {
        QString text;
        QString field;
        QString resultField;
        QString tag;
        TSpravPart* target = nullptr;
        bool byName = false;
    };
    bool lookupInTable(const Search& search);
    void copyFound(TSouz& table, const Search& search);
    void rebind(TValue* target);
    void passToParent(TGraphParent* changed);

    TSpravPart* code_ = nullptr;
    TSpravPart* name_ = nullptr;
    bool shadowName_ = false;
    QMap<QString, QString> dependentFields_;
    std::vector<std::pair<QString, TValue*>> fillValues_;
};

class TSwitchValue : public TValue {
  public:
    TSwitchValue(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames);

    void BindControls(QObject* form) override;
    // As a value; then, for kinds 0, 3 and 5, a key "_" + name (or "_" + digits + name for numbered
    // options) is tried without that prefix, so option button names without "dbe" find the value.
    TGraphMain* FindValue(const QString& key, int kind) override;

    int OptionCount = -1;  // -1: a two-way logical switch
    int FirstOption = 0;
};

// The payment kind of a payment code: the KOD of the first record of reference table 26 whose PLAT list
// holds "|" + code + "|"; the default when none does or the table does not open.
QString FindPaymentKind(const QString& code, const QString& defaultKind);
