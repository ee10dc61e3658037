/*
 * Shows one field of a dataset's current record as label text and draws the frame after the label
 * has painted itself. Setting the source, setting the field and the source's dataChanged signal
 * all lead to showFieldText, which looks dataset and field up anew, so the two may be set in
 * either order.
 */
#include "archive/cardview/3dDBText.h"

#include "platform/vcl/DataSource.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/Field.h"

#include <QPainter>

namespace {

constexpr int kFrame = 2;

}  // namespace

T3dDBText::T3dDBText(QWidget* parent) : QLabel(parent) {
    setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void T3dDBText::SetDataSource(vcl::DataSource* source) {
    // Otherwise a replaced source would go on refreshing the label, and the same source set twice
    // would be connected twice.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &vcl::DataSource::dataChanged, this, [this] { showFieldText(); });
    showFieldText();
}

void T3dDBText::SetDataField(const QString& field) {
    field_ = field;
    showFieldText();
}

void T3dDBText::showFieldText() {
    vcl::TableDataset* dataset = source_ ? source_->dataset() : nullptr;
    // A missing source, a closed dataset or an unknown field name gives an empty text, not the
    // previous record's.
    const vcl::Field* field = dataset && dataset->active() ? dataset->findField(field_) : nullptr;
    setText(field ? field->displayText() : QString());
}

void T3dDBText::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter p(this);
    const int w = width(), h = height();
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    // At i = 0 the lines follow the outer edge, at i = 1 they lie one pixel in. The highlight is
    // drawn last and takes the shared corner pixels at top right and bottom left.
    for (int i = 0; i < kFrame; ++i) {
        p.setPen(shadow);
        p.drawLine(i, i, w - 1 - i, i);
        p.drawLine(i, i, i, h - 1 - i);
        p.setPen(highlight);
        p.drawLine(i, h - 1 - i, w - 1 - i, h - 1 - i);
        p.drawLine(w - 1 - i, i, w - 1 - i, h - 1 - i);
    }
}
