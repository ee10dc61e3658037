/*
 * Runs the folder edit's dialog on the path with forward slashes and turns the choice back to
 * backslashes, ending in one; folder stays untouched when browse answers false.
 */
#include "core/ui/GetPathStandIn.h"

#include "platform/vcl/FolderEdit.h"

TfrmGetP::TfrmGetP(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmGetP"));
}

bool TfrmGetP::Execute(const QString& caption, QString& folder) {
    vcl::FolderEdit edit;
    edit.setDialogTitle(caption.isEmpty() ? QStringLiteral("Выбор пути...") : caption);
    edit.setText(QString(folder).replace(u'\\', u'/'));
    if (!edit.browse())
        return false;
    folder = edit.text().replace(u'/', u'\\');
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    return true;
}
