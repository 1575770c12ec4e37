#pragma once

/// Turns the library exception in flight into a pending Python exception. Must be called inside
/// a handler that caught everything (`catch (...)`); it rethrows the exception inside its own
/// handlers. The API exception classes that scripts know are raised as the Python class
/// registered for them, carrying a copy of the exception; any other standard exception becomes
/// RuntimeError "<type>: <what()>", anything else RuntimeError "C++ anonymous exception". Must
/// be called with the interpreter lock held. Does not block; does not throw.
void SetPythonException();
