// The identities of archive documents handed between the archive browser and the jobs that take
// documents out of the archive (conversion, print, links, deletion): one TIdent per chosen document,
// gathered in a TIdentList in choice order. An identity may stand in several lists at once (a job's
// entry takes the browser's list), so the lists share their identities.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class TArcDocSetOrOne;
class TLTable;
class TSouz;

// Every identity alive is counted in one program-wide list: made with the first identity, freed with
// the last. The lists share their identities, so an identity goes when its last list lets go of it;
// FreeIdents, called when a job is over, empties every identity list still alive, so that nothing the
// job gathered outlives it.
int IdentListCount();
bool IdentListExists();
void FreeIdents();

// An identity's place in the program-wide list; a copy takes a place of its own.
class TLiveIdent {
  public:
    TLiveIdent();
    TLiveIdent(const TLiveIdent& other);
    TLiveIdent& operator=(const TLiveIdent&) { return *this; }
    ~TLiveIdent();
};

class TIdent {
  public:
    explicit TIdent(int docType = 0) : DocType(docType) {}

    // From the current record of an open archive table of the type; every field is read only when the
    // table has it. A closed table leaves everything empty and RecordNo 0.
    void AssignFromRecord(TSouz& table, int docType);
    void AssignFromRecord(TLTable& table, int docType);
    // From an open document (the current one of a set): its header record (-1 while it is not saved),
    // FSLKT, and the other fields from its values of the same names.
    void AssignFromDocument(TArcDocSetOrOne& document);

    int RecordNo = 0;  // of the kind's main archive table; 0 no record
    int FSLKT = 0;
    QString DeclNumber;  // "FKOD_ARC": the cargo declaration the document belongs to (6)
    QString FND;         // the declaration number, "FND" or "GTD" (23)
    QString ArchNumber;  // the kind's own key field (20)
    QString G011;        // (3)
    QString Link;        // a declaration's box 28 passport, a passport's own reference (27)
    QString Number;      // the kind's document number field
    QString FDATEOP, FTIMEOP;
    bool Ticked = false;  // kept in the job: the list window writes it
    int DocType = 0;

  private:
    TLiveIdent live_;
};
using TIdentPtr = std::shared_ptr<TIdent>;

class TIdentList {
  public:
    TIdentList();
    TIdentList(const TIdentList& other);
    TIdentList& operator=(const TIdentList& other) = default;
    virtual ~TIdentList();

    int Count() const { return int(items_.size()); }
    bool IsEmpty() const { return items_.isEmpty(); }
    // None for an index out of range.
    TIdent* GetIdent(int index) const;
    TIdentPtr Item(int index) const { return index >= 0 && index < Count() ? items_[index] : nullptr; }
    virtual void Add(TIdentPtr ident);
    // At the index (clamped to the list).
    virtual void Insert(int index, TIdentPtr ident);
    // The index of the identity with the record number, -1 when none.
    int IndexOfKey(int recordNo) const;
    // Lets go of every identity and leaves the list empty.
    void ClearIdents() { items_.clear(); }

  private:
    QList<TIdentPtr> items_;
};
