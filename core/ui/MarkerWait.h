// How long the electronic-copy archive's waiting window waits for another program's marker file: until
// the marker is gone, or until a countdown of 90 seconds runs out on a marker whose time stamp did not
// change on that last second. The rules without the window and its timer, so that they are driven second
// by second.
#pragma once

#include <QDateTime>
#include <QString>

class TMarkerWait {
  public:
    // The marker's stored path, resolved at every look.
    explicit TMarkerWait(const QString& storedFileName);

    // The window shows: the result is false; a marker that is there has its time stamp noted, one that
    // is not ends the wait with true.
    void Start();
    // One second: the countdown goes down by one; a marker gone ends the wait with true; one with a new
    // time stamp has it noted and the wait goes on; else the countdown at exactly 0 ends it with true. So
    // a stamp that changes on the tick the countdown reaches 0 lets it run below 0, and the wait ends
    // only with the marker or the user.
    void Tick();

    bool Done() const { return done_; }
    bool Result() const { return result_; }
    int Countdown() const { return countdown_; }
    // The countdown followed by " c" (a Latin "c").
    QString TimeText() const;

  private:
    bool look(QDateTime& stamp) const;
    void note();

    QString fileName_;
    int countdown_ = 90;
    QDateTime stamp_;
    bool result_ = false;
    bool done_ = false;
};
