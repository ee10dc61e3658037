// A folder of skins for the application frame's tests, made the current folder (the framework's skin is
// ".\Skin\qOrSkin.ini" against it), pictures of one colour each, an application object with settings,
// a driver that answers the frame's dialogs by a function of the test, and a recorder of the addresses
// handed to the desktop.
#pragma once

#include "framework/appframe/UqOrApp.h"

#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"

#include "support/TempDir.h"

#include <QColor>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace appframe {

class SkinFolder {
  public:
    SkinFolder() : saved_(QDir::currentPath()) {
        QDir(root()).mkpath(QStringLiteral("Skin"));
        QDir::setCurrent(root());
    }
    ~SkinFolder() {
        QDir::setCurrent(saved_);
        qOrApplication = nullptr;
    }
    QString root() const { return QString::fromStdString(dir_.path()); }
    QString file(const QString& name) const { return root() + u'/' + name; }

    // A one-coloured picture; its path.
    QString picture(const QString& name, const QColor& color) const {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(color);
        image.save(file(name));
        return file(name);
    }
    // Sections of key=value lines, written in Windows-1251.
    void skin(const QString& name,
              std::initializer_list<std::pair<QString, std::initializer_list<std::pair<QString, QString>>>>
                  sections) const {
        win::IniFile ini(file(name));
        for (const auto& [section, lines] : sections)
            for (const auto& [key, value] : lines)
                ini.writeString(section, key, value);
    }

  private:
    testsupport::TempDir dir_;
    QString saved_;
};

// The colour of a picture's first pixel; invalid for none.
inline QColor colorOf(const QPixmap& p) {
    return p.isNull() ? QColor() : p.toImage().pixelColor(0, 0);
}
inline QColor colorOf(const QLabel* l) {
    return colorOf(l->pixmap());
}

inline std::unique_ptr<TqOrApplication> application(
    std::initializer_list<std::pair<QString, QString>> settings) {
    auto list = std::make_unique<TqOrVarList>();
    for (const auto& [name, value] : settings)
        list->CreateString(name, value);
    auto app = std::make_unique<TqOrApplication>(std::move(list));
    qOrApplication = app.get();
    return app;
}

// Hands each dialog to the test's function, which answers it.
class DialogAnswerer : public vcl::DialogDriver {
  public:
    explicit DialogAnswerer(std::function<void(QDialog&, const vcl::DialogRecord&)> answer)
        : answer_(std::move(answer)), previous_(vcl::setDialogDriver(this)) {}
    ~DialogAnswerer() override { vcl::setDialogDriver(previous_); }
    void drive(QDialog& dialog, const vcl::DialogRecord& record) override {
        asked << record.sort;
        answer_(dialog, record);
    }
    QString takeFailure() override { return QString(); }
    QStringList asked;

  private:
    std::function<void(QDialog&, const vcl::DialogRecord&)> answer_;
    vcl::DialogDriver* previous_;
};

}  // namespace appframe
