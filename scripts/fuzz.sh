#!/usr/bin/env bash
# Builds the coverage-guided fuzzers (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer on every floor) and runs each for a while from
# its seeds: the demo's data, its archive and blob forms made with kesto-pack,
# and the seeds kept under fuzz/seeds/; fuzz/documents.dict gives the
# extreme numbers and the markup that mutations insert whole. Fuzzers run side by side, as many at
# once as there are processors (or KESTO_FUZZ_JOBS).
#   scripts/fuzz.sh [SECONDS] [TARGET...]   (default 60 s each, every fuzzer)
# Everything stays in build/fuzz: the corpus each fuzzer grows in
# corpus/TARGET (kept from run to run), its log in logs/TARGET.log, and the
# inputs that crashed, hung or ran out of memory in artifacts/TARGET/. Exits
# with 1 and lists those inputs when a run found any.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (Debian package clang)" >&2
  exit 1
fi
seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
jobs=${KESTO_FUZZ_JOBS:-$(nproc)}
build=build/fuzz
out=$PWD/$build

linker=()
command -v ld.lld >/dev/null && linker=(-fuse-ld=lld)
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# Optimised for speed, with line tables for the reports; assertions stay on,
# since bad data must never reach one.
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DKESTO_FUZZ=ON -DKESTO_WERROR=ON -DKESTO_UNITY_BUILD=ON \
  -DCMAKE_EXE_LINKER_FLAGS="${linker[*]}" >/dev/null
cmake --build "$build" -j "$jobs"

mapfile -t all < <(find "$build/fuzz" -maxdepth 1 -type f -name '*_fuzzer' -perm -u+x -printf '%f\n' | sort)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
for target in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/$target" ]; then
    echo "fuzz: no fuzzer $target; there are: ${all[*]}" >&2
    exit 1
  fi
done

# The demo's files as the build made them (pictures drawn, font copied).
tree=$build/demo/tree/kesto_win
pack=$build/tools/kesto-pack/kesto-pack
documents=(demo/kesto_win/*.k?? demo/kesto_win/*/*.k??)

# Writes the seeds of a fuzzer into the folder.
make_seeds() {
  local target=$1 dir=$2 name=${1%_fuzzer}
  # Both configuration fuzzers read the same inputs.
  [ "$name" = config_startup ] && name=config
  mkdir -p "$dir"
  [ -d "fuzz/seeds/$name" ] && cp fuzz/seeds/"$name"/* "$dir"/
  case $name in
    xml_document)
      cp "${documents[@]}" "$dir"/ ;;
    config)
      # The system configuration, the default, and the default as the
      # user's own: the documents of one input are separated by NUL bytes.
      { cat demo/kesto_win/sysconfig.kgc; printf '\0'; cat demo/kesto_win/default.kgc; } >"$dir/demo"
      { cat "$dir/demo"; printf '\0'; cat demo/kesto_win/default.kgc; } >"$dir/demo_with_user" ;;
    pack_archive)
      # Archives of the documents, and of every small file of the demo.
      local small=$dir.tree
      rm -rf "$small" && mkdir -p "$small"
      cp -r demo/kesto_win "$small/"
      "$pack" build "$dir/documents.aeg" "$small"
      (cd "$tree" && find . -type f -size -20k -exec cp --parents {} "$small/kesto_win/" \;)
      "$pack" build "$dir/small_files.aeg" "$small"
      rm -rf "$small" ;;
    blob)
      # The background frames are blobs; so is any document, packed.
      cp "$tree"/backgrounds/*.kct "$dir"/
      for document in demo/kesto_win/*.k??; do
        "$pack" blob "$document" "$dir/$(basename "$document").blob"
      done ;;
    font_file)
      # The demo's font, and the smaller fonts of other kinds the system has.
      cp "$tree/fonts/sans.ftf" "$dir"/
      find /usr/share/fonts /usr/share/groff -type f \( -name '*.pfa' -o -name '*.pfb' -o -name '*.otf' \
        -o -name 'DejaVuSans-ExtraLight.ttf' \) -size -1024k -exec cp {} "$dir"/ \; 2>/dev/null || true ;;
    string_table)
      cp demo/kesto_win/strTable.kst "$dir"/ ;;
    profiles)
      ;; # its own seeds only
    *)
      if [ -f "fuzz/$target.seeds" ]; then
        # A fuzzer of the scene names its seeds: globs below the source tree.
        local pattern file
        shopt -s globstar nullglob
        for pattern in $(cat "fuzz/$target.seeds"); do
          for file in $pattern; do
            [ -f "$file" ] && cp "$file" "$dir"/
          done
        done
        shopt -u globstar nullglob
      else
        # Fuzzers of the demo's files: every file of it is a seed.
        find "$tree" -type f -size -256k -exec cp {} "$dir"/ \;
      fi ;;
  esac
}

run_one() {
  local target=$1
  local seeds=$out/seeds/$target corpus=$out/corpus/$target artifacts=$out/artifacts/$target
  local tmp=$out/tmp/$target
  rm -rf "$seeds" "$tmp"
  mkdir -p "$corpus" "$artifacts" "$tmp" "$out/logs"
  make_seeds "$target" "$seeds"
  # Inputs may grow to the harnesses' own bound (256 KiB), or to the largest
  # seed; libFuzzer lets them grow slowly.
  local largest
  largest=$(find "$seeds" "$corpus" -type f -printf '%s\n' | sort -n | tail -1)
  local max_len=$((${largest:-0} > 262144 ? ${largest:-0} : 262144))
  # New inputs go into the first folder, the corpus; the seeds are read only.
  local status=0
  TMPDIR=$tmp "$out/fuzz/$target" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len="$max_len" -dict=fuzz/documents.dict -artifact_prefix="$artifacts/" \
    -print_final_stats=1 \
    >"$out/logs/$target.log" 2>&1 || status=$?
  rm -rf "$tmp"
  echo "fuzz: $target ended with status $status ($(grep -o 'Done [0-9]* runs' "$out/logs/$target.log" || echo 'no runs'))"
  echo "$status" >"$out/logs/$target.status"
}

stamp=$out/logs/run-started
mkdir -p "$out/logs"
touch "$stamp"
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$target" &
  running=$((running + 1))
done
wait

failed=0
for target in "${targets[@]}"; do
  found=$(find "$out/artifacts/$target" -type f -newer "$stamp")
  status=$(cat "$out/logs/$target.status")
  if [ -n "$found" ] || [ "$status" != 0 ]; then
    failed=1
    echo "fuzz: $target found a fault (log: $build/logs/$target.log):" >&2
    [ -n "$found" ] && echo "$found" | sed 's/^/  /' >&2
  fi
done
exit "$failed"
