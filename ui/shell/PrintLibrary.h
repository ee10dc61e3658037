// The print library that lies beside the program ("treport"): the main window loads it once when it
// is first shown and keeps the one handle for the run, for its print forms' set-up and for the print
// bridge's library road. Not loaded is what the old handle value 32 meant. Its entry PrintDocSetup is
// looked up on first use and kept.
#pragma once

#include <QLibrary>
#include <QString>

#include <cstdint>

// PrintDocSetup (application window, print form's code, data text, mode) -> a one-byte Boolean.
using TPrintDocSetup = unsigned char (*)(quintptr window, const char* docType, const char* data,
                                         int32_t mode);

class TPrintLibrary {
  public:
    TPrintLibrary() = default;
    ~TPrintLibrary();
    TPrintLibrary(const TPrintLibrary&) = delete;
    TPrintLibrary& operator=(const TPrintLibrary&) = delete;

    // Loads the library of the stored path (without its suffix); false when it is not there.
    bool Load(const QString& storedPath);
    bool Loaded() const { return library_.isLoaded(); }
    // An entry by name; nullptr when none is loaded or it lacks the entry.
    QFunctionPointer Resolve(const char* name);
    // PrintDocSetup, looked up the first time it is there and kept; nullptr while it is not.
    TPrintDocSetup PrintDocSetupEntry();

    // The application window the library is told of, at its initialisation and in every call.
    quintptr Window = 0;

  private:
    QLibrary library_;
    TPrintDocSetup entry_ = nullptr;
};
