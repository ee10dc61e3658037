// The three header lines of a remote check packet: the session, the result and the command. The client
// opens the dialogue with a session line of its own (the date, the login and the password joined by
// "_"); from then on the server's session line is sent back as it came. A session line carries the
// password, so it is never written into a log, the trace or a message.
#pragma once

#include <QString>

class TSession {
  public:
    virtual ~TSession() = default;
    const QString& Text() const { return text_; }

  protected:
    explicit TSession(const QString& text) : text_(text) {}

  private:
    QString text_;
};

// The first line of an answer, unchanged (not trimmed).
class TServerSession : public TSession {
  public:
    explicit TServerSession(const QString& line) : TSession(line) {}
};

// The session of the opening request: "dd.mm.yyyy_login_password".
class TClientSession : public TSession {
  public:
    TClientSession(const QString& date, const QString& login, const QString& password)
        : TSession(date + u'_' + login + u'_' + password) {}
};

// The result line: the code before the first blank and the text after it, each trimmed. Only "OK" and
// "ERROR" are codes; anything but "OK" is an error.
class TResult {
  public:
    // Raises ERemoteCheck "RESULT имеет некорректное значение !!!" for any other code.
    explicit TResult(const QString& line);

    const QString& Line() const { return line_; }
    const QString& Code() const { return code_; }
    const QString& Text() const { return text_; }
    bool IsError() const { return code_ != QStringLiteral("OK"); }

  private:
    QString line_;
    QString code_;
    QString text_;
};

class TCommand {
  public:
    explicit TCommand(const QString& word) : word_(word.trimmed()) {}
    const QString& Word() const { return word_; }

  private:
    QString word_;
};
