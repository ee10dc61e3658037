/*
 * Replaces only the font family, keeping the widget's size and style.
 */
#include "core/ui/FormFont.h"

#include "core/base/ProgramPaths.h"

#include <QWidget>

void ApplyAppFont(QWidget* widget) {
    if (AppFont.isEmpty())
        return;
    QFont f = widget->font();
    f.setFamily(AppFont);
    widget->setFont(f);
}
