/*
 * Finds an item of a collection by exact property texts and builds the numbered caption of an
 * item.
 */
#include "framework/folders/UCustomQorFolderManager.h"

namespace qor {

TQorFolderPtr TCustomQorFolderManager::Seek(const TColQorFolder& col, const QStringList& conditions) {
    const int count = col.GetCount();
    for (int i = 0; i < count; ++i) {
        TQorFolderPtr item = col.GetItems(i);
        if (!item)
            continue;
        bool match = true;
        for (const QString& line : conditions) {
            // Only the first '=' splits the line: "a=b=c" asks that a reads "b=c", and a line
            // without '=' asks for an empty text.
            const int eq = line.indexOf(u'=');
            const TVarValue* v = item->Props.GetFldPrp(eq < 0 ? line : line.left(eq));
            if (!v || v->RAsString() != (eq < 0 ? QString() : line.mid(eq + 1))) {
                match = false;
                break;
            }
        }
        if (match)
            return item;
    }
    return nullptr;
}

QString TCustomQorFolderManager::ItemCaption(const QString&, int position) const {
    return QStringLiteral("№  %1").arg(position, 3);
}

}  // namespace qor
