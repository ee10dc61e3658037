// The program's locale: the run time's format settings as the whole program expects them (decimal
// point ".", blank thousands separator, dates "dd.mm.yy" and "dd.mm.yyyy", month names in the genitive).
// The masked fields read their separators from the same settings, so they follow at once.
#pragma once

void SetProgramLocale();
