#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says (no changes made).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror
