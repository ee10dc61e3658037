// The field commands: the one way scripts and the design tools build a page. Each new field gets a free
// name, the basic properties of its kind and a place in a consistent group structure. A group is led by a
// master whose memo "Slaves" lists its members, one name a line; each member names its master in its text
// "Master". Groups come from documents, so a command that walks them handles every field once, whatever
// cycles a damaged document holds. A command on a field the page lacks does nothing.
#pragma once

#include "framework/document/Udoc.h"

#include "platform/rtl/StringList.h"

#include <QChar>
#include <QString>

#include <cstdint>

namespace qor {

// The shape kinds of the integer property "Shape".
enum TShapeType : std::uint8_t { stLine = 0, stRectangle, stCircle };

// The kind's prefix followed by the first number, from the field count up, that names no field. A kind
// outside the six field kinds is an error.
QString cmdGetNewFldName(const TDoc& Doc, int Kind);
// The name while it is free; else, each time it is taken, the number after the first separator raised by
// one (a text that is no number counting as 0), or the separator and 1 appended when there is none.
QString cmdCloneFldName(const TDoc& Doc, const QString& Name, QChar Separator);

// A field of the kind, under a generated name when the name is empty; a field of that name is reused and
// its properties set anew. The name used.
QString cmdCreateFldCaption(TDoc& Doc, const QString& Name, int Left, int Top, int Width, int Height,
                            const QString& Caption);
QString cmdCreateFldText(TDoc& Doc, const QString& Name, int Left, int Top, int Width, int Height,
                         const TVMemo& Text, int DY);
QString cmdCreateFldShape(TDoc& Doc, const QString& Name, int Left, int Top, int Width, int Height,
                          int Shape);
// The picture is a stored path or a resource reference; its own size is read from the file (silently
// nothing when it cannot be), and a width or height of 0 or less takes the picture's, or 100 without it.
QString cmdCreateFldBitmap(TDoc& Doc, const QString& Name, int Left, int Top, int Width, int Height,
                           const QString& Picture, bool Flag);

// With members, the members go too, each with its own; without, the members are freed and stay.
void cmdDeleteFld(TDoc& Doc, const QString& Name, bool WithSlaves);
// The members lose their "Master" (deep: nested groups are dissolved too), the field its "Slaves".
void cmdUngroupFld(TDoc& Doc, const QString& Name, bool Deep);
// A copy under the new name (a clone of the name with "~" when empty) in the source's group, with a list
// of members of its own; with members, each member is copied the same way into the copy's group. A new
// name that names a field already is answered as it is and that field left untouched. "" when the source
// is missing.
QString cmdCopyFld(TDoc& Doc, const QString& Name, const QString& NewName, bool WithSlaves);
void cmdAddFldToGroup(TDoc& Doc, const QString& Slave, const QString& Master);
// Out of the master's list, which goes when it is left empty, and the field's "Master" removed.
void cmdSubFldFromGroup(TDoc& Doc, const QString& Name);
// Every field loses "Master", "Slaves", "StretchHeight" and "StretchWidth".
void cmdUngroupDoc(TDoc& Doc);
// Copies of every source field appended to the destination, a taken name cloned with "~", and the group
// references among the copies renamed with them; references to fields outside the source stay. The new
// names are added to the list when one is given.
void cmdAddDoc(const TDoc& Source, TDoc& Dest, rtl::StringList* NewNames);
// The field moves to the end of the page's order, so it is drawn last, on top.
void cmdFldToFront(TDoc& Doc, const QString& Name);

}  // namespace qor
