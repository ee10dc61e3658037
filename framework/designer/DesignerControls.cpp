/*
 * Holds the helpers the designer's windows share. Forms and file dialogs alike run through
 * vcl::execDialog with a record describing them. The file dialogs first turn the filter text, the
 * filter number and the offered name into the toolkit's terms, then turn the choice back. The path
 * functions work on plain text and accept both separators, except Resolved, which asks the
 * platform layer.
 */
#include "framework/designer/DesignerControls.h"

#include "framework/tools/Uhandy.h"

#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/GraphicTools.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/vcl/Screen.h"
#include "platform/win/PathResolver.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace designer {

bool ExecuteForm(QDialog& form, const QStringList& buttons) {
    const vcl::DialogRecord record{form.objectName(), form.windowTitle(), QString(), buttons, QString(), {}};
    return vcl::execDialog(form, record) == QDialog::Accepted;
}

double PixelsToCm(int pixels) {
    return pixels / double(vcl::pixelsPerInch()) * 2.54;
}

// At 96 pixels per inch 1 cm is 37.8 pixels and becomes 38, which PixelsToCm reads back as about
// 1.005. A size converted there and back may therefore shift slightly.
int CmToPixels(double centimetres) {
    return vcl::nearest(centimetres / 2.54 * vcl::pixelsPerInch());
}

THandy* NumberEdit(QWidget* owner, const char* name, const QString& format, double min, double max,
                   double increment) {
    auto* edit = Named(new THandy(owner), name);
    edit->SetDisplayFormat(format);
    edit->SetMinNumber(min);
    edit->SetMaxNumber(max);
    edit->Increment = increment;
    return edit;
}

THandy* CentimetreEdit(QWidget* owner, const char* name, double min, double max) {
    return NumberEdit(owner, name, QStringLiteral("%.2f"), min, max, 0.1);
}

TColorButton::TColorButton(const QString& caption, QWidget* owner) : QPushButton(caption, owner) {
    // Draws the swatch for the initial colour; without it the button would have no icon until a
    // colour is set.
    SetColor(color_);
    connect(this, &QPushButton::clicked, this, &TColorButton::Choose);
}

// Does not call OnChange, so a window can fill in its buttons without hearing its own changes;
// only Choose reports.
void TColorButton::SetColor(vcl::Color Value) {
    color_ = Value;
    QPixmap swatch(12, 12);
    swatch.fill(vcl::toQColor(Value));
    // A one-pixel outline reaches one pixel beyond the given size, so 11 lands on the last row and
    // column of the 12-pixel swatch.
    QPainter(&swatch).drawRect(0, 0, 11, 11);
    setIcon(swatch);
}

void TColorButton::Choose() {
    // The dialog works on a copy, so cancelling leaves the button's colour alone. On a choice the
    // colour is set before OnChange, whose handler can then read it from the button.
    vcl::Color chosen = color_;
    if (!vcl::ColorDialog(chosen, window()))
        return;
    SetColor(chosen);
    if (OnChange)
        OnChange();
}

namespace {

// "Документы|*.ppd|Все файлы|*.*" as the toolkit writes it: "Документы (*.ppd);;Все файлы (*.*)".
QString NameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Takes caption and mask in pairs and drops a last caption without a mask. Masks joined by ";"
    // are separated by spaces, as Qt expects: "*.bmp;*.jpg" becomes "(*.bmp *.jpg)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(),
                                                 QString(parts[i + 1]).replace(u';', u' '));
    return filters.join(QStringLiteral(";;"));
}

QString RunFileDialog(QFileDialog& dialog, const QString& sort, const QString& filter, int* filterIndex,
                      const QString& fileName) {
    const QStringList filters = NameFilters(filter).split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    // Counted from 1: with two filters, 2 selects the second, while 0 or 3 leaves the dialog's own
    // first choice.
    if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size())
        dialog.selectNameFilter(filters[*filterIndex - 1]);
    if (!fileName.isEmpty()) {
        // The folder is changed only if it exists on this machine, but the file name is offered in
        // either case.
        const QFileInfo offered(Resolved(fileName));
        if (offered.dir().exists())
            dialog.setDirectory(offered.dir());
        dialog.selectFile(offered.fileName());
    }
    // The class library asks nothing before a file is overwritten unless told to.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    const vcl::DialogRecord record{sort, dialog.windowTitle(), QString(), {}, QString(), {}};
    if (vcl::execDialog(dialog, record) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Written only after a file is chosen, so a cancelled dialog keeps the caller's number.
    if (filterIndex)
        *filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().first();
}

}  // namespace

QString OpenFileName(QWidget* owner, const QString& filter, const QString& title, int* FilterIndex,
                     const QString& FileName) {
    QFileDialog dialog(owner, title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Открыть"));
    return RunFileDialog(dialog, QStringLiteral("open"), filter, FilterIndex, FileName);
}

QString SaveFileName(QWidget* owner, const QString& filter, const QString& extension, const QString& title,
                     int* FilterIndex, const QString& FileName) {
    QFileDialog dialog(owner, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Сохранить"));
    QString file = RunFileDialog(dialog, QStringLiteral("save"), filter, FilterIndex, FileName);
    // The extension is given without its dot here: "report" with "ppd" becomes "report.ppd", and
    // "report.old" stays as it is.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty() && !extension.isEmpty())
        file += u'.' + extension;
    return file;
}

namespace {

qsizetype LastSeparator(const QString& path) {
    // Gives -1 when the path has no separator, which makes ExtractFileName return the whole text.
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

}  // namespace

QString ChangeFileExt(const QString& path, const QString& extension) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // Only a dot after the last separator counts, so a dot in a folder name is left alone:
    // "C:\a.b\file" with ".ppd" gives "C:\a.b\file.ppd". The extension brings its own dot.
    return (dot > LastSeparator(path) ? path.left(dot) : path) + extension;
}

QString ExtractFileName(const QString& path) {
    return path.mid(LastSeparator(path) + 1);
}

QString Resolved(const QString& path) {
    return QString::fromStdString(win::resolvePath(path.toStdString()));
}

}  // namespace designer
