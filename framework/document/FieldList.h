// The property list of a field: an ordered list of named, typed properties, with the commands scripts and
// the designer call, by name or by handle (the position in the list); an absent name or a handle out of
// range is answered, never an error. The commands never create a second property of a name; one read from
// a file stays. Written once for the printed document's field (TDocFld, properties TFldPrp) and the
// settings lists of the newer components, whose properties are values of their own generation; the
// members are instantiated in FieldListImpl.h for those two.
#pragma once

#include "framework/document/NamedList.h"
#include "framework/values/Uvar.h"

#include <QString>

#include <cstdint>

class QIODevice;
class TPPUCoder;

namespace qor {

template <class Prop>
class TFieldList {
  public:
    TFieldList() = default;
    TFieldList(const TFieldList&) = delete;
    TFieldList& operator=(const TFieldList&) = delete;
    virtual ~TFieldList() = default;

    void Clear();
    // Every property of the source, in order, through cmdCFP with its type and value: a property this
    // field has keeps its own type and takes the value converted.
    void CopyFromFld(const TFieldList& source);
    // Every property of the other field is here and equal to it in this field's type, and every property
    // here is in the other field.
    bool IsEqual(const TFieldList& other) const;
    // The operations that turn the older field into this one: the properties it lacks deleted first,
    // then, in this field's order, each new one created and each value set. The arguments are the quoted
    // field name and a comma ('F1',).
    void Compare(const TFieldList& older, const QString& args, TPPUCoder& coder) const;

    // The property count, then each name and value. Written in one piece: a name or text with no
    // Windows-1251 form leaves the stream untouched.
    void SaveToStream(QIODevice& stream) const;
    // Replaces the properties by those read; a stream that ends early or states more than it holds is
    // rtl::ReadError and leaves the field as it was.
    void LoadFromStream(QIODevice& stream);

    // Creates the property with the type when the name is absent, then assigns the value (when given)
    // converted to the property's type. The handle. A value that does not convert is an error and creates
    // nothing.
    int cmdCFP(const QString& name, TVarType type, const TVarValue* value);
    void cmdDFP(const QString& name);
    int cmdFPH(const QString& name) const;
    QString cmdFPN(int handle) const;
    int cmdFPC() const { return props_.Count(); }
    void cmdSFP(const QString& name, const TVarValue& value);
    // The property itself (owned by the field), or the default when absent.
    TVarValue* cmdGFP(const QString& name, TVarValue* def) const;
    // typAnyType when absent.
    TVarType cmdFPT(const QString& name) const;
    void cmdHDFP(int handle);
    void cmdHSFP(int handle, const TVarValue& value);
    TVarValue* cmdHGFP(int handle, TVarValue* def) const;
    TVarType cmdHFPT(int handle) const;

    // cmdCFP with the data in a value of that type; the handle.
    int CreateInteger(const QString& name, int32_t data);
    int CreateString(const QString& name, const QString& data);
    int CreateFloat(const QString& name, double data);
    int CreateDateTime(const QString& name, double data);
    int CreateMemo(const QString& name, const TVMemo& data);
    // Into an existing property, converted to its type; nothing when absent.
    void SetInteger(const QString& name, int32_t data);
    void SetString(const QString& name, const QString& data);
    void SetFloat(const QString& name, double data);
    void SetDateTime(const QString& name, double data);
    void SetMemo(const QString& name, const TVMemo& data);
    // The property read in that type, or the default when absent.
    int32_t GetInteger(const QString& name, int32_t def) const;
    QString GetString(const QString& name, const QString& def) const;
    double GetFloat(const QString& name, double def) const;
    double GetDateTime(const QString& name, double def) const;
    // The property's own lines (nullptr when it is no memo), or the default when absent.
    TVMemo* GetMemo(const QString& name, TVMemo* def) const;

    // nullptr out of range or when absent.
    Prop* GetFldPrps(int index) const { return props_.At(index); }
    Prop* GetFldPrp(const QString& name) const { return props_.Find(name); }
    // The value objects at two handles of two fields change places, names staying: a value laid over a
    // property for a while without being copied. Both handles must be in range.
    void ExchangePrp(int handle, TFieldList& other, int otherHandle) {
        props_.SwapObject(handle, other.props_, otherHandle);
    }

  protected:
    NamedList<Prop> props_;

  private:
    int createWith(const QString& name, const TVarValue& value);
};

}  // namespace qor
