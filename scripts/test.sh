#!/usr/bin/env bash
# Runs every test: the C++ suites in the release and sanitizer trees, the
# download and connection suites in the thread sanitizer tree, the Python
# suite against the module in build/python/, and the admission sweep's
# destruction pass against the module of the AddressSanitizer tree. Brings each
# tree up to date first: the sanitizer trees are configured and built here when
# missing or stale.
# Exits non-zero on any failure.
#
# The release tree's C++ suites, then the Python suite, then its admission sweep, and the thread
# sanitizer tree's suites run while the sanitizer trees build at the lowest priority (the thread
# sanitizer tree first): the tests wait for the fake servers, for their peers and for their
# timeouts, the sweep's workers for their fakes and their handlers' ticks, and the compilers take
# the time they leave. Their output is printed whole when they end. The sweep's destruction pass,
# which needs the AddressSanitizer tree's module, runs last.
set -uo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)
status=0
logs=$(mktemp -d)
# On an early exit (a tree that does not build), a part still running in the background is
# interrupted as Ctrl-C would: its tests end and their fixtures stop their fake servers.
stop_background() {
  local pid
  for pid in $(jobs -p); do
    pkill -INT -P "$pid" 2>/dev/null
    kill "$pid" 2>/dev/null
  done
  wait
  rm -rf "$logs"
}
trap stop_background EXIT

# Runs a part in the background: its output goes to "$logs/$1", its status to "$logs/$1.status".
# It takes Ctrl-C as the foreground does (a script's background commands would ignore it).
in_background() {
  local name=$1; shift
  ( trap - INT QUIT; "$@" > "$logs/$name" 2>&1; echo $? > "$logs/$name.status" ) &
}
# Waits for a background part, then prints its output and takes its status.
collect() {
  wait "$2"
  echo "== $1"
  cat "$logs/$3"
  [ "$(cat "$logs/$3.status" 2>/dev/null)" = 0 ] || status=1
}

source scripts/trees.sh
echo "== Building build"
if ! { configure_tree build && cmake --build build -j "$JOBS"; }; then
  echo "building build failed" >&2
  exit 1
fi

SWEEP=tests/python/test_admission_sweep.py::test_every_method_from_a_handler_in_every_wait_keeps_the_admission_rule
DESTRUCTION_PASS=tests/python/test_admission_sweep.py::test_objects_destroyed_during_the_wait_of_a_call_that_uses_them_end_it
release_tests() {
  local result=0
  echo "-- C++ tests (release)"
  ctest --test-dir build --output-on-failure -j "$JOBS" || result=1
  echo "-- Python tests (the admission sweep next, its destruction pass below)"
  PYTHONPATH=build/python /usr/bin/python3 -m pytest -q tests/python --deselect "$SWEEP" \
    --deselect "$DESTRUCTION_PASS" || result=1
  echo "-- Python admission sweep"
  PYTHONPATH=build/python /usr/bin/python3 -m pytest -q "$SWEEP" || result=1
  return $result
}
in_background release release_tests
release=$!

tsan_tests() {
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp \
    ctest --test-dir build-tsan --output-on-failure -j "$JOBS"
}
for tree in build-tsan build-asan; do
  echo "== Building $tree (beside the release tree's tests)"
  if ! { configure_tree "$tree" && nice -n 19 cmake --build "$tree" -j "$JOBS"; }; then
    echo "building $tree failed" >&2
    exit 1
  fi
  if [ "$tree" = build-tsan ]; then
    in_background tsan tsan_tests
    tsan=$!
  fi
done
collect "C++ tests (release), then Python tests, then the admission sweep" "$release" release
collect "C++ download and connection tests (ThreadSanitizer)" "$tsan" tsan

# One test more than there are cores: the suites wait for their fake servers and peers a third
# of the time, which a third test fills (on two cores, 58 s with two at a time, 45 s with three).
echo "== C++ tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$((JOBS + 1))" || status=1

# The interpreter is not instrumented: the sanitizer's runtime is loaded first, and libstdc++
# with it (the interpreter does not load it, and the interception of C++ throws needs it). Any
# sanitizer report in a worker of the pass fails it. The tests of a child whose set-up is cut
# short by the removal of its server or of the root run there too: their scripts end with the
# sanitizer's report (and a failed status) should the child's release read the freed connection.
# So do those of a port mapping's socket whose creation is answered after its server's removal
# or the root's end, should the late reply reach the freed connection. And so do those of a port
# destroyed by a handler in the first wait check of its VLAN list calls, should the call go on
# over the freed port's tags.
CHILD_SET_UP=tests/python/test_handlers_in_waits.py::test_a_child_whose_set_up_waits_when_its_server_or_the_root_goes_is_dropped_and_the_call_ends
SOCKET_GONE=tests/python/test_tcp.py::test_a_socket_creation_whose_connection_went_undoes_nothing_when_its_reply_comes
VLAN_PORT_GONE=tests/python/test_linklayer.py::test_a_port_destroyed_in_the_first_wait_check_of_a_vlan_list_call_ends_it_soundly
# And so do those of an argument released while a later one converts, and of a `this` that leads
# back to itself or goes at once, should a call go on with the freed argument or handle.
RELEASED_ARGUMENT=tests/python/test_containers.py::test_an_argument_released_while_a_later_one_converts_is_refused_and_nothing_changes
HOSTILE_THIS=tests/python/test_containers.py::test_a_this_that_leads_back_to_itself_or_goes_at_once_is_no_handle
# And so do those of a frame a script built, should it outlive the object it was made under, be
# freed under a call that waits, be freed twice by a stale handle, or go wrong at the process's end.
FRAME_PARENT_GONE=tests/python/test_capture.py::test_a_constructed_frame_goes_with_the_object_it_was_made_under
FRAME_IN_WAIT=tests/python/test_capture.py::test_a_frame_let_go_of_in_a_wait_of_a_call_on_its_parent_goes_when_the_call_ends
FRAME_AT_END=tests/python/test_capture.py::test_constructed_frames_left_at_the_end_of_the_process_go_without_a_report
# And so do those of the test hooks' schedule owner left to its server, should the owner outlive
# its server and reach the freed connection (at its destroy, or at exit).
OWNER_LEFT=tests/python/test_schedules.py::test_an_owner_left_to_its_server_goes_with_it_however_the_server_goes
# The container model test runs there too, with fewer seeds than in the release tree: its workers'
# reads of freed memory and undefined behaviour end them with the sanitizer's report.
CONTAINER_MODEL=tests/python/test_container_model.py::test_every_container_class_does_what_its_python_model_does
CONTAINER_MODEL_SEEDS=7
destruction_pass() {
  LD_PRELOAD="$(gcc -print-file-name=libasan.so) $(gcc -print-file-name=libstdc++.so)" \
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    FAKE_SERVER_PATH=build/tests/fake_traffic_server PYTHONPATH=build-asan/python \
    /usr/bin/python3 -m pytest -q -p no:cacheprovider --model-seeds "$CONTAINER_MODEL_SEEDS" "$DESTRUCTION_PASS" \
    "$CHILD_SET_UP" "$SOCKET_GONE" "$VLAN_PORT_GONE" "$RELEASED_ARGUMENT" "$HOSTILE_THIS" "$FRAME_PARENT_GONE" \
    "$FRAME_IN_WAIT" "$FRAME_AT_END" "$OWNER_LEFT" "$CONTAINER_MODEL"
}
echo "== Python destruction pass (AddressSanitizer + UndefinedBehaviorSanitizer module)"
destruction_pass || status=1
exit $status
