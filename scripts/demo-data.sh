#!/usr/bin/env bash
# Usage: scripts/demo-data.sh PROGRAM_FOLDER DATA_FOLDER
# Makes the demo data folder on the first run (and points the program folder at it on every
# run), then shows the demo sign-in. The sign-in is kept in DATA_FOLDER/demo-giris.txt (readable
# by its owner only), never in the program's settings files.
set -euo pipefail
PROGRAM="${1:?program folder}"
DATA="${2:?data folder}"
SIGN_IN="$DATA/demo-giris.txt"

if [ ! -f "$DATA/FIRMA.FDB" ]; then
  echo "Creating the demo data folder $DATA"
  # A failed setup removes what it made, so the next run simply tries again.
  made="$("$PROGRAM/kavrin-senet-setup" --data "$DATA" --company DEMO --user admin --demo 500)"
  (umask 077 && printf '%s\n' "$made" > "$SIGN_IN.tmp" && mv -f "$SIGN_IN.tmp" "$SIGN_IN")
else
  # The data folder exists: make sure the program folder points at it.
  "$PROGRAM/kavrin-senet-setup" --data "$DATA" --settings-only
fi

if [ -f "$SIGN_IN" ]; then
  echo "Demo sign-in (kept in $SIGN_IN):"
  grep -E '^(Firma kodu|Kullanıcı adı|Şifre):' "$SIGN_IN" | sed 's/^/  /'
else
  echo "The sign-in of $DATA was printed only when that folder was made, and $SIGN_IN is"
  echo "missing. To start over with a new demo, remove $DATA and run this again."
fi
