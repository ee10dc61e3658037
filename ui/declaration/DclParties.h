// The party, declarant and bank boxes of the cargo declaration: the books a block is filled from, the
// declarant choice that box 14, box 50 and the correction form share, and the rules that keep the
// identifiers of the blocks in step. The books are reached through replaceable calls so that the window
// can be worked without their tables (tests answer them as a user of the book would).
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;
class TFormDclView;
class TDCLEditForm;
class TDocShowForm;
class TFirmLabel;
class TGr08Form;
class TGr14Form;
class TGr28Form;
class TSchet;
struct TDeclarantPerson;

// The books as the declaration window opens them. Each gets the picker as the window set it up and gives
// the modal result; the chosen record is in the picker's outputs. Unset members run the real book.
struct TDclPartyBooks {
    std::function<int(TGr08Form& picker)> ForeignFirms;
    std::function<int(TGr14Form& picker, const QString& inn)> DomesticFirms;
    std::function<int(TGr28Form& dialog)> Bank28;
    std::function<int(TDCLEditForm& book, TDeclarantPerson& person)> Persons;
    std::function<int(int kind, const QString& inn, TSchet* account, const QString& caption)> Accounts;
    // The window's organisation choices for a whole block.
    std::function<bool(TDocShowForm& form, TFirmLabel* block)> DomesticFirm;
    std::function<bool(TDocShowForm& form, TFirmLabel* block, const QString& partnerInn)> ForeignFirm;
};
TDclPartyBooks& DclPartyBooks();

// The declarant choice for a block: with the source question (box 14) the user picks between box 2, box 8
// and the declarant or carrier bases; without it (box 50) the principals' base opens. True when the block
// was filled.
bool ChooseDeclarantBlock(TDocShowForm* form, bool sourceQuestion, TFirmLabel* block);

// The carrier filter of the foreign book for a block's country: movers only, and of that country when
// its code is exactly three digits other than "643"; the caption names the country.
struct TDclCarrierFilter {
    QString Condition;
    QString Caption;
};
TDclCarrierFilter CarrierFilterFor(const QString& countryCode, const QString& countryName);

// A book's licence text split into the licence number and its second part: at the first "/" when the
// mode codes split it, else the whole text into the number.
struct TDclLicence {
    QString Number;
    QString Second;
};
TDclLicence SplitLicence(const QString& text, bool split, int numberWidth);

// The declaration window's party handlers (boxes 2, 8, 9, 14, 28, 50, 54 and A) and its party panels.
void InstallPartyHandlers(TFormDclView& form);
void InstallPartyPanels(TFormDclView& form);

// The head-organisation sub-panel of a button ("Pnl" + the button's name from its fifth character):
// slid in from the right while the button is down, out again when it is released.
void SlideHeadPanel(TFormDclView& form, QAbstractButton* button);

// The party panels: rolled out to show all their boxes (the container made tall enough), rolled in to
// their first height (keep: a control whose container stays as it is); the box change rolls in the
// panel being left and out the one entered.
void ExpandPartyPanel(TFormDclView& form, QWidget* panel);
void CollapsePartyPanel(TFormDclView& form, QWidget* panel, QWidget* keep);
void PartyBoxChange(TFormDclView& form, QWidget* oldBox, QWidget* newBox);
// The heights the panels and their containers had before they first rolled out ("name=height" lines of
// slPnlHeights, negated for a panel that grows upwards); the first one seen stays.
void StorePanelHeight(TFormDclView& form, const QWidget* w, int height);
std::optional<int> StoredPanelHeight(const TFormDclView& form, const QWidget* w);
