#!/usr/bin/env bash
# Builds the fuzz targets with clang under libFuzzer, AddressSanitizer and UBSan in build/fuzz
# and runs each for a number of seconds from its seed corpus (tests/fuzz/corpus/<name>/).
# Inputs the fuzzer finds new are kept in build/fuzz/corpus/<name>/; a crash, leak, timeout or
# sanitizer report stops that target and leaves its input in build/fuzz/crashes/<name>/.
#
#   scripts/fuzz.sh [seconds] [name...]     (default: 30 seconds, every target)
#
# Exits non-zero when any target failed.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift $(( $# > 0 ? 1 : 0 ))
if ! [[ $seconds =~ ^[0-9]+$ ]]; then
  echo "usage: $0 [seconds] [name...]" >&2
  exit 2
fi
if ! command -v clang++ >/dev/null; then
  echo "clang++ is needed: apt-get install clang libclang-rt-14-dev" >&2
  exit 1
fi

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    names+=("$name")
  done
fi

build=build/fuzz
# Clang's C++ library headers may be missing; it uses g++'s libstdc++, which has what we need.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DFUZZ_WITH_LIBFUZZER=ON >/dev/null || exit 1
targets=()
for name in "${names[@]}"; do targets+=("fuzz_$name"); done
cmake --build "$build" --target "${targets[@]}" || exit 1

# Targets that read JSON get its grammar as a dictionary.
json_targets=" json save_store key_value_store frame_list particles layout remote_config hint_file "
# The stores write whole files with a sync each time: in memory that costs next to nothing.
scratch_root=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_root=/dev/shm; fi

failed=()
for name in "${names[@]}"; do
  corpus="$build/corpus/$name"
  crashes="$build/crashes/$name/"
  mkdir -p "$corpus" "$crashes"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$crashes")
  if [[ $json_targets == *" $name "* ]]; then options+=(-dict=tests/fuzz/json.dict); fi
  # SDL sizes a WAV's buffer by the header's claim before reading; the untouched rest costs no
  # memory, so only what is really used (the RSS limit) counts.
  if [ "$name" = wav ]; then options+=(-malloc_limit_mb=8192); fi
  echo "== fuzz_$name for ${seconds}s"
  # A target's working folder is not removed when libFuzzer ends the process: one per run here.
  scratch=$(mktemp -d "$scratch_root/fuzz-run-XXXXXX")
  if ! TMPDIR="$scratch" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/tests/fuzz/fuzz_$name" "${options[@]}" "$corpus" "tests/fuzz/corpus/$name"; then
    failed+=("$name")
  fi
  rm -rf "$scratch"
done

if [ ${#failed[@]} -eq 0 ]; then
  echo "== no target failed"
else
  echo "== failed: ${failed[*]} (inputs in $build/crashes/)"
  exit 1
fi
