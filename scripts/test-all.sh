#!/usr/bin/env bash
# Builds everything and runs every test twice: in the normal build, then in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Compiler warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
# Line tables only (-g1) in both builds: the code is the same as with full debug information,
# whose generation took 30-40% of a module's compile; failures and sanitizer reports still
# name functions, files and lines.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPSX_WERROR=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPSX_SANITIZE=ON -DPSX_WERROR=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake --build build-asan -j"$jobs"
# The sanitizer run starts its longest tests first, so that none of them is left running alone
# at the end: a parallel ctest run takes its order from the times a run recorded, and the normal
# build's run has just recorded them for the same tests.
mkdir -p build-asan/Testing/Temporary
cp build/Testing/Temporary/CTestCostData.txt build-asan/Testing/Temporary/
ctest --test-dir build-asan --output-on-failure -j"$jobs"
