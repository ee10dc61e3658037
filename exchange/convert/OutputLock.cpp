/*
 * Guards an output folder with a marker file. LockOutputFolder waits out a marker that is already
 * there, creates its own and then probes the copy tables; UnlockOutputFolder deletes it. The state
 * lives on disk alone, so a caller that got true has to unlock the same folder when it is done.
 */
#include "exchange/convert/OutputLock.h"

#include "core/text/PathText.h"
#include "core/ui/FrmWait.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/FileLock.h"
#include "platform/win/StoredPath.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

QString lockFile(const QString& folder) {
    return AddBackslash(folder) + u"ok.ok"_s;
}

// Waits for another writer's lock to go or to stand still; false when the user gave up.
bool waitForOtherWriter(const QString& lock) {
    TFrmWait window;
    window.FileName = lock;
    vcl::execDialog(window, {u"FrmWait"_s, window.windowTitle(), lock, {window.btnCancel->text()}, {}, {}});
    return window.Result();
}

}  // namespace

QString FindBusyCopyTable(const QString& folder) {
    for (const QString& name : CopyTableNames()) {
        const QString path = RealPath(AddBackslash(folder) + name);
        if (!QFileInfo(path).isFile())
            continue;
        try {
            // Exclusive sharing fails while another handle to the file is open, so the exception
            // itself is the test. The handle is closed at once, and the answer holds only for that
            // moment.
            win::LockedFile::open(path.toStdString(), win::ShareMode::Exclusive).close();
        } catch (const win::FileError&) {
            return name;
        }
    }
    return QString();
}

bool LockOutputFolder(const QString& folder) {
    const QString lock = lockFile(folder);
    if (QFileInfo::exists(RealPath(lock))) {
        if (!waitForOtherWriter(lock))
            return false;
        // After a takeover the marker is still there; when the other writer finished, it is
        // already gone and the removal does nothing.
        QFile::remove(RealPath(lock));
    }
    QFile made(RealPath(lock));
    if (!made.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        rtl::ask(rtl::DlgKind::Information, QString(), u"Не могу создать файл "_s + lock, rtl::mbOK);
        return false;
    }
    made.close();
    // Probed after the marker is made, so a writer that honours it is already held off. A busy
    // table takes the marker away again, or the folder would stay locked with nobody converting.
    const QString busy = FindBusyCopyTable(folder);
    if (!busy.isEmpty()) {
        QFile::remove(RealPath(lock));
        rtl::ask(
            rtl::DlgKind::Warning, QString(),
            u"Ошибка доступа к файлу "_s + busy +
                u". Файл занят другим приложением.  Декларацию невозможно сконвертировать в эл. копию !!!"_s,
            rtl::mbOK);
        return false;
    }
    return true;
}

void UnlockOutputFolder(const QString& folder) {
    const QString lock = RealPath(lockFile(folder));
    if (QFileInfo::exists(lock))
        QFile::remove(lock);
}
