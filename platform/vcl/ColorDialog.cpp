/*
 * Runs Qt's colour dialog through execDialog and hands the chosen colour back only when it is
 * accepted.
 */
#include "platform/vcl/ColorDialog.h"

#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QColorDialog>

namespace vcl {

bool ColorDialog(Color& color, QWidget* parent, const QString& title) {
    QColorDialog dialog(toQColor(color), parent ? parent : QApplication::activeWindow());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    const DialogRecord record{QStringLiteral("color"),
                              dialog.windowTitle(),
                              toQColor(color).name(QColor::HexRgb),
                              {},
                              QString(),
                              {}};
    if (execDialog(dialog, record) != QDialog::Accepted)
        return false;
    // fromQColor yields plain red, green and blue, so a system colour passed in comes back as a
    // fixed one after OK, even if unchanged.
    color = fromQColor(dialog.currentColor());
    return true;
}

}  // namespace vcl
