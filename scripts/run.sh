#!/usr/bin/env bash
# Installs what the project needs, builds every deliverable and, once the
# client program exists, starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" --build-dir "$top/build"
client="$top/build/bin/KtVoClient"
if [ -x "$client" ]; then
  exec "$client" "$@"
fi
echo "run.sh: the libraries and tools are built in $top/build/bin"
