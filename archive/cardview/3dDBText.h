// The sunken data-aware text box of the archive browser's card view: the text of one field of the
// current record of a data source's dataset, in a frame 2 pixels wide drawn over the whole control
// (the button shadow at the top and left, the button highlight at the bottom and right), the text kept
// inside it.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>

namespace vcl {
class DataSource;
}

class T3dDBText : public QLabel {
    Q_OBJECT
  public:
    explicit T3dDBText(QWidget* parent = nullptr);

    void SetDataSource(vcl::DataSource* source);
    void SetDataField(const QString& field);
    QString DataField() const { return field_; }
    // The control's rectangle 2 pixels in on every side: where the text goes.
    QRect GetClientRect() const { return contentsRect(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void showFieldText();

    QPointer<vcl::DataSource> source_;
    QString field_;
};
