// The control an embedded-collection field stands as while its document is live: the grid form inside
// it (a direct collection) or the collection's caption, with its first record's values, that opens the
// grid form on a click (a pop-up collection). The owner connects its dataset to GetDS.
#pragma once

#include "framework/modules/FEmbedColRed.h"

#include <QWidget>

class QLabel;

enum TEmbedColKind { ekDirect, ekPopup };

class TEmbedColForm : public QWidget {
    Q_OBJECT
  public:
    Q_INVOKABLE explicit TEmbedColForm(QWidget* Owner = nullptr);
    ~TEmbedColForm() override;

    void Initialize(TEmbedColKind Kind);
    TEmbedColKind Kind() const { return kind_; }
    QString GetColCaption() const { return caption_; }
    void SetColCaption(const QString& Caption);
    void EvalCaption();
    void SetUp(TEmbedColFormRed::TNotifyEvent Add, TEmbedColFormRed::TNotifyEvent Delete);
    void SetEmbedColEnter(TEmbedColFormRed::TNotifyEvent Enter);
    vcl::DataSource* GetDS() const;
    TdxDBGrid* GetDbGrid() const;
    void SetGridFocus();
    bool GetFlagBtnClick() const;
    void SetFlagBtnClick(bool Value);
    bool Check() const { return true; }
    TEmbedColFormRed* GridForm() const { return gridForm_; }

    QLabel* Caption;

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    void CaptionClick();

    TEmbedColKind kind_ = ekDirect;
    TEmbedColFormRed* gridForm_ = nullptr;
    QString caption_;
};
