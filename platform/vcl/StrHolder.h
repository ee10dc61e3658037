// The text holder of the component packs: a named list of text lines kept on a form. The settings bind
// it by its class name through its property.
#pragma once

#include <QObject>
#include <QStringList>

// A named list of texts kept on a form.
class TStrHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList Strings READ Strings WRITE SetStrings)
  public:
    using QObject::QObject;
    QStringList Strings() const { return strings_; }
    void SetStrings(const QStringList& strings) { strings_ = strings; }

  private:
    QStringList strings_;
};
