#!/usr/bin/env bash
# Tests scripts/check-layers.sh: a tree whose includes all point down passes,
# and each planted forbidden include fails the check and is named.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check="$here/scripts/check-layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A small tree with one file per layer, each including the layer below.
make_tree() {
  local root="$1"
  mkdir -p "$root"/{PlumiCore/Engine,Platform/View,Tamboro/{App/Services,System,Plumi,UI/Notes,Tools,Shell}}
  echo '#include <vector>' >"$root/PlumiCore/Engine/Engine.hpp"
  echo '#include "PlumiCore/Engine/Engine.hpp"' >"$root/Platform/View/View.hpp"
  echo '#include "PlumiCore/Engine/Engine.hpp"' >"$root/Tamboro/App/Services/Sound.hpp"
  echo '#include "Tamboro/App/Services/Sound.hpp"' >"$root/Tamboro/System/Pulse.hpp"
  echo '#include "Platform/View/View.hpp"' >"$root/Tamboro/Plumi/Mascot.hpp"
  printf '#include "Tamboro/Plumi/Mascot.hpp"\n#include "Tamboro/App/Services/Sound.hpp"\n' >"$root/Tamboro/App/Model.hpp"
  printf '#include "Tamboro/App/Model.hpp"\n#include "Tamboro/System/Pulse.hpp"\n' >"$root/Tamboro/UI/Notes/Note.cpp"
  echo '#include "Tamboro/UI/Notes/Note.hpp"' >"$root/Tamboro/Tools/Modes.cpp"
  echo '#include "Tamboro/Tools/Modes.hpp"' >"$root/Tamboro/Shell/main.cpp"
}

# shellcheck source=scripts/check-test-cases.sh
source "$here/scripts/check-test-cases.sh"

make_tree "$work/clean"
expect_pass "$work/clean" "a tree whose includes point down"
expect_pass "$here/Sources" "the sources"

expect_fail Tamboro/App/Model.hpp '#include "Tamboro/UI/Notes/Note.hpp"' 'Tamboro/App/Model.hpp:3: app includes ui'
expect_fail Tamboro/App/Model.hpp '#include "Tamboro/System/Pulse.hpp"' 'app includes system'
expect_fail Platform/View/View.hpp '#include "Tamboro/App/Model.hpp"' 'platform includes app'
expect_fail PlumiCore/Engine/Engine.hpp '#  include "Platform/View/View.hpp"' 'core includes platform'
expect_fail Tamboro/Plumi/Mascot.hpp '#include "Tamboro/UI/Notes/Note.hpp"' 'plumi includes ui'
expect_fail Tamboro/System/Pulse.hpp '#include "Tamboro/App/Model.hpp"' 'system includes app'
expect_fail Tamboro/App/Services/Sound.hpp '#include "Tamboro/System/Pulse.hpp"' 'services includes system'
expect_fail Tamboro/UI/Notes/Note.cpp '#include "Tamboro/Shell/AppDelegate.hpp"' 'ui includes shell'
expect_fail Tamboro/UI/Notes/Note.cpp '#include "../../App/Model.hpp"' 'names no layer'

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "check-layers: all cases behave"
