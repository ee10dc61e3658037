/*
 * Passes an error to the running application's handler, or straight to the exception dialog while
 * no application object exists.
 */
#include "archive/ShowError.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/ExceptionDialog.h"

void ShowApplicationError(const std::exception& e) {
    if (vcl::Application* app = vcl::Application::instance())
        app->handleException(&e);
    else
        vcl::showExceptionDialog(&e);
}
