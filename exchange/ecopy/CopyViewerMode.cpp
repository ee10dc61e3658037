/*
 * Gives a check command its fixed mode; without one, a chosen declaration under useUK keeps the
 * current mode, ahead of useKGTD.
 */
#include "exchange/ecopy/CopyViewerMode.h"

int CopyViewerMode(TCopyCheckCommand command, bool useUK, bool useKGTD, bool declarationChosen, int current) {
    switch (command) {
        case TCopyCheckCommand::Local:
            return 1;
        case TCopyCheckCommand::Remote:
            return 0;
        case TCopyCheckCommand::None:
            break;
    }
    if ((useUK || useKGTD) && declarationChosen)
        return useUK ? current : 1;
    return 2;
}
