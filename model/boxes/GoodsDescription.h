// Box 31 of a goods item: packages and their numbers, the description of the goods (a memo that took
// over from three single lines still read from older declarations), the additional unit, the physical
// volume and the engine power, the firm, the marks, the patent, the military category and the dates of
// the operation. The box also builds its description for a commodity code from the classifier and the
// description rules, and lets the user correct it.
#pragma once

#include "model/tree/GraphParent.h"

#include <QStringList>

#include <array>
#include <vector>

class TEdIzm;
class TMemValue;
class TValue;

class TGoodsDescription : public TGraphParent {
  public:
    // Twenty field names [0] to [19]; see the constructor for which value takes which.
    TGoodsDescription(const QString& boxName, TGraphParent* parent, const QStringList& fieldNames);
    ~TGoodsDescription() override;

    void Assign(TGraphParent* source) override;
    TGraphMain* FindValue(const QString& key, int kind) override;

    // The old three lines go into an empty memo; a document that gets them is marked modified.
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    // Never writes the old lines.
    void SaveValues(int16_t workArea);
    void ClearValues();

    // Builds the description of the code from the classifier (and the rules when asked) and lets the
    // user correct it; true when it was accepted and stored.
    bool CheckDescription(const QString& code, bool useRules);
    bool CheckDescriptionBy(const QString& code, const QString& addCode, bool useRules);
    // The description rules on the list (or on the memo when none), followed by the correction of a
    // given list; false for a code without 9 characters or when the user gave up.
    bool ComposeByRules(const QString& code, QStringList* list, bool quiet);
    bool ComposeByRulesAdd(const QString& code, const QString& addCode, bool quiet, QStringList* list);

    TValue* Containers() const { return containers_; }
    TValue* ContNumbers() const { return contNumbers_; }
    // 1 to 3.
    TValue* OldLine(int i) const { return oldLines_.at(size_t(i - 1)); }
    TMemValue* GoodDesc() const { return goodDesc_; }
    TValue* PackagesKind() const { return packagesKind_; }
    TValue* PlacesAmount() const { return placesAmount_; }
    TEdIzm* AddEdIzm() const { return addEdIzm_; }
    TEdIzm* PhizVolume() const { return phizVolume_; }
    TEdIzm* AutoPower() const { return autoPower_; }
    TValue* FirmName() const { return firmName_; }
    TValue* Marks() const { return marks_; }
    TValue* NMarks() const { return nMarks_; }
    TValue* Patent() const { return patent_; }
    TValue* MilitaryCateg() const { return militaryCateg_; }
    TValue* OPDBegin() const { return opdBegin_; }
    TValue* OPDEnd() const { return opdEnd_; }
    TValue* FV31_5() const { return fv31_5_; }

  private:
    bool checkDescription(const QString& code, const QString& addCode, bool withAdd, bool useRules);
    bool composeByRules(const QString& code, const QString& addCode, bool withAdd, QStringList* list,
                        bool quiet);
    // Old lines 3, 2, 1 each go to the top of an empty memo; true when one did.
    bool moveOldLines();

    TValue* containers_ = nullptr;
    TValue* contNumbers_ = nullptr;
    std::array<TValue*, 3> oldLines_{};
    TMemValue* goodDesc_ = nullptr;
    TValue* packagesKind_ = nullptr;
    TValue* placesAmount_ = nullptr;
    TEdIzm* addEdIzm_ = nullptr;
    TEdIzm* phizVolume_ = nullptr;
    TEdIzm* autoPower_ = nullptr;
    TValue* firmName_ = nullptr;
    TValue* marks_ = nullptr;
    TValue* nMarks_ = nullptr;
    TValue* patent_ = nullptr;
    TValue* militaryCateg_ = nullptr;
    TValue* opdBegin_ = nullptr;
    TValue* opdEnd_ = nullptr;
    TValue* fv31_5_ = nullptr;
    // Every value and unit box in the order of the box's table.
    std::vector<TGraphParent*> nodes_;
};

// The rule-driven builder on a given description box, without the correction that follows in the box's
// own builder: true after OK and when no rule asks for anything, false after Cancel or for a code
// without 9 characters.
bool ComposeDescriptionByRules(TGoodsDescription& box, const QString& code, QStringList* list, bool quiet);
bool ComposeDescriptionByRulesAdd(TGoodsDescription& box, const QString& code, const QString& addCode,
                                  bool quiet, QStringList* list);
