// The dial-up service the rate download may use: its phone-book entries, the connections already up,
// an asynchronous dial whose progress comes back as events on the window thread, and the hang-up. This
// system has no dial-up service of its own, so the program's dialer has no entries and nothing up.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The state of a dial that has connected.
inline constexpr int kDialConnected = 8192;
// Error codes after which the entry is dialled again.
inline constexpr int kDialLineBusy = 676;
inline constexpr int kDialNoAnswer = 650;

struct TDialEvents {
    std::function<void(int state, const QString& message, int code)> OnState;
    std::function<void(int code, const QString& message)> OnError;
};

class TDialer {
  public:
    virtual ~TDialer() = default;
    virtual QStringList Entries() { return {}; }
    virtual QStringList ActiveConnections() { return {}; }
    // The user name and password stored with the entry; false when there are none.
    virtual bool StoredCredentials(const QString& entry, QString& user, QString& password);
    virtual void Dial(const QString& entry, const QString& user, const QString& password,
                      const TDialEvents& events);
    virtual void HangUp() {}
};

// The dialer in use; SetDialer(nullptr) puts the program's own back.
TDialer& Dialer();
void SetDialer(TDialer* dialer);
