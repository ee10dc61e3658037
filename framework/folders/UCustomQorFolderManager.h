// The earlier edition of the folder store: the same page layout, with item captions "№" and the
// position right-aligned in three places, a search that finds nothing, and a collection search that
// answers the first item whose texts equal every condition exactly.
#pragma once

#include "framework/folders/UQorStorage.h"

namespace qor {

class TCustomQorFolderManager : public TQorStorage {
  public:
    // The first item whose property text equals each line's value (name=value) exactly, case counting;
    // nullptr when none.
    static TQorFolderPtr Seek(const TColQorFolder& col, const QStringList& conditions);

  protected:
    QString ItemCaption(const QString& colCaption, int position) const override;
};

}  // namespace qor
