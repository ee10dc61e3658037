// The printed declaration drawn onto a paged device (a printer or a PDF file), one page a sheet: every
// box of the sheet's layout as a frame with its number and title in small print and its values below,
// box 47's payments as a table of their kind, base, rate, sum and way of payment.
#pragma once

#include "apps/treport/DeclarationRecord.h"

class QPagedPaintDevice;

// The sheets of every declaration in turn: all of each (onlySheet 0) or its additional sheet n alone.
// The device is set to A4 upright without margins.
void PaintDeclarations(QPagedPaintDevice& device, const QList<TDeclarationRecord>& declarations, int onlySheet);
