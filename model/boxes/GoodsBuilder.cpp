/*
 * Keeps one process-wide pointer to the description builder, null until set, for the program to
 * install and callers to fetch.
 */
#include "model/boxes/GoodsBuilder.h"

namespace {

TGoodsDescriptionBuilder*& installedGoodsBuilder() {
    static TGoodsDescriptionBuilder* builder = nullptr;
    return builder;
}

}  // namespace

void SetGoodsDescriptionBuilder(TGoodsDescriptionBuilder* builder) {
    installedGoodsBuilder() = builder;
}

TGoodsDescriptionBuilder* GoodsDescriptionBuilder() {
    return installedGoodsBuilder();
}
