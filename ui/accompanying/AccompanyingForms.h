// The accompanying documents' editor windows join the window factory under their class names.
#pragma once

void InstallAccompanyingForms();
