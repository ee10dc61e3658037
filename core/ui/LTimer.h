// A window timer for long periods. The program keeps every single timer period at or below 65000 ms, so
// a longer interval runs as whole periods of 65000 ms and one shorter period for the rest; OnTimer comes
// once per interval, however it is made up.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QTimer>

#include <functional>

// A value outside the range its setter allows.
class ERangeError : public rtl::Exception {
  public:
    ERangeError() : rtl::Exception(QStringLiteral("Range check error")) {}
};

class TLTimer : public QTimer {
    Q_OBJECT
  public:
    static constexpr int kMaxPeriod = 65000;

    explicit TLTimer(QObject* parent = nullptr);

    int LInterval() const { return interval_; }
    // Starts counting afresh; a negative interval is refused with ERangeError.
    void SetLInterval(int ms);

    std::function<void(TLTimer*)> OnTimer;

  private:
    void tick();
    void fire();

    int interval_ = 1000;
    int periods_ = 0;    // whole periods of kMaxPeriod in the interval, 0 when it fits one period
    int remainder_ = 0;  // what is left after them
    int ticks_ = 0;
};
