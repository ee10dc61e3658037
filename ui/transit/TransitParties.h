// The organisation books of the transit and register windows: a party block filled from the domestic or
// the foreign organisations book (the foreign one filtered by the partner's INN), and the carrier chosen
// in the domestic or foreign book by the block's country. The books go through the declaration's party
// books, so that a test answers them as a user of the book would.
#pragma once

class TDocShowForm;
class TFirmLabel;

bool ChooseDomesticParty(TDocShowForm& form, TFirmLabel* block);
// The partner's INN (none: no filter) filters the book.
bool ChooseForeignParty(TDocShowForm& form, TFirmLabel* block, TFirmLabel* partner);

// What a carrier chosen in the books writes besides its name, address and phones: a register's block
// takes the through-organisation, OKPO and KPP of a domestic carrier and its customs registration follows
// the book; a carnet's block names the country "РОССИЯ" and keeps no OKPO of a domestic carrier, and
// takes a foreign carrier's registration number as its OKPO.
enum class TCarrierFill { Register, Carnet };

// The carrier of the block: "643" opens the domestic book, another code the foreign book filtered to the
// carriers of that country, an empty code asks "Сведения о перевозчике." which; the block is drawn again
// after a choice. Whether a carrier was chosen.
bool ChooseCarrier(TDocShowForm& form, TFirmLabel* block, TCarrierFill fill);
