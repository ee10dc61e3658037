// The certificate of a check server the program does not trust: who it names, who issued it, its dates
// and fingerprint, for the user to compare with what the server's owner says before trusting it. Trusting
// adds it to the user's trusted certificates, which every later HTTPS request verifies against.
#pragma once

#include "platform/http/ServerCertificate.h"
#include "ui/kit/HelpBtnForm.h"

class TfrmServerCertificate : public THelpBtnForm {
    Q_OBJECT
  public:
    TfrmServerCertificate(const http::ServerCertificate& certificate, const QString& address,
                          QWidget* parent = nullptr);
    // Shown modally; true when the user trusted the certificate.
    bool Execute();

  private:
    void trust();

    http::ServerCertificate certificate_;
    bool trusted_ = false;
};
