# The three build trees and how each is configured; sourced by setup.sh and test.sh.
#   build/       release: optimised, no debug information; the tree scripts and examples use
#   build-asan/  AddressSanitizer + UndefinedBehaviorSanitizer, every library and test, and the
#                Python module with its test hooks (scripts/test.sh runs the sweep's destruction
#                pass against them)
#   build-tsan/  ThreadSanitizer, the packet-dump download and the connection's tests only
# The sanitizer trees carry line tables only (-g1): their reports still name file and line, and
# the trees build faster than with full debug information. The thread sanitizer tree is
# unoptimised; the AddressSanitizer tree is compiled at -Og (see CMakeLists.txt), its generated
# wrappers at -O0.
# The AddressSanitizer tree's tests start the release tree's fake traffic server
# (PV_FAKE_SERVER), which the release tree builds first. The thread sanitizer tree builds its own:
# its suites' connections drive the serving side's threads under the sanitizer too.
# Extra cmake arguments (a compiler launcher, say) can be given in PV_CMAKE_ARGS.

tree_options() {
  case "$1" in
    build)      echo -DCMAKE_BUILD_TYPE=Release -DPython3_EXECUTABLE=/usr/bin/python3 ;;
    build-asan) echo -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DPV_SANITIZE=ON -DPV_BENCH=OFF -DPV_PYTHON=ON -DPython3_EXECUTABLE=/usr/bin/python3 -DPV_FAKE_SERVER=build/tests/fake_traffic_server ;;
    build-tsan) echo -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DPV_TSAN=ON -DPV_BENCH=OFF -DPV_PYTHON=OFF ;;
    *) echo "unknown tree $1" >&2; return 1 ;;
  esac
}

# Configures the tree when it has never been configured, or was configured with other options
# than the tree has now (kept in <tree>/tree-options); a configured tree re-runs cmake by itself
# on its next build when a CMakeLists.txt changed.
configure_tree() {
  local tree=$1 options
  options="$(tree_options "$tree") ${PV_CMAKE_ARGS:-}" || return 1
  if [ ! -f "$tree/build.ninja" ] || [ "$(cat "$tree/tree-options" 2>/dev/null)" != "$options" ]; then
    # shellcheck disable=SC2086
    cmake -S . -B "$tree" -G Ninja $options && echo "$options" > "$tree/tree-options"
  fi
}
