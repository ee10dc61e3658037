// The choice that the check server offers when it has examined declarations of this workstation before
// and they have not been viewed yet: view the result of one of them, or check the current declaration.
#pragma once

#include "exchange/remotecheck/DeclInfo.h"
#include "ui/kit/HelpBtnForm.h"

#include <QList>

class QListWidget;

class TfrmMode : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TfrmMode(QWidget* parent = nullptr);

    // One line: the archive number, the date and the registration number in columns.
    void AddDecl(const TDeclInfo& info);
    // Shown modally.
    void Execute();
    // "BEFORE_SHOW" or "BEFORE_CHECK".
    const QString& Outcome() const { return outcome_; }
    int Chosen() const { return chosen_; }

    QListWidget* lbDecl = nullptr;

  protected:
    // No title-bar buttons; Escape is the answer "check the current declaration".
    void reject() override;

  private:
    void checkCurrent();
    void showResult();

    QList<int> ids_;
    QString outcome_ = QStringLiteral("BEFORE_CHECK");
    int chosen_ = 0;
};
