/* Rules that every wrapper of the module follows: the spellings of the integer types that the
 * declarations use (error texts quote a parameter's type as it is written there), the error
 * of an overloaded name that matches no prototype, and how a handle refuses a missing object
 * and releases only an object it owns. */

%include <stdint.i>
%include <std_string.i>

%{
#include "WrapperTypes.h"
%}

/* Integer spellings of the declarations. */
typedef long long int64;
typedef unsigned int u_int32;
typedef unsigned char u_int8;
namespace std {
typedef ::int32_t int32_t;
typedef ::int64_t int64_t;
typedef ::size_t size_t;
}

/* An overloaded name called with arguments that match none of its prototypes raises
 * NotImplementedError with the list of prototypes, never TypeError. */
%header %{
#define SWIG_Python_RaiseOrModifyTypeError(message) \
    do { PyErr_Clear(); PyErr_SetString(PyExc_NotImplementedError, (message)); } while (0)
%}

/* Deciding between the prototypes of an overloaded name, None passes the check of an object
 * reference as it does that of a pointer: the prototype is chosen, and its conversion then refuses
 * None with the "invalid null reference" ValueError. */
%typemap(typecheck, precedence=SWIG_TYPECHECK_POINTER, noblock=1) SWIGTYPE & {
  void *vptr = 0;
  int res = SWIG_ConvertPtr($input, &vptr, $descriptor, 0);
  $1 = SWIG_CheckState(res);
}

/* Releasing the object a delete_ function is given (see liveness.i, which converts the object
 * itself, argument 1 of a method, and finds its `handle`): only a handle that owns its object
 * releases it, and that handle forgets the object at once. */
%define PV_IS_DESTRUCTOR
(std::integral_constant<bool, PvIsDestructor("$symname")>::value)
%enddef
%fragment("PvReleaseOwnedObject", "header") %{
#include <cstring>

/* True for the name of a delete_ function (other functions that take over the object, such as
 * the iterators' in-place operators, convert it as usual). A wrapper asks it of its own name through
 * PV_IS_DESTRUCTOR, answered when the module is compiled. */
constexpr bool PvIsDestructor(const char *name)
{
    return name[0] == 'd' && name[1] == 'e' && name[2] == 'l' && name[3] == 'e' && name[4] == 't' && name[5] == 'e'
        && name[6] == '_';
}

SWIGINTERN int PvReleaseOwnedObject(PyObject *input, SwigPyObject *handle, void **object, swig_type_info *type)
{
    *object = 0;
    if (input == Py_None)
        return SWIG_OK;
    if (handle == 0)
        return SWIG_ERROR;
    int own = 0;
    int res = SWIG_Python_ConvertPtrAndOwn((PyObject *)handle, object, type, 0, &own);
    if (!SWIG_IsOK(res) || !(own & SWIG_POINTER_OWN)) {
        *object = 0;
        return res;
    }
    return SWIG_Python_ConvertPtrAndOwn((PyObject *)handle, object, type, SWIG_POINTER_RELEASE, 0);
}
%}

/* A container handed to a library operation by reference: the operation works on the wrapper's
 * own copy (`copy`, a local of the wrapper), made where the call enters, so that what a handler or
 * another thread does to the script's container during the call's waits (appending, replacing or
 * removing elements, clearing it) changes nothing the call reads, sends or keeps, and cannot leave
 * it walking freed storage. Returns the container the call is to use; null with MemoryError set
 * when the copy cannot be made. */
%fragment("PvHandedContainer", "header") %{
#include "EntryAdmission.h"

template <class Container>
Container *PvHandedContainer(Container *given, Container &copy) noexcept
{
    try {
        return PythonBinding::EntryAdmission::Handed(given, copy);
    } catch (...) {
        PyErr_NoMemory();
        return 0;
    }
}
%}

/* Where a declaration names a container class (a vector, map or pair), only an object of that
 * class is accepted; plain Python lists, tuples and dicts are refused. A container returned by
 * value comes back as a new object of its class that owns a copy. The container classes' own
 * operations are declared before this is applied to their type and keep accepting plain
 * sequences and mappings. A container handed to a library operation is copied where the call
 * enters (PvHandedContainer): the call works on its contents as they were then. */
%define PV_STRICT_CONTAINER(Type...)
%apply SWIGTYPE & { Type const & };
%apply SWIGTYPE { Type };
/* The copy is the call's own: nothing a later argument's conversion does to the script's container
 * reaches it, so the check of an object argument (liveness.i) does not apply. */
%typemap(check) Type const &;
%typemap(in, noblock=1, fragment="PvHandedContainer") Type const & (void *argp = 0, int res = 0, Type handed) {
  res = PvConvertHandle($input, PvHandleFor($input, $descriptor), &argp, $descriptor, %convertptr_flags);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "$type", $symname, $argnum);
  }
  if (!argp) {
    %argument_nullref("$type", $symname, $argnum);
  }
  $1 = PvHandedContainer(%reinterpret_cast(argp, $ltype), handed);
  if (!$1)
    SWIG_fail;
}
%enddef
