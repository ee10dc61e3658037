// The pickers of the document window: the organisation, country and currency books, the reference
// browser over a book's table, the calendar and the choice of the kind of payment, each writing what was
// chosen into the box items of the window's document and binding them to the window again; and the code
// checks that forms attach to identification boxes. A picker button serves the value named by the
// button's name from its fifth character ("abtnFV31N" the value of FV31N).
#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QWidget;
class TCountry;
class TDocShowForm;
class TEdIzm;
class TFirmLabel;
class TSchet;
class TUslov;
class TValue;
class TValute;

// The value of a control's name from the character at `from` (5 for a picker button, 4 for a box
// control): in the document's header, else in the current goods item, by the find kind (0 editable, 3
// visible, 5 any); nullptr when none.
TValue* ControlValue(TDocShowForm& form, QObject* control, int from, int kind);

// The default handler of picker buttons: the kind of box item behind the button's value chooses the
// picker (a reference-bound code its own choice, a date the calendar, a country, customs office, unit,
// currency or document line code its book). A button without a value, or whose value fits none, does
// nothing.
void BoxButtonClick(TDocShowForm& form, QObject* sender);
// Gives every picker button ("abtn" + field name) of the window that has no click handler of its own
// the default handler.
void ConnectBoxButtons(TDocShowForm& form);

// The generic reference picker: the book browser over the table (the filter an xBase condition, one
// alternative a line; scope bounds and columns may be empty), positioned on the value's trimmed text. On
// a choice the value takes the key (told as a change), the name of a reference-bound code takes the
// result field's text (untold) when that is not blank, and the value (or its reference pair) is bound
// again. False when nothing was chosen; resultText then stays as passed.
bool PickFromSprav(TDocShowForm& form, const QString& caption, const QString& table, const QString& filter,
                   const QString& resultField, const QStringList& columns, QString& resultText, TValue* value,
                   const QString& scopeTop, const QString& scopeBottom, const QString& keyField);

// The reference-book family over PickFromSprav, each on its own table by KOD.
bool PickExtraRegime(TDocShowForm& form, const QString& caption, TValue* value);
bool PickGuaranteeKind(TDocShowForm& form, const QString& caption, TValue* value);
bool PickDealNature(TDocShowForm& form, const QString& caption, TValue* value);
// The value is the unit block's code; on a choice the whole block is bound again.
bool PickUnitOfMeasure(TDocShowForm& form, const QString& caption, TEdIzm* block);
bool PickTransportKind(TDocShowForm& form, const QString& caption, TValue* value);
// The payment term item: keyed EXPORT on an export document, else IMPORT, only the terms marked "T".
bool PickPaymentTerm(TDocShowForm& form, TValue* term);
// The settlement form item always takes the browser's answer (its own text when nothing was chosen).
void PickSettlementForm(TDocShowForm& form, TValue* item);
// The station's name takes the chosen NAME, its code the key cut to 5 characters; nothing changes when
// the cut key is blank.
bool PickRailwayStation(TDocShowForm& form, const QString& caption, TValue* code, TValue* name);

// The calendar for a date value: the value takes the chosen date (the picture editor, when it is the
// sender, shows it), is bound again and copied into the other goods items by its copy mode. False when
// cancelled.
bool PickDateOfValue(TDocShowForm& form, TValue* value, QWidget* sender);
// The calendar for the value of a picker button (by name alone when byName, else among the editable
// values), of the picture editor or of the box being edited.
bool PickDate(TDocShowForm& form, QObject* sender, bool byName);

// The kind of payment: list kinds 1 and 2 offer БН, КТ, УН, ПС, others also ОП, РП, УР; the last entry
// "Очистить" (offered only when clearing is allowed) empties the text. A ticked check box makes the
// choice the default kind of the box 47 calculation until the program ends. False when the dialog was
// closed without a choice (outText then is the current text).
bool PickPaymentKind(const QString& currentText, int listKind, QString& outText, bool clearingAllowed);
// The value of the button: the list kind is the button's tag, without clearing.
void PickPaymentKindOfButton(TDocShowForm& form, QObject* button);
// The delivery terms book on the block's code: the code takes KOD (2 characters), the letters BKV (3).
bool PickDeliveryTerms(TDocShowForm& form, TUslov* block);

// The bank dialog on a bank block's name, code and address (the alternative block's when all three are
// blank); OK writes the three back into the first block, each bound at once.
bool ChooseBankDetails(TDocShowForm& form, TSchet* bank, TSchet* alternative);

// The domestic organisations book on the block's INN (told the INN of the document's first party when
// that is another block); on OK the block takes the chosen organisation and is bound again.
bool ChooseDomesticFirm(TDocShowForm& form, TFirmLabel* block);
// The foreign organisations book filtered by the partner's INN; on OK the block takes the chosen
// organisation and is bound again.
bool ChooseForeignFirm(TDocShowForm& form, TFirmLabel* block, const QString& partnerInn);
// The country book titled with the caption, from the item's code (the default when it is blank); on a
// choice the item takes the country and is bound again.
bool ChooseCountry(TDocShowForm& form, TCountry* item, const QString& caption, const QString& defaultCode);
// The currency book in choice mode on the item's code; a chosen code replaces the item's currency. The
// item is bound again in every case.
void ChooseCurrency(TDocShowForm& form, TValute* item);
void ChooseCurrencyOfButton(TDocShowForm& form, QObject* button);

// The enterprise category and OKATO books on the value's text: the value takes the answer (its own text
// when nothing was chosen).
void PickEnterpriseCategory(TDocShowForm& form, TValue* value);
void PickOkatoCode(TDocShowForm& form, TValue* value);

// Validation handlers of box labels ("dbe" + field name): accept starts true. An OKPO whose check digit
// fails asks whether to go on; No keeps the editor in the box. INN and account numbers are taken as
// typed.
void ValidateOkpo(TDocShowForm& form, QObject* sender, bool& accept);
void ValidateInn(TDocShowForm& form, QObject* sender, bool& accept);
void ValidateAccount(TDocShowForm& form, QObject* sender, bool& accept);

// The question of a failed OKPO check; the payment kind dialog's title and check box.
extern const QString kOkpoCheckQuestion;
extern const QString kPaymentKindTitle;
extern const QString kPaymentKindDefaultCheck;
