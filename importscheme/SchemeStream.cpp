/*
 * Converts an import scheme to a tagged binary component stream and applies such a stream to a
 * scheme. Both directions walk the same tree of tables, fields, ranges and ranges inside groups:
 * the writer picks an item() overload by type and recurses through collection(), while the reader
 * dispatches on property names as they arrive and recurses through collection() and property().
 * The two halves share the identifier tables and must agree on property names, so a property added
 * to the writer alone makes reading raise. Each call uses its own writer or reader, whose position
 * in the stream is the only state.
 */
#include "importscheme/SchemeStream.h"

#include "importscheme/AnsiText.h"
#include "importscheme/ComponentStream.h"
#include "importscheme/ImportSchema.h"
#include "importscheme/ObjectText.h"

#include <strings.h>

#include <array>
#include <span>

namespace {

// In these tables a name's position is the enumerator's value: the writer indexes with the value
// and the reader casts the found index back. Reordering a table or its enum alone would swap
// meanings; "rdbRows", for instance, sits at index 1 and is read as TReadOrder(1).
constexpr std::array<const char*, 3> kRangeKinds = {"rkRange", "rkVariable", "rkGroup"};
constexpr std::array<const char*, 2> kHrz = {"rdhLeftToRight", "rdhRightToLeft"};
constexpr std::array<const char*, 2> kVrt = {"rdvTopToBottom", "rdvBottomToTop"};
constexpr std::array<const char*, 2> kReadOrders = {"rdbColumns", "rdbRows"};
constexpr std::array<const char*, 2> kGroupTypes = {"gtToRow", "gtToCol"};
constexpr std::array<const char*, 2> kCutMethods = {"cmPos", "cmSubstr"};
constexpr std::array<const char*, 3> kDateOrders = {"doDMY", "doMDY", "doYMD"};
constexpr std::array<const char*, 4> kAnchorKinds = {"akLeft", "akTop", "akRight", "akBottom"};

// Being noreturn lets the value-returning readers below end with this call instead of a return
// statement.
[[noreturn]] void badProperty() {
    throw EComponentStream(QStringLiteral("Invalid property value"));
}

// --- writing -------------------------------------------------------------------------------------

class SchemeWriter {
  public:
    // The layout is signature, class name, empty component name, properties, end of properties,
    // end of child objects. The second end is needed although no children are written, because the
    // reader consumes both.
    std::string run(const TImportSchema& s) {
        w_.writeSignature();
        w_.writeStr("TImportSchema");
        w_.writeStr("");
        string("DataBounds", s.DataBounds());
        collection("Areas", s.Areas());
        collection("UnassignedAreas", s.UnassignedAreas());
        w_.writeListEnd();
        w_.writeListEnd();
        return w_.bytes();
    }

  private:
    // An empty text is left out, and the reader then leaves the property untouched. Omission loses
    // nothing only while a newly added item starts with the same value, which goes for the
    // defaults skipped below as well.
    void string(const char* name, const QString& value) {
        if (value.isEmpty())
            return;
        w_.writeStr(name);
        w_.writeString(AnsiBytes(value));
    }
    // byDefault has to equal what a new item starts with: RepeatCount passes 1, so a count of 1 is
    // left out while 0 is written.
    void integer(const char* name, int value, int byDefault = 0) {
        if (value == byDefault)
            return;
        w_.writeStr(name);
        w_.writeInteger(value);
    }
    void boolean(const char* name, bool value) {
        if (!value)
            return;
        w_.writeStr(name);
        w_.writeBoolean(true);
    }
    // The value indexes the table directly, so it must be below N; a new enumerator needs its name
    // added to the table first.
    template <size_t N>
    void ident(const char* name, const std::array<const char*, N>& idents, int value, int byDefault) {
        if (value == byDefault)
            return;
        w_.writeStr(name);
        w_.writeIdent(idents[size_t(value)]);
    }

    // Written even when empty. Two items give vaCollection, vaList, properties, end, vaList,
    // properties, end, end: one end closes each item and the last one closes the collection. The
    // list's element type selects the item() overload, which may come back here for its own Areas.
    template <class List>
    void collection(const char* name, const List& list) {
        w_.writeStr(name);
        w_.writeValue(vaCollection);
        for (int i = 0; i < list.Count(); ++i) {
            w_.writeValue(vaList);
            item(*list.Items(i));
            w_.writeListEnd();
        }
        w_.writeListEnd();
    }

    void base(const TSchemaItem& item) {
        string("Caption", item.Caption());
        string("ExtendedProps", item.ExtendedProps());
        boolean("ReadOnly", item.ReadOnly());
    }

    void item(const TDataSetArea& t) {
        base(t);
        string("DataSetName", t.DataSetName());
        collection("Areas", t.Areas());
    }

    void item(const TFieldArea& f) {
        base(f);
        string("FieldName", f.FieldName());
        integer("FieldPrecision", f.FieldPrecision());
        integer("FieldSize", f.FieldSize());
        // ftUnknown is the omitted default; other types go out under the identifier that
        // fieldTypeFromIdent turns back when reading.
        if (f.FieldType() != vcl::ftUnknown) {
            w_.writeStr("FieldType");
            w_.writeIdent(vcl::fieldTypeIdent(f.FieldType()).toStdString());
        }
        boolean("KeyField", f.KeyField());
        boolean("AutoFill", f.AutoFill());
        collection("Areas", f.Areas());
    }

    void item(const TRange& r) {
        base(r);
        // Kind has no omitted default: it is written for every range, ahead of the properties
        // specific to ranges.
        w_.writeStr("Kind");
        w_.writeIdent(kRangeKinds[r.Kind()]);
        integer("RepeatCount", r.RepeatCount(), 1);
        const TPreprocessRules& p = r.PreprocessRules();
        // The rules have no nested object in the stream. Their members are flat properties with
        // dotted names, which rangeProperty matches as whole strings.
        ident("PreprocessRules.CutLeftMethod", kCutMethods, p.CutLeftMethod, cmPos);
        ident("PreprocessRules.CutRightMethod", kCutMethods, p.CutRightMethod, cmPos);
        integer("PreprocessRules.CutLeft", p.CutLeft);
        integer("PreprocessRules.CutRight", p.CutRight);
        string("PreprocessRules.CutLeftSubstr", p.CutLeftSubstr);
        string("PreprocessRules.CutRightSubstr", p.CutRightSubstr);
        boolean("PreprocessRules.ConvertToDate", p.ConvertToDate);
        ident("PreprocessRules.DateOrder", kDateOrders, p.DateOrder, doDMY);
        string("PreprocessRules.Prefix", p.Prefix);
        string("PreprocessRules.Postfix", p.Postfix);
        // The four bounds must stay ahead of Anchors, since the reader calls the setters in stream
        // order and SetAnchors has to find the bounds already in place.
        integer("Top", r.Top());
        integer("Left", r.Left());
        integer("Bottom", r.Bottom());
        integer("Right", r.Right());
        ident("ReadOrder", kReadOrders, r.ReadOrder(), rdbColumns);
        string("SourceDataSetName", r.SourceDataSetName());
        ident("HrzReadDirection", kHrz, r.HrzReadDirection(), rdhLeftToRight);
        ident("VrtReadDirection", kVrt, r.VrtReadDirection(), rdvTopToBottom);
        // The mask goes out as a set of names, one bit tested per entry of kAnchorKinds. A mask
        // without bits, where that is not the default, becomes an empty set and reads back as 0.
        if (r.Anchors() != kDefaultAnchors) {
            std::vector<std::string> members;
            for (size_t k = 0; k < kAnchorKinds.size(); ++k)
                if (r.Anchors() & anchor(TAnchorKind(k)))
                    members.push_back(kAnchorKinds[k]);
            w_.writeStr("Anchors");
            w_.writeSet(members);
        }
        integer("Step", r.Step());
        string("StartValue", r.StartValue());
        ident("GroupType", kGroupTypes, r.GroupType(), gtToRow);
        collection("Areas", r.Areas());
    }

    // Accumulates the bytes of one stream, so a writer serves a single run().
    ComponentWriter w_;
};

// --- reading -------------------------------------------------------------------------------------

bool sameName(const std::string& a, const char* b) {
    // Letter case is ignored for property names and identifiers alike: "rkrange" is read as
    // rkRange.
    return strcasecmp(a.c_str(), b) == 0;
}

class SchemeReader {
  public:
    explicit SchemeReader(std::string_view binary) : r_(binary) {}

    void run(TImportSchema& s) {
        r_.readSignature();
        // In this stream format a byte from 0xF0 to 0xFF here is a flags prefix, not the length of
        // the class name, and such streams are refused. The 13 characters of "TImportSchema" give
        // 0x0D, whose high half is 0, so it passes.
        if ((uint8_t(r_.nextValue()) & 0xF0) == 0xF0)
            badProperty();
        r_.readStr();  // the class: the content goes into the given scheme whatever it names
        // The component's name, which the writer leaves empty, is read just to move past it.
        r_.readStr();
        while (!r_.endOfList()) {
            const std::string name = r_.readStr();
            if (sameName(name, "DataBounds"))
                s.SetDataBounds(string());
            else if (sameName(name, "Areas"))
                collection(s.Areas(), 1);
            else if (sameName(name, "UnassignedAreas"))
                collection(s.UnassignedAreas(), 1);
            else
                badProperty();
        }
        r_.readListEnd();
        r_.readListEnd();  // a scheme has no child objects
    }

  private:
    // The tag read first tells readIntegerOf how wide the value is, so 8, 16 and 32 bits are all
    // accepted; any other tag raises.
    int32_t integer() {
        const TValueType kind = r_.readValue();
        if (kind != vaInt8 && kind != vaInt16 && kind != vaInt32)
            badProperty();
        return r_.readIntegerOf(kind);
    }
    // Short and long string tags are taken alike, and AnsiText undoes the writer's AnsiBytes.
    QString string() {
        const TValueType kind = r_.readValue();
        if (kind != vaString && kind != vaLString)
            badProperty();
        return AnsiText(r_.readStringOf(kind));
    }
    // Returns the index the caller casts to its enum. An identifier outside the table raises
    // rather than falling back to a default.
    int identIn(std::span<const char* const> idents) {
        if (r_.readValue() != vaIdent)
            badProperty();
        const std::string id = r_.readStr();
        for (size_t i = 0; i < idents.size(); ++i)
            if (sameName(id, idents[i]))
                return int(i);
        badProperty();
    }
    // Besides the two boolean tags, the value may come as an identifier named True or False.
    bool boolean() {
        const TValueType kind = r_.readValue();
        if (kind == vaTrue || kind == vaFalse)
            return kind == vaTrue;
        if (kind == vaIdent) {
            const std::string id = r_.readStr();
            if (sameName(id, "True") || sameName(id, "False"))
                return sameName(id, "True");
        }
        badProperty();
    }
    // Members are joined by OR, so one named twice counts once; an unknown member raises.
    TAnchors anchors() {
        if (r_.readValue() != vaSet)
            badProperty();
        TAnchors set = 0;
        for (const std::string& m : r_.readSetBody()) {
            size_t k = 0;
            while (k < kAnchorKinds.size() && !sameName(m, kAnchorKinds[k]))
                ++k;
            if (k == kAnchorKinds.size())
                badProperty();
            set |= anchor(TAnchorKind(k));
        }
        return set;
    }

    // Items replace the list's only when the stream has some: an empty collection keeps what is there.
    void collection(TSchemaItemsCollection& list, int depth) {
        // The depth is 1 for the scheme's own lists, 2 for a table's fields, 3 for a field's
        // ranges and more for ranges inside groups. The limit bounds the recursion between
        // collection() and property(), so an overly nested stream raises instead of exhausting the
        // stack.
        if (depth > kMaxObjectDepth || r_.readValue() != vaCollection)
            badProperty();
        if (!r_.endOfList())
            list.Clear();
        while (!r_.endOfList()) {
            if (r_.readValue() != vaList)
                badProperty();
            // The item joins the list before its properties are read, so one that raises midway
            // leaves it there partly filled.
            TSchemaItem* item = list.AddItem();
            // The name is consumed here and property() must consume exactly its value, or the next
            // name would be read from the wrong place.
            while (!r_.endOfList())
                property(*item, r_.readStr(), depth);
            r_.readListEnd();
        }
        r_.readListEnd();
    }

    // Names common to all items are tried first, then the item's dynamic type picks the handler
    // for the rest. The depth passed on is that of the collection holding the item; handlers add 1
    // for the item's own Areas.
    void property(TSchemaItem& item, const std::string& name, int depth) {
        if (sameName(name, "Caption"))
            item.SetCaption(string());
        else if (sameName(name, "ExtendedProps"))
            item.SetExtendedProps(string());
        else if (sameName(name, "ReadOnly"))
            item.SetReadOnly(boolean());
        else if (auto* r = dynamic_cast<TRange*>(&item))
            rangeProperty(*r, name, depth);
        else if (auto* f = dynamic_cast<TFieldArea*>(&item))
            fieldProperty(*f, name, depth);
        else if (auto* t = dynamic_cast<TDataSetArea*>(&item))
            tableProperty(*t, name, depth);
        else
            badProperty();
    }

    void tableProperty(TDataSetArea& t, const std::string& name, int depth) {
        if (sameName(name, "DataSetName"))
            t.SetDataSetName(string());
        else if (sameName(name, "Areas"))
            collection(t.Areas(), depth + 1);
        else
            badProperty();
    }

    void fieldProperty(TFieldArea& f, const std::string& name, int depth) {
        if (sameName(name, "FieldName")) {
            f.SetFieldName(string());
        } else if (sameName(name, "FieldPrecision")) {
            f.SetFieldPrecision(integer());
        } else if (sameName(name, "FieldSize")) {
            f.SetFieldSize(integer());
        } else if (sameName(name, "FieldType")) {
            if (r_.readValue() != vaIdent)
                badProperty();
            // An identifier with no matching type gives an empty result and raises, so a misspelt
            // type is not taken for ftUnknown.
            const auto type = vcl::fieldTypeFromIdent(QString::fromStdString(r_.readStr()));
            if (!type)
                badProperty();
            f.SetFieldType(*type);
        } else if (sameName(name, "KeyField")) {
            f.SetKeyField(boolean());
        } else if (sameName(name, "AutoFill")) {
            f.SetAutoFill(boolean());
        } else if (sameName(name, "Areas")) {
            collection(f.Areas(), depth + 1);
        } else {
            badProperty();
        }
    }

    void rangeProperty(TRange& r, const std::string& name, int depth) {
        // A reference into the range: the dotted properties below change its rules in place,
        // without a setter.
        TPreprocessRules& p = r.PreprocessRules();
        if (sameName(name, "Kind")) {
            r.SetKind(TRangeKind(identIn(kRangeKinds)));
        } else if (sameName(name, "RepeatCount")) {
            // The accepted counts are those of an unsigned 16-bit number: 0 and 65535 pass, while
            // -1 and 65536 raise before the range is changed.
            const int32_t n = integer();
            if (n < 0 || n > 65535)
                badProperty();
            r.SetRepeatCount(n);
        } else if (sameName(name, "PreprocessRules.CutLeftMethod")) {
            p.CutLeftMethod = TCutMethod(identIn(kCutMethods));
        } else if (sameName(name, "PreprocessRules.CutRightMethod")) {
            p.CutRightMethod = TCutMethod(identIn(kCutMethods));
        } else if (sameName(name, "PreprocessRules.CutLeft")) {
            p.CutLeft = integer();
        } else if (sameName(name, "PreprocessRules.CutRight")) {
            p.CutRight = integer();
        } else if (sameName(name, "PreprocessRules.CutLeftSubstr")) {
            p.CutLeftSubstr = string();
        } else if (sameName(name, "PreprocessRules.CutRightSubstr")) {
            p.CutRightSubstr = string();
        } else if (sameName(name, "PreprocessRules.ConvertToDate")) {
            p.ConvertToDate = boolean();
        } else if (sameName(name, "PreprocessRules.DateOrder")) {
            p.DateOrder = TDateOrder(identIn(kDateOrders));
        } else if (sameName(name, "PreprocessRules.Prefix")) {
            p.Prefix = string();
        } else if (sameName(name, "PreprocessRules.Postfix")) {
            p.Postfix = string();
        } else if (sameName(name, "Top")) {
            r.SetTop(integer());
        } else if (sameName(name, "Left")) {
            r.SetLeft(integer());
        } else if (sameName(name, "Bottom")) {
            r.SetBottom(integer());
        } else if (sameName(name, "Right")) {
            r.SetRight(integer());
        } else if (sameName(name, "ReadOrder")) {
            r.SetReadOrder(TReadOrder(identIn(kReadOrders)));
        } else if (sameName(name, "SourceDataSetName")) {
            r.SetSourceDataSetName(string());
        } else if (sameName(name, "HrzReadDirection")) {
            r.SetHrzReadDirection(THrzReadDirection(identIn(kHrz)));
        } else if (sameName(name, "VrtReadDirection")) {
            r.SetVrtReadDirection(TVrtReadDirection(identIn(kVrt)));
        } else if (sameName(name, "Anchors")) {
            r.SetAnchors(anchors());
        } else if (sameName(name, "Step")) {
            r.SetStep(integer());
        } else if (sameName(name, "StartValue")) {
            r.SetStartValue(string());
        } else if (sameName(name, "GroupType")) {
            r.SetGroupType(TRangeGroupType(identIn(kGroupTypes)));
        } else if (sameName(name, "Areas")) {
            collection(r.Areas(), depth + 1);
        } else {
            badProperty();
        }
    }

    ComponentReader r_;
};

}  // namespace

std::string SchemeToBinary(const TImportSchema& schema) {
    return SchemeWriter().run(schema);
}

// The reader lasts only for this call, so the view may refer to a temporary, as it does in
// TImportSchema::LoadFromFile.
void ReadSchemeBinary(std::string_view binary, TImportSchema& schema) {
    SchemeReader(binary).run(schema);
}

// Starts from the bytes of SchemeToBinary rather than from the scheme, so the text and resource
// forms of a file carry the same stream.
std::string SchemeToText(std::string_view binary) {
    return ObjectBinaryToText(binary);
}
