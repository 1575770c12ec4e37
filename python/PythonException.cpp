#include <Python.h>

#include "swigpyrun.h"

#include "PythonException.h"

#include <exception>
#include <string>
#include <typeinfo>

#include "Engagement.h"
#include "EntryAdmission.h"
#include "Exception.h"
#include "ReentrantCall.h"
#include "StringUtils.h"
#include "WaitInterruption.h"

namespace {

/// A str from library text; bytes that are not UTF-8 become lone surrogates.
PyObject* TextFromLibrary(const std::string& text)
{
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
}

/// The Python class registered for a wrapped type, when it is a class of exceptions.
PyObject* RegisteredExceptionClass(swig_type_info* type)
{
    if (type == nullptr || type->clientdata == nullptr)
        return nullptr;
    PyObject* klass = static_cast<SwigPyClientData*>(type->clientdata)->klass;
    return klass != nullptr && PyExceptionClass_Check(klass) ? klass : nullptr;
}

/// Raises a copy of `caught`, sliced to the class C: the Python class registered for C with the
/// copy as its value, or RuntimeError with the bare handle of the copy when C has no class.
template <class C>
void Raise(const C& caught, const char* typeName)
{
    static swig_type_info* const type = SWIG_TypeQuery(typeName);
    PyObject* klass = RegisteredExceptionClass(type);
    C* copy = new C(caught);
    // Made without ownership first, so that a failure leaves exactly one owner of the copy.
    PyObject* value = SWIG_NewPointerObj(copy, type, 0);
    SwigPyObject* handle = value != nullptr ? SWIG_Python_GetSwigThis(value) : nullptr;
    if (handle == nullptr) {
        Py_XDECREF(value);
        delete copy;
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_RuntimeError, "C++ anonymous exception");
        return;
    }
    SwigPyObject_TakeOwnership(handle);
    PyErr_SetObject(klass != nullptr ? klass : PyExc_RuntimeError, value);
    Py_DECREF(value);
}

void RaiseRuntimeError(const std::string& text)
{
    PyObject* message = TextFromLibrary(text);
    if (message == nullptr)
        return;
    PyErr_SetObject(PyExc_RuntimeError, message);
    Py_DECREF(message);
}

} // namespace

// The order puts every class before its bases, so each exception is raised as the most derived
// class it belongs to.
#define PV_RAISE_AS(Name)                                                                           \
    catch (const API::Name& e)                                                                      \
    {                                                                                               \
        Raise(e, "API::" #Name " *");                                                               \
    }

void SetPythonException()
{
    // The exception of an interrupted wait, raised by a signal handler, comes first: whatever the
    // library threw while it unwound from the wait would only hide it.
    if (PyErr_Occurred() != nullptr)
        return;
    try {
        try {
            throw;
        } catch (const Korvanta::RPC::WaitInterruption::Interrupted& e) {
            if (e.ObjectsGone())
                PyErr_SetString(PyExc_ReferenceError,
                                "the call was abandoned: library objects were destroyed while it waited "
                                "(by a signal handler, or by another thread while a handler ran)");
            else
                // Ended without a pending exception: nothing the script could be told more exactly.
                PyErr_SetString(PyExc_RuntimeError, e.what());
        }
        PV_RAISE_AS(PacketvaneServerUnreachable)
        PV_RAISE_AS(TrystwellUnreachable)
        PV_RAISE_AS(PacketvaneServerIncompatible)
        PV_RAISE_AS(UnsupportedFeature)
        PV_RAISE_AS(ResponseTimeout)
        PV_RAISE_AS(AddressResolutionFailed)
        PV_RAISE_AS(DHCPFailed)
        PV_RAISE_AS(RouterRequired)
        PV_RAISE_AS(RouterSolicitationFailed)
        PV_RAISE_AS(TCPAlreadyConnected)
        PV_RAISE_AS(TCPConnectionRefused)
        PV_RAISE_AS(TCPConnectionTimeout)
        PV_RAISE_AS(TCPConnectionResetByPeer)
        PV_RAISE_AS(TCPConnectionAborted)
        PV_RAISE_AS(PortNumberAlreadyUsed)
        PV_RAISE_AS(ConfigError)
        PV_RAISE_AS(InitializationError)
        PV_RAISE_AS(InProgressError)
        PV_RAISE_AS(TechnicalError)
        PV_RAISE_AS(DomainError)
        catch (const API::ReentrantCall& e)
        {
            RaiseRuntimeError(e.what());
        }
        catch (const std::exception& e)
        {
            RaiseRuntimeError(API::Demangle(typeid(e).name()) + ": " + e.what());
        }
        catch (...)
        {
            PyErr_SetString(PyExc_RuntimeError, "C++ anonymous exception");
        }
    } catch (...) {
        // Making the copy or the text failed (memory exhausted).
        PyErr_NoMemory();
    }
}

#undef PV_RAISE_AS

bool PythonWaitInterrupted() noexcept
{
    if (!Py_IsInitialized() || !PyGILState_Check())
        return false;
    if (PyErr_Occurred() != nullptr)
        return true;
    // A handler may remove objects, and so may any other thread that runs while a handler lets
    // go of the interpreter lock (sleeping, waiting, or just running long enough). When one of
    // them is an object the waiting call uses (its own, one it is handed or reads, one above
    // either, one below that its request works on), the call must not go on, nor touch its
    // objects on its way out; destructions of other objects leave it alone. Outside the handlers
    // the lock keeps other threads out of the call. What the waiting call uses is engaged from
    // here on (it was only recorded where it entered): the handlers' calls are admitted against
    // it.
    PythonBinding::EntryAdmission::EnterUsed();
    const API::Detail::Engagement::Watch watch;
    const bool raised = PyErr_CheckSignals() != 0;
    if (watch.ObjectsGone()) {
        Korvanta::RPC::WaitInterruption::ReportObjectsGone();
        return true;
    }
    return raised;
}
