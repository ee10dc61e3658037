// Taking a goods item over from an archived document: the loader the window's command runs, installed by
// the archive browser's layer (the browser "Выбор из архива документов" and the goods choice); tests set
// their own. Unset, the command reports the hole.
#pragma once

#include <functional>

class QWidget;
class TArcAddition;

// (window, kind of the current document, source kind, goods item, fill mode) -> whether the item was
// loaded.
using TArchiveItemLoader = std::function<bool(QWidget*, int, int, TArcAddition*, int)>;
TArchiveItemLoader& ArchiveItemLoader();
