// The archive service's maintenance of a kind's tables: packing, which makes the deletions final, and
// clearing, which empties them (the payment-order links that several kinds share are only packed). Both
// need the user's right to delete documents, whatever the state of the controls that lead to them.
#include "archive/ArchView.h"

#include "archive/ArchiveChoice.h"

#include "core/base/ArchList.h"
#include "core/data/AdminModule.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The kinds whose tables hold the declarations, the temporary declarations and the ЗУВ together.
bool sharesDeclarationTables(int kind) {
    return kind == 0 || kind == 35 || kind == 154 || kind == 182;
}

// The kinds whose table 7 holds payment-order links that other kinds share.
bool sharesLinkTable(int kind) {
    return sharesDeclarationTables(kind) || kind == 91;
}

}  // namespace

void TfrmArchView::reopenAfterMaintenance() {
    TSouz& main = *FTables[0];
    if (!main.active())
        return;
    RebuildDocKind();
    main.setTranslate(true);
    main.first();
}

void TfrmArchView::bnPackClick() {
    if (!dmAdmin().HasRight(arDelete))
        return;
    if (ShowMessageForm(u"Подтверждение упаковки"_s, mtConfirmation,
                        {u"Упаковать базу архива "_s + ArchiveSlotTitle(FDocType) + u" ?"_s},
                        mbmOkCancel) != rtl::mrOk)
        return;
    {
        const vcl::BusyCursor wait;
        for (TSouz* table : FTables)
            if (!table->FileName().isEmpty() && table->active() && !table->Pack())
                break;
    }
    reopenAfterMaintenance();
}

void TfrmArchView::bnClearClick() {
    if (!dmAdmin().HasRight(arDelete))
        return;
    QStringList lines{u"Очистить базу архива "_s + ArchiveSlotTitle(FDocType) + u" ?"_s};
    if (sharesDeclarationTables(FDocType))
        lines << u"Очистка баз ГТД, временных ГТД и ЗУВ происходит ОДНОВРЕМЕННО!"_s;
    lines << u"Внимание! После очистки базы информации восстановлению не подлежит!"_s;
    if (ShowMessageForm(u"Подтверждение очистки"_s, mtConfirmation, lines, mbmYesNo) != rtl::mrYes ||
        rtl::ask(rtl::DlgKind::Warning, QString(), u"Подтвердите ОЧИСТКУ базы документов!"_s,
                 rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    {
        const vcl::BusyCursor wait;
        for (size_t i = 0; i < FTables.size(); ++i) {
            TSouz& table = *FTables[i];
            if (table.FileName().isEmpty() || !table.active())
                continue;
            const bool ok = i == 6 && sharesLinkTable(FDocType) ? table.Pack() : table.Zap();
            if (!ok)
                break;
        }
    }
    reopenAfterMaintenance();
}
