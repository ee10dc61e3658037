// The designer's windows in a world of the test's own: a Windows folder (where the settings files lie)
// and drives C and D in a temporary folder, the screen at 96 pixels per inch, and helpers that answer
// the file and colour dialogs from a form script and render a control to an image.
#pragma once

#include "framework/ResourceFolders.h"
#include "support/FormScript.h"

#include "framework/designer/Fsetup.h"

#include "platform/vcl/Screen.h"
#include "platform/win/IniFile.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QImage>
#include <QWidget>

class DesignerFolders : public ResourceFolders {
  protected:
    DesignerFolders() { vcl::setPixelsPerInch(96); }
    ~DesignerFolders() override {
        vcl::setPixelsPerInch(0);
        LumidexSetupFileName = QStringLiteral("lumidex.ini");
    }
    // A key of a settings file in the Windows folder as it is written there.
    static QString stored(const QString& file, const QString& section, const QString& key) {
        return win::IniFile(file).value(section, key).value_or(QStringLiteral("<none>"));
    }
};

// Steps of a form script that answer the toolkit's own dialogs.
inline std::function<void(QDialog&)> choosingFile(const QString& file) {
    return [file](QDialog& d) {
        auto& files = static_cast<QFileDialog&>(d);
        files.selectFile(file);
        static_cast<QDialog&>(files).accept();
    };
}
inline std::function<void(QDialog&)> choosingColor(const QColor& color) {
    return [color](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(color);
        d.accept();
    };
}

// The control as it paints itself.
inline QImage Rendered(QWidget& w) {
    return w.grab().toImage();
}
