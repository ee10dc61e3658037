// What both deal passport windows share: the typed passport they show, the exchange of the exporter's and
// the importer's data when a new passport changes its direction, the bank dialog with the resident's
// organisation, and the handlers of the boxes both forms have (countries by the button's hint, the
// contract currency, the taxpayer number that follows a changed name). The pages, menus and handlers by
// name come from the value documents' window, which builds any editor window from tables.
#pragma once

#include "ui/valuedocs/ValueDocView.h"

#include <optional>

class TFirmLabel;
class TPassportInternal;

// What the bank dialog answered.
struct TPassportBank {
    QString Code;
    QString Name;
    QString Address;
    QString Account;
};

class TPassportWindow : public TValueDocView {
    Q_OBJECT
  public:
    explicit TPassportWindow(const QString& className, QWidget* parent = nullptr);

    // The passport kept, and told the window it is shown in; the passport unchanged afterwards.
    void BindDocument(TArcDocSetOrOne* document) override;
    // A direction other than the one remembered when the passport was set up: exporter and importer
    // exchange their data, each keeping its taxpayer number ("Ошибка при обмене граф !" when they cannot).
    void FillModeChanged() override;

    TPassportInternal* Passport() const { return passport_; }
    // The windows' texts (their "StrHolder"), lines 0 to 2: the passport types.
    static const QStringList kMessages;
    // The resident's block: the importer of an import passport, else the exporter.
    TFirmLabel* ResidentBlock() const;
    // The bank dialog ("Графа 28 - Реквизиты банка") on the block's taxpayer number and account and the bank
    // code; nullopt when cancelled.
    std::optional<TPassportBank> AskBank(const TFirmLabel* block, const QString& bankCode);

  protected:
    // Remembers the direction a sheet change is measured against.
    void rememberDirection();
    // The handlers of the boxes both forms have.
    void installCommonHandlers();

  private:
    TPassportInternal* passport_ = nullptr;
    bool rememberedImport_ = false;
};
