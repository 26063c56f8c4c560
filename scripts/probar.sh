#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#
#   bash scripts/probar.sh        GCC build in build/ and every test (ctest) on three desktops:
#                                 - the C locale, with DejaVu alone;
#                                 - es_AR.UTF-8 (decimal comma), where Arial is Liberation Sans;
#                                 - es_AR.UTF-8, where Arial is Nimbus Sans.
#   bash scripts/probar.sh --ci   the same, then what CI adds (.ci/run):
#                                 - a Clang build with warnings as errors, in build-clang/;
#                                 - every test built with AddressSanitizer and
#                                   UndefinedBehaviorSanitizer and run under them, in
#                                   build-asan/, on the last desktop: any report fails the run.
# NUCLEOS=3 bash scripts/probar.sh builds and tests on 3 cores (all by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instalar-dependencias.sh
nucleos="${NUCLEOS:-$(nproc)}"

# A desktop: its locale and the fonts fontconfig may use (scripts/fuentes/*.conf,
# each listing its folders alone, so that fonts installed elsewhere change nothing).
escritorios=("C.UTF-8 dejavu" "es_AR.UTF-8 liberation" "es_AR.UTF-8 nimbus")

# probar CARPETA LOCALE FUENTES [ctest options]: every test of CARPETA on that desktop.
probar() {
  local carpeta=$1 locale=$2 fuentes="$PWD/scripts/fuentes/$3.conf"
  shift 3
  echo "== Tests in $carpeta: LC_ALL=$locale, fonts $(basename "$fuentes"), Arial is $(FONTCONFIG_FILE="$fuentes" fc-match Arial) =="
  env -u LANGUAGE LANG="$locale" LC_ALL="$locale" FONTCONFIG_FILE="$fuentes" QT_QPA_PLATFORM=offscreen \
    ctest --test-dir "$carpeta" --output-on-failure -j"$nucleos" "$@"
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$nucleos"
fallidos=()
for escritorio in "${escritorios[@]}"; do
  # shellcheck disable=SC2086 # the locale and the fonts, as two words
  probar build $escritorio || fallidos+=("$escritorio")
done
if [ ${#fallidos[@]} -gt 0 ]; then
  printf 'Tests failed on: %s\n' "${fallidos[@]}" >&2
  exit 1
fi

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
# The desktop furthest from the developer's: a decimal comma, and fonts of
# another format (Type 1 and CFF) for Arial.
# shellcheck disable=SC2086
probar build-asan ${escritorios[2]}
