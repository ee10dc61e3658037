/*
 * Decides whether user administration is on and lets the login pass or refuses it accordingly.
 * IsAdminEnabled reads the record count from the table's header once and keeps the answer in the
 * single TdmAdmin object, on which Login relies.
 */
#include "core/startup/LoginStandIn.h"

#include "core/base/ProgramPaths.h"
#include "platform/rtl/Questions.h"

#include <QFile>

namespace {

// The record count of a DBF table: bytes 4 to 7 of its header, little-endian. -1 when unreadable.
long dbfRecordCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(8);
    if (head.size() < 8)
        return -1;
    // Each byte goes through uint8_t so that values above 127 do not turn negative; bytes 2, 1, 0,
    // 0 give 2 + 256 = 258.
    return long(uint8_t(head[4])) | long(uint8_t(head[5])) << 8 | long(uint8_t(head[6])) << 16 |
           long(uint8_t(head[7])) << 24;
}

}  // namespace

TdmAdmin& dmAdmin() {
    static TdmAdmin admin;
    return admin;
}

bool TdmAdmin::IsAdminEnabled() {
    if (enabled_ < 0) {
        const QString path = RealPath(ProgramDir + QStringLiteral("ADMIN.DBF"));
        // An unreadable header gives -1, which is not 0, so a damaged table leaves administration
        // on. Only a missing file or a count of 0 turns it off.
        enabled_ = QFile::exists(path) && dbfRecordCount(path) != 0 ? 1 : 0;
    }
    return enabled_ == 1;
}

bool TdmAdmin::Login() {
    if (!IsAdminEnabled())
        return true;
    rtl::ask(rtl::DlgKind::Error, QStringLiteral("Проверка пароля..."),
             QStringLiteral("Пользователь не зарегистрирован или неверен пароль!"), rtl::mbOK);
    return false;
}
