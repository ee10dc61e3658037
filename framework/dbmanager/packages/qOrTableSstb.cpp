// The package of the table script binding: loading it registers TQorTableSStub, so that a class data
// source creates the stub by name.
#include "framework/dbmanager/UQorTableSstub.h"

namespace {

const bool registered = (qortablesstb::Register(), true);

}  // namespace
