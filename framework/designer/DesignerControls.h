// What the designer's small windows share: controls named for binding and tests, the centimetre edits
// over screen pixels, a colour button that opens the colour dialog, and the file dialogs with the class
// library's filter texts ("Документы|*.ppd|Все файлы|*.*").
#pragma once

#include "platform/vcl/Colors.h"

#include <QDialog>
#include <QPushButton>
#include <QString>

#include <functional>

class THandy;

namespace designer {

template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Points a window reference at the window while it is shown.
template <class T>
class TShownAs {
  public:
    TShownAs(T*& reference, T* window) : reference_(reference) { reference_ = window; }
    ~TShownAs() { reference_ = nullptr; }
    TShownAs(const TShownAs&) = delete;
    TShownAs& operator=(const TShownAs&) = delete;

  private:
    T*& reference_;
};

// Runs the window modally through the dialogs road, recorded under its object name; true on OK.
bool ExecuteForm(QDialog& form, const QStringList& buttons);

// Pixels of the screen as centimetres, and back to the nearest whole pixel.
double PixelsToCm(int pixels);
int CmToPixels(double centimetres);

// A numeric edit shown in the format, kept within the bounds and stepped by the increment.
THandy* NumberEdit(QWidget* owner, const char* name, const QString& format, double min, double max,
                   double increment);
// A numeric edit of centimetres with two decimals, stepped by 0.1.
THandy* CentimetreEdit(QWidget* owner, const char* name, double min, double max);

// A button showing its colour; a click opens the colour dialog on it and OnChange tells a choice.
class TColorButton : public QPushButton {
    Q_OBJECT
  public:
    TColorButton(const QString& caption, QWidget* owner);
    vcl::Color Color() const { return color_; }
    void SetColor(vcl::Color Value);
    void Choose();
    std::function<void()> OnChange;

  private:
    vcl::Color color_ = vcl::clBlack;
};

// The open or save dialog on the filter; the chosen file, "" when cancelled. A save adds the extension
// when the name has none. FilterIndex, counted from 1, is the filter shown first and the one chosen;
// FileName the file offered.
QString OpenFileName(QWidget* owner, const QString& filter, const QString& title = QString(),
                     int* FilterIndex = nullptr, const QString& FileName = QString());
QString SaveFileName(QWidget* owner, const QString& filter, const QString& extension,
                     const QString& title = QString(), int* FilterIndex = nullptr,
                     const QString& FileName = QString());

// The path with its extension (after the last dot of the file name) replaced, or added when it has none.
QString ChangeFileExt(const QString& path, const QString& extension);
// The file name of a path with either separator.
QString ExtractFileName(const QString& path);
// A stored path (drive letters, "\") as the file of this machine.
QString Resolved(const QString& path);

}  // namespace designer
