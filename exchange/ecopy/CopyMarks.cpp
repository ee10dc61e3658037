/*
 * Walks the task's documents and flags the ticked ones in the archive. An unticked main identity
 * also keeps its linked documents out of the walk.
 */
#include "exchange/ecopy/CopyMarks.h"

#include "core/base/ArchList.h"
#include "core/data/ArchBases.h"
#include "core/data/DocStatus.h"
#include "model/linkeddocs/Docs.h"

namespace {

constexpr int kConvertedFlag = 1;

// The number is padded with zeros to six characters, so 42 is looked up as 000042; a longer one
// stays whole.
void markConverted(int slot, const TIdent& ident) {
    const QString key = ident.ArchNumber.trimmed();
    // A document that is not in the archive has nothing there to mark.
    if (!key.isEmpty())
        SetDocStatusFlagAll(slot, anArchive, key.rightJustified(6, u'0'), kConvertedFlag);
}

}  // namespace

void MarkConvertedDocuments(const TDocs& docs) {
    for (int d = 0; d < docs.Count(); ++d) {
        const TDoc& doc = *docs.GetDoc(d);
        for (int i = 0; i < doc.Count(); ++i) {
            const TIdent& main = *doc.GetIdent(i);
            if (!main.Ticked)
                continue;
            markConverted(doc.DocType, main);
            for (int f = 0; f < doc.LinkedCount(); ++f) {
                const TDoc& linked = *doc.GetLinked(f);
                for (int k = 0; k < linked.Count(); ++k) {
                    const TIdent& h = *linked.GetIdent(k);
                    // A linked document may list identities of several declarations; only those
                    // with the main identity's number go with it.
                    if (h.Ticked && h.DeclNumber == main.DeclNumber)
                        markConverted(linked.DocType, h);
                }
            }
        }
    }
    CloseArchBases();
}
