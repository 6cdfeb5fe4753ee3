#!/usr/bin/env bash
# Builds the 36 modules (build-release/modules/<deliverable>.so), without the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DPSX_BUILD_TESTS=OFF
cmake --build build-release -j"$(nproc)" --target modules
