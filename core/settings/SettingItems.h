// The settings' building blocks: boolean and text items with a key, a default, a value and a row in the
// mirror table, and the component bases through which groups and the container load and save themselves
// in the settings file, take their defaults, write the mirror and exchange values with the controls of a
// settings window. An item with key K shows in the control named "set" + K on the given form; the kind of
// that control decides how the value is shown and read back.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TProfile;
class TMirrorTable;

namespace win {
class RegistryIniFile;
}

// Writes one mirror row: record 0 or a table without the value field writes nothing.
void WriteMirrorRow(TMirrorTable& table, int32_t record, const QString& value, const QString& key);

// The registry-backed INI that keeps the folder histories ("<key>.History"); start-up hands it over
// before the settings load. Without one the histories stay in memory only.
void SetHistoryIni(win::RegistryIniFile* ini);
win::RegistryIniFile* HistoryIni();

// Two names of one file or folder: equal without regard to case, or the same place on this machine.
bool SameFolderName(const QString& a, const QString& b);

// The date in a version text: the part after " от ", else after " с ", else the whole text; 0 when it
// is no date ("848 от 14.08.2003" gives 14 August 2003).
double DateOfVersionText(const QString& text);

// Loaded, saved, defaulted and mirrored. The walks visit the child components that are of this kind in
// creation order.
class TSaveStatComponent : public QObject {
    Q_OBJECT
  public:
    // Registered with owner (which frees it); a null owner leaves it to the caller.
    explicit TSaveStatComponent(QObject* owner = nullptr);

    virtual void LoadFromProfile(TProfile& profile);
    virtual void SaveToProfile(TProfile& profile);
    virtual void SetDefaults() {}
    virtual void WriteMirror(TMirrorTable& table) { (void)table; }

  protected:
    QList<TSaveStatComponent*> saveStatChildren() const;
};

// Also shown in and taken from the controls of a form.
class TSettingComponent : public TSaveStatComponent {
    Q_OBJECT
  public:
    using TSaveStatComponent::TSaveStatComponent;

    virtual void ToForm(QObject* form);
    // True when every bound control shows the current value. Without store it stops at the first
    // difference; with store every child takes its control's value.
    virtual bool FromForm(QObject* form, bool store);

  protected:
    QList<TSettingComponent*> settingChildren() const;
};

class TBoolean : public TSettingComponent {
    Q_OBJECT
  public:
    using TSettingComponent::TSettingComponent;

    void Init(bool defaultValue, const QString& key, int32_t mirrorRecord);

    void LoadFromProfile(TProfile& profile) override;
    void SaveToProfile(TProfile& profile) override;
    void WriteMirror(TMirrorTable& table) override;
    void ToForm(QObject* form) override;
    bool FromForm(QObject* form, bool store) override;

    bool Value = false;
    QString Key;
    bool Default = false;
    int32_t MirrorRecord = 0;
};

// The switch is there and on; an item a settings group lacks counts as off.
inline bool SettingOn(const TBoolean* setting) {
    return setting && setting->Value;
}

// A text item: a plain object held and freed by its group, which calls its operations in its own order.
class TString {
  public:
    virtual ~TString() = default;

    void Init(const QString& defaultValue, const QString& key, int32_t mirrorRecord);
    void LoadFromProfile(TProfile& profile);
    void SaveToProfile(TProfile& profile);

    virtual void ToForm(QObject* form);
    virtual bool FromForm(QObject* form, bool store);

    void Reset() { Value = Default; }
    void SetAsInteger(int n) { Value = QString::number(n); }
    // The value as an integer; else the default as one; else 0.
    int GetAsInteger() const;
    double GetAsFloat() const { return DateOfVersionText(Value); }
    double GetDefaultAsFloat() const { return DateOfVersionText(Default); }
    // Up to the first space; the whole value when it has none or begins with one.
    QString GetFirstWord() const;

    QString Value;
    QString Key;
    QString Default;
    int32_t MirrorRecord = 0;

  protected:
    // A fixed-width item's width; 0 for free texts.
    virtual int fixedWidth() const { return 0; }
    QString fitted(const QString& text) const;
};

class TFixedString : public TString {
  public:
    explicit TFixedString(int width) : Width(width) {}
    QChar GetChar() const { return Value.isEmpty() ? QChar(u' ') : Value.at(0); }
    int Width;

  protected:
    int fixedWidth() const override { return Width; }
};

// A list of items, each followed by ";", shown in the list boxes "set"K"From" and "set"K"To".
class TListIIString : public TString {
  public:
    void ToForm(QObject* form) override;
    bool FromForm(QObject* form, bool store) override;
};

// A number with the point as decimal separator.
class TDblString : public TString {
  public:
    // The leading number of the value; 0 when it has none.
    double GetValue() const;
    void SetValue(double x);
    void ToForm(QObject* form) override;
    bool FromForm(QObject* form, bool store) override;
};

// A version text "<number> от <date>" with the numbers and dates it may take.
class TVerString : public TString {
  public:
    void Init(const QString& defaultValue, const QString& key, const QString& allowed, double earliest,
              double latest, int32_t mirrorRecord);
    // Tests candidate, or the value when candidate is empty.
    bool IsValid(const QString& candidate = QString()) const;

    QString Allowed;  // "|5.0|5.01|"; empty allows any number
    double Earliest = 0;
    double Latest = 0;
};

// A folder with the folders chosen before it, most recent first, never holding the value itself.
class THistoryString : public TString {
  public:
    static constexpr int kMaxHistory = 20;

    void LoadFromProfile(TProfile& profile);
    void SaveToProfile(TProfile& profile);
    bool FromForm(QObject* form, bool store) override;
    void ToFormWithHistory(QObject* form);

    QStringList History;

  private:
    void putFirst(const QString& value);
    QString historySection() const { return Key + QStringLiteral(".History"); }
};

// What groups share: their section, and the text items they own with the orders in which those load,
// save and meet the form.
class TTextItems {
  public:
    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = item.get();
        owned_.push_back(std::move(item));
        return raw;
    }

    std::vector<TString*> LoadOrder;
    std::vector<TString*> SaveOrder;  // LoadOrder when empty
    std::vector<TString*> FormItems;  // LoadOrder when empty

    void Load(TProfile& profile) const;
    void Save(TProfile& profile) const;
    void ToForm(QObject* form) const;
    bool FromForm(QObject* form, bool store) const;

  private:
    const std::vector<TString*>& saveOrder() const { return SaveOrder.empty() ? LoadOrder : SaveOrder; }
    const std::vector<TString*>& formItems() const { return FormItems.empty() ? LoadOrder : FormItems; }
    std::vector<std::unique_ptr<TString>> owned_;
};

// A group with its own section: loading sets the section, walks the boolean children (and nested
// groups) and then loads the text items; saving does the same.
class TSaveStatGroup : public TSaveStatComponent {
    Q_OBJECT
  public:
    TSaveStatGroup(QObject* owner, const QString& section);
    void LoadFromProfile(TProfile& profile) override;
    void SaveToProfile(TProfile& profile) override;

    const QString Section;

  protected:
    TTextItems Texts;
};

// The same, shown in a settings window: boolean children first, then the text items that have controls.
class TSettingGroup : public TSettingComponent {
    Q_OBJECT
  public:
    TSettingGroup(QObject* owner, const QString& section);
    void LoadFromProfile(TProfile& profile) override;
    void SaveToProfile(TProfile& profile) override;
    void ToForm(QObject* form) override;
    bool FromForm(QObject* form, bool store) override;

    const QString Section;

  protected:
    TTextItems Texts;
};
