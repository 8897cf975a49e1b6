#!/usr/bin/env bash
# Installs what is needed, builds, makes a demo data folder on the first run, starts the program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh" kavrin-senet kavrin-senet-setup kavrin-senet-pdf ks_stage

PROGRAM="$ROOT/build/program"
DATA="${KAVRIN_DATA:-$ROOT/demo-data}"
if [ ! -f "$DATA/FIRMA.FDB" ]; then
  echo "Creating the demo data folder $DATA"
  "$PROGRAM/kavrin-senet-setup" --data "$DATA" --company DEMO --user admin --demo 500
else
  # The data folder exists: make sure the program folder points at it.
  "$PROGRAM/kavrin-senet-setup" --data "$DATA" --settings-only
fi
exec "$PROGRAM/kavrin-senet" "$@"
