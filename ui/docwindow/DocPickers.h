// The pickers of the document window: the organisation, country and currency books, the reference
// browser over a book's table, the calendar and the choice of the kind of payment, each writing what was
// chosen into the box items of the window's document and binding them to the window again; and the code
// checks that forms attach to identification boxes. A picker button serves the value named by the
// button's name from its fifth character ("abtnFV31N" the value of FV31N).
#pragma once

#include <QString>

class QObject;
class TCountry;
class TDocShowForm;
class TEdIzm;
class TFirmLabel;
class TUslov;
class TValue;
class TValute;

// The value of a control's name from the character at `from` (5 for a picker button, 4 for a box
// control): in the document's header, else in the current goods item, by the find kind (0 editable, 3
// visible, 5 any); nullptr when none.
TValue* ControlValue(TDocShowForm& form, QObject* control, int from, int kind);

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

// The question of a failed OKPO check.
extern const QString kOkpoCheckQuestion;
