#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehavior-
# Sanitizer (clang, build-asan/) and runs it. Any sanitizer report fails the
# test that made it, and any failed test fails this script.
#   tools/sanitize.sh [ctest arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAMVEX_ASAN_BUILD:-$root/build-asan}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMVEX_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build" -j"$(nproc)"

common="halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1"
common="$common:check_initialization_order=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Tests that show the main window hold a Qt WebEngine view, and with it
# Chromium inside the test process. Chromium's own code, which we do not
# build, frees some objects through a base type of another size, which
# ASan reports as new-delete-type-mismatch when a page closes. That one
# check is turned off for these tests only; every other check, leaks
# included (Chromium's own are suppressed by library in tools/lsan.supp),
# stays on. The render process is a separate program we do not build and
# is not instrumented.
webview='^(test_mainwindow|test_distributionwindow|test_parallelswindow|test_extendedswitch|test_readerwindow|test_readerwindow_scale2|test_importwindow|test_querybox|test_runsearch|test_variantswitch|test_concordancewindow|test_pagehitview|test_abandonsearch|faults_database|faults_pages|faults_queries|faults_start_help_print|faults_page_safety|faults_installed_folder)$'

status=0
ASAN_OPTIONS="$common" \
  ctest --test-dir "$build" --output-on-failure -j2 --timeout 1800 -E "$webview" "$@" || status=1
ASAN_OPTIONS="$common:new_delete_type_mismatch=0" \
  ctest --test-dir "$build" --output-on-failure -j2 --timeout 1800 -R "$webview" "$@" || status=1
exit $status
