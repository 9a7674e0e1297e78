#!/usr/bin/env bash
# Builds the line-file reader fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a while.
#   bench/fuzz_catalogue.sh [SECONDS]      (default 60)
# FUZZ_BUILD_DIR: where the binary, the growing corpus and any crash files go
# (default build-fuzz). CXX_FUZZ: the clang++ to use.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-}"
if [ -z "$cxx" ]; then
  for candidate in clang++-14 clang++; do
    if command -v "$candidate" >/dev/null 2>&1; then cxx="$candidate"; break; fi
  done
fi
if [ -z "$cxx" ]; then
  echo "fuzz_catalogue: no clang++ found (set CXX_FUZZ)" >&2
  exit 2
fi

mkdir -p "$out/corpus" "$out/crashes"
# Only the reader: it needs nothing of the platform layer beyond its types.
"$cxx" -std=c++20 -g -O1 -Wall -Wextra \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" \
  "$root/bench/fuzz/catalogue_reader_fuzz.cpp" "$root/catalogue/line_reader.cpp" \
  -o "$out/catalogue_reader_fuzz"

cd "$out"
./catalogue_reader_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -artifact_prefix="$out/crashes/" "$out/corpus" "$root/bench/fuzz/corpus"
