#!/usr/bin/env bash
# Installs what is needed, builds, makes a demo data folder on the first run, shows its sign-in
# (kept in the demo folder's demo-giris.txt), starts the program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh" kavrin-senet kavrin-senet-setup kavrin-senet-pdf ks_stage

PROGRAM="$ROOT/build/program"
DATA="${KAVRIN_DATA:-$ROOT/demo-data}"
# The first run makes the demo data folder; every run shows its sign-in.
"$ROOT/scripts/demo-data.sh" "$PROGRAM" "$DATA"
exec "$PROGRAM/kavrin-senet" "$@"
