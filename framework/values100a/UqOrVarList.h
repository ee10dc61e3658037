// The settings lists of the newer components. TqOrCustomVarList is a string list of names with an owned
// property each that tells its user of every change: each changing operation sets Changed, and setting
// it fires OnChange with the list. TqOrVarList is the printed document's field property list (the same
// stream form and update scripts) over values of the newer generation, whose setters and commands also
// mark the list changed; an application reads its settings from one.
#pragma once

#include "framework/document/FieldList.h"
#include "framework/values100a/UqOrFldPrp.h"
#include "framework/values100a/UqOrStub.h"

#include "platform/rtl/StringList.h"

#include <QString>

#include <functional>
#include <memory>

class TqOrCustomVarList : public TqOrMasterStub {
  public:
    using TNotifyEvent = std::function<void(TqOrCustomVarList* Sender)>;

    explicit TqOrCustomVarList(TqOrMasterStub* owner) : TqOrMasterStub(owner) {}

    bool Changed = false;
    TNotifyEvent OnChange;
    // Stores the flag; a true one fires OnChange when it is set.
    void SetChanged(bool flag);

    // The class library's string list over the names: objects are the properties, a name added alone
    // gets an untyped one. Index errors are "List index out of bounds (N)"; a sorted list keeps its
    // names in order and refuses (dupError), ignores (dupIgnore) or takes (dupAccept) a duplicate.
    virtual int GetCount() const;
    virtual rtl::Duplicates GetDuplicates() const { return duplicates_; }
    virtual TqOrFldPrp* GetObjects(int index) const;
    virtual bool GetSorted() const { return sorted_; }
    virtual QString GetStrings(int index) const;
    // Every name followed by CR LF.
    virtual QString GetText() const;
    // The text after "=" of the first "name=value" entry of the name.
    virtual QString GetValues(const QString& name) const;
    // The text before "=" of the entry.
    virtual QString GetNames(int index) const;
    virtual void SetDuplicates(rtl::Duplicates duplicates);
    virtual void SetObjects(int index, std::unique_ptr<TqOrFldPrp> object);
    virtual void SetSorted(bool sorted);
    virtual void SetStrings(int index, const QString& s);
    // The entries replaced by one a line, each with an untyped property.
    virtual void SetText(const QString& text);
    // The entry "name=value" set, added, or removed for an empty value.
    virtual void SetValues(const QString& name, const QString& value);
    virtual TqOrFldPrp* GetFldPrps(int index) const = 0;
    virtual TqOrFldPrp* GetFldPrp(const QString& name) const = 0;
    // Deletes entry by entry from the last, then marks the list changed once more.
    virtual void Clear();
    // Frees the entry's property and removes the entry; nothing out of range.
    virtual void Delete(int index);
    virtual int Add(const QString& s);
    virtual int AddObject(const QString& s, std::unique_ptr<TqOrFldPrp> object);
    // By the framework's name rule; -1 when absent.
    virtual int IndexOf(const QString& s) const;
    QString GetCommaText() const;
    void SetCommaText(const QString& text);

  protected:
    virtual qor::NamedList<TqOrFldPrp>& Items() = 0;
    const qor::NamedList<TqOrFldPrp>& Items() const { return const_cast<TqOrCustomVarList*>(this)->Items(); }

  private:
    rtl::StringList names() const;
    void replaceNames(const QStringList& names);
    void checkIndex(int index) const;

    bool sorted_ = false;
    rtl::Duplicates duplicates_ = rtl::dupIgnore;
};

namespace qor {
extern template class TFieldList<TqOrFldPrp>;
}

class TqOrVarList : public TqOrCustomVarList, public qor::TFieldList<TqOrFldPrp> {
    using Fields = qor::TFieldList<TqOrFldPrp>;

  public:
    explicit TqOrVarList(TqOrMasterStub* owner = nullptr) : TqOrCustomVarList(owner) {}
    // A copy of the source's properties; no owner.
    explicit TqOrVarList(const TqOrVarList* source);
    // The list's stream form at the stream's position; no owner.
    explicit TqOrVarList(QIODevice& stream);

    TqOrFldPrp* GetFldPrps(int index) const override { return Fields::GetFldPrps(index); }
    TqOrFldPrp* GetFldPrp(const QString& name) const override { return Fields::GetFldPrp(name); }
    void Clear() override { TqOrCustomVarList::Clear(); }

    virtual void LoadFromStream(QIODevice& stream);
    virtual void CopyFromFld(const TqOrVarList& source);
    virtual int cmdCFP(const QString& name, TVarType type, const TVarValue* value);
    virtual void cmdDFP(const QString& name);
    virtual void cmdSFP(const QString& name, const TVarValue& value);
    // Frees the property once and removes its entry.
    virtual void cmdHDFP(int handle);
    virtual void cmdHSFP(int handle, const TVarValue& value);
    virtual int CreateInteger(const QString& name, int32_t data);
    virtual int CreateString(const QString& name, const QString& data);
    virtual int CreateFloat(const QString& name, double data);
    virtual int CreateDateTime(const QString& name, double data);
    virtual int CreateMemo(const QString& name, const TVMemo& data);
    // Also when the property does not exist, the list is marked changed.
    virtual void SetInteger(const QString& name, int32_t data);
    virtual void SetString(const QString& name, const QString& data);
    virtual void SetFloat(const QString& name, double data);
    virtual void SetDateTime(const QString& name, double data);
    virtual void SetMemo(const QString& name, const TVMemo& data);

  protected:
    qor::NamedList<TqOrFldPrp>& Items() override { return props_; }
};
