// The box 44 documents dialog: one line of a goods item's box 44 (a licence, a transport document, a
// contract ...) created or edited in a form that the document book builds. The kind of document is chosen
// from DOCS_44.DBF; its FILL text says which fields the kind has, with their defaults and pickers; the
// captions come from DOCS_44_DC.DBF. The dialog reads and writes one record of the back-side editor's
// temporary table. With it go the choice of the document kind and the choice of goods items.
#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;
class TSouz;
namespace vcl {
class PictureEdit;
}

// A book of the box 44 documents (DOCS_44.DBF, DOCS_44_DC.DBF) of the reference folder opened read-only
// and shared; false when it does not open.
bool OpenBox44Book(TSouz& table, const QString& name);

// One entry of a FILL text: "NAME[="default"][,L[(SECOND)]]|".
struct TBox44FillEntry {
    QString Field;
    QString Default;
    QChar Picker;  // M route, D date, V currency, another letter: a button that does nothing; null: none
    QString Second;
    bool operator==(const TBox44FillEntry&) const = default;
};

// The entries of a FILL text in order; empty entries skipped, a text after the last "|" read as a last
// entry. G444 always takes the kind's name in upper case as its default.
QList<TBox44FillEntry> ParseBox44Fill(const QString& fill, const QString& kindName);

// A box 44 field's type letter, width and decimals from the usual list or, for code "0900101", its own;
// Type is null when the list has no line for the field.
struct TBox44FieldType {
    QChar Type;
    int Width = 0;
    int Decimals = 0;
};
TBox44FieldType Box44FieldType(const QString& field, const QString& code);
// The field's position in the usual list (the number of its FV__ note column), -1 when absent.
int Box44FieldPosition(const QString& field);
// The picture of an entry field by its type (empty for none); the kind of value it holds.
QString Box44Picture(const TBox44FieldType& type);

// The document kind chooser over DOCS_44.DBF, group by group of the nomenclature.
class TfrmGR44Select : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGR44Select(QWidget* parent = nullptr);
    ~TfrmGR44Select() override;

    // Opens the book and shows StartGroup; false (after the message) when the book does not open.
    bool FormShow();
    // Shows the group n (1 to 9).
    void ShowGroup(int n);
    void ListDocsClick();
    void ListDocsDblClick();
    void btnOKClick();
    void btnCancelClick();
    // The dialog run modally, FormShow first; the ChoiceResult.
    int Execute();

    int StartGroup = 1;
    int LineNumber = 0;
    int SubLineNumber = 0;
    QString DocumentCode;
    int ChoiceResult = 0;  // 0 closed otherwise, 1 OK, 2 Cancel, 3 double click

    QList<QLabel*> Groups;
    QLabel* lblGroup = nullptr;
    QListWidget* ListDocs = nullptr;
    QLabel* lblFullName = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void choose(int result);

    TSouz* book_ = nullptr;
    int group_ = 0;
    QStringList codes_;
    QStringList fullNames_;
};

// The goods items a line goes to as well.
class TfrmCopyTo : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCopyTo(QWidget* parent = nullptr);
    void FormShow();
    void btnSelectAllClick();
    void btnOKClick();
    void btnCancelClick();
    bool Execute();

    QStringList* Selection = nullptr;  // shared with the caller
    int CurrentGoods = 0;
    int GoodsCount = 0;
    bool Confirmed = false;

    QListWidget* lstGoods = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

class TfrmGR44 : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGR44(QWidget* parent = nullptr);
    ~TfrmGR44() override;

    // Set before Execute.
    TSouz* LinesTable = nullptr;
    int DocKind = 0;  // 14 writes the K columns
    bool EditExisting = false;
    int CurrentGoods = 0;
    int GoodsCount = 0;
    int StartGroup = 1;
    // Read afterwards.
    bool DocumentFound = false;
    QStringList CopyTargets;

    // The opening: the line loaded, or the document chosen and the form built; a form that cannot be
    // filled closes itself as soon as it shows.
    void FormShow();
    // FormShow, then the form modally; the dialog's result.
    int Execute();
    // Builds the fields of a document code; false when the book or the kind's captions are missing (the
    // form then closes). keepValues: a change of document, what was typed stays.
    bool BuildForm(const QString& code, bool keepValues);
    void btnG4401Click();
    void chkForCopyToClick();
    void editForCopyToChange();
    void butForCopyToClick();
    void butCopyClick();
    // Writes the line; closes the form unless it came from the copy command.
    void butOKClick();
    void butCancelClick();
    void myTimerTimer();
    // The picker of a field (its button, F4).
    void PickerClick(const QString& field);
    // The timer's tick at once (what a scripted user does instead of waiting).
    Q_INVOKABLE bool autoClose();

    // What the form shows.
    QString Prefix() const { return prefix_; }
    QString Code() const { return code_; }
    int Line() const { return line_; }
    int SubLine() const { return subline_; }
    // The listed fields in order.
    QStringList Fields() const;
    vcl::PictureEdit* Entry(const QString& field) const;
    QLabel* Caption(const QString& field) const;
    QToolButton* Button(const QString& field) const;
    // The note label "lbl" + field + "_", nullptr when none was made.
    QLabel* Note(const QString& field) const;
    bool ClosingScheduled() const;

    QWidget* pnlFields = nullptr;
    QLabel* lblFullName = nullptr;
    QToolButton* btnG4401 = nullptr;
    QCheckBox* chkForCopyTo = nullptr;
    QLineEdit* editForCopyTo = nullptr;
    QPushButton* butForCopyTo = nullptr;
    QPushButton* butCopy = nullptr;
    QPushButton* butOK = nullptr;
    QPushButton* butCancel = nullptr;
    QTimer* myTimer = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void loadLine();
    void layoutFields(bool fresh);
    void hideFieldControls();
    void configureEntry(vcl::PictureEdit* entry, const QString& field);
    void setNote(const QString& field, const QString& text);
    void apply(bool close);
    bool chooseDocument(int group, bool takeAnyResult);
    void moveFocus(QWidget* from, int step, bool onlyAdjacent);
    QList<vcl::PictureEdit*> tabEntries() const;
    // The FILL entry of a listed field; nullptr when the kind does not list it.
    const TBox44FillEntry* entryOf(const QString& field) const;

    QString prefix_ = QStringLiteral("G");
    QString code_;
    int line_ = 0;
    int subline_ = 0;
    QString fullName_;
    QList<TBox44FillEntry> entries_;  // the kind's fields in FILL order
    QHash<QString, QString> stored_;  // values of an edited line by field
    QHash<QString, QString> notes_;   // note texts by field
    bool closeOnShow_ = false;
    bool opened_ = false;
};
