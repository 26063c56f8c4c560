#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the bundled database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instalar-dependencias.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target surcador
exec ./build/surcador
