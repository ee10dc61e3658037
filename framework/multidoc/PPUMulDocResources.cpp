// The multi-page document's resource links (the pictures its fields name) and its update script. Pages
// are visited through the page cache one at a time, each taken once.
#include "framework/multidoc/PPUMulDoc.h"

#include "framework/values/AnsiText.h"
#include "framework/values/Uresour.h"

#include "framework/document/DocCompare.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCompare.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"

#include <QFile>

namespace qor {

namespace {

QString resolvedFile(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

// Lines in Windows-1251, each ended by CR LF, the file replaced.
void writeLines(const QString& fileName, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += toAnsi(line) + "\r\n";
    QFile file(resolvedFile(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::FileCreateError(fileName, win::ownErrorWords(file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw rtl::Exception(QStringLiteral("Stream write error"));
}

// Lines ended by CR LF or LF alone; the last one may go without.
QStringList readLines(const QString& fileName) {
    QFile file(resolvedFile(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::FileOpenError(fileName, win::ownErrorWords(file.errorString()));
    QStringList lines = fromAnsi(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

}  // namespace

const QStringList& TPPUMulDoc::ResourceProperties() {
    static const QStringList names{QStringLiteral("Bitmap")};
    return names;
}

// visit (page index, page, field name, property name, value) for every resource property present.
template <class Visit>
void TPPUMulDoc::ForEachResource(Visit visit) {
    for (int p = 0; p < GetCount(); ++p) {
        TDoc* page = GetDocs(p);
        for (int f = 0; f < page->cmdDFC(); ++f) {
            TDocFld& fld = *page->GetDocFlds(f);
            for (const QString& prop : ResourceProperties())
                if (TFldPrp* value = fld.GetFldPrp(prop))
                    visit(p, page->cmdDFN(f), prop, *value);
        }
    }
}

void TPPUMulDoc::cmdScanResources(const QString& fileName) {
    QStringList lines;
    ForEachResource([&](int p, const QString& fld, const QString& prop, TFldPrp& value) {
        lines << PageName(p) + u'#' + fld + u'$' + prop + u'=' + value.RAsString();
    });
    writeLines(fileName, lines);
}

void TPPUMulDoc::cmdAcceptResources(const QString& fileName) {
    for (const QString& line : readLines(fileName)) {
        // A part whose mark is missing is empty: a line without "#" names the page "".
        const int hash = line.indexOf(u'#');
        const int dollar = line.indexOf(u'$');
        const int equals = line.indexOf(u'=');
        const QString page = hash < 0 ? QString() : line.left(hash);
        const QString fld = dollar > hash ? line.mid(hash + 1, dollar - hash - 1) : QString();
        const QString prop =
            equals > dollar && dollar >= 0 ? line.mid(dollar + 1, equals - dollar - 1) : QString();
        if (equals < 0)
            continue;
        TDoc* doc = GetDoc(page);
        TDocFld* field = doc ? doc->GetDocFld(fld) : nullptr;
        if (TFldPrp* value = field ? field->GetFldPrp(prop) : nullptr)
            value->WAsString(line.mid(equals + 1));
    }
}

void TPPUMulDoc::cmdMakeResources() {
    ForEachResource([](int, const QString&, const QString&, TFldPrp& value) {
        // A reference stays as written: made again from its file it would come back upper-cased.
        if (!value.RAsString().startsWith(u'@'))
            value.WAsString(MakeResource(GetResource(value.RAsString())));
    });
}

void TPPUMulDoc::cmdRequestResourcesList(rtl::StringList& list) {
    list.setDuplicates(rtl::dupIgnore);
    list.setSorted(true);
    ForEachResource([&](int, const QString&, const QString&, TFldPrp& value) {
        list.add(rtl::ansiUpperCase(value.RAsString()));
    });
}

void TPPUMulDoc::cmdRequestResources(const QString& fileName) {
    rtl::StringList list;
    cmdRequestResourcesList(list);
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.at(i);
    writeLines(fileName, lines);
}

void TPPUMulDoc::cmdMakeUpdate(const QString& fileName, const QString& scriptFile) {
    TPPUMulDoc older;
    older.cmdLoad(fileName);
    WriteUpdateScript(scriptFile, [&](TPPUCoder& coder) { Compare(older, QString(), coder); });
}

}  // namespace qor
