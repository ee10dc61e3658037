/*
 * Builds a job of packing applications and hands it to PrintDoc. The action decides where the
 * identities come from and whether the work folder's tables are deleted first. An entry with
 * record number -1 stands for the blank form or the work folder's application instead of an
 * archive record.
 */
#include "exchange/convert/PackingApplication.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "exchange/convert/DocPrint.h"
#include "model/linkeddocs/Docs.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/win/StoredPath.h"
#include "ui/shell/MainFormTexts.h"
#include "ui/shell/ShellHooks.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPackingCode = 29;

// The archive key of the work folder's application, empty when there is none or it does not open.
QString workApplicationKey() {
    const QString path = RealPath(WorkDir + u"PRT1029.DBF"_s);
    if (!QFileInfo(path).isFile())
        return QString();
    TSouz table;
    table.SetNormalName(path);
    QString message;
    if (table.TryOpen(message) != 1)
        return QString();
    const QString key = table.FieldAsTrimString(u"FKOD_ARC"_s);
    table.close();
    // Both sides of the later comparison are padded to six characters, so "123" and "000123"
    // match. An empty key stays empty and is never padded to "000000".
    return key.isEmpty() ? QString() : key.rightJustified(6, u'0');
}

}  // namespace

void PackingApplicationCommand(int action) {
    // The destructor runs FreeIdents on each way out, early returns included. Being declared
    // before doc, it runs after doc is destroyed.
    struct AtEnd {
        ~AtEnd() { FreeIdents(); }
    } atEnd;
    TDoc doc;
    doc.FromSource = action != 2;
    doc.SelectDocuments(kPackingCode);
    if (action != 2) {
        auto blank = std::make_shared<TIdent>();
        blank->RecordNo = -1;
        doc.Add(blank);
    }
    if (doc.IsEmpty())
        return;
    if (action == 0) {
        for (const QString& name : {u"PRT1029.DBF"_s, u"PRT2029.DBF"_s, u"PRT2029.FPT"_s})
            QFile::remove(RealPath(WorkDir + name));
    } else {
        TIdent& first = *doc.GetIdent(0);
        const QString key = workApplicationKey();
        // Only the first identity is compared with the work folder's application. Yes turns it
        // into the work folder's entry, No prints it from the archive, Cancel prints nothing.
        if (!key.isEmpty() && key == first.ArchNumber.trimmed().rightJustified(6, u'0')) {
            const int answer = rtl::ask(rtl::DlgKind::Confirmation, QString(),
                                        StrHolderText(11) + u"\r"_s + StrHolderText(12),
                                        rtl::mbYes | rtl::mbNo | rtl::mbCancel);
            if (answer == rtl::mrCancel)
                return;
            if (answer == rtl::mrYes)
                first.RecordNo = -1;
        }
    }
    PrintDoc(doc);
}

void InstallPackingApplication() {
    // The last two digits of the tag are the action, so a tag of 302 gives 2; without a sender the
    // command prints a blank form.
    ShellHooks().Commands.insert(u"mnuZAYPCGtdClick"_s, [](QObject* sender) {
        PackingApplicationCommand(sender ? vcl::tag(sender) % 100 : 0);
    });
}
