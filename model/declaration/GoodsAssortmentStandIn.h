// The modes of the goods-assortment storage the goods item reads, until the storage itself is built:
// collecting (rows go to the assortment instead of the item) and batch (nothing is asked or shown).
#pragma once

struct TGoodsAssortmentModes {
    bool Collecting = false;
    bool Batch = false;
};

TGoodsAssortmentModes& GoodsAssortmentModes();
