// The scripted program's dialogs: when the environment names a script in TALV_TEST_DIALOGS, the
// program's dialogs are answered by the scripted user from that file instead of a person, and every
// dialog shown is written, as it comes, to the same name with ".asked" added. TALV_TEST_NO_DATA_CHECK set
// leaves out the data check of the main window's first showing (tests of the start-up itself run in a
// program folder without tables). Only the test build of the program (tests/apps/talv_zrn/host) has this.
//
// Script: one step a line, applied to the dialogs in the order they come:
//   press <caption>            press the button with that caption ("&" marks ignored)
//   type <text>[<TAB><caption>]  type the text into the dialog's edit, then press caption (OK)
//   auto                       let the dialog's own time run out
//   escape                     press Esc
// Record: one line a dialog, fields separated by TAB: sort, title, text, captions joined with "|";
// CR and LF inside a field are written as "\r" and "\n". A dialog with no step left gives a line
// "FAIL<TAB>reason" and is closed.
#pragma once

void InstallScriptFileDialogs();
