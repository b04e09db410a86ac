#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the app.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target tamboro
exec build/release/desktop/tamboro "$@"
