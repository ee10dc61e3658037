// Values: the leaves of the document tree, one text bound to one archive field. A value knows whether
// it was changed and tells its box and its document when it changes, converts its text to and from
// integers, numbers, dates and logicals, and loads and saves itself through the archive field routines.
// TBooleanValue is a logical value with texts of its own for true and false.
#pragma once

#include "model/tree/GraphMain.h"
#include "platform/rtl/DateTime.h"

#include <QStringList>

#include <functional>

class TValue : public TGraphMain {
  public:
    // The first stored field name (at most 11 characters) becomes the value's field; others are unused.
    TValue(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames);
    TValue(const QString& name, int archiveIndex, TGraphParent* parent, const QStringList& storedFieldNames);
    // A value of one stored field, as with a list of that name alone, without making the list.
    TValue(const QString& name, TGraphParent* parent, const QString& storedFieldName);

    void Assign(TGraphParent* source) override;
    // Copies the source's text without notification when forced, or by the source's copy mode.
    bool MergeFrom(TGraphParent* source, bool force) override;
    bool Exchange(TGraphParent* other) override;
    // Binds the value to its control "dbe" + stored field name when a form is given.
    void BindControls(QObject* form) override;
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    // A value not applicable in the mode is saved empty.
    void SaveToArchive(int16_t workArea) override;
    void Clear() override;
    TGraphMain* FindValue(const QString& key, int kind) override;
    bool IsEmpty() const override;
    TValue* AsValue() override { return this; }

    // After those of every field node:
    virtual bool GetAsBoolean() const;
    virtual QString GetText() const;
    virtual void SetAsBoolean(bool on);
    virtual void SetText(const QString& text);
    // The text set with the change recorded in Modified but nobody told.
    void SetTextQuietly(const QString& text);
    virtual void LoadValue(int16_t workArea, int16_t descWorkArea, int mode, const QString& defaultText);
    virtual void DoChange();

    const QString& PreviousText() const { return previousText_; }
    bool Modified() const { return modified_; }
    // true tells OnChange, the parent and the tree's root, unless the value is locked.
    void SetModified(bool on);
    void Modify() { SetModified(true); }
    bool TakeModified();
    uint8_t Highlight() const { return highlight_; }
    void SetHighlight(uint8_t kind) { highlight_ = kind; }
    void SetEnabled(bool on) { Description().FieldState = on ? fsEditable : fsReadOnly; }
    // The state; for state 3 also the picture mask (the built one when mask is null), pushed to the
    // value's control on the bound form.
    void SetStateAndMask(uint8_t state, const QString* mask);

    // 12.99 reads as 12, "T" as 1, a text that is no integer as 0.
    int32_t GetAsInteger() const;
    void SetAsInteger(int32_t value);
    double GetAsFloat() const;
    void SetAsFloat(double value);
    // 0 for none; a year before 1960 is taken a century later.
    rtl::DateTime GetAsDate() const;
    void SetAsDate(rtl::DateTime date);
    QChar GetFirstChar() const;

    // The nearest ancestor of the class; nullptr when none.
    template <typename T>
    T* FindOwner() const {
        for (TGraphParent* n = Parent(); n; n = n->Parent())
            if (auto* owner = dynamic_cast<T*>(n))
                return owner;
        return nullptr;
    }

    std::function<void(TValue*)> OnChange;
    // The value's own picker, run by its box when the box has no picker button; unset: none.
    std::function<void(TValue*)> OnPicker;
    // While set, a change is recorded in Modified but nobody is told.
    bool Locked = false;

  protected:
    // The text without notification, for kinds that assign it directly.
    void PutText(const QString& text) { text_ = text; }

  private:
    QString text_;
    QString previousText_;
    bool modified_ = false;
    uint8_t highlight_ = 0;
};

class TBooleanValue : public TValue {
  public:
    // The texts are alternatives separated by "|": "*" and " ", "X" and " ".
    TBooleanValue(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames,
                  const QString& falseTexts, const QString& trueTexts);

    void Clear() override;
    // The true alternatives, then the false ones (an empty one included), then the first-character rule.
    bool GetAsBoolean() const override;
    // The first alternative for the flag ("T" or "F" when the flag has none).
    void SetAsBoolean(bool on) override;

  private:
    QString falseTexts_;
    QString trueTexts_;
};
