// The family the settings give for the forms built at run time (AplFont), set on one widget.
#pragma once

class QWidget;

// Nothing changes while the setting is empty: the widget keeps the font it inherits.
void ApplyAppFont(QWidget* widget);
