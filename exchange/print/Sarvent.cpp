/*
 * Every call but the unloading goes through ConnectSarvent, which loads the library at need and
 * answers at once while a link exists. One static link holds the library with the entries found in
 * it, and each caller tests its own entry for null before using it. The calls that open a window
 * also show the busy cursor while they run.
 */
#include "exchange/print/Sarvent.h"

#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"

#include <QLibrary>

#include <array>
#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The pointers are good only while Library stays loaded, so they are kept and dropped together
// with it.
struct TSarventLink {
    QLibrary Library;
    TSarventRun Run = nullptr;
    TSarventRun RunDO = nullptr;
    TSarventVersion Version = nullptr;
    TSarventNewFromTalvir NewDU = nullptr;
    TSarventNewFromTalvir NewDO = nullptr;
};

// A null link means not connected. The reference lets callers fill and reset the one shared link.
std::unique_ptr<TSarventLink>& sarvent() {
    static std::unique_ptr<TSarventLink> link;
    return link;
}

template <typename Entry>
Entry entry(QLibrary& library, const char* name) {
    // A missing name stays null through the cast. Nothing checks the signature, so Entry must
    // match what the library exports.
    return reinterpret_cast<Entry>(library.resolve(name));
}

}  // namespace

bool ConnectSarvent() {
    // Tested before the existing link, so switching the setting off stops further calls even while
    // the library is still loaded.
    if (!Settings() || !Settings()->SetSarvent->IsAvailable())
        return false;
    if (sarvent())
        return true;
    const vcl::BusyCursor busy;
    // Built aside and moved into place at the end, so a failed load leaves the shared link null.
    auto link = std::make_unique<TSarventLink>();
    try {
        LoadLibraryChecked(link->Library, RealPath(AddBackslash(Settings()->SetSarvent->SarventDir->Value) +
                                                   kSarventFileName));
    } catch (const rtl::Exception&) {
        rtl::ask(rtl::DlgKind::Error, QString(), u"Ошибка соединения с библиотекой \"Сарвента\"!"_s,
                 rtl::mbOK);
        return false;
    }
    QLibrary& l = link->Library;
    // Both names share one signature, so callers need not know which was found.
    link->Run = entry<TSarventRun>(l, "RunTalvirSarvent");
    if (!link->Run)
        link->Run = entry<TSarventRun>(l, "RunSarvent");
    link->RunDO = entry<TSarventRun>(l, "RunTalvirSarventDO");
    link->Version = entry<TSarventVersion>(l, "GetSarventVersionNumber");
    link->NewDU = entry<TSarventNewFromTalvir>(l, "NewDU_FromTalvir");
    link->NewDO = entry<TSarventNewFromTalvir>(l, "NewDO_FromTalvir");
    sarvent() = std::move(link);
    return true;
}

void UnloadSarvent() {
    // Destroying a QLibrary does not unload it, hence the explicit call before the link is
    // dropped.
    if (sarvent())
        sarvent()->Library.unload();
    sarvent().reset();
}

int NewDUFromDecl(uint8_t fromDeclaration) {
    return ConnectSarvent() && sarvent()->NewDU ? sarvent()->NewDU(fromDeclaration) : 0;
}

int NewDOFromDecl(uint8_t fromDeclaration) {
    return ConnectSarvent() && sarvent()->NewDO ? sarvent()->NewDO(fromDeclaration) : 0;
}

void ViewDOBase() {
    if (!ConnectSarvent())
        return;
    if (!sarvent()->Run) {
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 u"Функция просмотра базы ДО не реализована\rОбновите версию АРМ <<Сарвент>>"_s, rtl::mbOK);
        return;
    }
    const vcl::BusyCursor busy;
    sarvent()->Run(AppWindowHandle(), "000", "");
}

void RunDO() {
    if (!ConnectSarvent() || !sarvent()->RunDO)
        return;
    const vcl::BusyCursor busy;
    sarvent()->RunDO(AppWindowHandle(), "000", "");
}

QString GetSarventVersion() {
    if (!ConnectSarvent() || !sarvent()->Version)
        return QString();
    std::array<char, 256> buffer{};
    // The entry is told the full size of the buffer, and strnlen keeps the reading inside it even
    // when no end mark was written.
    sarvent()->Version(int32_t(buffer.size()), buffer.data());
    return QString::fromStdString(win::toUtf8(
        std::string_view(buffer.data(), strnlen(buffer.data(), buffer.size())), win::CodePage::Cp1251));
}
