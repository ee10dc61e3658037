// Remote check packets, the body of every request and of every answer: three header lines (session,
// result, command), each ending with CR LF, then the named parameters in their wire form, each closed by
// the separator line and CR LF. The client's packet is written when it is made; an answer is taken apart
// when it is made, and whatever fails while reading marks it damaged with a text that shows what came.
#pragma once

#include "exchange/remotecheck/PacketLines.h"
#include "exchange/remotecheck/Parameters.h"

#include <QByteArray>

#include <memory>
#include <optional>

// Ten "-" and then 02 02 03 03 04 04 05 05 06 06: it closes every parameter.
const QByteArray& PacketSeparator();

class TPackage {
  public:
    virtual ~TPackage() = default;

    // The packet's bytes.
    const QByteArray& Stream() const { return stream_; }
    const QString& Session() const { return session_; }
    // None when the result line was missing or no result.
    const std::optional<TResult>& Result() const { return result_; }
    const QString& Command() const { return command_; }
    // None for a client packet without a list.
    const TParameters* Parameters() const { return params_.get(); }

  protected:
    QByteArray stream_;
    QString session_;
    std::optional<TResult> result_;
    QString command_;
    std::unique_ptr<TParameters> params_;
};

class TClientPackage : public TPackage {
  public:
    // Without a list the packet ends after the command line.
    TClientPackage(const TSession& session, std::unique_ptr<TParameters> params, const TCommand& command,
                   const TResult& result);
};

class TServerPackage : public TPackage {
  public:
    // Never raises: a failure becomes the damaged state. What was read before it stays, but the
    // parameters of a damaged packet are not to be used.
    explicit TServerPackage(QByteArray answer);

    bool Damaged() const { return damaged_; }
    // The failure's message, CR LF CR LF, "Содержимое пакета: ", and the answer's visible text between
    // two rules of "=".
    const QString& DamageText() const { return damageText_; }

  private:
    void read();

    bool damaged_ = false;
    QString damageText_;
};
