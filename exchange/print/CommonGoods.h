// Whether a cargo declaration carries a "common" goods item, for which the print bridge offers to print
// the goods list: the first goods record's G330 is not blank. Record 0 is the open document (its goods
// in the work folder's USERTOV.DBF), any other the archive record of ARCHIV.DBF, whose goods
// ARCH_TOV.DBF holds under its archive key. Tables open with the table layer's retry questions.
#pragma once

// False also when a table did not open or the record was not reached.
bool HasCommonGoods(int recNo);
