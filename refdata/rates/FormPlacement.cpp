#include "refdata/rates/FormPlacement.h"

#include "core/base/ProgramPaths.h"
#include "platform/win/IniFile.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

QString placementFile() {
    return WorkDir + u"TALVIR.INI"_s;
}

}  // namespace

QString FormPlacementText(const QString& section, const QString& entry) {
    return win::IniFile(placementFile()).readString(section, entry, QString());
}

void RestoreFormPlacement(QWidget* form, const QString& section) {
    win::IniFile ini(placementFile());
    const int w = ini.readString(section, u"Width"_s, QString()).toInt();
    const int h = ini.readString(section, u"Height"_s, QString()).toInt();
    if (w > 0 && h > 0)
        form->setGeometry(ini.readString(section, u"Left"_s, QString()).toInt(),
                          ini.readString(section, u"Top"_s, QString()).toInt(), w, h);
}

void SaveFormPlacement(QWidget* form, const QString& section, const QList<QPair<QString, QString>>& texts) {
    try {
        win::IniFile ini(placementFile());
        const QRect g = form->geometry();
        ini.writeString(section, u"Left"_s, QString::number(g.left()));
        ini.writeString(section, u"Top"_s, QString::number(g.top()));
        ini.writeString(section, u"Width"_s, QString::number(g.width()));
        ini.writeString(section, u"Height"_s, QString::number(g.height()));
        for (const auto& [entry, text] : texts)
            ini.writeString(section, entry, text);
        ini.writeString(section, u"Saved"_s, u"1"_s);
    } catch (const std::exception&) {
        // The placement of the last run stays.
    }
}
