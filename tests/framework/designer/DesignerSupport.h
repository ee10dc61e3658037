// The designer's windows in a world of the test's own: a Windows folder (where the settings files lie)
// and drives C and D in a temporary folder, the screen at 96 pixels per inch, and helpers that answer
// the file and colour dialogs from a form script and render a control to an image.
#pragma once

#include "framework/ResourceFolders.h"
#include "support/FormScript.h"

#include "framework/designer/Fsetup.h"

#include "platform/vcl/Screen.h"
#include "platform/win/IniFile.h"

#include "platform/vcl/Printer.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QPageSize>
#include <QPdfDocument>
#include <QPrinter>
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

// The printer, with no system printer, writes into a PDF file for the object's life; afterwards a job
// left open is abandoned and the printer has its file name and page size back.
class PrintingToPdf {
  public:
    explicit PrintingToPdf(const QString& pdf) {
        vcl::Printer::systemHasPrinter() = [] { return false; };
        vcl::Printer::instance().setOutputFileName(pdf);
    }
    ~PrintingToPdf() {
        if (vcl::Printer::instance().printing())
            vcl::Printer::instance().abort();
        vcl::Printer::instance().setOutputFileName(QString());
        vcl::Printer::instance().device().setPageSize(QPageSize(QPageSize::A4));
    }
    PrintingToPdf(const PrintingToPdf&) = delete;
    PrintingToPdf& operator=(const PrintingToPdf&) = delete;
};

// The text of each sheet of a PDF file, in order; "<no PDF>" alone when the file cannot be read.
inline QStringList PdfSheets(const QString& pdf) {
    QPdfDocument read;
    if (read.load(pdf) != QPdfDocument::Error::None)
        return {"<no PDF>"};
    QStringList sheets;
    for (int i = 0; i < read.pageCount(); ++i)
        sheets << read.getAllText(i).text();
    return sheets;
}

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

// Typing key by key, letters of any alphabet.
inline void Type(QWidget* edit, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &key);
    }
}

// The control as it paints itself.
inline QImage Rendered(QWidget& w) {
    return w.grab().toImage();
}

#include "framework/designer/Fdesign.h"
#include "framework/designer/Fehttp.h"
#include "framework/multidoc/PPUMulDoc.h"

#include <QMenu>

// Designer windows with the resource folder C:\Res\ of the settings; the tool's variables and the
// document server's address back to their defaults afterwards.
class Designer : public DesignerFolders {
  protected:
    Designer() {
        settings("[Setup]\r\nResourcePath=C:\\Res\\\r\n");
        QDir().mkpath(path("C/Res"));
    }
    ~Designer() override {
        qorDesignToolClass = QStringLiteral("TDesignTool");
        qorDesignToolPackage.clear();
        qorRootPPD.clear();
    }
    // A document of the named pages, each with one field named after it, saved at the path.
    QString document(const QString& file, const QStringList& pages) {
        qor::TPPUMulDoc doc;
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0)
                doc.cmdCDP(pages[i]);
            else
                doc.cmdHRDP(0, pages[i]);
            doc.cmdHSDP(i);
            doc.GetPage()->cmdHCDF(QStringLiteral("F") + pages[i], -1);
        }
        const QString real = path(file);
        QDir().mkpath(QFileInfo(real).path());
        doc.cmdSave(real);
        return real;
    }
};

// An item of the pop-up menu: of a group, or of the menu itself for an empty group.
inline QAction* MenuItem(TDesignForm& form, const QString& group, const QString& caption) {
    QMenu* menu = form.PopupMenu;
    if (!group.isEmpty()) {
        menu = nullptr;
        for (QAction* a : form.PopupMenu->actions())
            if (a->menu() && a->text() == group)
                menu = a->menu();
    }
    if (menu)
        for (QAction* a : menu->actions())
            if (a->text() == caption)
                return a;
    ADD_FAILURE() << "No menu item " << group.toStdString() << " / " << caption.toStdString();
    return nullptr;
}
