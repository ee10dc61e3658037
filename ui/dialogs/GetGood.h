// The goods item choice: the goods items of a document, or of an archived document in its goods table,
// one line each with its commodity code, a preview of the selected item's description, and a goods
// number typed as digits. ChooseGoodsItem builds, shows and frees the dialog.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TArcDocument;
class TGoodsDescriptions;
namespace vcl {
class TableDataset;
}

// What the goods choice is told of the document: its archive number (the table key), its place
// (carried), the goods number selected at first (1-based) and the stored field names of the kind's
// goods number, commodity code and description.
struct TGoodsChoiceInfo {
    int32_t ArchiveNumber = 0;
    int32_t Place = 0;
    int32_t InitialGoods = 1;
    QString NumberField;
    QString CodeField;
    QString DescField;
};

// The record of a document: its archive number and place, its current goods item and its kind's goods
// number, code and description fields.
TGoodsChoiceInfo GoodsChoiceInfoOf(const TArcDocument& document);

// Fills the preview memo itself for a goods number.
using TGoodsPreview = std::function<void(QPlainTextEdit* memo, int goodsNumber)>;

class TfrmGetGood : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGetGood(QWidget* parent = nullptr);
    ~TfrmGetGood() override;

    QLabel* lblSearch = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QComboBox* cbGoodNumber = nullptr;
    QPlainTextEdit* memGood = nullptr;

    int HelpContext = 0;
    TGoodsPreview Preview;
    // The goods lines' descriptions (document or table); not owned.
    const TGoodsDescriptions* Descriptions = nullptr;
    QString DescField;
    // The goods number of each line.
    QList<int> Numbers;

    void ShowDescription();
    // Without a help context the Help button goes, OK taking Cancel's place and Cancel Help's.
    void ArrangeButtons();
    QString TypedNumber() const { return typed_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showTyped();
    QString typed_;
};

// The chosen goods number (1-based), 0 when cancelled or when nothing is listed. A document's current
// goods item is the last one listed after OK (the caller makes the chosen one current) and the one
// current before after Cancel.
int ChooseGoodsItem(TArcDocument* document, const TGoodsChoiceInfo& info, int helpContext,
                    const TGoodsPreview& preview = {});
// The same over a goods table ordered by archive number (6 digits) and goods number (3 digits).
int ChooseGoodsItem(vcl::TableDataset* table, const TGoodsChoiceInfo& info, int helpContext,
                    const TGoodsPreview& preview = {});
