// The editor windows of the transit declaration and of the customs post's registers.
#pragma once

// The windows join the window factory under their class names, in place of the plain editor window.
void InstallTransitForms();
