// Openers whose forms are still to come answer as a cancelled dialog.
#include "importscheme/ui/SchemeDialogs.h"

bool EditPreprocess(TRange*, TRawData*, QWidget*) {
    return false;
}
bool EditFieldArea(TFieldArea*, bool, QWidget*) {
    return false;
}
bool EditDataSetArea(TDataSetArea*, bool, const TSchemeChanged&, QWidget*) {
    return false;
}
bool EditExtendedProps(TDataSetArea*, QWidget*) {
    return false;
}
void PreviewImport(TImportSchema*, TRawData*, QWidget*) {}
void ViewRecord(TTextDataSet*, QWidget*) {}
