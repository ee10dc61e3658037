/*
 * Decides when the wait for a file ends: Start takes a first look, then Tick is called once a
 * second until Done. Once done_ is set, further ticks change nothing.
 */
#include "core/ui/MarkerWait.h"

#include "platform/win/StoredPath.h"

#include <QFileInfo>

TMarkerWait::TMarkerWait(const QString& storedFileName) : fileName_(storedFileName) {}

bool TMarkerWait::look(QDateTime& stamp) const {
    const QFileInfo info(RealPath(fileName_));
    if (!info.exists())
        return false;
    stamp = info.lastModified();
    return true;
}

void TMarkerWait::note() {
    result_ = false;
    if (!look(stamp_)) {
        result_ = true;
        done_ = true;
    }
}

void TMarkerWait::Start() {
    done_ = false;
    note();
}

void TMarkerWait::Tick() {
    if (done_)
        return;
    // Counted before the look, so from 90 it is the 90th tick that sees 0.
    --countdown_;
    QDateTime stamp;
    if (!look(stamp)) {
        result_ = true;
        done_ = true;
    } else if (stamp != stamp_) {
        note();
    } else if (countdown_ == 0) {
        result_ = true;
        done_ = true;
    }
}

QString TMarkerWait::TimeText() const {
    return QString::number(countdown_) + QLatin1String(" c");
}
