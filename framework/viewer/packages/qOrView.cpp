// The viewer package: loading it registers TQorViewerApp, so that the program that loaded it creates the
// application by name.
#include "framework/viewer/UqOrViewerApp.h"

namespace {

const bool registered = (qOrViewerApp::Register(), true);

}  // namespace
