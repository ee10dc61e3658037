/*
 * Hooks the warehouse commands into the shell and carries them out. One handler, newDocument,
 * serves both kinds of document: the sender's tag tells whether a declaration is the basis, and
 * its object name tells which document to make. For a declaration it first checks the add-on's
 * version, then has copyChosenDeclaration put a copy into the add-on's folder or accept the one
 * already there, and only then starts the document. An add-on that is not available, an old
 * version or no declaration ends the command before that.
 */
#include "exchange/ecopy/WarehouseCommands.h"

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/data/ExternList.h"
#include "core/data/TableFiles.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/ui/MessageDialogEx.h"
#include "exchange/ecopy/CopyWriter.h"
#include "exchange/print/Sarvent.h"
#include "model/linkeddocs/ArchivSelect.h"
#include "model/linkeddocs/Docs.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "ui/shell/ShellHooks.h"

#include <QAction>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first add-on version that makes its documents from a declaration.
constexpr double kFromDeclarationVersion = 2.529;

// The leading number of the version text ("2.530 ..." gives 2.53); 0 when it has none.
double leadingNumber(const QString& version) {
    QString number;
    for (const QChar c : version.trimmed()) {
        if (!c.isDigit() && c != u'.')
            break;
        number += c;
    }
    // A text with two points, such as "2.5.30", is not a number, so it gives 0 and counts as too
    // old.
    return number.toDouble();
}

QString copyFolder() {
    return AddBackslash(Settings()->SetSarvent->SarventDir->Value.trimmed()) + u"_F_GTD\\"_s;
}

// Whether the add-on's folder holds the copy of a declaration made before: one of the first two tables
// of the list of external documents.
bool lastCopyThere() {
    // A missing list, a list with fewer than two entries and blank file names are all allowed for;
    // one table found is enough.
    for (int i = 0; ExternList && i < 2 && i < ExternList->Count(); ++i)
        if (const QString file = ExternList->GetItem(i).File.trimmed();
            !file.isEmpty() && TableFileExists(JoinNormalName(copyFolder(), file)))
            return true;
    return false;
}

// The declaration the user chooses in the archive, copied into the add-on's folder; or with the browser's
// "Новый", the copy made before. False when there is neither.
bool copyChosenDeclaration() {
    TArchivSelect request;
    request.DocType = 0;
    request.Interactive = true;
    TIdentList chosen;
    bool fromSource = false;
    const int answer = SelectArchiveDocumentsHook()
                           ? SelectArchiveDocumentsHook()(request, chosen, fromSource, true)
                           : asCancelled;
    // An answer of asTaken with nothing chosen falls through to the false below, as a cancel does.
    if (answer == asTaken && !chosen.IsEmpty()) {
        TDocs docs;
        TArchSlot slot;
        ArchiveSlots().GetSlot(0, slot);
        TDoc& declaration = docs.Add(std::make_unique<TDoc>(0));
        declaration.ExtCode = slot.ExtCode;
        declaration.Title = slot.Title;
        // Only the first of the chosen documents is copied.
        declaration.Add(chosen.Item(0));
        TCopyCommand command;
        command.Warehouse = true;
        MakeElectronicCopy(docs, nullptr, command);
        return true;
    }
    if (answer != asLast)
        return false;
    if (lastCopyThere())
        return true;
    rtl::ask(rtl::DlgKind::Information, QString(),
             u"Последней ГТД не найдено.\rВыберите документ из архива!"_s, rtl::mbOK);
    return false;
}

void newDocument(QObject* sender) {
    if (!Settings()->SetSarvent->IsAvailable()) {
        rtl::ask(rtl::DlgKind::Error, QString(), u"Не настроен путь к АРМ \"Сарвент\""_s, rtl::mbOK);
        return;
    }
    const bool fromDeclaration = vcl::tag(sender) == 1;
    if (fromDeclaration) {
        // 2.53 passes and 2.52 does not; a version with no leading number gives 0 and is refused.
        if (leadingNumber(GetSarventVersion()) < kFromDeclarationVersion) {
            MessageDialogButtons(
                u"Извините, данная возможность реализована в\rАРМ \"Сарвент\" версии не старше "
                u"2.53\rОбновите Вашу версию АРМа \"Сарвент\"!"_s,
                mdtInformation, rtl::mbOK, 5000, u"ДУ на базе ГТД"_s, {});
            // The menu item is greyed out after the refusal, except while tracing is on.
            if (auto* item = qobject_cast<QAction*>(sender); item && !TracingOn())
                item->setEnabled(false);
            return;
        }
        const bool copied = copyChosenDeclaration();
        // Called before the result is looked at, so that it also runs after a cancel.
        FreeIdents();
        if (!copied)
            return;
    }
    const QString name = sender ? sender->objectName() : QString();
    // Any other name, including the empty one of a missing sender, leads to NewDOFromDecl.
    if (name == u"mnuCreateDU"_s || name == u"mnuDUFromGtd"_s || name == u"mnuDUNew"_s)
        NewDUFromDecl(fromDeclaration ? 1 : 0);
    else
        NewDOFromDecl(fromDeclaration ? 1 : 0);
}

}  // namespace

void InstallWarehouseCommands() {
    TShellHooks& hooks = ShellHooks();
    hooks.Commands.insert(u"mnuCreateDOClick"_s, newDocument);
    hooks.Commands.insert(u"mnuDUArchClick"_s, [](QObject* sender) {
        if (sender && sender->objectName() == u"mnuDOArch"_s)
            RunDO();
        else
            ViewDOBase();
    });
}
