// The links between payment orders (kind 98) and the document they pay: a cargo declaration or a
// conditional release document split each order over its box B rows by payment kind, a control document
// takes one link per order against its 13 payment lines. The links live in the document's own link table
// (USERGPL.DBF); this unit keeps the sums to pay per currency, writes and edits the link records, and
// gives back the order numbers per box B row or payment line. The window that shows it is the UI's.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TGraphBItem;
class TLTable;
class TSouz;

// What the caller fills before the window runs.
struct TSourceData {
    uint8_t ByKinds = 0;  // 1: split over the box B rows by payment kind; 0: against the payment lines
    uint8_t DocKind = 0;  // 0, 91 or 182
    TLTable* LinkTable = nullptr;  // the document's working link table (its seventh archive slot)
    QString LinkTablePath;         // used when LinkTable is not given
    std::array<TGraphBItem*, 13> PayLines{};
    std::vector<TGraphBItem*> BoxBRows;  // not owned
    int DocKey = 0;
    // Box 2, box 8, box 9, box 14.
    std::array<QString, 4> PartyInn, PartyOkpo, PartyOgrn, PartyKpp;
    uint8_t IsImport = 0;
    QString DateOp, TimeOp;
};

// One text per payment line.
using TReturnData = std::array<QString, 13>;

// The sums of one currency: to pay, and already written off.
struct TPayCurrency {
    QString Code;
    double ToPay = 0;
    double Paid = 0;
    // To pay minus paid, rounded to 2 decimals.
    double Remainder() const;
};

// The part of a box B row not yet covered.
struct __TPlatRest {
    double Rest = 0;
    TGraphBItem* Row = nullptr;
};

// The payment data dialog's request: the proposed sum, its bounds, the payer letters offered and the
// one chosen, and the order's "K92" text for the caption.
struct TLinkSumRequest {
    double Summa = 0;
    QChar Payer = u' ';
    double UpperLimit = 0;
    double LowerLimit = 0;
    QString AllowedLetters;
    QString OrderText;
};

// "000", "810" and "643" are all the national currency; other codes compare trimmed.
bool IsLinkNationalCurrency(const QString& code);
bool SameLinkCurrency(const QString& a, const QString& b);
// The payer's caption for a WHO letter: "Другой" for a blank, the box 2 text for a letter not in "2894".
QString PayerCaption(const QString& who);

class TPltLinks {
  public:
    explicit TPltLinks(const TSourceData& source);
    ~TPltLinks();
    TPltLinks(const TPltLinks&) = delete;
    TPltLinks& operator=(const TPltLinks&) = delete;

    TSourceData Source;
    QChar PayerLetter = u' ';
    bool LinksChanged = false;
    std::vector<TPayCurrency> CurrencyLines;
    std::vector<__TPlatRest> Rests;
    // The payment data dialog; 1 when confirmed. Unset: nothing is confirmed.
    std::function<int(TLinkSumRequest&)> AskSum;

    // The payment order table, then (only when it opened) the link table exclusively, both with retry.
    bool OpenTables();
    void CloseTables();
    bool LinksOpen() const;
    TSouz& Orders() const { return *orders_; }
    TSouz& Links() const { return *links_; }

    void LoadLinks();
    // Splits the order over the uncovered box B rows of its currency; an amount below 0 takes the
    // order's remainder or asks. True when a record was written.
    bool LinkByKinds(int number, double amount);
    // The sum and payer of the current link record (in edit or insert state); the dialog's result.
    int EditLinkSum(bool newLink);
    void AddPayment(int number);
    // The current link's sum edited; false when the table is empty or the record busy.
    bool EditCurrentLink();
    // Deletes the current link, packs and reloads.
    void DeleteCurrentLink();
    TReturnData GetBoxBNumbers() const;
    void SaveLinks();

    // Every currency's remainder is 0 (to 2 decimals).
    bool AllCovered() const;
    // The last currency line of the code; -1 when none.
    int LineOf(const QString& code) const;
    // The archive filter of one currency line's orders; empty when it has nothing left to pay.
    QString LineFilter(int line) const;
    // The filters of every line with something left, joined by " .OR. ".
    QString AllLinesFilter() const;
    // The currency filter limited to the party's INN (no INN: the filter alone).
    static QString ArchiveFilter(const QString& inn, const QString& currencyFilter);
    // "894 " for an import, else "294 ": the payer letters of the payer choice's four items.
    QString PayerLetters() const;
    // The payer choice's items.
    QStringList PayerChoiceItems() const;
    // The party of a payer choice (1 to 4): 0 box 2, 1 box 8, 2 box 9, 3 box 14; -1 for "Другой".
    int PartyOfChoice(int choice) const;
    // The initial values of a new payment order for the payer choice and the currency line chosen
    // (-1 for none).
    QStringList NewOrderValues(int choice, int line) const;

    // Seeks the order by its archive code in the order table.
    bool FindOrder(int number) const;
    // "K92 ОТ DD.MM.YYYY" of the found order.
    QString OrderText() const;
    // The link grid's calculated column (K92, K_VAL, INN, OKPO, K95, SP, K96, WHOIT) of the current link.
    QString LinkColumnText(const QString& column) const;

  private:
    struct LinkValues {
        int Number = 0;
        double Amount = 0;
        QString Who;
        QByteArray Record;
    };
    void addToPay(TGraphBItem* line);
    void askObsolete();
    void relinkObsolete(const std::vector<LinkValues>& links);
    void appendLinkKey(int number);
    QString orderCurrency(int number) const;
    double linkAmount() const;
    int linkNumber() const;

    std::unique_ptr<TSouz> orders_;
    std::unique_ptr<TSouz> links_;
    bool obsoleteAsked_ = false;
    bool reopenLinkTable_ = false;
};
