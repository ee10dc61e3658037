// The document base of a print task: the tables of the task's database folder that the kind's document
// profile beside its form describes (QORPRINT\<doctype>.edp in the samples folder, whose folder is also
// where the mapper finds the form), opened read-only through the direct DBF manager. The base profile
// and the manager's work files go into the work folder's QORPRINT folder.
#pragma once

#include "apps/qorprint/PrintTask.h"

#include <memory>

class TQorApolloDBManDirect;

// The kind's document profile. Raises rtl::Exception when the kind has none.
QString PrintProfileFile(const TPrintTask& task);
// The prepared base. Raises rtl::Exception naming the table when a table the profile describes is not in
// the database folder or does not open.
std::unique_ptr<TQorApolloDBManDirect> OpenPrintBase(const TPrintTask& task);
