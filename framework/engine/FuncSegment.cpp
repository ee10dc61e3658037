/*
 * Keeps an ordered list of named script functions and hands them out by index or by name. Methods
 * that look an item up by name turn it into an index and pass that on, so an unknown name travels
 * as -1 and fails in the range check of the method called. Reading is checked in at, dropping and
 * redefining in checkIndex, and the two raise different errors.
 */
#include "framework/engine/FuncSegment.h"

#include "framework/values/CompareNames.h"

#include "platform/rtl/Exceptions.h"

void throwUnknownFunction() {
    throw rtl::Exception(QStringLiteral("Неизвестная функция"));
}

TFuncSegment::~TFuncSegment() {
    cmdClearFuncSegment();
}

TFuncDef* TFuncSegment::cmdFunc(const QString& name, uint8_t flag, std::unique_ptr<TParserSource> enter,
                                std::unique_ptr<TParserSource> run, std::unique_ptr<TParserSource> exit) {
    auto def = std::make_unique<TFuncDef>();
    def->Flag = flag;
    def->Enter = std::move(enter);
    def->Run = std::move(run);
    def->Exit = std::move(exit);
    items_.push_back({name, std::move(def)});
    // The table keeps ownership; the pointer outlives growth of the vector, because the definition
    // sits on the heap, but not the dropping of its item.
    return items_.back().def.get();
}

int TFuncSegment::cmdFuncIndexByName(const QString& name) const {
    // With items A, B, A a look-up of A gives 2, and 0 once item 2 is dropped.
    for (int i = cmdSizeOfFuncSegment() - 1; i >= 0; --i)
        if (CompareNames(items_[size_t(i)].name, name))
            return i;
    return -1;
}

const TFuncSegment::Item& TFuncSegment::at(int index) const {
    if (index < 0 || index >= cmdSizeOfFuncSegment())
        throwUnknownFunction();
    return items_[size_t(index)];
}

void TFuncSegment::checkIndex(int index) const {
    if (index < 0 || index >= cmdSizeOfFuncSegment())
        rtl::throwStringListIndexError(index);
}

TFuncDef* TFuncSegment::cmdFuncByIndex(int index) const {
    return at(index).def.get();
}
QString TFuncSegment::cmdFuncNameByIndex(int index) const {
    return at(index).name;
}
TFuncDef* TFuncSegment::cmdFuncByName(const QString& name) const {
    return cmdFuncByIndex(cmdFuncIndexByName(name));
}

void TFuncSegment::cmdDropFuncByIndex(int index) {
    checkIndex(index);
    // Later items move down by one, so an index taken earlier may now mean another function.
    items_.erase(items_.begin() + index);
}

void TFuncSegment::cmdDropFuncByName(const QString& name) {
    cmdDropFuncByIndex(cmdFuncIndexByName(name));
}

void TFuncSegment::cmdDefineFuncByIndex(int index, const QString& newName, int flag) {
    checkIndex(index);
    items_[size_t(index)].name = newName;
    // A flag of 2 ends as 0 here, while cmdFunc stores the byte it is given.
    items_[size_t(index)].def->Flag = flag == 1 ? 1 : 0;
}

void TFuncSegment::cmdDefineFuncByName(const QString& name, const QString& newName, int flag) {
    cmdDefineFuncByIndex(cmdFuncIndexByName(name), newName, flag);
}

void TFuncSegment::cmdClearFuncSegment() {
    items_.clear();
}
