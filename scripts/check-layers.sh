#!/usr/bin/env bash
# Fails when a source file includes across a forbidden layer edge. The layers,
# lowest first; each may include itself and the layers listed after it:
#
#   core      Sources/PlumiCore
#   platform  Sources/Platform               core
#   services  Sources/Tamboro/App/Services   core platform
#   system    Sources/Tamboro/System         core platform services
#   plumi     Sources/Tamboro/Plumi          core platform
#   app       Sources/Tamboro/App            core platform services plumi
#   ui        Sources/Tamboro/UI             core platform services plumi app system
#   tools     Sources/Tamboro/Tools          core platform services plumi app system ui
#   shell     Sources/Tamboro/Shell          core platform services plumi app system ui tools
#
# The service interfaces (App/Services) belong to the app model; the system
# layer implements them and includes nothing else of the app. Includes name
# their file from Sources/ ("Tamboro/App/AppModel.hpp"), never with "..".
# Usage: check-layers.sh [Sources folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sources="$(cd "${1:-$here/Sources}" && pwd)"

cd "$sources"
find . -type f \( -name '*.hpp' -o -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' /dev/null |
  awk '
    function layer(path) {
      if (path ~ /^PlumiCore\//) return "core"
      if (path ~ /^Platform\//) return "platform"
      if (path ~ /^Tamboro\/App\/Services\//) return "services"
      if (path ~ /^Tamboro\/System\//) return "system"
      if (path ~ /^Tamboro\/Plumi\//) return "plumi"
      if (path ~ /^Tamboro\/App\//) return "app"
      if (path ~ /^Tamboro\/UI\//) return "ui"
      if (path ~ /^Tamboro\/Tools\//) return "tools"
      if (path ~ /^Tamboro\/Shell\//) return "shell"
      return ""
    }
    BEGIN {
      below["core"] = ""
      below["platform"] = "core"
      below["services"] = "core platform"
      below["system"] = "core platform services"
      below["plumi"] = "core platform"
      below["app"] = "core platform services plumi"
      below["ui"] = "core platform services plumi app system"
      below["tools"] = "core platform services plumi app system ui"
      below["shell"] = "core platform services plumi app system ui tools"
      failures = 0
    }
    {
      # ./Tamboro/App/AppModel.cpp:12:#include "Tamboro/App/AppModel.hpp"
      file = $0; sub(/^\.\//, "", file); sub(/:.*/, "", file)
      rest = substr($0, length(file) + 4); number = rest; sub(/:.*/, "", number)
      included = rest; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
      from = layer(file); to = layer(included)
      if (from == "") {
        if (!(file in reported)) print "check-layers: " file ": in no layer folder" > "/dev/stderr"
        reported[file] = 1; failures++
      } else if (to == "" || included ~ /\.\./) {
        print "check-layers: " file ":" number ": \"" included "\" names no layer (include from Sources/, without ..)" > "/dev/stderr"
        failures++
      } else if (to != from && index(" " below[from] " ", " " to " ") == 0) {
        print "check-layers: " file ":" number ": " from " includes " to " (\"" included "\")" > "/dev/stderr"
        failures++
      }
    }
    END {
      if (failures > 0) {
        print "check-layers: " failures " include(s) cross a forbidden edge" > "/dev/stderr"
        exit 1
      }
    }'
