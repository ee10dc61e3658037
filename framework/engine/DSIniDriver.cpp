// The INI file driver: Open, Close, Get, Set, EraseSection, GetSection, GetSectionValues, SetSection.
#include "framework/engine/DSDrivers.h"

#include "framework/engine/DriverValues.h"
#include "framework/engine/ScriptFiles.h"

#include "framework/values/CompareNames.h"

#include "platform/rtl/Exceptions.h"

// The new object is made before the old one is released, so if making it fails the file open
// before stays open.
void TDSIniDriver::SetUp(const QString& fileName) {
    ini_ = std::make_unique<TIni>(fileName);
}

TIni& TDSIniDriver::ini() const {
    if (!ini_)
        throw rtl::Exception(QStringLiteral("Ini-файл не открыт"));
    return *ini_;
}

// The write check is made at every change, because "Open" asks only for reading: a file may open
// well and still refuse a "Set".
TIni& TDSIniDriver::writable() const {
    TIni& file = ini();
    CheckScriptFile(file.FileName(), TScriptFileAccess::Write);
    return file;
}

std::unique_ptr<TVarValue> TDSIniDriver::RunName(const QString& name) {
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };
    const auto text = [&](int n) { return Param(n)->RAsString(); };
    // The INI file's own errors come as std::exception; a script sees them as the run time's.
    try {
        if (is("Open")) {
            CheckScriptFile(text(0), TScriptFileAccess::Read);
            SetUp(text(0));
        } else if (is("Close")) {
            // Closing when nothing is open is harmless.
            ini_.reset();
        } else if (is("Get")) {
            // The default in the third argument goes through ParseName just as a stored value
            // does.
            return stringValue(ini().ParseName(ini().ReadString(text(0), text(1), text(2))));
        } else if (is("Set")) {
            writable().WriteString(text(0), text(1), text(2));
        } else if (is("EraseSection")) {
            writable().EraseSection(text(0));
        } else if (is("GetSection")) {
            return memoValue(ini().ReadSection(text(0)));
        } else if (is("GetSectionValues")) {
            return memoValue(ini().ReadSectionValues(text(0)));
        } else if (is("SetSection")) {
            // The check, the section name and the lines all come before EraseSection, so a bad
            // argument raises while the section is still whole.
            TIni& file = writable();
            const QString section = text(0);
            TVarValue lines(typMemo);
            lines.vLet(*Param(1));
            file.EraseSection(section);
            for (const QString& line : lines.RASMemo()->toStringList()) {
                if (line.isEmpty())
                    continue;
                // The line is split at its first "=": "Path=a=b" stores "a=b" under "Path", and a
                // line without "=" becomes a key with an empty value.
                const qsizetype eq = line.indexOf(u'=');
                file.WriteString(section, eq < 0 ? line : line.left(eq),
                                 eq < 0 ? QString() : line.mid(eq + 1));
            }
        } else {
            throwUnknownCommand("Ini-файла", name);
        }
    } catch (const rtl::Exception&) {
        // Passes the run time's exceptions on unchanged; it has to stand before the general
        // handler.
        throw;
    } catch (const std::exception& e) {
        throw rtl::Exception(QString::fromUtf8(e.what()));
    }
    return nullptr;
}
