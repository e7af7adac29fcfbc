#!/usr/bin/env bash
# Sets up, builds and starts Tamboro. Arguments go to the app.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build" -DTAMBORO_UNITY=ON -DCMAKE_BUILD_TYPE=Release -- tamboro
exec "$here/build/tamboro" "$@"
