/*
 * Keeps a rollback journal open from construction until Commit or RollBack ends it; a null
 * journal_ marks the write as finished. Both ends close the added modules first and settle the
 * journal after that, so a later Commit does nothing and a later RollBack answers true.
 */
#include "model/documents/ArchiveWrite.h"

#include "core/data/EngineText.h"
#include "model/documents/ArchivModule.h"
#include "platform/rtl/Exceptions.h"
#include "platform/xbase/dbf/Journal.h"

#include <algorithm>
#include <exception>

TArchiveWrite::TArchiveWrite() {
    try {
        journal_ = std::make_unique<xbase::Journal>();
    } catch (const std::exception& e) {
        throw rtl::Exception(EngineMessage(e));
    }
}

TArchiveWrite::~TArchiveWrite() {
    if (journal_)
        RollBack();
}

void TArchiveWrite::Add(TArchivModule& module) {
    if (std::find(modules_.begin(), modules_.end(), &module) == modules_.end())
        modules_.push_back(&module);
}

void TArchiveWrite::closeModules(bool reportErrors) {
    // Every module is closed even when one before it throws. The first error is kept and raised
    // only after the list is empty, so no module is closed twice.
    std::exception_ptr error;
    for (TArchivModule* module : modules_) {
        try {
            module->CloseAll();
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    modules_.clear();
    if (error && reportErrors)
        std::rethrow_exception(error);
}

void TArchiveWrite::Commit() {
    if (!journal_)
        return;
    try {
        closeModules(true);
        journal_->commit();
        journal_.reset();
    } catch (const std::exception& e) {
        const QString message = EngineMessage(e);
        // closeModules has already emptied the list, so this only undoes the journal.
        RollBack();
        throw rtl::Exception(message);
    }
}

bool TArchiveWrite::RollBack() {
    if (!journal_)
        return true;
    closeModules(false);
    bool done = true;
    try {
        journal_->rollBack();
    } catch (const std::exception& e) {
        failure_ = EngineMessage(e);
        done = false;
    }
    journal_.reset();
    return done;
}
