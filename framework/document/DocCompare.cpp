// The difference between two versions of a printed document as an update script. Deletions come first,
// so that a name gone and created again (in another letter case or type) is created anew; new fields and
// properties are appended, as the script's commands append, and only values that differ are set.
#include "framework/document/DocCompare.h"

#include "framework/document/Udoc.h"

#include "framework/values/Uppucod.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/PathResolver.h"

#include <QFile>

#include <memory>

namespace qor {

QString QuotedName(QString name) {
    name.replace(u'\'', QStringLiteral("''"));
    return u'\'' + name + u'\'';
}

TVarValue TypeCode(TVarType type) {
    TVarValue code(typInteger);
    code.WAsInteger(int32_t(type));
    return code;
}

bool PropValuesEqual(const TVarValue& mine, const TVarValue& other) {
    try {
        return mine.CompareCondition(ccEqual, other);
    } catch (const rtl::ConvertError&) {
        // "abc" against an integer property: a text that is no number of this type differs from it.
        return false;
    }
}

void ComparePropValues(const TVarValue& newer, const TVarValue& older, const QString& args,
                       TPPUCoder& coder) {
    if (older.VarType() == newer.VarType()) {
        if (newer.CompareCondition(ccNotEqual, older))
            coder.Operation(QStringLiteral("Self.SFP"), args, {newer});
        return;
    }
    coder.Operation(QStringLiteral("Self.DFP"), args);
    coder.Operation(QStringLiteral("Self.CFP"), args, {TypeCode(newer.VarType())});
    coder.Operation(QStringLiteral("Self.SFP"), args, {newer});
}

void TDoc::Compare(const TDoc& older, const QString& args, TPPUCoder& coder) const {
    for (const auto& e : older.flds_.Entries())
        if (flds_.IndexOf(e.Name) < 0)
            coder.Operation(QStringLiteral("Self.DDF"), args + QuotedName(e.Name));
    for (const auto& e : flds_.Entries()) {
        const QString fldArgs = args + QuotedName(e.Name);
        if (const TDocFld* old = older.GetDocFld(e.Name)) {
            e.Object->Compare(*old, fldArgs + u',', coder);
            continue;
        }
        coder.Operation(QStringLiteral("Self.CDF"), fldArgs);
        e.Object->Compare(TDocFld(), fldArgs + u',', coder);
    }
}

void WriteUpdateScript(const QString& scriptFile, const std::function<void(TPPUCoder&)>& write) {
    auto coder = std::make_unique<TPPUCoder>(scriptFile);
    try {
        write(*coder);
        coder->Close();
    } catch (...) {
        // Closing writes the block's end, so the part written would run as a whole script.
        coder.reset();
        QFile::remove(QString::fromStdString(win::resolvePath(scriptFile.toStdString())));
        throw;
    }
}

void TDoc::cmdMakeUpdate(const QString& olderFile, const QString& scriptFile) const {
    TDoc older;
    older.cmdLoad(olderFile);
    WriteUpdateScript(scriptFile, [&](TPPUCoder& coder) { Compare(older, QString(), coder); });
}

}  // namespace qor
