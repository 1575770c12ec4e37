#pragma once

/// Turns the library exception in flight into a pending Python exception. Must be called inside
/// a handler that caught everything (`catch (...)`); it rethrows the exception inside its own
/// handlers. A Python exception that is pending already (raised by a signal handler while the
/// library waited; the wait then ended with Korvanta::RPC::WaitInterruption::Interrupted) stays
/// as it is. Otherwise the API exception classes that scripts know are raised as the Python
/// class registered for them, carrying a copy of the exception; any other standard exception
/// becomes RuntimeError "<type>: <what()>", anything else RuntimeError "C++ anonymous
/// exception". Must be called with the interpreter lock held. Does not block; does not throw.
void SetPythonException();

/// The interruption check of the library's waits for replies (installed when the module loads):
/// on a thread that holds the interpreter lock, engages what the waiting script's call recorded
/// that it uses (EntryAdmission::EnterUsed), runs the interpreter's signal handlers and
/// reports true when one of them raised an exception, or when a Python exception is pending
/// already, which then stays pending; also when an object that the waiting call uses was
/// destroyed while the handlers ran, by the handlers or by another thread they let run (its own
/// object, one it is handed or reads, one above either, or one below that its request works on:
/// API::Detail::Engagement::Watch;
/// then it reports the objects gone, so that the call unwinds without touching its objects, and
/// SetPythonException raises ReferenceError unless a handler's exception is pending).
/// Destructions of other objects leave the call alone. Reports false elsewhere (another
/// thread, the interpreter gone at process exit). Does not block beyond the handlers; does not
/// throw.
bool PythonWaitInterrupted() noexcept;
