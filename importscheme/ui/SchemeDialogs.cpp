// Openers whose forms are still to come answer as a cancelled dialog.
#include "importscheme/ui/SchemeDialogs.h"

void PreviewImport(TImportSchema*, TRawData*, QWidget*) {}
void ViewRecord(TTextDataSet*, QWidget*) {}
