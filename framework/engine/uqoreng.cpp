/*
 * Builds the engine's parts, connects the parser and the segment to the host's callbacks and
 * brackets script activity with OnRun and OnIdle. Active is the shared nesting count: Run sets it
 * to 1, events raise and lower it, and the host hears OnIdle when the outermost level ends.
 */
#include "framework/engine/uqoreng.h"

#include <exception>

TQorEngine::TQorEngine() : Segment(std::make_unique<TDSSegment>()) {
    Segment->CallBack = [this](const QString& provider, const QString& name, TVarStack& stack) {
        return ICallBack(provider, name, stack);
    };
    // The order of these calls gives the data sources their numbers 0 to 3.
    Segment->cmdDS(QStringLiteral("Local"), dkStack);
    Segment->cmdDS(QStringLiteral("Global"), dkMemory);
    Segment->cmdDS(QStringLiteral("DM"), dkDataModule);
    Segment->cmdDS(QStringLiteral("Lord"), dkHost);
    Debug = std::make_unique<TParserDebug>();
    Debug->Debug = true;
    Debug->Trace = false;
    Debug->GoDown = true;
    Debug->StopOnError = false;
    Source = std::make_unique<TMemoParserSource>();
    // The parser is handed the segment and the debug object, so both exist before it and are freed
    // after it.
    Parser = std::make_unique<TParser>(*Segment, Debug.get());
    Parser->OnBeforeEvent = [this](TParser& p) { ParserBeforeEvent(p); };
    Parser->OnAfterEvent = [this](TParser& p) { ParserAfterEvent(p); };
}

// Each part goes even when freeing an earlier one fails.
TQorEngine::~TQorEngine() {
    const auto release = [](auto& part) {
        try {
            part.reset();
        } catch (...) {
        }
    };
    release(Parser);
    release(Source);
    release(Debug);
    release(Segment);
}

void TQorEngine::Run() {
    if (Active > 0)
        return;
    Active = 1;
    try {
        Debug->ForgetAll();
        Parser->ErrorText.clear();
        if (OnRun)
            OnRun(*this);
        Parser->Run(*Source);
        // The parser has reported it already; the host hears it once more as the run's outcome.
        if (!Parser->ErrorText.isEmpty())
            Debug->Error(*Parser);
    } catch (...) {
    }
    // Reached after an exception too, so a failed run neither blocks the next one nor leaves the
    // host without its OnIdle.
    Active = 0;
    if (OnIdle)
        OnIdle(*this);
}

void TQorEngine::SetSource(const QString& text) {
    Source->LoadFromString(text);
}

void TQorEngine::SetSourceFile(const QString& fileName) {
    Source->LoadFromFile(fileName);
    Source->Name = fileName;
}

std::unique_ptr<TVarValue> TQorEngine::ICallBack(const QString& provider, const QString& name,
                                                 TVarStack& stack) {
    return OnFunction ? OnFunction(provider, name, stack) : nullptr;
}

void TQorEngine::ParserBeforeEvent(TParser&) {
    // An event during a run takes Active from 1 to 2 and back to 1, with no host call. One that
    // arrives at 0 opens its own bracket: 0 to 1 with OnRun, then 1 to 0 with OnIdle.
    if (Active != 0) {
        ++Active;
        return;
    }
    Active = 1;
    if (OnRun)
        OnRun(*this);
}

void TQorEngine::ParserAfterEvent(TParser&) {
    if (--Active > 0)
        return;
    Active = 0;
    if (OnIdle)
        OnIdle(*this);
}
