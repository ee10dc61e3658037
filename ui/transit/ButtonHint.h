// The hint of a picker button, which titles the book it opens.
#pragma once

#include <QString>
#include <QWidget>

inline QString ButtonHint(QObject* sender) {
    auto* w = qobject_cast<QWidget*>(sender);
    return w ? w->toolTip() : QString();
}
