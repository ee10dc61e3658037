// The class library's colour dialog: the full dialog, custom colours open, on a colour in the stored form
// (a system colour shows as its table value). It runs through execDialog as the sort "color", so the
// scripted user answers it by typing the colour's name ("#102030", red first) and pressing OK or Cancel.
#pragma once

#include "platform/vcl/Colors.h"

class QWidget;

namespace vcl {

// True on OK, with color set to the chosen one; color stays as it was on Cancel.
bool ColorDialog(Color& color, QWidget* parent = nullptr, const QString& title = QString());

}  // namespace vcl
