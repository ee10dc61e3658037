// The contract types of a deal passport of instruction 117-I (part 4 of its number): the codes and names of
// the reference table I117PS4.DBF in force at the rate date and in the tariff edition switched on, read
// once and kept for the rest of the run, as the table does not change while the program works.
#pragma once

#include <QString>
#include <QStringList>

// The "CODE=NAME" lines of the types, read from the table by the first call that finds the list empty.
// False when the table cannot be opened (silently for a missing table when quiet is set, else the user
// hears of it); the list stays empty then and the next call tries again.
bool ContractTypeList(QStringList& lines, bool quiet);
// Forgets the list, so that the next call reads the table again (a new reference folder, tests).
void ForgetContractTypeList();
