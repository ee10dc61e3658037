// libFuzzer target for the expression language's parser and engine: the input is a script text in
// Windows-1251, run by a fresh engine after the scripts' prelude. Any input must end in a value or in an
// error that the run boundary traps and the host hears; no crash, no hang (a step budget ends scripts
// that never end), one value and no frame left on the stack after the run, and no file read or written
// (the file gate refuses every one). Built with -DTALV_FUZZ=ON (clang):
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTALV_FUZZ=ON -DTALV_BENCH=OFF
//   cmake --build build-fuzz --target jx7_fuzz
//   build-fuzz/fuzz/jx7_fuzz -dict=fuzz/jx7.dict <work-dir> fuzz/jx7_corpus
#include "framework/engine/ScriptFiles.h"
#include "framework/engine/uqoreng.h"

#include "framework/values/Uvarstck.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/TextCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int64_t kBudget = 20000;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "jx7_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TQorEngine engine;
    engine.SetOnDebug([](const QString&, bool) { return false; });
    // The prelude is the host's own file, read before the gate closes.
    SetScriptFileHook(nullptr);
    engine.SetSourceFile(QStringLiteral(TALV_SOURCE_DIR "/tests/framework/prelude.jx7"));
    engine.Run();
    TVarStack& stack = *engine.Segment->cmdDSByIndex(0)->Stack();
    if (stack.cmdSizeOfVarSegment() != 1)
        broken("the prelude failed");
    stack.cmdPop();
    SetScriptFileHook(
        [](const QString&, TScriptFileAccess) { throw rtl::Exception(QStringLiteral("Файлы недоступны")); });

    engine.Parser->Budget = kBudget;
    engine.SetSource(
        win::toQString(std::string_view(reinterpret_cast<const char*>(data), size), win::CodePage::Cp1251));
    engine.Run();
    if (stack.cmdSizeOfVarSegment() != 1 || stack.cmdBase() != 0)
        broken("the run left more or less than its one value");
    if (engine.GetActive())
        broken("the engine still counts a run");
    return 0;
}
