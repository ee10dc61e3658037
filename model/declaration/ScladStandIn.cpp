/*
 * Builds the warehouse box as plain values numbered from one, so an empty field name still takes
 * up its number.
 */
#include "model/declaration/ScladStandIn.h"

using namespace Qt::Literals::StringLiterals;

TSclad::TSclad(const QString& name, TGraphParent* parent, uint8_t mode, const QStringList& fieldNames)
    : TRefBox(name, parent), Mode(mode) {
    for (qsizetype i = 0; i < fieldNames.size(); ++i)
        addValue(u"Item"_s + QString::number(i + 1), fieldNames[i]);
}
