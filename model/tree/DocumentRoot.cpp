/*
 * Compares the work area a node was loaded from with the one its document holds, and traces a
 * disagreement without changing the tree.
 */
#include "model/tree/DocumentRoot.h"

#include "core/base/ProgramPaths.h"
#include "core/base/TraceLog.h"
#include "model/tree/GraphParent.h"

using namespace Qt::Literals::StringLiterals;

void LogAreaMismatch(const TGraphParent& node, int16_t workArea, const QString* storedFieldName) {
    if (workArea == 0 || !TracingOn())
        return;
    const TDocumentRoot* doc = node.GetDocument();
    const int slot = node.GetArchiveIndex();
    if (!doc || slot <= 0)
        return;
    const TWorkAreaSet& areas = doc->GetCurrArchiv();
    // Slots count from 1, so slot 3 is compared with areas[2]; a slot above 7 fails the bound test
    // before indexing and is logged.
    if (slot <= int(areas.size()) && areas[size_t(slot - 1)] == workArea)
        return;
    QString line = node.GetPath() + u": Dcl=%1; ArchNum=%2; fCurrArchiv=["_s.arg(workArea).arg(slot);
    for (size_t i = 0; i < areas.size(); ++i)
        line += (i ? u", "_s : QString()) + QString::number(areas[i]);
    line += u']';
    if (storedFieldName)
        line += u"; StoredFieldName='"_s + *storedFieldName + u'\'';
    WriteLogLine(line, false, WorkDir + u"loadin.log"_s);
}
