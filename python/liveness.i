/* Objects of the library tree that scripts hold may be destroyed through their parents (Remove,
 * Destroy, the end of the root). Every object a wrapper hands out or receives is followed, and
 * an argument whose object has been destroyed is refused with ReferenceError before the library
 * is called; so is a vector of objects, given to a library operation, with an empty element
 * (ValueError) or a destroyed one (ReferenceError). */

%{
#include "LiveObjects.h"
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

%typemap(check, noblock=1, fragment="PvRefuseArgument") SWIGTYPE *, SWIGTYPE & {
  {
    const PythonBinding::ArgumentCheck check = PythonBinding::CheckArgument($1);
    if (check.state != PythonBinding::ArgumentState::Usable) {
      PvRefuseArgument(check, "$symname", $argnum, "$type");
      SWIG_fail;
    }
  }
}

/* The object a delete_ function is given: a handle that owns an object of the library tree
 * releases it, but the object is destroyed only when the tree does not own it and it is still
 * alive. */
%typemap(check, noblock=1, fragment="PvRefuseArgument,PvReleaseOwnedObject") SWIGTYPE *self {
  if (PvIsDestructor("$symname")) {
    if (!PythonBinding::MayDestroy($1))
      $1 = 0;
  } else {
    const PythonBinding::ArgumentCheck check = PythonBinding::CheckArgument($1);
    if (check.state != PythonBinding::ArgumentState::Usable) {
      PvRefuseArgument(check, "$symname", $argnum, "$type");
      SWIG_fail;
    }
  }
}

/* A vector of objects that a library operation takes (the container classes' own operations
 * hold addresses only and accept empty and destroyed elements). */
%define PV_STRICT_OBJECT_VECTOR(Type...)
PV_STRICT_CONTAINER(Type)
%typemap(check, noblock=1, fragment="PvRefuseArgument") Type const & {
  {
    const PythonBinding::ArgumentCheck check = PythonBinding::CheckElements($1);
    if (check.state != PythonBinding::ArgumentState::Usable) {
      PvRefuseArgument(check, "$symname", $argnum, "$type");
      SWIG_fail;
    }
  }
}
%enddef

/* Objects the library hands out, also as the elements of a vector it returns. */
%typemap(out, noblock=1) SWIGTYPE *, SWIGTYPE & {
  PythonBinding::FollowResult($1);
  %set_output(SWIG_NewPointerObj(%as_voidptr($1), $descriptor, $owner | %newpointer_flags));
}
%typemap(out, noblock=1) SWIGTYPE {
  PythonBinding::FollowElements(&static_cast< $1_ltype & >($1));
  %set_output(SWIG_NewPointerObj((new $1_ltype($1)), $&descriptor, SWIG_POINTER_OWN | %newpointer_flags));
}

/* Elements read from a container entered it from a script (and may have been destroyed since):
 * they are handed back as they are. */
%typemap(out, noblock=1) SWIGTYPE *__getitem__, SWIGTYPE *pop, SWIGTYPE *front, SWIGTYPE *back {
  %set_output(SWIG_NewPointerObj(%as_voidptr($1), $descriptor, $owner | %newpointer_flags));
}
