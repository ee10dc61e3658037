// The goods-description builder as the goods description uses it: the description lines, one panel per
// description rule, and the composed description after OK. The window belongs to the UI kit; the program
// installs it here, so the model needs no widget. Without one the build is cancelled, so nothing changes
// unasked.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct TFieldPanel {
    QString Contents;
    QString Sample;
    QString Choice;
};

class TGoodsDescriptionBuilder {
  public:
    virtual ~TGoodsDescriptionBuilder() = default;
    // Shows the lines and the panels; true with the composed lines when the user closed it with OK.
    virtual bool ComposeDescription(const QStringList& lines, const std::vector<TFieldPanel>& panels,
                                    QStringList& composed) = 0;
};

// The builder the program installed (nullptr removes it); not owned.
void SetGoodsDescriptionBuilder(TGoodsDescriptionBuilder* builder);
TGoodsDescriptionBuilder* GoodsDescriptionBuilder();
