// The viewer's mode after a copy was written (TfrmCnvView::SetMode: 0 remote check, 1 local check,
// 2 viewing only), from the command that asked for the copy and the check settings.
#pragma once

// The declaration window's commands that write the copy and go on to check it.
enum class TCopyCheckCommand { None, Local, Remote };  // none of them; 15; 16 and 18

// current is the viewer's mode as it stands, kept when the customs' own check applies (UseUK on).
int CopyViewerMode(TCopyCheckCommand command, bool useUK, bool useKGTD, bool declarationChosen, int current);
