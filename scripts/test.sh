#!/usr/bin/env bash
# Installs what is needed, builds and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
cd "$ROOT/build"
# A lock folder of the run's own: an embedded engine left running elsewhere cannot stall it.
FIREBIRD_LOCK="$(mktemp -d)"
export FIREBIRD_LOCK
trap 'rm -rf "$FIREBIRD_LOCK"' EXIT
ctest --output-on-failure -j2 --timeout 900
