// The payment rates and permits of a goods item: a column of group buttons on the left and, on the right,
// one panel per payment kind (its rates as radio buttons, with "  Задать ставку  " for a rate of the
// user's own) and per measure kind (its measures for information, with their legal basis). The goods
// item's rate choice opens it through the factory installed at start.
#pragma once

#include "model/declaration/RateChoiceWindow.h"
#include "refdata/tariff/RateItems.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;
class TSouz;

// One measure as the panel words it: its text, its condition ("БАЗОВАЯ" marks the basic measure), its
// legal basis and its additional text for the goods item.
struct TMeasureEntry {
    QString Text;
    QString Condition;
    QString Basis;
    QString Additional;
    QString Archive;  // the classifier's document reference: archive and page
    QString Page;
};
// The rows a measure panel shows, in order: a single measure with ", если это " and its condition unless
// the condition is empty or basic; several measures with the conditional ones first and the basic one
// last, " в остальных случаях" appended when others were listed.
QList<TMeasureEntry> MeasureRows(const QList<TMeasureEntry>& measures);
// "Основание:\r" + the basis, "См. " in front when it is a link.
QString BasisText(const QString& basis, bool link);
// The page of a classifier document unpacked from "DBF/<archive>.ZIP" under the classifier folder into
// a private temporary folder: its file, empty when the names are not plain (letters and digits, up to 8
// and 5 characters) or the unpack failed.
QString UnpackClassifierPage(const QString& classifierFolder, const QString& archive, const QString& page);

class TfrmRanges : public QDialog, public TRateChoiceWindow {
    Q_OBJECT
  public:
    explicit TfrmRanges(QWidget* parent = nullptr);
    ~TfrmRanges() override;

    int ShowModal() override;
    // Builds the groups and panels from the lists (once, on the first showing).
    void FormShow();

    // The group buttons in order, each with its panel; the current group.
    QList<QPushButton*> GroupButtons;
    int CurrentGroup() const { return current_; }
    void GroupClick(int index);
    // The next or previous group; wrap goes round the ends.
    void StepGroup(int direction, bool wrap);
    // The dialog's keys while it is active: Enter presses OK; while the right box can scroll, Up and
    // Down scroll it, Page Up and Down go to the previous or next group and Ctrl+Tab (with Shift: back)
    // round the groups. True when the key was taken.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    // Lays the panels out again (also on every resize of the right box).
    void LayoutPanels();
    // The user's own rate for the payment kind, appended to its list, ticked.
    void AddUserRate(int kind);
    // What the new-rate dialog is; NewRateDialog unless a test puts another in place.
    std::function<std::unique_ptr<TBaseItem>(int kind, const TRateItemContext& context, TSouz* signs)> NewRate;
    // What the basis link opens; the classifier page in the report window unless told.
    std::function<void(const QString& archive, const QString& page)> OpenBasisLink;
    TRateItemContext Context() const;

    QWidget* sbGroups = nullptr;
    QScrollArea* sbData = nullptr;
    QWidget* pnlTop = nullptr;
    QPlainTextEdit* meDescription = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* btnAll = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

  private:
    struct TPanel {
        QPointer<QFrame> Frame;
        int Kind = -1;     // payment kind, or -1
        int Measure = -1;  // measure kind, or -1
        QLabel* Title = nullptr;
        // Per row the widgets top to bottom (note, radio or text, basis, additional), any may be none.
        struct TRow {
            QLabel* Note = nullptr;
            QWidget* Main = nullptr;
            QLabel* Basis = nullptr;
            QLabel* Additional = nullptr;
        };
        QList<TRow> Rows;
        QPushButton* AddButton = nullptr;
    };
    void buildPaymentPanel(int kind);
    void buildMeasurePanel(int measure);
    void addGroupButton(const QString& caption, const QString& hint, int panel);
    void addRateRow(TPanel& panel, const TBaseItem& item, int index, bool checked);
    QLabel* makeLabel(QFrame* frame, const QString& name, const QString& text, const QColor& colour);
    // A row's basis in magenta: a link to its page of the classifier's archive when the classifier is at
    // hand and the basis names an archive.
    QLabel* makeBasisLabel(QFrame* frame, const QString& name, const QString& basis, const QString& archive,
                           const QString& page);
    // A panel's framed host in the data area and its bold, underlined title.
    TPanel newPanel(const QString& name, const QString& titleName, const QString& title);
    void takeChoices();
    bool canScroll() const;
    int layoutPanel(TPanel& panel, int top, int width);
    void updateMinimumWidth();

    QList<TPanel> panels_;
    QWidget* dataHost_ = nullptr;
    int current_ = -1;
    bool built_ = false;
    bool hooked_ = false;
};

// "Ввод новой ставки": a rate, an additional part and a lower bound, each with its sign from the
// rate-sign book, the preference and the payment-kind code, and the description.
class TfrmNewItem : public QDialog {
    Q_OBJECT
  public:
    TfrmNewItem(int kind, const TRateItemContext& context, TSouz* signs, QWidget* parent = nullptr);
    ~TfrmNewItem() override;

    // Any change of an amount or a sign: a zero amount resets its sign list to the first sign and
    // disables it; the preview shows the rate rebuilt.
    void edStavkaChange();
    void edPrfrntsButtonClick();
    void edVidPlatButtonClick();
    // The rate the fields make.
    std::unique_ptr<TBaseItem> MakeItem() const;
    bool Changed = false;

    std::array<QDoubleSpinBox*, 3> Amounts{};  // edStavka, edDop, edMin
    std::array<QComboBox*, 3> Signs{};         // cbStavka, cbDop, cbMin
    QLineEdit* edOpis = nullptr;
    QLineEdit* edPreview = nullptr;
    QLineEdit* edPrfrnts = nullptr;
    QLineEdit* edVidPlat = nullptr;

  private:
    int kind_;
    TRateItemContext context_;
    QList<TRateSign> signs_;
};

// The kind's name in the new-rate dialog's caption ("пошлины" for kind 2); empty for kinds above 8.
QString NewRateKindName(int kind);
// The book option of the preference field per kind and its index tag ("F_1" ...; empty: the whole book).
int PreferenceBookOption(int kind);
QString PreferenceBookTag(int kind);
// The new-rate dialog: the rate made on OK, none on Cancel.
std::unique_ptr<TBaseItem> NewRateDialog(int kind, const TRateItemContext& context, TSouz* signs, bool& changed);

// The goods items' rate choice opens this window from now on.
void InstallRatesWindow();
