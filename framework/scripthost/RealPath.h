// A stored path (Windows style) as the real path of this machine, for the host's file names.
#pragma once

#include "platform/win/PathResolver.h"

#include <QString>

namespace scripthost {

inline QString realPath(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

}  // namespace scripthost
