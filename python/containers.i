/* The container classes through which vectors, the 64-bit-integer-to-text map and 64-bit
 * integer pairs cross the boundary. Each vector class offers the common operations (new,
 * iterator, __len__, __bool__, __nonzero__, __getitem__, __setitem__, __delitem__, __getslice__,
 * __setslice__, __delslice__, delete, swigregister) and, per class, a fixed choice of the further
 * ones. Their operations report their own errors (IndexError "index out of range", ...) and are
 * declared under the container guard below, not the library's exception guard. */

%{
#include <new>
#include <stdexcept>

#include "PythonException.h"

/* Thrown by an iterator whose container was released (its delete_ function called explicitly while
 * the iterator still held its handle). */
struct PvReleasedContainer {
};

/* Turns the exception in flight out of a container operation into a pending Python exception; must
 * be called inside a handler that caught everything. A count that cannot be met raises as the
 * interpreter's own list does: OverflowError for a count beyond what the container can hold (its
 * maximum size), MemoryError when the memory cannot be had; an iterator of a released container
 * raises ReferenceError. Anything else becomes the Python exception that SetPythonException
 * chooses. Does not throw. */
SWIGINTERN void PvRaiseContainerError(const char *method)
{
    try {
        throw;
    } catch (const PvReleasedContainer &) {
        PyErr_Format(PyExc_ReferenceError, "in method '%s', the iterator's container was released", method);
    } catch (const std::length_error &) {
        PyErr_Format(PyExc_OverflowError, "in method '%s', more elements than the container can hold", method);
    } catch (const std::bad_alloc &) {
        PyErr_Format(PyExc_MemoryError, "in method '%s', not enough memory for the elements", method);
    } catch (...) {
        SetPythonException();
    }
}
%}

/* The guard of every operation of the container classes and their iterators (a file that declares
 * a list class sets it around the declaration, and puts the library guard back after it). The
 * errors an operation reports itself are raised inside; any other exception is raised by
 * PvRaiseContainerError. A count that cannot be met leaves the container as it was. */
%define PV_CONTAINER_GUARD
%exception {
  try {
    $action
  } catch (...) {
    PvRaiseContainerError("$symname");
    SWIG_fail;
  }
}
%enddef
PV_CONTAINER_GUARD

/* An iterator operation that moves the iterator itself (incr, decr, advance, += and -=) hands back
 * the very object it was called on, which keeps the iterator and its container alive for as long
 * as the script holds it. (A new handle of the same iterator, made without ownership, dangled once
 * the object it came from was collected.) The in-place operators therefore keep the iterator with
 * its object instead of moving it to a new handle: an operator that failed left the iterator with
 * no owner, and its container held for ever. Other results (copy, +, -) are new iterators. */
%feature("del", "0") swig::SwigPyIterator::operator +=;
%feature("del", "0") swig::SwigPyIterator::operator -=;
%feature("new", "0") swig::SwigPyIterator::operator +=;
%feature("new", "0") swig::SwigPyIterator::operator -=;
/* The distance of two iterators (one minus the other) that have none, being iterators of two
 * containers, raises ValueError "bad iterator type" as `distance` does, not the TypeError of an
 * operand the operator does not take. */
%feature("python:maybecall", "0") swig::SwigPyIterator::operator -(const SwigPyIterator &x) const;
%catches(std::invalid_argument) swig::SwigPyIterator::operator -(const SwigPyIterator &x) const;
%typemap(out, noblock=1) swig::SwigPyIterator *, swig::SwigPyIterator & {
  if ((void *)$1 == (void *)arg1) {
    Py_INCREF(obj0);
    $result = obj0;
  } else {
    %set_output(PvRecordIdentity(SWIG_NewPointerObj(%as_voidptr($1), $descriptor, $owner | %newpointer_flags),
                                 PythonBinding::FollowResult($1)));
  }
}

%include <std_except.i>
%include <std_vector.i>
%include <std_map.i>
%include <std_pair.i>

%{
#include "AbstractObject.h"
#include "AbstractRefreshableResult.h"
#include "Capability.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "PhysicalInterface.h"
#include "Schedule.h"
#include "ScheduleGroup.h"
#include "User.h"
#include "VLANTag.h"
#include "CHAPProtocol.h"
#include "IPv4CPProtocol.h"
#include "IPv6CPProtocol.h"
#include "PAPProtocol.h"
#include "PPPoEClient.h"
#include "Trystwell.h"
#include "UserMobile.h"
#include "WirelessEndpoint.h"
#include "ICMPEchoSession.h"
#include "ICMPv6EchoSession.h"
%}

/* Slices follow the interpreter's rules: the indexes are clipped to the length, and a slice
 * whose parts are not integers is refused. (The container code reads slices with
 * PySlice_GetIndices, which neither clips nor sets the indexes of such a slice.) */
%header %{
#include <stdexcept>

SWIGINTERN void PvUnpackSlice(PyObject *slice, Py_ssize_t *start, Py_ssize_t *stop, Py_ssize_t *step)
{
    *start = 0;
    *stop = 0;
    *step = 1;
    if (PySlice_Unpack(slice, start, stop, step) < 0) {
        std::string message = "slice indices must be integers or None or have an __index__ method";
        PyObject *kind = 0, *value = 0, *traceback = 0;
        PyErr_Fetch(&kind, &value, &traceback);
        PyObject *text = value ? PyObject_Str(value) : 0;
        if (text && PyUnicode_AsUTF8(text))
            message = PyUnicode_AsUTF8(text);
        PyErr_Clear();
        Py_XDECREF(text);
        Py_XDECREF(kind);
        Py_XDECREF(value);
        Py_XDECREF(traceback);
        throw std::invalid_argument(message);
    }
}

SWIGINTERN void PvSliceIndices(PyObject *slice, Py_ssize_t length, Py_ssize_t *start, Py_ssize_t *stop,
                               Py_ssize_t *step)
{
    PvUnpackSlice(slice, start, stop, step);
    PySlice_AdjustIndices(length, start, stop, *step);
}
#define PySlice_GetIndices(slice, length, start, stop, step) PvSliceIndices((slice), (length), (start), (stop), (step))

/* A slice's bounds are read as the interpreter's list reads them: each bound's __index__ runs where
 * the slice converts, before the arguments are checked, and the bounds are fitted to the length the
 * list has once every argument was converted. The operation gets a slice of the integers read
 * (reading them again gives the same and runs no Python code); one whose bounds cannot be read
 * raises ValueError as the operation did. Returns a new reference, or null with the error set. */
SWIGINTERN PyObject *PvSliceBounds(PyObject *slice)
{
    Py_ssize_t start = 0, stop = 0, step = 1;
    try {
        PvUnpackSlice(slice, &start, &stop, &step);
    } catch (const std::invalid_argument &error) {
        PyErr_SetString(PyExc_ValueError, error.what());
        return 0;
    } catch (...) {
        PyErr_NoMemory();
        return 0;
    }
    swig::SwigVar_PyObject first = PyLong_FromSsize_t(start), last = PyLong_FromSsize_t(stop),
                           stride = PyLong_FromSsize_t(step);
    return first && last && stride ? PySlice_New(first, last, stride) : 0;
}
%}

%typemap(in, noblock=1) PySliceObject *slice (swig::SwigVar_PyObject bounds) {
  if (!PySlice_Check($input)) {
    %argument_fail(SWIG_TypeError, "$type", $symname, $argnum);
  }
  bounds = PvSliceBounds($input);
  if (!bounds)
    SWIG_fail;
  $1 = (PySliceObject *)(PyObject *)bounds;
}

/* The container an iterator keeps alive and checks is the handle argument 1 was converted from
 * (handle1), not a second lookup of the object's `this`, which runs Python code again. */
%typemap(in, numinputs=0, noblock=1) PyObject **PYTHON_SELF (PyObject *container = 0) {
  $1 = &container;
}
%typemap(check, noblock=1) PyObject **PYTHON_SELF {
  container$argnum = (PyObject *)handle1;
}

/* Positions of a vector, told by address, so that an iterator of another vector, or one left over
 * from storage the vector gave back, is recognised without reading through it. */
%fragment("PvPositions", "header") %{
#include <cstring>
#include <functional>

/* True for the name of an insert function (an insertion may take place at the end). */
SWIGINTERN bool PvIsInsert(const char *name)
{
    const std::size_t length = std::strlen(name);
    return length >= 7 && std::strcmp(name + length - 7, "_insert") == 0;
}

/* True when the iterator stands at an element of the vector, or at its end when `endAllowed`. */
template <class Seq>
bool PvPositionOf(Seq &seq, typename Seq::iterator position, bool endAllowed)
{
    typedef typename Seq::value_type *Address;
    const std::less<Address> before;
    const Address first = seq.data(), last = seq.data() + seq.size(), at = position.base();
    return !before(at, first) && (endAllowed ? !before(last, at) : before(at, last));
}

/* True when `first` stands after `last`. */
template <class Iterator>
bool PvPositionAfter(Iterator first, Iterator last)
{
    return std::less<decltype(first.base())>()(last.base(), first.base());
}
%}

/* The iterators of a vector (those of `iterator` and of begin, end, rbegin, rend, insert and erase)
 * keep their position as an index from the front, as the interpreter's list iterator and
 * reversed() do, and take the vector's present bounds before each use: after the vector grew,
 * shrank or was cleared they go on from the same index (a position beyond the present end becomes
 * the end) and never read storage the vector gave back. The handle of the vector keeps it alive. */
%fragment("PvFollowingIterator", "header", fragment="SwigPyIterator_T") %{
#include <algorithm>
#include <type_traits>

namespace swig {
/* The handle (SwigPyObject) that the container's object leads to, found once when an iterator is
 * made (a lookup of its `this` attribute), and kept with a reference of the iterator's own; null
 * for an object that leads to none. */
inline SwigPtr_PyObject PvContainerHandle(PyObject *object)
{
    return SwigPtr_PyObject(object ? reinterpret_cast<PyObject *>(SWIG_Python_GetSwigThis(object)) : 0);
}

/* Throws PvReleasedContainer when the handle an iterator keeps no longer holds its container (its
 * delete_ function released it, which clears the handle's pointer). */
inline void PvCheckHeld(const SwigPtr_PyObject &handle, const void *container)
{
    const SwigPyObject *held = reinterpret_cast<const SwigPyObject *>(static_cast<PyObject *>(handle));
    if (!held || held->ptr != container)
        throw PvReleasedContainer();
}

/* An iterator that follows its container, and so can tell whether that container was released. */
struct PvFollowing {
    virtual ~PvFollowing() {}
    /* Throws PvReleasedContainer when the iterator's container was released. */
    virtual void checkHeld() const = 0;
};

/* Throws PvReleasedContainer when `iter` follows a container that was released: an iterator
 * compared with such an iterator raises the ReferenceError that any use of it raises, whatever
 * kind it is. */
inline void PvCheckOtherHeld(const SwigPyIterator &iter)
{
    if (const PvFollowing *following = dynamic_cast<const PvFollowing *>(&iter))
        following->checkHeld();
}

template <class Seq, class OutIterator>
class PvFollowingIterator_T : public SwigPyIteratorClosed_T<OutIterator>, public PvFollowing
{
public:
    typedef SwigPyIteratorClosed_T<OutIterator> closed;
    typedef PvFollowingIterator_T<Seq, OutIterator> self_type;

    PvFollowingIterator_T(Seq *seq, OutIterator curr, PyObject *object)
        : closed(curr, First(*seq), Last(*seq), object), seq_(seq), handle_(PvContainerHandle(object))
    {
    }

    PyObject *value() const { follow(); return closed::value(); }
    SwigPyIterator *incr(size_t n = 1) { follow(); return closed::incr(n); }
    SwigPyIterator *decr(size_t n = 1) { follow(); return closed::decr(n); }
    ptrdiff_t distance(const SwigPyIterator &iter) const
    {
        follow();
        PvCheckOtherHeld(iter);
        /* Positions of two vectors have no distance, even where their storage happens to meet. */
        const self_type *other = dynamic_cast<const self_type *>(&iter);
        if (!other || other->seq_ != seq_)
            throw std::invalid_argument("bad iterator type");
        return closed::distance(iter);
    }
    bool equal(const SwigPyIterator &iter) const
    {
        follow();
        PvCheckOtherHeld(iter);
        /* Positions of two vectors are never equal, as iterators of two Python lists are not, even
         * where their storage happens to meet (the ends of two empty vectors do). */
        const self_type *other = dynamic_cast<const self_type *>(&iter);
        if (other && other->seq_ != seq_)
            return false;
        return closed::equal(iter);
    }
    void checkHeld() const { PvCheckHeld(handle_, seq_); }
    SwigPyIterator *copy() const { return new self_type(*this); }
    const OutIterator &get_current() const { follow(); return this->current; }
    /* The vector the iterator walks (released when its handle no longer holds it). */
    const Seq *container() const { return seq_; }

private:
    static OutIterator First(Seq &seq)
    {
        if constexpr (std::is_same<OutIterator, typename Seq::reverse_iterator>::value)
            return seq.rbegin();
        else
            return seq.begin();
    }

    static OutIterator Last(Seq &seq)
    {
        if constexpr (std::is_same<OutIterator, typename Seq::reverse_iterator>::value)
            return seq.rend();
        else
            return seq.end();
    }

    /* Takes the vector's present bounds, keeping the index from the front. A forward iterator
     * beyond the present end stands at the end. A reverse one keeps the index of the element it
     * stands at, as reversed() does: beyond the present end it stands at its own end (the front),
     * and a vector grown at the back leaves it where it was. */
    void follow() const
    {
        PvCheckHeld(handle_, seq_);
        self_type *self = const_cast<self_type *>(this);
        const ptrdiff_t size = ptrdiff_t(seq_->size());
        if constexpr (std::is_same<OutIterator, typename Seq::reverse_iterator>::value) {
            /* The count of elements from the front up to and with the one it stands at. */
            const ptrdiff_t through = this->current.base() - this->end.base();
            self->begin = seq_->rbegin();
            self->end = seq_->rend();
            self->current = through > size ? self->end : OutIterator(seq_->begin() + through);
        } else {
            const ptrdiff_t index = this->current - this->begin;
            self->begin = seq_->begin();
            self->end = seq_->end();
            self->current = self->begin + std::min(index, size);
        }
    }

    Seq *seq_;
    SwigPtr_PyObject handle_; /* the handle of the container */
};

template <class Seq, class OutIterator>
SwigPyIterator *PvFollowingIterator(Seq *seq, const OutIterator &current, PyObject *object)
{
    return new PvFollowingIterator_T<Seq, OutIterator>(seq, current, object);
}
}
%}
%fragment("PvFollowingIterator");

/* Takes the position an iterator given to insert or erase stands at. The iterator must be one that
 * follows this very vector: one of another vector is refused with IndexError "index out of range"
 * (its address may well lie within this one's storage: two empty vectors have the same), and one
 * whose vector was released raises the ReferenceError it raises elsewhere. Sets the error and
 * returns false when the position is refused; does not throw. */
%fragment("PvOwnPosition", "header", fragment="PvFollowingIterator") %{
namespace swig {
template <class Seq>
bool PvOwnPosition(Seq &seq, const SwigPyIterator_T<typename Seq::iterator> &iterator,
                   typename Seq::iterator &position, const char *method)
{
    try {
        position = iterator.get_current();
    } catch (...) {
        PvRaiseContainerError(method);
        return false;
    }
    typedef PvFollowingIterator_T<Seq, typename Seq::iterator> following;
    const following *own = dynamic_cast<const following *>(&iterator);
    if (!own || own->container() != &seq) {
        PyErr_SetString(PyExc_IndexError, "index out of range");
        return false;
    }
    return true;
}
}
%}

/* A vector class's own operations accept an object of the class or any Python sequence; the
 * elements are converted one by one when the operation runs, so that the first one that does
 * not convert is reported with its position ("in sequence element <k>"). */
%fragment("PvLenientSequence", "header", fragment="StdVectorTraits") %{
namespace swig {
/* Deciding between prototypes, any Python sequence counts as a vector. When the chosen
 * prototype converts it, each element is read once and converted in order; the first one that
 * cannot be read or does not convert raises TypeError "in sequence element <k> of type '<element
 * type>'". (Read twice, a sequence whose items could be read only once handed the conversion an
 * item that was not there.) Memory that cannot be had raises MemoryError. Does not throw. */
template <class Seq>
struct PvLenientSequence {
    typedef typename Seq::value_type value_type;

    static int asptr(PyObject *obj, Seq **seq) {
        /* An object's handle is looked up once: a second lookup of its `this` runs Python code
         * again, which may give another handle. */
        if (obj == Py_None)
            return traits_asptr_stdseq<Seq>::asptr(obj, seq);
        if (SwigPyObject *handle = SWIG_Python_GetSwigThis(obj))
            return traits_asptr_stdseq<Seq>::asptr((PyObject *)handle, seq);
        if (!PySequence_Check(obj))
            return SWIG_ERROR;
        if (!seq)
            return SWIG_OK;
        const Py_ssize_t size = PySequence_Size(obj);
        if (size < 0)
            return SWIG_ERROR;
        Seq *built = 0;
        try {
            built = new Seq();
            for (Py_ssize_t i = 0; i < size; ++i) {
                SwigVar_PyObject item = PySequence_GetItem(obj, i);
                if (!item || !swig::check<value_type>(item)) {
                    PyErr_Format(PyExc_TypeError, "in sequence element %zd of type '%s'", i,
                                 swig::type_name<value_type>());
                    delete built;
                    return SWIG_ERROR;
                }
                built->push_back(swig::as<value_type>(item));
            }
        } catch (...) {
            delete built;
            if (!PyErr_Occurred())
                PyErr_NoMemory();
            return SWIG_ERROR;
        }
        *seq = built;
        return SWIG_NEWOBJ;
    }
};
}

/* Prefixes the pending error of an argument with the argument's usual text. */
SWIGINTERN void PvPrefixArgumentError(const char *method, int position, const char *type)
{
    PyObject *kind = 0, *value = 0, *traceback = 0;
    PyErr_Fetch(&kind, &value, &traceback);
    PyErr_NormalizeException(&kind, &value, &traceback);
    PyObject *text = value ? PyObject_Str(value) : 0;
    if (text) {
        PyErr_Format(kind, "in method '%s', argument %d of type '%s': %U", method, position, type, text);
        Py_DECREF(text);
        Py_XDECREF(kind);
        Py_XDECREF(value);
        Py_XDECREF(traceback);
    } else {
        PyErr_Restore(kind, value, traceback);
    }
}
%}

/* A sequence argument of the class's own operations. */
%define PV_SEQUENCE_ARGUMENT(T, Name, Self...)
%typemap(in, noblock=1, fragment="PvLenientSequence") std::vector< T > const &Name (int res = SWIG_OLDOBJ) {
  {
    std::vector< T > *ptr = 0;
    res = swig::asptr($input, &ptr);
    if (!SWIG_IsOK(res)) {
      if (PyErr_Occurred()) {
        PvPrefixArgumentError("$symname", $argnum, "$type");
        SWIG_fail;
      }
      %argument_fail(res, "$type", $symname, $argnum);
    }
    if (!ptr) {
      %argument_nullref("$type", $symname, $argnum);
    }
    Self
    $1 = ptr;
  }
}
%enddef
%define PV_VECTOR_COMMON(T...)
%fragment("PvLenientSequence");
%{
namespace swig {
template <> struct traits_asptr<std::vector< T > > : PvLenientSequence<std::vector< T > > {};
}
%}
PV_SEQUENCE_ARGUMENT(T, other, )
/* The elements that replace a slice: the vector itself is read in full before it changes, as the
 * interpreter's list does (read while it was written, `a[::-1] = a` gave [1, 2, 2, 1] for
 * [1, 2, 3, 4], and a slice of strings assigned into itself read strings it had moved away). */
PV_SEQUENCE_ARGUMENT(T, v, if ((const void *)ptr == (const void *)arg1) {
      try {
        ptr = new std::vector< T >(*ptr);
      } catch (...) {
        PvRaiseContainerError("$symname");
        SWIG_fail;
      }
      res = SWIG_NEWOBJ;
    })
%typemap(freearg, noblock=1) std::vector< T > const &other, std::vector< T > const &v {
  if (SWIG_IsNewObj(res$argnum)) delete $1;
}
%enddef

/* Further operations that only the fullest vector classes keep. */
%define PV_VECTOR_WITHOUT_RARE_OPERATIONS(T...)
PV_VECTOR_COMMON(T)
%ignore std::vector< T >::pop;
%ignore std::vector< T >::swap;
%ignore std::vector< T >::begin;
%ignore std::vector< T >::end;
%ignore std::vector< T >::rbegin;
%ignore std::vector< T >::rend;
%ignore std::vector< T >::get_allocator;
%ignore std::vector< T >::pop_back;
%ignore std::vector< T >::front;
%ignore std::vector< T >::back;
%ignore std::vector< T >::assign;
%ignore std::vector< T >::resize;
%ignore std::vector< T >::insert;
%ignore std::vector< T >::reserve;
%ignore std::vector< T >::capacity;
%enddef

/* The choices of further operations; each macro declares one vector class. */
%define PV_VECTOR_BARE(Name, T...)
PV_VECTOR_WITHOUT_RARE_OPERATIONS(T)
%ignore std::vector< T >::append;
%ignore std::vector< T >::empty;
%ignore std::vector< T >::size;
%ignore std::vector< T >::clear;
%ignore std::vector< T >::erase;
%ignore std::vector< T >::push_back;
%template(Name) std::vector< T >;
%enddef

%define PV_VECTOR_EMPTY_SIZE(Name, T...)
PV_VECTOR_WITHOUT_RARE_OPERATIONS(T)
%ignore std::vector< T >::append;
%ignore std::vector< T >::clear;
%ignore std::vector< T >::erase;
%ignore std::vector< T >::push_back;
%template(Name) std::vector< T >;
%enddef

%define PV_VECTOR_APPEND_SIZE(Name, T...)
PV_VECTOR_WITHOUT_RARE_OPERATIONS(T)
%ignore std::vector< T >::empty;
%ignore std::vector< T >::clear;
%ignore std::vector< T >::erase;
%ignore std::vector< T >::push_back;
%template(Name) std::vector< T >;
%enddef

%define PV_VECTOR_APPEND(Name, T...)
PV_VECTOR_WITHOUT_RARE_OPERATIONS(T)
%ignore std::vector< T >::empty;
%ignore std::vector< T >::size;
%ignore std::vector< T >::clear;
%ignore std::vector< T >::erase;
%ignore std::vector< T >::push_back;
%template(Name) std::vector< T >;
%enddef

%define PV_VECTOR_EDITABLE(Name, T...)
PV_VECTOR_WITHOUT_RARE_OPERATIONS(T)
PV_BOUNDED_ITERATORS(T)
%template(Name) std::vector< T >;
%enddef

%define PV_VECTOR_APPEND_SIZE_CLEAR(Name, T...)
PV_VECTOR_WITHOUT_RARE_OPERATIONS(T)
%ignore std::vector< T >::empty;
%ignore std::vector< T >::erase;
%ignore std::vector< T >::push_back;
%template(Name) std::vector< T >;
%enddef

%define PV_VECTOR_SIZE(Name, T...)
PV_VECTOR_WITHOUT_RARE_OPERATIONS(T)
%ignore std::vector< T >::append;
%ignore std::vector< T >::empty;
%ignore std::vector< T >::clear;
%ignore std::vector< T >::erase;
%ignore std::vector< T >::push_back;
%template(Name) std::vector< T >;
%enddef

%define PV_VECTOR_EMPTY(Name, T...)
PV_VECTOR_WITHOUT_RARE_OPERATIONS(T)
%ignore std::vector< T >::append;
%ignore std::vector< T >::size;
%ignore std::vector< T >::clear;
%ignore std::vector< T >::erase;
%ignore std::vector< T >::push_back;
%template(Name) std::vector< T >;
%enddef

/* The position of an iterator of the vector class's `Iterator` type converted by the in typemap of
 * PV_BOUNDED_ITERATORS (its locals `iter` and `held` of argument `number`), read into `position`
 * once every argument is converted; SWIG_fail when the iterator was released or the position is
 * refused. */
%define PV_HELD_POSITION(Iterator, number, position, type)
if (!PvCheckHeld(iter##number, held##number, "$symname", number, type)) SWIG_fail;
if (!swig::PvOwnPosition(*arg1, *dynamic_cast<swig::SwigPyIterator_T< Iterator > *>(iter##number), position, "$symname")) SWIG_fail;
%enddef

/* The iterators that begin, end, rbegin, rend, insert and erase hand out are bounded by the
 * container, follow its changes and keep it alive, as those of `iterator` do: moving one beyond
 * either end, or reading it at the end, raises StopIteration. (Left to the container code, they
 * would walk out of the container and read there, and outlive it.) A position given to insert or
 * erase must be one of the container's own: an iterator of this very container, at an element, or
 * at the end for insert; any other raises IndexError "index out of range". Making the iterator or
 * taking a position raises as the operation itself would, not past the guard. The container's
 * handle is that of argument 1 of these functions (handle1, the one handle its conversion found). */
%define PV_BOUNDED_ITERATORS(T...)
%typemap(out, noblock=1) std::vector< T >::iterator begin, std::vector< T >::iterator end,
    std::vector< T >::iterator insert, std::vector< T >::iterator erase,
    std::vector< T >::reverse_iterator rbegin, std::vector< T >::reverse_iterator rend {
  try {
    $result = SWIG_NewPointerObj(swig::PvFollowingIterator(arg1, %static_cast($1, const $type &), (PyObject *)handle1),
                                 swig::SwigPyIterator::descriptor(), SWIG_POINTER_OWN);
  } catch (...) {
    PvRaiseContainerError("$symname");
    SWIG_fail;
  }
}
/* A position is converted from the one handle its lookup found, which the call holds; once every
 * argument is converted, the iterator is checked (a later argument's conversion ran Python code,
 * which may have released it) and its position is read where its vector is then. */
%typemap(in, noblock=1) std::vector< T >::iterator pos (swig::SwigPyIterator *iter = 0, SwigPyObject *handle = 0, PvHeldArgument held),
    std::vector< T >::iterator first (swig::SwigPyIterator *iter = 0, SwigPyObject *handle = 0, PvHeldArgument held),
    std::vector< T >::iterator last (swig::SwigPyIterator *iter = 0, SwigPyObject *handle = 0, PvHeldArgument held) {
  handle = PvHandleFor($input, swig::SwigPyIterator::descriptor());
  if (!SWIG_IsOK(PvConvertHandle($input, handle, %as_voidptrptr(&iter), swig::SwigPyIterator::descriptor(), 0)) || !iter
      || !dynamic_cast<swig::SwigPyIterator_T< $type > *>(iter)) {
    %argument_fail(SWIG_TypeError, "$type", $symname, $argnum);
  }
  held.Hold(handle, iter);
}
%typemap(check, noblock=1, fragment="PvOwnPosition,PvPositions,PvCheckHeld") std::vector< T >::iterator pos {
  PV_HELD_POSITION(std::vector< T >::iterator, $argnum, $1, "$type")
  if (!PvPositionOf(*arg1, $1, PvIsInsert("$symname"))) {
    SWIG_exception_fail(SWIG_IndexError, "index out of range");
  }
}
/* erase(first, last) is a method of the vector: first and last are its arguments 2 and 3. */
%typemap(check, noblock=1, fragment="PvOwnPosition,PvPositions,PvCheckHeld") (std::vector< T >::iterator first, std::vector< T >::iterator last) {
  PV_HELD_POSITION(std::vector< T >::iterator, 2, $1, "$1_type")
  PV_HELD_POSITION(std::vector< T >::iterator, 3, $2, "$2_type")
  if (!PvPositionOf(*arg1, $1, true) || !PvPositionOf(*arg1, $2, true) || PvPositionAfter($1, $2)) {
    SWIG_exception_fail(SWIG_IndexError, "index out of range");
  }
}
%enddef

/* An operation that reads or removes an end of the vector refuses an empty one, as the
 * interpreter's list does (front and back read no element; pop_back made the size wrap), and
 * leaves it empty and usable. */
%define PV_NONEMPTY_GUARD(Method, Text, T...)
%exception std::vector< T >::Method {
  if (arg1->empty()) {
    SWIG_exception_fail(SWIG_IndexError, Text);
  }
  try {
    $action
  } catch (...) {
    PvRaiseContainerError("$symname");
    SWIG_fail;
  }
}
%enddef

/* A vector's allocator (get_allocator) comes back as a bare handle that owns a copy of it and
 * destroys the copy when it goes, printing nothing. The allocator types have no class of their own:
 * the type's entry is given the destroy function that a class's registration would give it (which
 * only this handle's owner calls: no wrapper of the method table). (Without it, each handle leaked
 * its copy and printed "swig/python detected a memory leak of type ..., no destructor found.") */
%fragment("PvAllocatorHandle", "header") %{
#include <new>

template <class Allocator>
PyObject *PvDestroyAllocator(PyObject *, PyObject *handle)
{
    SwigPyObject *owner = reinterpret_cast<SwigPyObject *>(handle);
    delete static_cast<Allocator *>(owner->ptr);
    owner->ptr = 0;
    return SWIG_Py_Void();
}

/* A new handle owning a copy of the allocator; null with the Python exception set when it cannot
 * be made. */
template <class Allocator>
PyObject *PvNewAllocatorHandle(const Allocator &allocator, swig_type_info *type)
{
    static PyMethodDef destroy = {"PvDestroyAllocator", PvDestroyAllocator<Allocator>, METH_O, 0};
    static SwigPyClientData data = {0, 0, 0, 0, 0, 0, 0};
    if (data.destroy == 0) {
        data.destroy = PyCFunction_New(&destroy, 0);
        if (data.destroy == 0)
            return 0;
    }
    if (type->clientdata == 0)
        SWIG_TypeClientData(type, &data);
    Allocator *copy = new (std::nothrow) Allocator(allocator);
    if (copy == 0)
        return PyErr_NoMemory();
    PyObject *handle = SWIG_NewPointerObj(copy, type, SWIG_POINTER_OWN | SWIG_POINTER_NOSHADOW);
    if (handle == 0)
        delete copy;
    return handle;
}
%}

%define PV_VECTOR_FULL(Name, T...)
PV_VECTOR_COMMON(T)
PV_BOUNDED_ITERATORS(T)
%typemap(out, noblock=1, fragment="PvAllocatorHandle") std::vector< T >::allocator_type get_allocator {
  $result = PvNewAllocatorHandle< $1_ltype >($1, $&descriptor);
  if (!$result)
    SWIG_fail;
}
PV_NONEMPTY_GUARD(front, "index out of range", T)
PV_NONEMPTY_GUARD(back, "index out of range", T)
PV_NONEMPTY_GUARD(pop_back, "pop from empty container", T)
%template(Name) std::vector< T >;
%enddef

/* Vectors of values. */
PV_VECTOR_APPEND_SIZE_CLEAR(StringList, std::string)
PV_VECTOR_BARE(IntegerList, int)
PV_VECTOR_BARE(Int64List, int64)
/* Any int selects the element prototypes of a Buffer, so that a number outside 0..255 raises
 * OverflowError naming the element type. */
%typemap(typecheck, precedence=SWIG_TYPECHECK_UINT8) std::vector< unsigned char >::value_type const & {
  $1 = PyLong_Check($input) ? 1 : 0;
}
%typemap(in, fragment=SWIG_AsVal_frag(unsigned char)) std::vector< unsigned char >::value_type const &
    (unsigned char temp, int res = 0) {
  res = SWIG_AsVal(unsigned char)($input, &temp);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "std::vector< unsigned char >::value_type", $symname, $argnum);
  }
  $1 = &temp;
}
PV_VECTOR_BARE(Buffer, unsigned char)

/* Vectors of library objects: they hold addresses only and never own their elements. */
namespace API {
class AbstractObject;
class AbstractRefreshableResult;
class Capability;
class PacketvaneInterface;
class PacketvanePort;
class PacketvaneServer;
class PhysicalInterface;
class Schedule;
class ScheduleGroup;
class User;
class VLANTag;
class CHAPProtocol;
class IPv4CPProtocol;
class IPv6CPProtocol;
class PAPProtocol;
class PPPoEClient;
class HTTPClient;
class HTTPServer;
class ICMPEchoSession;
class ICMPv6EchoSession;
class HTTPMultiClient;
class HTTPMultiServer;
}
PV_VECTOR_APPEND_SIZE(AbstractObjectList, API::AbstractObject *)
PV_VECTOR_APPEND_SIZE(AbstractRefreshableResultList, API::AbstractRefreshableResult *)
PV_VECTOR_BARE(PacketvaneInterfaceList, API::PacketvaneInterface *)
PV_VECTOR_EDITABLE(PacketvanePortList, API::PacketvanePort *)
PV_VECTOR_APPEND(PacketvaneServerList, API::PacketvaneServer *)
PV_VECTOR_BARE(CapabilityList, API::Capability *)
PV_VECTOR_BARE(PhysicalInterfaceList, API::PhysicalInterface *)
PV_VECTOR_APPEND(ScheduleGroupList, API::ScheduleGroup *)
PV_VECTOR_BARE(ScheduleList, API::Schedule *)
PV_VECTOR_EMPTY_SIZE(UserList, API::User *)
PV_VECTOR_BARE(Layer25VlanList, API::VLANTag *)
PV_VECTOR_BARE(Layer25PPPoEList, API::PPPoEClient *)
PV_VECTOR_FULL(PAPProtocolList, API::PAPProtocol *)
PV_VECTOR_BARE(CHAPProtocolList, API::CHAPProtocol *)
PV_VECTOR_BARE(IPCPProtocolList, API::IPv4CPProtocol *)
PV_VECTOR_BARE(IPv6CPProtocolList, API::IPv6CPProtocol *)
PV_VECTOR_BARE(HTTPClientList, API::HTTPClient *)
PV_VECTOR_BARE(HTTPServerList, API::HTTPServer *)
PV_VECTOR_BARE(HTTPMultiClientList, API::HTTPMultiClient *)
PV_VECTOR_BARE(HTTPMultiServerList, API::HTTPMultiServer *)

/* The TCP port mappings and telnet clients of a port. */
%{
#include "TCPTunnel.h"
#include "TelnetClient.h"
%}
namespace API {
class TCPTunnel;
class TelnetClient;
}
PV_VECTOR_EMPTY_SIZE(TCPTunnelList, API::TCPTunnel *)
PV_VECTOR_EMPTY_SIZE(TelnetClientList, API::TelnetClient *)

/* Transmit: the streams of a port, the frames of a stream, and the samples of their histories. */
%{
#include "Frame.h"
#include "FrameResultData.h"
#include "Stream.h"
#include "StreamResultData.h"
%}
namespace API {
class Frame;
class FrameResultData;
class Stream;
class StreamResultData;
}
PV_VECTOR_EMPTY_SIZE(StreamList, API::Stream *)
PV_VECTOR_BARE(FrameList, API::Frame *)
PV_VECTOR_BARE(StreamResultList, API::StreamResultData *)
PV_VECTOR_BARE(FrameResultDataList, API::FrameResultData *)

/* Basic latency: the analysers of a port and the samples of their histories. */
%{
#include "LatencyBasic.h"
#include "LatencyBasicResultData.h"
%}
namespace API {
class LatencyBasic;
class LatencyBasicResultData;
}
PV_VECTOR_BARE(LatencyBasicList, API::LatencyBasic *)
PV_VECTOR_BARE(LatencyBasicResultDataList, API::LatencyBasicResultData *)

/* Latency distributions: the distributions of a port and the samples of their histories. */
%{
#include "LatencyDistribution.h"
#include "LatencyDistributionResultData.h"
%}
namespace API {
class LatencyDistribution;
class LatencyDistributionResultData;
}
PV_VECTOR_BARE(LatencyDistributionList, API::LatencyDistribution *)
PV_VECTOR_BARE(LatencyDistributionResultDataList, API::LatencyDistributionResultData *)

/* Out-of-sequence detection: the detectors of a port and the samples of their histories. */
%{
#include "OutOfSequence.h"
#include "OutOfSequenceResultData.h"
%}
namespace API {
class OutOfSequence;
class OutOfSequenceResultData;
}
PV_VECTOR_BARE(OutOfSequenceList, API::OutOfSequence *)
PV_VECTOR_BARE(OutOfSequenceResultDataList, API::OutOfSequenceResultData *)

/* The field modifier of a frame, listed by kind. */
%{
#include "FrameFieldModifierIncremental.h"
#include "FrameFieldModifierRandom.h"
%}
namespace API {
class FrameFieldModifierIncremental;
class FrameFieldModifierRandom;
}
PV_VECTOR_BARE(FrameModifierFieldIncrementalList, API::FrameFieldModifierIncremental *)
PV_VECTOR_BARE(FrameModifierFieldRandomList, API::FrameFieldModifierRandom *)

/* Wireless-endpoint hubs, their endpoints and users. */
namespace API {
class Trystwell;
class UserMobile;
class WirelessEndpoint;
}
PV_VECTOR_APPEND_SIZE(TrystwellList, API::Trystwell *)
PV_VECTOR_EDITABLE(WirelessEndpointList, API::WirelessEndpoint *)
PV_VECTOR_EMPTY_SIZE(UserMobileList, API::UserMobile *)
/* The transmit streams of an endpoint and their frames. */
%{
#include "FrameMobile.h"
#include "StreamMobile.h"
%}
namespace API {
class FrameMobile;
class StreamMobile;
}
PV_VECTOR_SIZE(StreamMobileList, API::StreamMobile *)
PV_VECTOR_BARE(FrameMobileList, API::FrameMobile *)
/* The echo sessions of an ICMP or ICMPv6 facility. */
PV_VECTOR_BARE(ICMPEchoSessionList, API::ICMPEchoSession *)
PV_VECTOR_BARE(ICMPv6EchoSessionList, API::ICMPv6EchoSession *)

/* The device network of an endpoint: monitors, interfaces and Wi-Fi links (the samples' list
 * goes with their wrappers). */
%{
#include "NetworkInfoMonitor.h"
#include "NetworkInfoMonitorResultData.h"
#include "NetworkInterface.h"
#include "WiFiLink.h"
%}
namespace API {
class NetworkInfoMonitor;
class NetworkInfoMonitorResultData;
class NetworkInterface;
class WiFiLink;
}
PV_VECTOR_BARE(NetworkInfoMonitorList, API::NetworkInfoMonitor *)
PV_VECTOR_BARE(NetworkInterfaceList, API::NetworkInterface *)
PV_VECTOR_BARE(WiFiLinkList, API::WiFiLink *)

/* The captures of a port and the frames of a capture's snapshot. */
%{
#include "CaptureRawPacket.h"
#include "CapturedFrame.h"
%}
namespace API {
class CaptureRawPacket;
class CapturedFrame;
}
PV_VECTOR_BARE(CaptureRawPacketList, API::CaptureRawPacket *)
PV_VECTOR_BARE(CapturedFrameList, API::CapturedFrame *)
/* Receive: the triggers of a port and the samples of a basic trigger's history. */
%{
#include "TriggerBasic.h"
#include "TriggerBasicResultData.h"
#include "TriggerSizeDistribution.h"
%}
namespace API {
class TriggerBasic;
class TriggerBasicResultData;
class TriggerSizeDistribution;
}
PV_VECTOR_EMPTY_SIZE(TriggerBasicList, API::TriggerBasic *)
PV_VECTOR_EMPTY(TriggerSizeDistributionList, API::TriggerSizeDistribution *)
PV_VECTOR_EMPTY_SIZE(TriggerBasicResultDataList, API::TriggerBasicResultData *)
/* The basic triggers of a wireless endpoint. */
%{
#include "TriggerBasicMobile.h"
%}
namespace API {
class TriggerBasicMobile;
}
PV_VECTOR_EMPTY_SIZE(TriggerBasicMobileList, API::TriggerBasicMobile *)

/* The latency analysers of a wireless endpoint. */
%{
#include "LatencyBasicMobile.h"
#include "LatencyDistributionMobile.h"
%}
namespace API {
class LatencyBasicMobile;
class LatencyDistributionMobile;
}
PV_VECTOR_FULL(LatencyBasicMobileList, API::LatencyBasicMobile *)
PV_VECTOR_BARE(LatencyDistributionMobileList, API::LatencyDistributionMobile *)

/* The HTTP clients of a wireless endpoint. */
%{
#include "HTTPClientMobile.h"
%}
namespace API {
class HTTPClientMobile;
}
PV_VECTOR_BARE(HTTPClientMobileList, API::HTTPClientMobile *)

/* The map from 64-bit integers to texts, ordered by key. */
%ignore std::map< int64, std::string >::empty;
%ignore std::map< int64, std::string >::size;
%ignore std::map< int64, std::string >::begin;
%ignore std::map< int64, std::string >::end;
%ignore std::map< int64, std::string >::rbegin;
%ignore std::map< int64, std::string >::rend;
%ignore std::map< int64, std::string >::clear;
%ignore std::map< int64, std::string >::get_allocator;
%ignore std::map< int64, std::string >::count;
%ignore std::map< int64, std::string >::erase;
/* The iterators of the map (those of `iterator`, `key_iterator` and `value_iterator`, and of find,
 * lower_bound and upper_bound) keep their position as a key, and take the map's present bounds
 * and the place of that key before each use: after the key was removed they go on from the next
 * one, and never read an entry the map gave back. At the end (a key not found, none above)
 * reading raises StopIteration. The handle of the map keeps it alive. */
%fragment("PvFollowingMapIterator", "header", fragment="StdMapCommonTraits") %{
#include <string_view>

namespace swig {
/* Counts the calls of the map class's functions that may change a map (every one but those that
 * only read it: PvMapReader); each map's iterators compare it with the count they saw last, so
 * that as long as no map changed they use the place they hold without looking up their key. */
inline unsigned long long PvMapChanges = 0;

/* True for the wrapper name of a function of the map class that never changes a map. */
constexpr bool PvMapReader(const char *name)
{
    const char *const readers[] = {
        "Int64StringMap_iterator", "Int64StringMap_key_iterator", "Int64StringMap_value_iterator",
        "Int64StringMap___nonzero__", "Int64StringMap___bool__", "Int64StringMap___len__",
        "Int64StringMap___getitem__", "Int64StringMap___contains__", "Int64StringMap_has_key",
        "Int64StringMap_keys", "Int64StringMap_values", "Int64StringMap_items", "Int64StringMap_asdict",
        "Int64StringMap_find", "Int64StringMap_lower_bound", "Int64StringMap_upper_bound"};
    for (const char *reader : readers) {
        if (std::string_view(reader) == name)
            return true;
    }
    return false;
}

template <class Map, class FromOper>
class PvFollowingMapIterator_T : public SwigPyIteratorClosed_T<typename Map::iterator, typename Map::value_type, FromOper>,
                                 public PvFollowing
{
public:
    typedef typename Map::iterator out_iterator;
    typedef SwigPyIteratorClosed_T<out_iterator, typename Map::value_type, FromOper> closed;
    typedef PvFollowingMapIterator_T<Map, FromOper> self_type;

    PvFollowingMapIterator_T(Map *map, out_iterator curr, PyObject *object)
        : closed(curr, map->begin(), map->end(), object), map_(map), handle_(PvContainerHandle(object)), key_(),
          atEnd_(true), seen_(PvMapChanges)
    {
        remember();
    }

    PyObject *value() const { follow(); return closed::value(); }
    SwigPyIterator *incr(size_t n = 1) { follow(); const Moving moving(*this); return closed::incr(n); }
    SwigPyIterator *decr(size_t n = 1) { follow(); const Moving moving(*this); return closed::decr(n); }
    ptrdiff_t distance(const SwigPyIterator &iter) const { follow(); PvCheckOtherHeld(iter); return closed::distance(iter); }
    bool equal(const SwigPyIterator &iter) const { follow(); PvCheckOtherHeld(iter); return closed::equal(iter); }
    SwigPyIterator *copy() const { return new self_type(*this); }
    const out_iterator &get_current() const { follow(); return this->current; }
    void checkHeld() const { PvCheckHeld(handle_, map_); }

private:
    /* Remembers the position a move ends at, also one that ended at either end (StopIteration). */
    struct Moving {
        self_type &moved;
        explicit Moving(self_type &iterator) : moved(iterator) {}
        ~Moving() { moved.remember(); }
    };

    void remember()
    {
        atEnd_ = this->current == this->end;
        if (!atEnd_)
            key_ = this->current->first;
    }

    /* Takes the map's present bounds and the place of the key, unless no map changed since the
     * iterator last took them (its place is then still that of the key). */
    void follow() const
    {
        PvCheckHeld(handle_, map_);
        if (seen_ == PvMapChanges)
            return;
        self_type *self = const_cast<self_type *>(this);
        self->begin = map_->begin();
        self->end = map_->end();
        self->current = atEnd_ ? self->end : map_->lower_bound(key_);
        self->seen_ = PvMapChanges;
    }

    Map *map_;
    SwigPtr_PyObject handle_; /* the handle of the map */
    typename Map::key_type key_;
    bool atEnd_;
    unsigned long long seen_; /* the count of changes when the bounds and place were taken */
};

template <class FromOper, class Map>
SwigPyIterator *PvFollowingMapIterator(Map *map, const typename Map::iterator &current, PyObject *object)
{
    return new PvFollowingMapIterator_T<Map, FromOper>(map, current, object);
}

/* An iterator over the map's entries, as (key, value) tuples. */
template <class Map>
SwigPyIterator *PvFollowingMapEntries(Map *map, const typename Map::iterator &current, PyObject *object)
{
    return PvFollowingMapIterator<from_oper<typename Map::value_type> >(map, current, object);
}
}
%}
%fragment("PvFollowingMapIterator");
/* Every function of the map class but those that only read counts a change before it runs
 * (the name is judged when the wrapper is compiled). */
%typemap(check, noblock=1, fragment="PvCheckHeld") std::map< int64, std::string > *self {
  PV_HELD_CHECK
  if (!std::integral_constant<bool, swig::PvMapReader("$symname")>::value)
    ++swig::PvMapChanges;
}
%typemap(out, noblock=1) std::map< int64, std::string >::iterator find,
    std::map< int64, std::string >::iterator lower_bound, std::map< int64, std::string >::iterator upper_bound {
  try {
    $result = SWIG_NewPointerObj(swig::PvFollowingMapEntries(arg1, $1, (PyObject *)handle1), swig::SwigPyIterator::descriptor(),
                                 SWIG_POINTER_OWN);
  } catch (...) {
    PvRaiseContainerError("$symname");
    SWIG_fail;
  }
}
/* The map's and the pair's constructors take a Python mapping or sequence; one that misbehaves is
 * refused as an argument of the wrong type. An entry or a pair read from a sequence whose items
 * cannot be read (its __getitem__ raises: a released pair is such a sequence), and a mapping whose
 * items() raises or returns no sequence, is no argument of the type. (The container code read
 * the missing item or items, and the process ended.) */
%fragment("PvPairsAndMaps", "header", fragment="StdMapTraits", fragment="StdPairTraits") %{
#include <new>

namespace swig {
/* A pair from a wrapped pair (a released one gives a null pointer), a tuple or a sequence of two. */
template <class T, class U>
int PvPairAsptr(PyObject *obj, std::pair<T, U> **val)
{
    typedef std::pair<T, U> value_type;
    SwigPyObject *handle = PyTuple_Check(obj) ? 0 : SWIG_Python_GetSwigThis(obj);
    if (handle) {
        value_type *p = 0;
        swig_type_info *descriptor = swig::type_info<value_type>();
        const int res = descriptor ? SWIG_ConvertPtr((PyObject *)handle, (void **)&p, descriptor, 0) : SWIG_ERROR;
        if (SWIG_IsOK(res) && val)
            *val = p;
        return res;
    }
    if (!PySequence_Check(obj))
        return SWIG_ERROR;
    const Py_ssize_t size = PySequence_Size(obj);
    if (size != 2) {
        PyErr_Clear();
        return SWIG_ERROR;
    }
    SwigVar_PyObject first = PySequence_GetItem(obj, 0);
    SwigVar_PyObject second = first ? PySequence_GetItem(obj, 1) : (PyObject *)0;
    if (!first || !second) {
        PyErr_Clear();
        return SWIG_ERROR;
    }
    T firstValue = T();
    U secondValue = U();
    const int res1 = swig::asval((PyObject *)first, &firstValue);
    if (!SWIG_IsOK(res1))
        return res1;
    const int res2 = swig::asval((PyObject *)second, &secondValue);
    if (!SWIG_IsOK(res2))
        return res2;
    if (!val)
        return res1 > res2 ? res1 : res2;
    *val = new (std::nothrow) value_type(firstValue, secondValue);
    return *val ? SWIG_AddNewMask(res1 > res2 ? res1 : res2) : SWIG_ERROR;
}

template <> struct traits_asptr<std::pair<long long, long long> > {
    static int asptr(PyObject *obj, std::pair<long long, long long> **val) { return PvPairAsptr(obj, val); }
};

template <> struct traits_asptr<std::pair<int64, std::string> > {
    static int asptr(PyObject *obj, std::pair<int64, std::string> **val) { return PvPairAsptr(obj, val); }
};

/* A map from a wrapped map (a released one gives a null pointer) or a dict (its items). */
template <> struct traits_asptr<std::map<int64, std::string> > {
    typedef std::map<int64, std::string> map_type;

    static int asptr(PyObject *obj, map_type **val)
    {
        if (PyDict_Check(obj)) {
            SwigVar_PyObject items = PyObject_CallMethod(obj, "items", NULL);
            if (items)
                items = PySequence_Fast(items, ".items() didn't return a sequence!");
            if (!items) {
                PyErr_Clear();
                return SWIG_ERROR;
            }
            return traits_asptr_stdseq<map_type, std::pair<int64, std::string> >::asptr(items, val);
        }
        map_type *p = 0;
        swig_type_info *descriptor = swig::type_info<map_type>();
        const int res = descriptor ? SWIG_ConvertPtr(obj, (void **)&p, descriptor, 0) : SWIG_ERROR;
        if (SWIG_IsOK(res) && val)
            *val = p;
        return res;
    }
};
}
%}
%fragment("PvPairsAndMaps");
%template(Int64StringMap) std::map< int64, std::string >;

/* A pair of 64-bit integers. */
%template(Int64Pair) std::pair< long long, long long >;
/* The pair reads as a tuple of two: index 0 and 1 (and -2 and -1) are its members, any other index
 * raises IndexError as the tuple's does, so that unpacking, list(), `in` and iteration end after
 * the two. (Every index was taken modulo 2, and they went on for ever.) */
%extend std::pair< long long, long long > {
%pythoncode %{
def __getitem__(self, index):
    return (self.first, self.second)[index]
def __setitem__(self, index, value):
    setattr(self, ("first", "second")[index], value)
%}
}

/* Library operations accept only the container classes. */
PV_STRICT_CONTAINER(std::vector< std::string >)
PV_STRICT_CONTAINER(std::vector< int >)
PV_STRICT_CONTAINER(std::vector< int64 >)
PV_STRICT_CONTAINER(std::vector< unsigned char >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::AbstractObject * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::AbstractRefreshableResult * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::PacketvaneInterface * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::PacketvanePort * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::PacketvaneServer * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::Capability * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::PhysicalInterface * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::ScheduleGroup * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::Schedule * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::User * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::VLANTag * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::PPPoEClient * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::PAPProtocol * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::CHAPProtocol * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::IPv4CPProtocol * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::IPv6CPProtocol * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::Stream * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::Frame * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::StreamResultData * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::FrameResultData * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::HTTPClient * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::HTTPServer * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::HTTPMultiClient * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::HTTPMultiServer * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::TCPTunnel * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::TelnetClient * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::Trystwell * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::WirelessEndpoint * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::UserMobile * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::ICMPEchoSession * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::ICMPv6EchoSession * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::NetworkInfoMonitor * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::NetworkInterface * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::WiFiLink * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::FrameFieldModifierIncremental * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::FrameFieldModifierRandom * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::LatencyBasic * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::LatencyBasicResultData * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::LatencyDistribution * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::LatencyDistributionResultData * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::OutOfSequence * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::OutOfSequenceResultData * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::CaptureRawPacket * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::CapturedFrame * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::TriggerBasic * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::TriggerSizeDistribution * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::TriggerBasicResultData * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::TriggerBasicMobile * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::LatencyBasicMobile * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::LatencyDistributionMobile * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::HTTPClientMobile * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::StreamMobile * >)
PV_STRICT_OBJECT_VECTOR(std::vector< API::FrameMobile * >)
PV_STRICT_CONTAINER(std::map< int64, std::string >)
PV_STRICT_CONTAINER(std::pair< long long, long long >)

/* The declarations that follow set their own guard. */
%exception;
