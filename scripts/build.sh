#!/usr/bin/env bash
# Configures and builds into build/; the program folder is build/program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WERROR=OFF
if [ "${CI:-}" = "true" ]; then WERROR=ON; fi
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKS_WERROR="$WERROR"
cmake --build "$ROOT/build" -j"$(nproc)"
