// Takes the addresses the desktop is asked to open instead of the desktop, for every scheme a window
// might hand it, for its lifetime. A test program adds tests/support/UrlRecorder.cpp to its sources.
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    UrlRecorder();
    ~UrlRecorder() override;
    QStringList opened;

  public slots:
    void take(const QUrl& url) { opened << url.toString(); }
};
