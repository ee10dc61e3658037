// The goods-description builder window as the goods description uses it: a working list of description
// lines, one panel per description rule, a modal run and the composed description. The window itself
// belongs to the declaration forms; until it exists, its modal run is one replaceable hook (a form, or a
// test answering as the user would). Without a hook the run is cancelled, so nothing changes unasked.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct TFieldPanel {
    QString Contents;
    QString Sample;
    QString Choice;
};

class TfrmPK888 {
  public:
    TfrmPK888();
    TfrmPK888(const TfrmPK888&) = delete;
    TfrmPK888& operator=(const TfrmPK888&) = delete;

    // The caller clears and fills it before the window is shown.
    QStringList& Lines() { return lines_; }
    void AddFieldPanel(const QString& contents, const QString& sample, const QString& choice);
    const std::vector<TFieldPanel>& Panels() const { return panels_; }
    // 1 (OK) when the user composed a description; it is then in memMaket.
    int ShowModal();

    QString Caption;
    QStringList memMaket;

    // The modal run: the window filled by the caller; answers the modal result. Empty removes it.
    using TShowHook = std::function<int(TfrmPK888&)>;
    static void SetShowHook(TShowHook hook);

  private:
    QStringList lines_;
    std::vector<TFieldPanel> panels_;
};
