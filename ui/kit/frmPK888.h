// The goods description builder: one panel per description rule with its text and one input field per
// placeholder ("<" name ">") of its template; the description below is rebuilt from the templates and
// the fields on every change, under the lines the caller gave. OK hands the rebuilt lines back.
#pragma once

#include "model/boxes/GoodsBuilder.h"
#include "ui/kit/GetForm.h"

class QScrollArea;
class QSplitter;
class QVBoxLayout;
class TLimitMemo;

class TfrmPK888 : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmPK888(QWidget* parent = nullptr);

    // The pattern list: the caller's lines, then one pattern line per panel.
    QStringList& Lines() { return patterns_; }
    // Adds one panel; false (nothing added) when a placeholder's name makes no valid field name.
    bool AddFieldPanel(const QString& contents, const QString& sample, const QString& choice);
    void UpdateText();

    TLimitMemo* memMaket = nullptr;
    QScrollArea* sbFields = nullptr;

    // Keeps the window's place and the description's height in TALVIR.INI on every close.
    void done(int result) override;

  private:
    void showEvent(QShowEvent* e) override;
    void restorePk888Placement();

    int memoHeight_ = 0;

    QSplitter* splitter_ = nullptr;
    QVBoxLayout* panelsLayout_ = nullptr;
    QStringList patterns_;
    int counter_ = 0;
};

// The builder the program installs for the goods description: the window, shown modally.
class TGoodsBuilderWindow : public TGoodsDescriptionBuilder {
  public:
    bool ComposeDescription(const QStringList& lines, const std::vector<TFieldPanel>& panels,
                            QStringList& composed) override;
};
