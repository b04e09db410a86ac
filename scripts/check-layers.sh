#!/usr/bin/env bash
# Checks the layer rule on every #include of the tree (no changes made):
#  - app/ includes only the public platform headers (platform/NAME.h), its own folders
#    (app/...), the standard library and the vocabulary libraries fmt and glm;
#  - platform/ never includes app/ or desktop/.
# Prints each offending line as FILE:LINE: TEXT and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# A standard header has a bare name (<vector>, <cstdint>); a library's carries a folder or an
# extension (<SDL.h>, <cairo/cairo.h>).
app_allowed='[[:space:]]*#[[:space:]]*include[[:space:]]*("platform/[a-z0-9_]+\.h"|"app/[^"]+"|<[a-z0-9_]+>|<(fmt|glm)/[^>]+>)'
platform_refused='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](app|desktop)/'
include_line='^[[:space:]]*#[[:space:]]*include'

faults=0
report() {
    local rule=$1
    shift
    local found
    found=$("$@" || true)
    if [[ -n "$found" ]]; then
        echo "$rule:"
        echo "$found"
        faults=1
    fi
}

app_files() { git ls-files -z 'app/*.h' 'app/*.cpp'; }
platform_files() { git ls-files -z 'platform/*.h' 'platform/*.cpp'; }

app_faults() {
    app_files | xargs -0 -r grep -nE -H "$include_line" | grep -vE "^[^:]+:[0-9]+:$app_allowed"
}
platform_faults() {
    platform_files | xargs -0 -r grep -nE -H "$platform_refused"
}

report "app/ includes outside platform/*.h, app/, the standard library, fmt and glm" app_faults
report "platform/ includes app/ or desktop/" platform_faults
exit $faults
