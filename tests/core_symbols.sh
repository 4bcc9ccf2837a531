#!/usr/bin/env bash
# The core must reach the platform only through the console interface and
# never allocate: what it takes from outside itself is a short, known list.
# Usage: core_symbols.sh NM CORE-ARCHIVE...
set -euo pipefail
nm=$1
shift
core=("$@")
symbols() { "$nm" "$@" --format=posix "${core[@]}" | grep -v ':$' | awk 'NF { print $1 }' | sort -u; }
allowed='^(abort|snprintf|strlen|memcpy|memmove|memset|__gxx_personality_v0|_ZSt9terminatev|__cxa_begin_catch|__stack_chk_fail|_GLOBAL_OFFSET_TABLE_|_ZTVN10__cxxabiv1[0-9]+__[a-z_]+_type_infoE|__(asan|ubsan|sanitizer)_.*)$'
foreign=$(comm -23 <(symbols --undefined-only) <(symbols --defined-only) | grep -Ev "$allowed" || true)
if [ -n "$foreign" ]; then
  echo "the core takes these from outside itself:"
  echo "$foreign"
  exit 1
fi
