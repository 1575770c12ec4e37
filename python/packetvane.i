/* The interface description of the Python module _packetvane and of its proxy module
 * packetvanell. It is a hand-kept view of the library's classes: each declaration spells its
 * parameter types the way the module's error texts quote them, and nothing of the transport's
 * dependencies is parsed here. */

%module packetvanell

%{
#include <string>

namespace {
/* The version of the library that the module was built with. */
const std::string kModuleVersion = "2.24.0";
}
%}

%include "conventions.i"
%include "liveness.i"
%include "docstrings.i"
%include "constants.i"
%include "containers.i"
%include "exceptions.i"

/* A call that waits for a server keeps the interpreter lock, but the interpreter's signal
 * handlers run while it waits: an exception they raise (KeyboardInterrupt on Ctrl-C) ends the
 * wait and is raised from the call. */
%{
#include "PythonException.h"
%}
%init %{
  Korvanta::RPC::WaitInterruption::Install(&PythonWaitInterrupted);
%}

/* From here on every library call is guarded: a library exception becomes the Python exception
 * that SetPythonException chooses for it, and a call during which a Python exception became
 * pending (a signal handler's, raised while the call waited) fails with it. A function that is
 * handed no object is admitted first as what it destroys (PV_ADMIT_WITHOUT_OBJECT). (A file
 * that lifts the guard for declarations that report their own errors puts it back with
 * PV_LIBRARY_GUARD.) */
%define PV_LIBRARY_GUARD
%exception {
  PV_ADMIT_WITHOUT_OBJECT
  try {
    $action
  } catch (...) {
    SetPythonException();
    SWIG_fail;
  }
  if (PyErr_Occurred())
    SWIG_fail;
}
%enddef
PV_LIBRARY_GUARD

%include "values.i"
%include "root.i"
%include "server.i"
%include "schedules.i"
%include "port.i"
%include "port_results.i"
%include "linklayer.i"
%include "ppp.i"
%include "ipconfig.i"
%include "dhcp.i"
%include "transmit.i"
%include "stream_mobile.i"
%include "modifiers.i"
%include "http.i"
%include "http_mobile.i"
%include "httpmulti.i"
%include "tcp.i"
%include "hub.i"
%include "icmp.i"
%include "multicast.i"
%include "netinfo.i"
%include "receive.i"
%include "triggers.i"
%include "trigger_mobile.i"
%include "latency.i"
%include "latency_distribution.i"
%include "latency_mobile.i"
%include "out_of_sequence.i"
%include "monitors.i"
%include "capture.i"
