/*
 * Registers a factory for each deal passport window under its class name; both factories ignore
 * their two numbers and return a new parentless window.
 */
#include "ui/passport/PassportForms.h"

#include "ui/docwindow/DocKindForms.h"
#include "ui/passport/Pass117View.h"
#include "ui/passport/PassportView.h"

using namespace Qt::Literals::StringLiterals;

void InstallPassportForms() {
    RegisterDocumentForm(u"TfrmPassport"_s, [](int, int) -> TDocShowForm* { return new TfrmPassport(); });
    RegisterDocumentForm(u"TfrmPass117"_s, [](int, int) -> TDocShowForm* { return new TfrmPass117(); });
}
