#!/bin/sh
# Builds the expression fuzzer with clang's libFuzzer (not part of the normal build):
#   fuzz/build.sh [out-dir]   then   <out-dir>/expr_fuzz -dict=fuzz/expr.dict <work-dir> fuzz/corpus
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-fuzz}
mkdir -p "$out"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" -I"$root/tests" \
    "$root/fuzz/expr_fuzz.cpp" "$root"/platform/xbase/expr/*.cpp "$root/platform/win/CodePage.cpp" \
    -o "$out/expr_fuzz"
echo "$out/expr_fuzz"
