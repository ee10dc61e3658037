// The pickers through which document editors fill boxes from reference books: one small object or
// function per book, which sets up a reference-book window (table, caption, columns, key, results),
// shows it and hands the chosen values back. Books whose records are edited in a card open the card
// through a hook the card's own layer installs; a record the insert action added for a card that is then
// cancelled is taken out again. The constants book inserts a stored text into the active entry control.
#pragma once

#include "ui/books/Sprav.h"
#include "ui/books/SpravDOG.h"

#include <QString>

#include <functional>
#include <memory>

class TSchet;
class QWidget;

// A record card over a book: opened on the grid's current record (newRecord false) or on a record just
// appended; true when the card was confirmed.
using TBookCardHook = std::function<bool(TfrmSprav& book, bool newRecord)>;
enum class TBookCard { RegTi, RegIn, ShetOrg, Sklad, FioDecl };
void SetBookCard(TBookCard card, TBookCardHook hook);
TBookCardHook BookCard(TBookCard card);

// Makes a book edit its records in a card: Enter, a double click (and any edit start of mode 2 and
// above) open the card instead of the cell editor; the insert action appends a record preset by the
// function, opens the card on it and takes the record out again when the card is cancelled.
void UseRecordCard(TfrmSprav& book, TBookCard card, std::function<void(TSouz&)> preset = {});
void UseRecordCard(TfrmSprav& book, TBookCardHook card, std::function<void(TSouz&)> preset = {});

// A field's text as stored, padded; empty when the table lacks the field.
QString BookFieldText(TSouz& table, const QString& field);
// The field's date as the program's day number; 0 when absent or unreadable.
int64_t BookFieldDate(TSouz& table, const QString& field);


// Customs offices.
class TGr29Form {
  public:
    explicit TGr29Form(QWidget* owner = nullptr);
    ~TGr29Form();
    QString Caption = QStringLiteral("Справочник таможен");
    // 2 when the chosen code equals the one passed in (a cancel included; the outputs stay), else 1 with
    // the code, name and address of the chosen office.
    int Execute(QString& code, QString& name, QString& address);
    TfrmSprav* Book() const { return book_.get(); }

  private:
    TBookHolder<TfrmSprav> book_;
};

// Enterprise categories (KLASPR) and OKATO codes (USEROKAT of the shared folder): the code chosen (the
// key passed in when cancelled) and its name.
void SelectEnterpriseCategory(const QString& key, QString& name, QString& code);
void SelectOkatoCode(const QString& key, QString& name, QString& code);

struct RUslPost {
    QString Code;     // at most 2 characters
    QString Letters;  // at most 3 characters
    QString Name;
};
int SelectDeliveryTerms(const QString& key, RUslPost& terms);
// The terms of a letter code by the tag KODR of USL_POST.DBF; nothing changes when not found.
void FindDeliveryTerms(const QString& key, RUslPost& terms);

// Countries (OKSMT), by code or, with an empty code, by name.
class TGr17Form {
  public:
    explicit TGr17Form(QWidget* owner = nullptr) : owner_(owner) {}
    // The window's title; the document windows give it the box's caption.
    QString Caption = QStringLiteral("Справочник стран");
    int Execute(QString& code, QString& name);
    // The book of the last Execute while it runs (tests work it).
    std::function<void(TfrmSprav&)> OnBookCreated;

  private:
    QWidget* owner_;
};

// Foreign organisations (REG_IN of the shared folder) of a resident.
class TGr08Form {
  public:
    explicit TGr08Form(QWidget* owner = nullptr);
    ~TGr08Form();
    void SetInnFilter(const QString& inn);
    void ApplyFilter(const QString& condition);
    void SetFilterCaption(const QString& text);
    int Execute();
    TfrmSprav* Book() const { return book_.get(); }
    QString Inn() const { return inn_; }

    QString Index, Siti, CodCntry, Country, Adress, FullAdr, Telefon, Telefax, Zayv, Through, Nomr3;
    bool IsMover = false, IsKag = false;

  private:
    TBookHolder<TfrmSprav> book_;
    QString inn_;
};

// The accounts book (SHET_ORG of the shared folder) of an organisation.
class TfrmShetOrg {
  public:
    explicit TfrmShetOrg(QWidget* owner = nullptr);
    ~TfrmShetOrg();
    // Kind 0 currency accounts, 1 rouble accounts, other any.
    void SetKind(int kind);
    void SetInn(const QString& inn);
    QString Condition() const;
    int Execute(TSchet* account, const QString& caption);
    TfrmSprav* Book() const { return book_.get(); }

  private:
    void apply();
    TBookHolder<TfrmSprav> book_;
    QString inn_;
    int kind_ = -1;
};
int SelectOrgAccount(int kind, const QString& inn, TSchet* account, const QString& caption);

// Warehouses of box 30 (SKL_LCN).
class TGr30Form {
  public:
    explicit TGr30Form(QWidget* owner = nullptr);
    ~TGr30Form();
    QString Caption;
    QString ResidentInn;
    int Execute();
    TfrmSprav* Book() const { return book_.get(); }

    QString Name, Licence, Address, Date, Type, TypeNumber, Custom, DocNo;
    int64_t DocDate = 0;

  private:
    TBookHolder<TfrmSprav> book_;
};

// Units of measure: the dialog over the shared units table; 1 with the chosen KOD, else 0.
int SelectUnitOfMeasure(const QString& key, QString& code);

// Domestic organisations for box 14 (carrier, declarant, principal) and the general book of them.
class TfrmSpravREG_TI;
struct TRegTiRecord {
    QString FullAdr, Telefon, Telefax, Zayv, Nomr1, Nomr2, Nomr3, Ogrn, Inn, Nkuch, Kpp, Gr14k, Datr, Index, Siti,
        Adress, Through, Zayv_, CountryKod, Country, Index_, Siti_, Adress_, FullAdr_, Telefon_, RtnKt, RtnNk,
        PDocCode, PDocum, PSeria, PNDocum, PAbbrev, POrg;
    int64_t Dkuch = 0, PDFrom = 0;
    int Gr14c = 0;
    bool IsHeadFirm = false;
};
class TGr14Form {
  public:
    explicit TGr14Form(QWidget* owner = nullptr);
    ~TGr14Form();
    void SetKind(int kind);
    int Kind() const { return kind_; }
    void SetResidentInn(const QString& inn);
    int Execute(const QString& inn);
    // Out of line: the holder needs the book's full type, which this header only names.
    TfrmSpravREG_TI* Book() const;
    TRegTiRecord Result;

  private:
    TBookHolder<TfrmSpravREG_TI> book_;
    int kind_ = 0;
};
class TGr02Form {
  public:
    explicit TGr02Form(QWidget* owner = nullptr);
    ~TGr02Form();
    void SetResidentInn(const QString& inn);
    int Execute(const QString& key);
    // Out of line: the holder needs the book's full type, which this header only names.
    TfrmSpravREG_TI* Book() const;
    TRegTiRecord Result;

  private:
    TBookHolder<TfrmSpravREG_TI> book_;
};

// The warehouse book editor: the constructor shows the book (choosing off).
class TSkladForm {
  public:
    explicit TSkladForm(QWidget* owner = nullptr);
};

// The broker's contracts: true on a choice, with its number.
class TfrmRegDog {
  public:
    explicit TfrmRegDog(QWidget* owner = nullptr);
    ~TfrmRegDog();
    bool Execute(const QString& inn);
    void SetInn(const QString& inn);
    TfrmSpravDOG* Book() const { return book_.get(); }
    QString ContractNo;

  private:
    TBookHolder<TfrmSpravDOG> book_;
};

// The constants book: the control it last served.
class TfrmConst {
  public:
    QWidget* Control = nullptr;
};
TfrmConst* ConstsForm();
// Shows CONSTS.DBF (filled from [TfrmConst.lbConsts_Items] of the work folder's TALVIR.INI when empty);
// the chosen constant replaces the control's selection or is appended to its text. Errors are shown.
bool SelectConstant(QWidget* control);
