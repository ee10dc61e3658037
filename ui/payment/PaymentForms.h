// The payment documents' editor windows join the window factory under their class names: the payment
// order (kind 98) and the control document (kind 91).
#pragma once

void InstallPaymentForms();
