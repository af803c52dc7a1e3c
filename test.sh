#!/usr/bin/env bash
# Builds and runs the whole suite twice: optimised with warnings as errors, then under
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero if either fails.
set -uo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages || exit 1

jobs=$(nproc)
status=0

run_suite() {
  local name=$1
  shift
  echo "== $name build"
  if ! configure_and_build "build/$name" "$@"; then
    echo "== $name build FAILED"
    return 1
  fi
  echo "== $name tests"
  (cd "build/$name" && ctest --output-on-failure --parallel "$jobs" --timeout 300)
}

run_suite release -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=ON || status=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON || status=1

if [ $status -eq 0 ]; then echo "== all suites passed"; else echo "== a suite FAILED"; fi
exit $status
