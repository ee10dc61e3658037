// The deal passport windows join the window factory under their class names.
#pragma once

void InstallPassportForms();
