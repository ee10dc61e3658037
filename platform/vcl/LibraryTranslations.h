// Qt's own windows and texts (the file dialogs, the standard buttons, the line edits' menus) speak the
// program's language: Qt's Russian translations, loaded once into the running application.
#pragma once

namespace vcl {

// Installs Qt's Russian translations into the application; true when they were found and loaded (and on
// every later call once they are). Without an application object it does nothing.
bool installLibraryTranslations();

}  // namespace vcl
