// The package of the direct manager over the engine: loading it registers TQorApolloDBManDirect, the class
// a base profile names in "DBManClass"; unloading withdraws it.
#include "framework/dbmanager/UQorApolloDBManDirect.h"
#include "framework/dbmanager/UQorDBCenter.h"

namespace {

const TQorDBManagerRegistration registration(QStringLiteral("TQorApolloDBManDirect"),
                                             [](const QString& file) {
                                                 return std::unique_ptr<TQorDBManager>(
                                                     new TQorApolloDBManDirect(file));
                                             });

}  // namespace
