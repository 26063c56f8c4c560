#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#
#   bash scripts/probar.sh        GCC build in build/ and every test (ctest)
#   bash scripts/probar.sh --ci   the same, then what CI adds (.ci/run):
#                                 - a Clang build with warnings as errors, in build-clang/;
#                                 - every test built with AddressSanitizer and
#                                   UndefinedBehaviorSanitizer and run under them, in
#                                   build-asan/: any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instalar-dependencias.sh
nucleos="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$nucleos"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$nucleos"

[ "${1:-}" = "--ci" ] || exit 0

echo "== Clang =="
cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSURCADOR_WERROR=ON
cmake --build build-clang -j"$nucleos"

echo "== AddressSanitizer, UndefinedBehaviorSanitizer =="
# Leaks inside the system's libraries, which the program cannot free, are
# named one by one in the suppressions file; everything else is a failure.
# The full stack of each allocation is kept (the libraries have no frame
# pointers), so that a suppression names the library call that leaked.
supresiones="$PWD/scripts/sanitizers.supp"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$supresiones:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSURCADOR_SANITIZE=ON
cmake --build build-asan -j"$nucleos"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j"$nucleos" --timeout 900
