// Opening and creating documents from the main window: a new document, one taken from the archive, or
// a new one filled from another archived document. The main window keeps one editor window per document
// type and lists every document it opened among the shown documents; the window itself is the document
// window layer's (ShellHooks().OpenDocumentWindow), the archive choice the archive browser's
// (ShellHooks().MakeArchiveBrowser). Also here: the write-back of a saved document's key values into
// its archive records, and the small table operations the archive browser uses.
#pragma once

#include "platform/rtl/DateTime.h"
#include "ui/shell/ShellHooks.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class TArcDocument;
class TArchivModule;
class TLTable;
class TSouz;

// The archive browser's answers.
inline constexpr int abSelect = 1;
inline constexpr int abCancel = 2;
inline constexpr int abNew = 9008;
// Objects of the browser's source entries other than a document type.
inline constexpr int srcUserFiles = -2;    // "Польз. файлы": the working tables
inline constexpr int srcStorageArchive = -3;  // "Из архива ДХ": the document storage archive

// The archive browser "Выбор из архива документов" as the document commands use it.
class TArchiveBrowser {
  public:
    virtual ~TArchiveBrowser() = default;
    // Fills "Заполнить на базе...": the browser's own type, then "Польз. файлы" when files are allowed
    // ("Из архива ДХ" after it where the setting and the right allow), then the types a document may
    // be based on when linked types are allowed and the user holds the right to create documents.
    virtual void FillSourceTypes(bool allowLinked, bool allowFiles) = 0;
    // The entries' objects in order: a document type, srcUserFiles or srcStorageArchive.
    virtual QList<int> SourceObjects() const = 0;
    virtual int SelectedSource() const = 0;
    virtual void SelectSource(int index) = 0;
    virtual bool TableOpen() const = 0;
    // The documents the browser shows, counted no further than upTo.
    virtual int RecordCount(int upTo) const = 0;
    virtual void SetNewEnabled(bool on) = 0;
    virtual void First() = 0;
    // Modal: abSelect, abCancel, abNew, or another answer that shows the browser again.
    virtual int ShowModal() = 0;
    virtual uint32_t RecNo() const = 0;
    // The current record's field as text; none when the table has no such field.
    virtual std::optional<QString> FieldText(const QString& name) const = 0;
    // The records the user marked, in order.
    virtual QList<uint32_t> MarkedRecords() const = 0;
    // The folder of the document storage archive (stored form, trailing "\").
    virtual QString StorageFolder() const = 0;
    virtual void CloseTables() = 0;
};

// An entry of the shown documents, one per kind being edited, listed under the kind's title (Caption):
// the window variant, the rate date put in force for the document (0: the rate date was not changed)
// and the one its release puts back, and the kind of the editor window that asked for the document and
// is told its record when it is saved (999: none).
inline constexpr int kNoParentKind = 999;
inline constexpr int kNoRecord = -999;
struct TShowDocument {
    QString Caption;
    int DocType = 0;
    int Variant = 0;
    rtl::DateTime RateDateSet = 0;
    rtl::DateTime RestoreRateDate = 0;
    int ParentKind = kNoParentKind;
};

// The title a document of the type is listed under: its first archive slot's title.
QString ShownDocumentCaption(int docType);
// Ends the entry of the kind: the rate date it put in force goes back (when it differs), and the window
// of its parent kind hears of the saved record (kNoRecord: nothing saved). False when the kind has none.
bool ReleaseShownDocument(int docType, int record);

// The rate date mode of an opening: 0 ask the user, 1 the document's own date, 2 the current rates.
int RateDateMode(bool fromArchive, int targetType, int sourceType);
// The rate date a document about to be opened from the module (its first table on the record) is
// filled on, by mode: 0 asks "Заполнять на дату из документа?" (the document's date, the latest rates
// or a date picked), 1 the document's own date, 2 the latest rates; a number with "Усл" in it keeps
// the document's own date without asking, but one beginning with it when keepConditional is off. A
// document outside the rates (before 5 January 1996 or after the latest) changes nothing. The answer is the
// date to write into the model, 0 when it keeps its own; the entry holds the rate date put in force and the
// one to put back, the module the document's date and its rate date.
rtl::DateTime OpenShownDocument(TArchivModule& module, TShowDocument& shown, int mode, bool keepConditional);

QStringList RecordNumbersAsText(const QList<uint32_t>& numbers);
// Writes the number as text into the field of every record; nothing for an empty field name. False when
// the table does not open.
bool ResetKeyFieldInAllRecords(TLTable& table, const QString& fieldName, int number);
// Scopes the table to the records whose index key begins with the current record's document number
// (the type's key field, six digits with leading zeros).
void ScopeToCurrentKey(TLTable& table, int docType);
void ScopeToCurrentKey(TSouz& table, int docType);

// Writes the saved document's key values into its archive records under their record locks: the main
// table's and, for a cargo declaration, each goods item's. Tables not given are opened in the archive
// folder and closed again. 1 when written and the modified flag cleared; 0 when a table did not open,
// the record was not found or the user gave up on a busy record (the flag stays). The work area, the
// cursor and a given table's record are as before on every way out.
int WriteDocumentToArchive(TLTable* mainTable, TLTable* goodsTable, TArcDocument& document, bool& modified);

// The prepared source of an archive choice: the document and what the window needs with it.
struct TPreparedSource {
    TArcDocument* Document = nullptr;
    TDocOpenSource Source;
};

// The document commands. The shown documents are the main window's (found among the top windows).
// A new document's entry names the window that asked for it (kNoParentKind: the menu).
int CreateNewDocument(const TNewDocumentRequest& request, int parentKind);
void OpenDocumentFromArchive(int docType, TOpenMode mode, int variant);
// The archive choice; Prepared.Document is null when nothing is to open.
void ChooseArchiveSource(int docType, bool fromArchive, TPreparedSource& prepared, TShowDocument& shown);
