// Text routines of the import: the order of day, month and year in a date text.
#pragma once

enum TDateOrder { doDMY, doMDY, doYMD };
