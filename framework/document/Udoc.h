// A printed document (one page of a form): an ordered list of named fields, drawn in that order. The
// order is stored in the file and changes only by moving a field one place or deleting one. The "cmd"
// commands by name and by handle are those of the designer's script stub, the multi-page document, the
// renderer and the child-document and folder components; property commands find the field and hand on to
// it. An absent field or a handle out of range is answered (-1, "", 0, typAnyType, nullptr), never an
// error. The framework's printed page, not the linked-document entry of the main program.
#pragma once

#include "framework/document/NamedList.h"
#include "framework/document/Udocfld.h"

#include "platform/rtl/Exceptions.h"

#include <QString>

#include <functional>

class QIODevice;
class TPPUCoder;

namespace qor {

// A document file that ends early or states more than it holds: 'Документ "name" поврежден'.
class EDocDamaged : public rtl::Exception {
  public:
    explicit EDocDamaged(const QString& fileName);
};

class TDoc {
  public:
    using TClearEvent = std::function<void(TDoc* Sender)>;

    TDoc() = default;
    // The document's stream form at the stream's position.
    explicit TDoc(QIODevice& stream);
    TDoc(const TDoc&) = delete;
    TDoc& operator=(const TDoc&) = delete;

    // Called at the start of every Clear, before a field is freed (the preview drops what it shows).
    TClearEvent OnClear;

    void Clear();
    // Appends a copy of every source field in source order; for the field at position i the entry at
    // position i here is deleted first. Into an empty document this is an exact copy (of distinct names).
    void CopyFromDoc(const TDoc& source);

    // The field count, then each name and field. Written in one piece: a name or text with no
    // Windows-1251 form leaves the stream untouched.
    void SaveToStream(QIODevice& stream) const;
    // Replaces the fields by those read (Clear first, so OnClear runs). A stream that ends early or states
    // more than it holds is rtl::ReadError and leaves the document as it was.
    void LoadFromStream(QIODevice& stream);
    // The whole document, built in memory and then put in place of the file, so a failed write leaves the
    // old file; rtl::FileCreateError when it cannot be written.
    void cmdSave(const QString& fileName) const;
    // The whole file read, then loaded; rtl::FileOpenError when it cannot be read, EDocDamaged when it is
    // damaged. A failed load leaves the document as it was.
    void cmdLoad(const QString& fileName);
    // The update script that, run against the older document with its stub as Self, makes it like this
    // one: the older file is read first (rtl::FileOpenError, EDocDamaged before the script is created);
    // a script that fails half-way is removed, so no partial update is left to run.
    void cmdMakeUpdate(const QString& olderFile, const QString& scriptFile) const;
    // The operations that turn the older document into this one: the fields it lacks deleted first,
    // then, in this document's order, each new field created and every field compared. Names match by
    // the framework's name rule; args is put before every quoted field name.
    void Compare(const TDoc& older, const QString& args, TPPUCoder& coder) const;
    // A page prints through its renderer; the document itself has nothing to print.
    void cmdPrint(double, double, int, int) {}

    // The handle of the field of the name; when there is none, a new field holding a copy of the model's
    // properties (an empty one for a model out of range) is appended. An existing field stays as it is.
    int cmdCDF(const QString& name, const QString& modelName);
    int cmdHCDF(const QString& name, int modelHandle);
    void cmdDDF(const QString& name);
    void cmdHDDF(int handle);
    int cmdDFH(const QString& name) const;
    QString cmdDFN(int handle) const;
    int cmdDFC() const { return flds_.Count(); }
    // One place towards the start (up) or the end; nothing at that end or out of range.
    void cmdEDF(const QString& name, bool up);
    void cmdHEDF(int handle, bool up);

    // Property commands with the field by name.
    int cmdCFP(const QString& fld, const QString& prop, TVarType type, const TVarValue* value);
    void cmdDFP(const QString& fld, const QString& prop);
    int cmdFPH(const QString& fld, const QString& prop) const;
    QString cmdFPN(const QString& fld, int prop) const;
    int cmdFPC(const QString& fld) const;
    void cmdSFP(const QString& fld, const QString& prop, const TVarValue& value);
    // nullptr for an absent field; the default only for an absent property of a field that exists.
    TVarValue* cmdGFP(const QString& fld, const QString& prop, TVarValue* def) const;
    TVarType cmdFPT(const QString& fld, const QString& prop) const;
    // The same with the field and the property by handle.
    int cmdHCFP(int fld, const QString& prop, TVarType type, const TVarValue* value);
    void cmdHDFP(int fld, int prop);
    int cmdHFPH(int fld, const QString& prop) const;
    QString cmdHFPN(int fld, int prop) const;
    int cmdHFPC(int fld) const;
    void cmdHSFP(int fld, int prop, const TVarValue& value);
    TVarValue* cmdHGFP(int fld, int prop, TVarValue* def) const;
    TVarType cmdHFPT(int fld, int prop) const;

    // The first field after the handle that has a property of every line's name; -1 when none. No lines
    // match the first field searched.
    int cmdFindFirst(const TVMemo& names) const { return cmdFindNext(names, -1); }
    int cmdFindNext(const TVMemo& names, int after) const;

    // nullptr out of range or when absent.
    TDocFld* GetDocFlds(int index) const { return flds_.At(index); }
    TDocFld* GetDocFld(const QString& name) const { return flds_.Find(name); }

  private:
    NamedList<TDocFld> flds_;
};

}  // namespace qor
