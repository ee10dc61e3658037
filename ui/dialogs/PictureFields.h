// The picture fields the value dialogs enter numbers and codes in: made with a name, a mask and a type,
// read and written as numbers.
#pragma once

#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/PictureMask.h"

#include <QString>
#include <QWidget>

namespace dialogfields {

inline vcl::PictureEdit* MakeField(QWidget* parent, const QString& name, const QString& mask,
                                   vcl::PictureType type) {
    auto* field = new vcl::PictureEdit(parent);
    field->setObjectName(name);
    field->setDataType(type);
    field->setPictureMask(mask);
    return field;
}

// 0 for an empty field or one that holds no number.
inline double Number(vcl::PictureEdit* field) {
    if (!field->mask())
        return field->text().trimmed().toDouble();
    return field->mask()->number().value_or(0);
}

inline void SetNumber(vcl::PictureEdit* field, double value) {
    if (!field->mask()) {
        field->setText(QString::number(value, 'g', 15));
        return;
    }
    field->mask()->setNumber(value);
    field->refresh();
}

inline void SetText(vcl::PictureEdit* field, const QString& text) {
    field->setValue(text);
}

inline QString Text(vcl::PictureEdit* field) {
    return field->value();
}

}  // namespace dialogfields
