// The editor windows of the accompanying documents this folder builds, made by the window factory.
#pragma once

// The windows join the window factory under their class names.
void InstallAccompanyingForms();
