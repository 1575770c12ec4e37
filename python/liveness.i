/* Objects of the library tree that scripts hold may be destroyed through their parents (Remove,
 * Destroy, the end of the root), and the library may put a new object where a destroyed one
 * was. Every object a wrapper hands out is followed and given an identity that no other object
 * of the process gets; its handle records that identity. An argument whose handle names an
 * object that is no longer alive is refused with ReferenceError before the library is called,
 * whatever lives at its old address now, whether it is passed by pointer, reference or const
 * reference; so is a vector of objects, given to a library operation, with an empty element
 * (ValueError) or a destroyed one (ReferenceError). A vector holds addresses only: its elements
 * stand for the objects of their class alive at those addresses, and a handle made for an
 * element records the identity of the object alive there when it is read. A handle of a
 * destroyed object that becomes an element leaves an element that names no object; an element
 * that names an object destroyed later stands for an object of its class that the library puts
 * at its address (one of another class is refused). */

%{
#include <cstddef>

#include "AbstractObject.h"
#include "EntryAdmission.h"
#include "LiveObjects.h"
%}

%header %{
/* The handle of an argument: the argument itself or the handle its `this` leads to; null for None
 * and for objects that are no handles. */
SWIGINTERN SwigPyObject *PvHandleOf(PyObject *input)
{
    return input == 0 || input == Py_None ? 0 : SWIG_Python_GetSwigThis(input);
}

/* Every call of the module passes through what follows: the wrappers are compiled at -O1, which
 * inlines only what it is told to. */
#define PV_ALWAYS_INLINE inline __attribute__((always_inline))

/* The first handle of a chain (`this.append(...)`) whose type converts to `type`, as the runtime's
 * conversion picks it; null when none does or the chain leads back to a handle it passed (told by a
 * second walker that follows at half the pace). */
SWIGINTERN SwigPyObject *PvChainedHandle(SwigPyObject *handle, swig_type_info *type)
{
    if (type == 0)
        return handle;
    SwigPyObject *lap = handle;
    for (unsigned long steps = 1; handle != 0; ++steps) {
        if (handle->ty == type || SWIG_TypeCheck(handle->ty->name, type))
            return handle;
        handle = (SwigPyObject *)handle->next;
        if (steps % 2 == 0)
            lap = (SwigPyObject *)lap->next;
        if (handle == lap)
            return 0;
    }
    return 0;
}

/* The handle an argument of `type` is converted from, its `this` looked up once: the argument's own
 * handle or, where other handles are chained behind it, the one PvChainedHandle finds. Null for None
 * and for an object that leads to no handle. */
PV_ALWAYS_INLINE SwigPyObject *PvHandleFor(PyObject *input, swig_type_info *type)
{
    SwigPyObject *handle = PvHandleOf(input);
    return handle == 0 || handle->next == 0 ? handle : PvChainedHandle(handle, type);
}

/* Converts an argument from the handle PvHandleFor found for it, as SWIG_ConvertPtr converts: None
 * gives a null pointer (or the error `flags` ask for), and an argument that led to no handle is no
 * object of the type. The argument's `this` is not read again: a second lookup runs Python code,
 * which may give another handle than the one the call holds. */
PV_ALWAYS_INLINE int PvConvertHandle(PyObject *input, SwigPyObject *handle, void **object, swig_type_info *type, int flags)
{
    if (handle != 0)
        return SWIG_ConvertPtr((PyObject *)handle, object, type, flags);
    if (input == Py_None)
        return SWIG_ConvertPtr(Py_None, object, type, flags);
    return SWIG_ERROR;
}

/* The identity that a handle records (none for a null handle). */
SWIGINTERN PythonBinding::LiveObjects::Identity PvRecordedIdentity(const SwigPyObject *handle)
{
    return handle ? handle->identity : PythonBinding::LiveObjects::NoIdentity;
}

/* The handle an object argument was converted from, held from the argument's conversion to the
 * wrapper's return, with the address the handle held then. Converting a later argument runs Python
 * code (a sequence's __len__ and __getitem__, the lookup of an object's `this`), which may release
 * the argument's object (its delete_ function clears the handle's address), destroy a library
 * object through its parent, or drop every other reference to the handle: the handle stays, and the
 * argument is checked once every argument is converted (PvStillUsable). */
class PvHeldArgument
{
public:
    PvHeldArgument() noexcept = default;
    PvHeldArgument(const PvHeldArgument &) = delete;
    PvHeldArgument &operator=(const PvHeldArgument &) = delete;
    PV_ALWAYS_INLINE ~PvHeldArgument() { Py_XDECREF(reinterpret_cast<PyObject *>(handle_)); }

    /* Holds the handle (none for a null handle) as it is once the argument is converted; for a
     * library object, notes how many library objects have died so far. */
    template <class T>
    PV_ALWAYS_INLINE void Hold(SwigPyObject *handle, T *) noexcept
    {
        if (handle != 0) {
            Py_INCREF(reinterpret_cast<PyObject *>(handle));
            handle_ = handle;
            address_ = handle->ptr;
        }
        if constexpr (PythonBinding::Detail::IsLibraryObject<T>)
            deaths_ = PythonBinding::LiveObjects::Deaths();
    }

    /* True when the handle's object was released since: the handle holds another address. */
    PV_ALWAYS_INLINE bool Released() const noexcept { return handle_ != 0 && handle_->ptr != address_; }
    /* True when a library object died since the argument was converted. */
    PV_ALWAYS_INLINE bool Deaths() const noexcept { return deaths_ != PythonBinding::LiveObjects::Deaths(); }
    const SwigPyObject *Handle() const noexcept { return handle_; }

private:
    SwigPyObject *handle_ = 0;
    void *address_ = 0;
    std::uint64_t deaths_ = 0;
};

/* Whether a library object converted earlier is still the living object its handle was made for. */
template <class T>
bool PvStillAlive(T *argument, const PvHeldArgument &held) noexcept
{
    return PythonBinding::CheckArgument(argument, PvRecordedIdentity(held.Handle())).state
        == PythonBinding::ArgumentState::Usable;
}

/* Whether an argument converted earlier may still reach the library once every argument is
 * converted: its handle's object was not released, and a library object is still the living object
 * its handle was made for (looked up only when some library object died since its conversion). */
template <class T>
PV_ALWAYS_INLINE bool PvStillUsable(T *argument, const PvHeldArgument &held) noexcept
{
    if (held.Released())
        return false;
    if constexpr (PythonBinding::Detail::IsLibraryObject<T>) {
        if (argument != 0 && held.Deaths())
            return PvStillAlive(argument, held);
    }
    return true;
}

/* Records the identity in a new handle (or the handle of a new proxy); returns the object. */
SWIGINTERN PyObject *PvRecordIdentity(PyObject *object, PythonBinding::LiveObjects::Identity identity)
{
    if (object != 0 && identity != PythonBinding::LiveObjects::NoIdentity) {
        SwigPyObject *handle = SWIG_Python_GetSwigThis(object);
        if (handle)
            handle->identity = identity;
    }
    return object;
}

/* Handles of container elements (made by the container code through this macro) record the
 * identity of the object alive at the element's address. */
template <class T>
PyObject *PvNewElementHandle(T *element, swig_type_info *type, int flags)
{
    return PvRecordIdentity(SWIG_Python_NewPointerObj(NULL, element, type, flags),
                            PythonBinding::ElementIdentity(element));
}
#undef SWIG_InternalNewPointerObj
#define SWIG_InternalNewPointerObj(ptr, type, flags) PvNewElementHandle((ptr), (type), (flags))

/* The library object (its AbstractObject part) at an address of a wrapped type; null for types
 * that are no library objects. */
SWIGINTERN const API::AbstractObject *PvLibraryObject(void *object, swig_type_info *type)
{
    static swig_type_info *const base = SWIG_TypeQuery("API::AbstractObject *");
    if (base == 0 || object == 0)
        return 0;
    if (type == base)
        return static_cast<API::AbstractObject *>(object);
    swig_cast_info *cast = SWIG_TypeCheckStruct(type, base);
    if (cast == 0)
        return 0;
    int newMemory = 0;
    return static_cast<API::AbstractObject *>(SWIG_TypeCast(cast, object, &newMemory));
}

/* Where an element names an object that is gone: static storage that no object ever occupies,
 * so that the element stays refused whatever takes the address of its object. */
SWIGINTERN void *PvGoneElement()
{
    alignas(alignof(std::max_align_t)) static unsigned char nowhere[256];
    return nowhere;
}

/* Handles that become container elements (converted by the container code through this macro):
 * a handle whose object is gone leaves an element that names no object, not the address that
 * another object may occupy by now. The handle is looked up once: a second lookup of `this` runs
 * Python code again, which may release what the first one found. */
SWIGINTERN int PvConvertElement(PyObject *input, void **object, swig_type_info *type, int flags, int *own)
{
    SwigPyObject *const handle = PvHandleFor(input, type);
    if (handle == 0 && input != Py_None)
        return SWIG_ERROR;
    const int res = SWIG_Python_ConvertPtrAndOwn(handle ? (PyObject *)handle : input, object, type, flags, own);
    if (SWIG_IsOK(res) && object != 0) {
        const PythonBinding::LiveObjects::Identity recorded = PvRecordedIdentity(handle);
        const API::AbstractObject *library = PvLibraryObject(*object, type);
        if (library != 0 && recorded != PythonBinding::LiveObjects::NoIdentity
            && PythonBinding::LiveObjects::Instance().IdentityOf(library) != recorded)
            *object = PvGoneElement();
    }
    return res;
}
#undef SWIG_ConvertPtrAndOwn
#define SWIG_ConvertPtrAndOwn(obj, pptr, type, flags, own) PvConvertElement((obj), (pptr), (type), (flags), (own))
%}

%fragment("PvRefuseArgument", "header") %{
/* Raises the error of an argument that cannot reach the library. */
SWIGINTERN void PvRefuseArgument(const PythonBinding::ArgumentCheck &check, const char *method, int position,
                                 const char *type)
{
    switch (check.state) {
    case PythonBinding::ArgumentState::Destroyed:
        PyErr_Format(PyExc_ReferenceError,
                     "in method '%s', argument %d of type '%s': the object has been destroyed", method,
                     position, type);
        break;
    case PythonBinding::ArgumentState::EmptyElement:
        PyErr_Format(PyExc_ValueError, "in method '%s', argument %d of type '%s': element %zu holds no object",
                     method, position, type, check.element);
        break;
    case PythonBinding::ArgumentState::DestroyedElement:
        PyErr_Format(PyExc_ReferenceError,
                     "in method '%s', argument %d of type '%s': the object of element %zu has been destroyed",
                     method, position, type, check.element);
        break;
    case PythonBinding::ArgumentState::Usable:
        break;
    }
}
%}

/* Where a script's call enters: a call that can change what the library or a server holds is
 * admitted, by the object model's rule for calls made during another call's wait, as a call on
 * its object (argument 1) and on every library object it is handed, before any library code
 * runs (see EntryAdmission.h, which also says which calls only read and are not admitted). The
 * rule is chosen from the wrapper's name when the module is compiled. A refusal raises the
 * library's ReentrantCall (RuntimeError) and the call does nothing. Every call, one that only
 * reads too, then uses its object and the objects it is handed for its whole length (each object
 * typemap holds an EntryAdmission::Call for the wrapper's span): their destruction during any of
 * its waits ends it with ReferenceError before it reads them again. */
%fragment("PvAdmitAtEntry", "header") %{
#include <type_traits>

#include "EntryAdmission.h"

/* The tree node of a library object; null for objects of other types. */
template <class T>
const API::MetaData *PvNodeOf(T *object) noexcept
{
    if constexpr (std::is_base_of<API::MetaData, std::remove_cv_t<T>>::value)
        return object;
    return 0;
}

/* Whether a wrapper's first argument (`arg1`) is a library object: the call is then one on that
 * object, whose other object arguments it is handed. The operations of the container classes
 * (appending an object to a list, say) are no calls on a library object. */
template <class First>
constexpr bool PvLibraryCall(const First &) noexcept
{
    return std::is_pointer<First>::value
        && std::is_base_of<API::MetaData, std::remove_cv_t<std::remove_pointer_t<First>>>::value;
}

/* The library object at an address as the module follows it; null for objects of other types. */
template <class T>
const API::WithBackReference *PvFollowedOf(T *object) noexcept
{
    if constexpr (std::is_base_of<API::WithBackReference, std::remove_cv_t<T>>::value)
        return object;
    return 0;
}

/* Admits the call for a library node at entry by the call's `rule` (the call's own object, or one
 * it is `handed`); calls that only read are not admitted. True when it passes; false with the
 * Python exception set. */
inline bool PvAdmitNode(const API::MetaData *node, PythonBinding::EntryAdmission::Rule rule, bool handed)
{
    return rule == PythonBinding::EntryAdmission::Rule::Read
        || PythonBinding::EntryAdmission::AdmitOrRaise(node, rule, handed);
}

/* PvAdmitNode for a library object, then records that the call uses it for the span of the
 * wrapper's `call` (the object's `identity` tells it from a successor at its address). True when
 * it passes; false with the Python exception set. */
template <class T>
bool PvEnterWith(T *object, PythonBinding::LiveObjects::Identity identity, PythonBinding::EntryAdmission::Rule rule,
                 bool handed, PythonBinding::EntryAdmission::Call &call)
{
    const API::MetaData *node = PvNodeOf(object);
    if (node == 0)
        return true;
    if (!PvAdmitNode(node, rule, handed))
        return false;
    PythonBinding::EntryAdmission::Use(*node, PvFollowedOf(object), identity, rule, handed, call);
    return true;
}

/* Admits a call on a library object by its rule (see PvAdmitArgument) for every element of a
 * vector of objects that it is handed, each used for the span of the call, recorded with its own
 * object's record (`own`); false with the Python exception set when refused. */
template <class V>
bool PvAdmitElementsAtEntry(const V *elements, bool libraryCall, PythonBinding::EntryAdmission::Rule rule,
                            PythonBinding::EntryAdmission::Call &own)
{
    if (elements == 0 || !libraryCall)
        return true;
    if (!PythonBinding::EntryAdmission::ExpectElementsOrRaise(elements->size(), rule, own))
        return false;
    for (auto *element : *elements) {
        const API::MetaData *node = PvNodeOf(element);
        if (node == 0)
            continue;
        if (!PvAdmitNode(node, rule, true))
            return false;
        const API::WithBackReference *object = PvFollowedOf(element);
        if (!PythonBinding::EntryAdmission::UseElementOrRaise(
                *node, object, PythonBinding::LiveObjects::Instance().IdentityOf(object), rule, own))
            return false;
    }
    return true;
}
%}

/* Refuses an object argument that is not the living object its handle was made for (other
 * arguments pass), then admits the call for it at entry by the call's `rule`: at `position` 1 as
 * the call's own object, further on as an object that a call on a library object (`libraryCall`)
 * is handed, used for the span of the wrapper's `call`. True when it passes; false with the
 * Python exception set. */
%fragment("PvAdmitArgument", "header", fragment="PvRefuseArgument,PvAdmitAtEntry") %{
template <class T>
bool PvAdmitArgument(T *argument, const SwigPyObject *handle, const char *method, int position, const char *type,
                     bool libraryCall, PythonBinding::EntryAdmission::Rule rule,
                     PythonBinding::EntryAdmission::Call &call)
{
    const PythonBinding::ArgumentCheck check = PythonBinding::CheckArgument(argument, PvRecordedIdentity(handle));
    if (check.state != PythonBinding::ArgumentState::Usable) {
        PvRefuseArgument(check, method, position, type);
        return false;
    }
    if (position > 1 && !libraryCall)
        return true;
    return PvEnterWith(argument, check.identity, rule, position > 1, call);
}
%}

/* The rule of the wrapper being generated. */
%define PV_ENTRY_RULE
(std::integral_constant<PythonBinding::EntryAdmission::Rule, PythonBinding::EntryAdmission::RuleOf("$symname")>::value)
%enddef

/* Where a wrapper that is handed no object enters (the library guard puts this before its
 * action): a module function is admitted as what it destroys, DestroyInstance as the release
 * of the root (see EntryAdmission::AdmitWithoutObjectOrRaise). The rule is a constant of the
 * wrapper: every other wrapper compiles to nothing here. */
%define PV_ADMIT_WITHOUT_OBJECT
if (PV_ENTRY_RULE == PythonBinding::EntryAdmission::Rule::ReleaseRoot
    && !PythonBinding::EntryAdmission::AdmitWithoutObjectOrRaise(PV_ENTRY_RULE))
  SWIG_fail;
%enddef

/* Object arguments other than the object itself: converted as usual (from the handle, which is
 * looked up once), then admitted. */
%typemap(in, noblock=1, fragment="PvAdmitArgument") SWIGTYPE * (void *argp = 0, int res = 0, SwigPyObject *handle = 0, PythonBinding::EntryAdmission::Call call, PvHeldArgument held) {
  handle = PvHandleFor($input, $descriptor);
  res = PvConvertHandle($input, handle, &argp, $descriptor, $disown | %convertptr_flags);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "$type", $symname, $argnum);
  }
  $1 = %reinterpret_cast(argp, $ltype);
  held.Hold(handle, $1);
  if (!PvAdmitArgument($1, handle, "$symname", $argnum, "$type", PvLibraryCall(arg1), PV_ENTRY_RULE, call))
    SWIG_fail;
}
%typemap(in, noblock=1, fragment="PvAdmitArgument") SWIGTYPE & (void *argp = 0, int res = 0, SwigPyObject *handle = 0, PythonBinding::EntryAdmission::Call call, PvHeldArgument held) {
  handle = PvHandleFor($input, $descriptor);
  res = PvConvertHandle($input, handle, &argp, $descriptor, %convertptr_flags);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "$type", $symname, $argnum);
  }
  if (!argp) {
    %argument_nullref("$type", $symname, $argnum);
  }
  $1 = %reinterpret_cast(argp, $ltype);
  held.Hold(handle, $1);
  if (!PvAdmitArgument($1, handle, "$symname", $argnum, "$type", PvLibraryCall(arg1), PV_ENTRY_RULE, call))
    SWIG_fail;
}

/* Objects taken by const reference: the same conversion as a reference (with the implicit
 * conversion SWIG's own typemap offers, and its release of a converted temporary), then the
 * same check and admission as every other form of object argument. */
%typemap(in, noblock=1, implicitconv=1, fragment="PvAdmitArgument") const SWIGTYPE & (void *argp = 0, int res = 0, SwigPyObject *handle = 0, PythonBinding::EntryAdmission::Call call, PvHeldArgument held) {
  handle = PvHandleFor($input, $descriptor);
  res = PvConvertHandle($input, handle, &argp, $descriptor, %convertptr_flags | %implicitconv_flag);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "$type", $symname, $argnum);
  }
  if (!argp) {
    %argument_nullref("$type", $symname, $argnum);
  }
  $1 = %reinterpret_cast(argp, $ltype);
  held.Hold(handle, $1);
  if (!PvAdmitArgument($1, handle, "$symname", $argnum, "$type", PvLibraryCall(arg1), PV_ENTRY_RULE, call))
    SWIG_fail;
}

/* The object itself (argument 1 of a method). None, or a handle whose object has been
 * released, names no object: the call is refused with the argument's TypeError and never
 * reaches the library; an object that is not the one the handle was made for is refused with
 * ReferenceError.
 *
 * In a delete_ function the same argument is released: only a handle that owns its object
 * destroys it, and that handle forgets the object at once, so that a second release or any
 * later use is refused instead of reaching freed memory. A handle that does not own its object
 * leaves it alone; None does nothing. A library object is destroyed only when the tree does not
 * own it and it is still the object the handle was made for. */
%typemap(in, noblock=1, fragment="PvReleaseOwnedObject,PvAdmitArgument") SWIGTYPE *self (void *argp = 0, int res = 0, SwigPyObject *handle = 0, PythonBinding::EntryAdmission::Call call, PvHeldArgument held) {
  handle = PvHandleFor($input, $descriptor);
  if ((($disown) & SWIG_POINTER_DISOWN) && PV_IS_DESTRUCTOR) {
    res = PvReleaseOwnedObject($input, handle, &argp, $descriptor);
  } else {
    res = PvConvertHandle($input, handle, &argp, $descriptor, $disown | %convertptr_flags);
    if (SWIG_IsOK(res) && !argp)
      res = SWIG_ERROR;
  }
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "$type", $symname, $argnum);
  }
  $1 = %reinterpret_cast(argp, $ltype);
  held.Hold(handle, $1);
  if (PV_IS_DESTRUCTOR) {
    if (!PythonBinding::MayDestroy($1, PvRecordedIdentity(handle)))
      $1 = 0;
  } else if (!PvAdmitArgument($1, handle, "$symname", $argnum, "$type", PvLibraryCall(arg1), PV_ENTRY_RULE, call)) {
    SWIG_fail;
  }
}

/* Once every argument is converted (check typemaps run after every in typemap), each object
 * argument is checked again: converting the later ones ran Python code, which may have released
 * its object or destroyed it through its parent. Such a call raises the ReferenceError of a
 * destroyed argument and changes nothing. PV_HELD_CHECK is the check of one argument, for the
 * check typemaps of particular types; `held` is a local of the argument's in typemap (a check
 * applies only where the in typemap of the same pattern converted the argument). Where no later
 * conversion can run Python code, the module's finishing step (postprocess.py) takes out the hold
 * and its check: they are one line each. */
%fragment("PvCheckHeld", "header", fragment="PvRefuseArgument") %{
template <class T>
PV_ALWAYS_INLINE bool PvCheckHeld(T *argument, const PvHeldArgument &held, const char *method, int position,
                                  const char *type)
{
    if (PvStillUsable(argument, held))
        return true;
    PvRefuseArgument(PythonBinding::ArgumentCheck{PythonBinding::ArgumentState::Destroyed, 0}, method, position, type);
    return false;
}
%}
%define PV_HELD_CHECK
if (!PvCheckHeld($1, held$argnum, "$symname", $argnum, "$type")) SWIG_fail;
%enddef
%typemap(check, noblock=1, match="in", fragment="PvCheckHeld") SWIGTYPE *, SWIGTYPE &, const SWIGTYPE &, SWIGTYPE *self {
  PV_HELD_CHECK
}

/* A vector of objects that a library operation takes (the container classes' own operations
 * hold addresses only and accept empty and destroyed elements). */
%define PV_STRICT_OBJECT_VECTOR(Type...)
PV_STRICT_CONTAINER(Type)
%typemap(check, noblock=1, fragment="PvRefuseArgument,PvAdmitAtEntry") Type const & {
  {
    const PythonBinding::ArgumentCheck check = PythonBinding::CheckElements($1);
    if (check.state != PythonBinding::ArgumentState::Usable) {
      PvRefuseArgument(check, "$symname", $argnum, "$type");
      SWIG_fail;
    }
    /* call1: the record of the call's own object (argument 1), which the elements join. */
    if (!PvAdmitElementsAtEntry($1, PvLibraryCall(arg1), PV_ENTRY_RULE, call1))
      SWIG_fail;
  }
}
%enddef

/* Objects the library hands out, also as the elements of a vector it returns. */
%typemap(out, noblock=1) SWIGTYPE *, SWIGTYPE & {
  %set_output(PvRecordIdentity(SWIG_NewPointerObj(%as_voidptr($1), $descriptor, $owner | %newpointer_flags),
                               PythonBinding::FollowResult($1)));
}
/* A value the library returns is copied to the heap after the call, outside its guard: a copy that
 * the memory refuses raises MemoryError (it threw through the interpreter). */
%typemap(out, noblock=1) SWIGTYPE {
  {
    const $1_ltype &value = $1;
    PythonBinding::FollowElements(&value);
    $1_ltype *copy = 0;
    try {
      copy = new $1_ltype(value);
    } catch (...) {
      PyErr_NoMemory();
      SWIG_fail;
    }
    %set_output(SWIG_NewPointerObj(copy, $&descriptor, SWIG_POINTER_OWN | %newpointer_flags));
  }
}

/* Elements read from a container entered it from a script (and may have been destroyed since):
 * they are handed back as they are, their handles recording the identity of the object alive at
 * their address (or none that any object has, when none is alive there). */
%typemap(out, noblock=1) SWIGTYPE *__getitem__, SWIGTYPE *pop, SWIGTYPE *front, SWIGTYPE *back {
  %set_output(PvRecordIdentity(SWIG_NewPointerObj(%as_voidptr($1), $descriptor, $owner | %newpointer_flags),
                               PythonBinding::ElementIdentity($1)));
}

