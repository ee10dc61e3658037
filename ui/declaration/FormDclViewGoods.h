// The goods list commands of the declaration window: moving between goods items through the goods
// combo, a new item made from the previous one, inserting and deleting items with their back-side rows,
// the merge of an item whose code repeats an earlier one, the blank number per additional sheet, goods
// taken from another declaration and the replacement of the goods by the client's base.
#pragma once

#include <functional>

class QObject;
class TDclMainInternal;
class TFormDclView;

// Fills the window's slots of these commands; the window's constructor calls it.
void InstallGoodsHandlers(TFormDclView& form);

// The goods combo changed: the chosen item shown, or a new one made for "Новый".
void GoodsComboChanged(TFormDclView& form);
// Inserts an item before the number; true when it did.
bool InsertGoodsItemAt(TFormDclView& form, int number, bool silent);
// Deletes item number: mode 1 frees it, mode 0 keeps it among the removed items until the next box move.
void DeleteGoods(TFormDclView& form, int number, bool silent, int mode);
// The blank number of item n: item 1 and the first item of each additional sheet keep their own, the
// others take that of the first item of their sheet, read-only.
void ApplyBlankNumberRule(TDclMainInternal& dcl, int n);
// The goods of the client's base: its SP base of goods items (menu tag 1) replacing the declaration's goods,
// its goods base (tag 2) adding to the goods the declaration has.
void ImportClientGoods(TFormDclView& form, int tag);

// A load from the client's base that is chosen and open: it fills the declaration.
using TClientGoodsLoad = std::function<void(TDclMainInternal& declaration)>;
// The client's base for the menu tag: asks for the base and opens it, before anything of the declaration
// is changed; empty when the user gave up or the base did not open. None installed: the import is
// refused before anything is changed.
std::function<TClientGoodsLoad(int tag)>& ClientGoodsLoader();
