// libtreport.so, the print library the program loads beside itself as "treport": its two entries, as the
// print bridge calls them. Everything else of the library stays inside it (treport.map), so that its own
// copy of the table layer and the class library never meets the program's.
#include "apps/treport/PrintForms.h"
#include "apps/treport/PrintRequest.h"
#include "platform/vcl/DialogsHost.h"

#include <QWidget>

#include <cstdint>
#include <memory>

namespace {

struct TLibraryState {
    TPrintFolders Folders;
    // The library's messages and questions reach the user through its own dialogs host.
    std::unique_ptr<vcl::DialogsHost> Dialogs;
};

TLibraryState& state() {
    static TLibraryState s;
    return s;
}

QString text(const char* bytes) {
    return bytes ? QString::fromLocal8Bit(bytes) : QString();
}

}  // namespace

extern "C" {

// The program's window and the library's files: the list of its print forms (SAMPLES\PRNDOCS.INI of the
// program folder), the forms' current settings (PRINTER\PRNFDEFS.INI of the work folder), and the
// folders of the forms' samples, the user's forms and the last ones used, which this library's forms
// need none of.
void FREInitialize(quintptr window, const char* prnDocs, const char* prnFDefs, const char* forms,
                   const char* userForms, const char* lastForms) {
    Q_UNUSED(window);
    Q_UNUSED(forms);
    Q_UNUSED(userForms);
    Q_UNUSED(lastForms);
    try {
        TLibraryState& s = state();
        s.Folders = PrintFoldersOf(text(prnDocs), text(prnFDefs));
        if (!s.Dialogs)
            s.Dialogs = std::make_unique<vcl::DialogsHost>();
    } catch (...) {
        // Nothing may leave the library: without its folders it prints nothing.
        state().Folders = {};
    }
}

unsigned char PrintDocSetup(quintptr window, const char* docType, const char* data, int32_t mode) {
    TLibraryState& s = state();
    if (s.Folders.Work.isEmpty() || !s.Dialogs)
        return 0;
    try {
        return PrintForm(s.Folders, QWidget::find(WId(window)), text(docType), text(data), mode) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
