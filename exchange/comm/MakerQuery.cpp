/*
 * Prepares the files of a communications request from the settings table TALVMOD.DBF. Make finds
 * the record of the given kind, writes its list memo to a temporary file whose name it returns,
 * and its job memo to JOB.TXT in the request's folder. For declaration checks it then appends who
 * is asking, taken from the program's settings. Memos are decoded from and files encoded to code
 * page 1251. File errors leave as EInOutError, other failures as false.
 */
#include "exchange/comm/MakerQuery.h"

#include "core/base/InOutError.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/text/SystemRoutines.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>

namespace {

void showError(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

QByteArray ansiBytes(const QString& text) {
    return QByteArray::fromStdString(win::fromQString(text, win::CodePage::Cp1251));
}

// The memo's text, empty for none; the engine hands memos over in the ANSI page.
QString memoText(TLTable& table, const QString& field) {
    // The buffer belongs to the table's engine and must be released through it, so the deleter
    // keeps a reference to the table, which has to outlive the pointer. A null memo never reaches
    // the deleter.
    std::unique_ptr<char, std::function<void(char*)>> memo(table.GetMemo(field, 0),
                                                           [&table](char* p) { EngineMemFree(table, p); });
    return memo ? win::toQString(memo.get(), win::CodePage::Cp1251) : QString();
}

void writeFile(const QString& path, const QString& text, QIODevice::OpenMode mode) {
    QFile file(RealPath(path));
    // The error code is derived from what is on the disk after the failure: access denied if the
    // file exists, not found if it does not.
    if (!file.open(mode) || file.write(ansiBytes(text)) < 0)
        throw EInOutError(file.exists() ? EACCES : ENOENT, path);
}

// The customs post of the declarations: the number mask's first field.
QString postCode() {
    const QString mask = Settings() ? Settings()->SetConv->NDMask->Value : QString();
    // A mask "123/456" gives "123"; a mask without a slash is returned whole, and missing settings
    // give an empty code.
    return mask.section(u'/', 0, 0);
}

// " D=<motto>[ POST=<code>] VIP=0|1": who asks, for the declaration checks.
QString identityText(int kind) {
    const QString motto = Settings() ? Settings()->SetTalvrel->Deviz->Value : QString();
    QString text = QStringLiteral("D=") + motto;
    const QString post = postCode();
    // A blank code leaves the POST part out altogether. With motto M, post 123 and kind 10 the
    // result is "D=M POST=123 VIP=1".
    if (!post.trimmed().isEmpty())
        text += QStringLiteral(" POST=") + post;
    text += (kind == 10 || kind == 11) ? QStringLiteral(" VIP=1") : QStringLiteral(" VIP=0");
    return text;
}

// Kinds 10 and 11 are the ones identityText marks VIP=1, so a further check kind may have to be
// entered in both places.
bool isDeclarationCheck(int kind) {
    return kind == 0 || kind == 1 || kind == 10 || kind == 11;
}

}  // namespace

bool CheckFolderWritable(const QString& folder, bool writeTest) {
    const QString real = RealPath(folder);
    // A missing folder is created with its parents, and the message appears only if that fails
    // too.
    if (!QFileInfo(real).isDir() && !QDir().mkpath(real)) {
        showError(folder + QStringLiteral(" не существует!"));
        return false;
    }
    // Without the write test, true says only that the folder exists, not that files can be created
    // in it.
    if (!writeTest)
        return true;
    const QString probe = QDir(real).filePath(QStringLiteral("TEST.TXT"));
    QFile file(probe);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const bool written =
            file.write(ansiBytes(QStringLiteral("Проверка возможности записи на диск\r\n"))) > 0;
        file.close();
        if (!written) {
            file.remove();
            return false;
        }
    }
    if (QFileInfo::exists(probe)) {
        QFile::remove(probe);
        return true;
    }
    showError(folder + QStringLiteral(" не доступен по записи!"));
    return false;
}

bool TMakerQuery::Make(int kind, const QString& folder, QString& listFile) {
    const QString listField = TariffEdition2004 ? QStringLiteral("ARCH_2004") : QStringLiteral("ARCH_848");
    if (!CheckFolderWritable(folder, false))
        return false;
    // Stored before the table is opened, so they hold the new request even when Make fails further
    // on.
    kind_ = kind;
    folder_ = folder;
    TLTable table;
    table.SetNormalName(DbfDir + QStringLiteral("TALVMOD.DBF"));
    if (table.OpenWithRetry() != orDone)
        return false;
    // Closes the table on every way out from here, including an EInOutError raised by writeFile.
    struct Closer {
        TLTable& t;
        ~Closer() { t.Close(); }
    } closer{table};
    // Seek looks the key up in the current index, so the ID order must be chosen first; the key is
    // passed as text, "10" for kind 10.
    table.SetOrder(table.TagArea(QStringLiteral("ID")));
    if (!table.Seek(QString::number(kind))) {
        showError(
            QStringLiteral("Ошибка индекса в файле настроек Коммуникаций.\rПереиндексируйте указанную базу"));
        return false;
    }
    listFile = MakeTempFileName(QStringLiteral("LST"), QString());
    const QString list = memoText(table, listField);
    // An empty list memo is no error: listFile still receives its name, but no text is written to
    // it.
    if (!list.isEmpty())
        writeFile(listFile, list, QIODevice::WriteOnly | QIODevice::Truncate);
    const QString jobFile = JoinPath(folder, QStringLiteral("JOB.TXT"));
    const QString job = memoText(table, QStringLiteral("JOB_TXT"));
    if (!job.isEmpty())
        writeFile(jobFile, job, QIODevice::WriteOnly | QIODevice::Truncate);
    // The identity continues the job text's last line; the job file must be there to take it.
    if (isDeclarationCheck(kind)) {
        // Opening for append would create a missing file, and the job would then consist of the
        // identity alone.
        if (!QFileInfo::exists(RealPath(jobFile)))
            throw EInOutError(ENOENT, jobFile);
        writeFile(jobFile, identityText(kind), QIODevice::WriteOnly | QIODevice::Append);
    }
    return true;
}
