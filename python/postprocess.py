"""Final touches to the sources that SWIG generates for the module.

The method table starts with SWIG_PyInstanceMethod_New, every other entry takes a tuple of
positional arguments, and the table holds no <Class>_swiginit entries: the proxy classes store
the handle that new_<Class> returns in their attribute `this` themselves. The container code clips
slices by the interpreter's rules and counts the elements of an extended slice without overflow,
copies of its iterators keep moving in both directions, the iterators of a vector or the map follow
its changes, and the distance of two iterators walks no further than the end of their container.
No index or count is negated as a signed number, and an iterator sum that is refused frees the copy
it made. The proxy's iterators step (__next__, next) through the wrapper itself, without a Python
function in between.

The handles of the runtime (in the wrapper and in the runtime header for hand-written sources,
which must agree) record the identity of the library object they were made for; a handle that
owns its object hands the ownership to the destroy function when it is collected, so that
collection frees what an explicit delete_ frees; and a handle made without ownership never takes
it (the library owns that object), nor gives back a reference to the type table it never took. A
conversion's walk of chained handles ends where the chain leads back to a handle it passed.

A wrapper holds and checks an object argument (liveness.i) only where a later argument's conversion
can run Python code.

Usage: postprocess.py <wrapper in> <wrapper out> <proxy in> <proxy out>
       postprocess.py --runtime <runtime header in> <runtime header out>
"""

import re
import sys

INSTANCE_METHOD_ENTRY = '\t { "SWIG_PyInstanceMethod_New", SWIG_PyInstanceMethod_New, METH_O, NULL},\n'

# SWIG defines the function only for -fastproxy, which the module does not use.
INSTANCE_METHOD_FUNCTION = """/* Wraps a function object as an instance method. */
SWIGINTERN PyObject *SWIG_PyInstanceMethod_New(PyObject *SWIGUNUSEDPARM(self), PyObject *func) {
  return PyInstanceMethod_New(func);
}

"""

PROXY_HELPER = '''

def _swig_init_this(self, this):
    try:
        self.this.append(this)
    except __builtin__.Exception:
        self.this = this
'''


def fail(message):
    sys.exit("postprocess.py: " + message)


# The container code clips the indexes of a slice with a step of 1 or more wrongly: a start at
# or beyond the end selects from the beginning, and the two-index operations (__getslice__ and
# its twins) do not count negative indexes from the end. Replaced by the interpreter's rules.
SLICE_ADJUST_FORWARD = """      // Required range: 0 <= i < size, 0 <= j < size, i <= j
      if (i < 0) {
        ii = 0;
      } else if (i < (Difference)size) {
        ii = i;
      } else if (insert && (i >= (Difference)size)) {
        ii = (Difference)size;
      }
      if (j < 0) {
        jj = 0;
      } else {
        jj = (j < (Difference)size) ? j : (Difference)size;
      }
      if (jj < ii)
        jj = ii;
"""

SLICE_ADJUST_FORWARD_FIXED = """      // Negative indexes count from the end; both are clipped to 0..size.
      (void)insert;
      if (i < 0)
        i += (Difference)size;
      if (j < 0)
        j += (Difference)size;
      ii = i < 0 ? 0 : (i < (Difference)size ? i : (Difference)size);
      jj = j < 0 ? 0 : (j < (Difference)size ? j : (Difference)size);
      if (jj < ii)
        jj = ii;
"""


# The iterators that can also move backwards inherit copy() from their forward-only bases, so
# that a copy (and an iterator plus or minus a count) can no longer move backwards. Each gets a
# copy() of its own class.
ITERATOR_DECREMENT = "    SwigPyIterator *decr(size_t n = 1)\n"

ITERATOR_COPY = """    SwigPyIterator *copy() const
    {
      return new self_type(*this);
    }

"""


# The distance of two iterators walks from one to the other. Over a container that is not
# random-access (the map), a walk from the later of two positions, or between positions of two
# containers, went on past the end, reading whatever lay there, or for ever. Iterators bounded by
# their container walk no further than its end, in either direction; positions of two containers,
# and iterators that are not bounded, raise ValueError "bad iterator type".
ITERATOR_DISTANCE = "\treturn std::distance(current, iters->get_current());\n"
ITERATOR_DISTANCE_FIXED = (
    "\treturn bounded_distance(current, iters->get_current(), last(), iters->last(),\n"
    "\t                        typename std::iterator_traits<out_iterator>::iterator_category());\n")
# advance(n) with a negative count moves back by -n, which overflowed (undefined behaviour) for
# the most negative count: the count is negated as an unsigned number.
ITERATOR_ADVANCE = "      return  (n > 0) ?  incr(n) : decr(-n);\n"
ITERATOR_ADVANCE_FIXED = "      return (n > 0) ? incr(n) : decr(size_t(0) - size_t(n));\n"
# Moving back by a count negated it as a signed number (undefined behaviour for the most negative
# count: it -= -2**63, it - (-2**63)); it is moved back without the negation. An iterator plus or
# minus a count moved a copy of the iterator and, when the move was refused (it + 2000 beyond the
# end), lost the copy and the reference to the container it holds; the copy is freed then.
ITERATOR_OPERATORS = """    SwigPyIterator& operator -= (ptrdiff_t n)
    {
      return *advance(-n);
    }
      
    SwigPyIterator* operator + (ptrdiff_t n) const
    {
      return copy()->advance(n);
    }

    SwigPyIterator* operator - (ptrdiff_t n) const
    {
      return copy()->advance(-n);
    }
"""
ITERATOR_OPERATORS_FIXED = """    SwigPyIterator& operator -= (ptrdiff_t n)
    {
      return *retreat(n);
    }

    SwigPyIterator* operator + (ptrdiff_t n) const
    {
      return moved_copy(n, false);
    }

    SwigPyIterator* operator - (ptrdiff_t n) const
    {
      return moved_copy(n, true);
    }

    // Moves back by n, as advance(-n) would, without negating n.
    SwigPyIterator *retreat(ptrdiff_t n)
    {
      return (n >= 0) ? decr(size_t(n)) : incr(size_t(0) - size_t(n));
    }

    // A copy moved by n (back by n when `back`); the copy is freed when the move is refused.
    SwigPyIterator *moved_copy(ptrdiff_t n, bool back) const
    {
      SwigPyIterator *moved = copy();
      try {
        return back ? moved->retreat(n) : moved->advance(n);
      } catch (...) {
        delete moved;
        throw;
      }
    }
"""
ITERATOR_CURRENT = """  protected:
    out_iterator current;
  };
"""
ITERATOR_CURRENT_FIXED = """    // The end of the container of an iterator bounded by it; null for one that is not.
    virtual const out_iterator *last() const
    {
      return 0;
    }

  private:
    static ptrdiff_t bounded_distance(const out_iterator &from, const out_iterator &to, const out_iterator *,
                                      const out_iterator *, std::random_access_iterator_tag)
    {
      return std::distance(from, to);
    }

    template <class Category>
    static ptrdiff_t bounded_distance(const out_iterator &from, const out_iterator &to, const out_iterator *fromLast,
                                      const out_iterator *toLast, Category)
    {
      if (!fromLast || !toLast || !(*fromLast == *toLast))
        throw std::invalid_argument("bad iterator type");
      ptrdiff_t steps = 0;
      for (out_iterator at = from; !(at == to); ++at, ++steps) {
        if (at == *fromLast) {
          steps = 0;
          for (out_iterator back = to; !(back == from); ++back, --steps) {
            if (back == *fromLast)
              throw std::invalid_argument("bad iterator type");
          }
          break;
        }
      }
      return steps;
    }

  protected:
    out_iterator current;
  };
"""
ITERATOR_BOUNDS = """  protected:
    out_iterator begin;
    out_iterator end;
  };
"""
ITERATOR_BOUNDS_FIXED = """    const out_iterator *last() const
    {
      return &end;
    }

  protected:
    out_iterator begin;
    out_iterator end;
  };
"""


# The number of elements an extended slice selects was computed as (length + step - 1) / step,
# which overflows for a step near the largest index (v[::2**62]): the copy of the slice reserved a
# negative count (std::length_error), an assignment to it expected another number of elements
# than it selects, and its deletion erased past the end. Counted without the overflow.
SLICE_COUNTS = (
    ("(jj - ii + step - 1) / step", "((jj - ii) / step + ((jj - ii) % step != 0))"),
    ("(ii - jj - step - 1) / -step", "((ii - jj) / -step + ((ii - jj) % -step != 0))"),
)


# An index check negated a negative index as a signed number (undefined behaviour for the most
# negative index: v[-2**63]); it is negated as an unsigned number.
INDEX_CHECK = "      if ((size_t) (-i) <= size)\n"
INDEX_CHECK_FIXED = "      if (size_t(0) - (size_t) i <= size)\n"


# A text argument is copied into a string before the call, outside the guard of the call: a copy
# that the memory refused threw through the interpreter and ended the process. The conversion now
# fails with MemoryError instead (the argument's usual text).
STRING_COPY = "      if (val) *val = new std::string(buf, size - 1);\n"
STRING_COPY_FIXED = """      if (val) {
        try {
          *val = new std::string(buf, size - 1);
        } catch (...) {
          *val = 0;
          if (alloc == SWIG_NEWOBJ) delete[] buf;
          return SWIG_MemoryError;
        }
      }
"""
STRING_VALUE = "    if (val) *val = *v;\n    if (SWIG_IsNewObj(res)) {\n      delete v;\n"
STRING_VALUE_FIXED = """    if (val) {
      try {
        *val = *v;
      } catch (...) {
        if (SWIG_IsNewObj(res)) delete v;
        return SWIG_MemoryError;
      }
    }
    if (SWIG_IsNewObj(res)) {
      delete v;
"""


# An argument taken by value (a text, a list) is copied from its converted form before the call,
# outside the guard of the call: a copy that the memory refused threw through the interpreter. It
# raises MemoryError now.
BY_VALUE_COPY = re.compile(r"\n( +)(arg\d+) = \*(ptr|temp);\n\1(if \(SWIG_IsNewObj\(\w+\)\) delete \3;)\n")
BY_VALUE_COPY_FIXED = (r"\n\1try {\n\1  \2 = *\3;\n\1} catch (...) {\n\1  \4\n\1  PyErr_NoMemory();\n"
                       r"\1  SWIG_fail;\n\1}\n\1\4\n")


# The iterator of a vector class's `iterator` function follows the vector's changes (see
# PvFollowingIterator in containers.i): one left over from storage the vector gave back read there.
# Its position, handed to insert or erase, is taken where the vector is now.
VECTOR_ITERATOR = re.compile(
    r"(SWIGINTERN swig::SwigPyIterator \*std_vector_Sl_\w+__iterator\(std::vector< .+ > \*self,PyObject "
    r"\*\*PYTHON_SELF\)\{\n)      return swig::make_output_iterator\(self->begin\(\), self->begin\(\), "
    r"self->end\(\), \*PYTHON_SELF\);\n")
VECTOR_ITERATOR_FIXED = r"\1      return swig::PvFollowingIterator(self, self->begin(), *PYTHON_SELF);\n"
# Those of the map's `iterator`, `key_iterator` and `value_iterator` follow the map's changes (see
# PvFollowingMapIterator in containers.i): one whose entry was removed read the entry given back.
MAP_ITERATORS = (
    ("make_output_iterator", "swig::from_oper<std::map< int64,std::string >::value_type>"),
    ("make_output_key_iterator", "swig::from_key_oper<std::map< int64,std::string >::value_type>"),
    ("make_output_value_iterator", "swig::from_value_oper<std::map< int64,std::string >::value_type>"),
)
MAP_ITERATOR = ("(std::map< int64,std::string > *self,PyObject **PYTHON_SELF){\n"
                "      return swig::%s(self->begin(), self->begin(), self->end(), *PYTHON_SELF);\n")
MAP_ITERATOR_FIXED = ("(std::map< int64,std::string > *self,PyObject **PYTHON_SELF){\n"
                      "      return swig::PvFollowingMapIterator<%s >(self, self->begin(), *PYTHON_SELF);\n")
ITERATOR_POSITION = "    const out_iterator& get_current() const\n"
ITERATOR_POSITION_FIXED = "    virtual const out_iterator& get_current() const\n"


# The handle structure, as the wrapper and the runtime header declare it.
HANDLE_FIELDS = """  int own;
  PyObject *next;
#ifdef SWIGPYTHON_BUILTIN
"""

HANDLE_FIELDS_FIXED = """  int own;
  PyObject *next;
  /* Set when the handle was made owning its object: it holds a reference to the type table's
   * capsule until it goes, and only such a handle may own the object again once it gave it up. */
  int madeOwning;
  /* The identity of the library object the handle was made for; 0 when it records none. */
  unsigned long long identity;
#ifdef SWIGPYTHON_BUILTIN
"""


def with_new_fields(text, handle):
    """The lines that set a new handle's `own` and `next`, followed by lines that set the new
    fields, indented alike."""
    indent = text[: len(text) - len(text.lstrip())]
    return text + "%s%s->madeOwning = own == SWIG_POINTER_OWN;\n%s%s->identity = 0;\n" % (indent, handle, indent, handle)


# Every handle starts with the new fields set (the second form is that of -builtin types).
HANDLE_NEW = "    sobj->own  = own;\n    sobj->next = 0;\n"
HANDLE_NEW_FIXED = with_new_fields(HANDLE_NEW, "sobj")
HANDLE_NEW_BUILTIN = "      newobj->own = own;\n      newobj->next = 0;\n"
HANDLE_NEW_BUILTIN_FIXED = with_new_fields(HANDLE_NEW_BUILTIN, "newobj")

# Collecting an owning handle calls the class's delete_ function (which takes a tuple of
# arguments) with a temporary handle of the object. That handle was made without ownership, so
# the delete_ function, which releases only what a handle owns, released nothing. It now carries
# the ownership, and the identity, for the duration of the call.
COLLECTED_DESTROY = """        PyObject *tmp = SwigPyObject_New(sobj->ptr, ty, 0);
        if (tmp) {
          res = SWIG_Python_CallFunctor(destroy, tmp);
        } else {
"""
COLLECTED_DESTROY_FIXED = """        PyObject *tmp = SwigPyObject_New(sobj->ptr, ty, 0);
        if (tmp) {
          ((SwigPyObject *)tmp)->own = SWIG_POINTER_OWN;
          ((SwigPyObject *)tmp)->identity = sobj->identity;
          res = SWIG_Python_CallFunctor(destroy, tmp);
          ((SwigPyObject *)tmp)->own = 0;
        } else {
"""

# The capsule reference is taken when an owning handle is made; it is given back by that handle,
# whatever became of its ownership, and by no other.
COLLECTED_CAPSULE = """#endif
    Py_XDECREF(Swig_Capsule_global);
  }
  Py_XDECREF(next);
"""
COLLECTED_CAPSULE_FIXED = """#endif
  }
  if (sobj->madeOwning)
    Py_XDECREF(Swig_Capsule_global);
  Py_XDECREF(next);
"""

ACQUIRE = """  SwigPyObject *sobj = (SwigPyObject *)v;
  sobj->own = SWIG_POINTER_OWN;
  return SWIG_Py_Void();
"""
ACQUIRE_FIXED = """  SwigPyObject *sobj = (SwigPyObject *)v;
  /* A handle made without ownership designates an object the library owns: it never takes it. */
  if (sobj->madeOwning)
    sobj->own = SWIG_POINTER_OWN;
  return SWIG_Py_Void();
"""

# For hand-written sources that make an owning handle in two steps (first without ownership, so
# that a failure leaves one owner): hands an object over to a handle made without ownership.
TAKE_OWNERSHIP_ANCHOR = """/* -----------------------------------------------------------------------------
 * Implements a simple Swig Packed type, and use it instead of string
"""
TAKE_OWNERSHIP = """/* Makes a handle made without ownership the owner of its object, as if it had been made owning. */
SWIGRUNTIME void
SwigPyObject_TakeOwnership(SwigPyObject *sobj)
{
  if (!sobj->madeOwning) {
    sobj->madeOwning = 1;
    Py_XINCREF(Swig_Capsule_global);
  }
  sobj->own = SWIG_POINTER_OWN;
}

"""


# Looking up the handle of an object (its attribute `this`, and that attribute's `this`, and so on)
# recursed without end where the chain leads back to an object it passed (t.this = t), and the
# process ended. The lookup now counts towards the interpreter's recursion limit: a chain that
# reaches it leads to no handle (the argument's TypeError follows), and the interpreter goes on.
THIS_CHAIN = """  if (obj && !SwigPyObject_Check(obj)) {
    /* a PyObject is called 'this', try to get the 'real this'
       SwigPyObject from it */ 
    return SWIG_Python_GetSwigThis(obj);
  }
"""
THIS_CHAIN_FIXED = """  if (obj && !SwigPyObject_Check(obj)) {
    /* a PyObject is called 'this', try to get the 'real this'
       SwigPyObject from it; a chain that leads back to itself, or goes on beyond the interpreter's
       recursion limit, leads to none */
    SwigPyObject *found;
    if (Py_EnterRecursiveCall(" while looking up the attribute 'this'")) {
      PyErr_Clear();
      return 0;
    }
    found = SWIG_Python_GetSwigThis(obj);
    Py_LeaveRecursiveCall();
    return found;
  }
"""
# An attribute `this` computed when it is read (by __getattr__ or a property; the runtime reads the
# attribute, not the object's __dict__, under Python 3) whose value nothing else holds was released
# by the lookup itself, which then returned the freed handle. Such a value leads to no handle.
THIS_ATTRIBUTE = """  obj = PyObject_GetAttr(pyobj,SWIG_This());
  if (obj) {
    Py_DECREF(obj);
  } else {
"""
THIS_ATTRIBUTE_FIXED = """  obj = PyObject_GetAttr(pyobj,SWIG_This());
  if (obj) {
    if (Py_REFCNT(obj) == 1) {
      /* nothing else holds it: it goes with this reference */
      Py_DECREF(obj);
      return 0;
    }
    Py_DECREF(obj);
  } else {
"""


# The conversion of a handle walks the handles chained behind it (`this.append(...)`) to the first
# of the type asked for. Chained so that they lead back to one it passed (h.append(h)), the walk went
# on for ever; it now ends there, as at the end of a chain: no handle of the type.
CHAIN_START = """  int res;
  SwigPyObject *sobj;
  int implicit_conv = (flags & SWIG_POINTER_IMPLICIT_CONV) != 0;
"""
CHAIN_START_FIXED = """  int res;
  SwigPyObject *sobj;
  SwigPyObject *lap;
  unsigned long steps = 0;
  int implicit_conv = (flags & SWIG_POINTER_IMPLICIT_CONV) != 0;
"""
CHAIN_FIRST = """  sobj = SWIG_Python_GetSwigThis(obj);
  if (own)
    *own = 0;
  while (sobj) {
"""
CHAIN_FIRST_FIXED = """  sobj = SWIG_Python_GetSwigThis(obj);
  lap = sobj;
  if (own)
    *own = 0;
  while (sobj) {
"""
CHAIN_NEXT = """        if (!tc) {
          sobj = (SwigPyObject *)sobj->next;
        } else {
"""
CHAIN_NEXT_FIXED = """        if (!tc) {
          /* `lap` follows the walk at half its pace: it meets the walk only on a chain that leads back */
          sobj = (SwigPyObject *)sobj->next;
          if ((steps++ & 1) != 0)
            lap = (SwigPyObject *)lap->next;
          if (sobj == lap)
            sobj = 0;
        } else {
"""


def runtime(text):
    for old, new in (
        (THIS_CHAIN, THIS_CHAIN_FIXED),
        (THIS_ATTRIBUTE, THIS_ATTRIBUTE_FIXED),
        (CHAIN_START, CHAIN_START_FIXED),
        (CHAIN_FIRST, CHAIN_FIRST_FIXED),
        (CHAIN_NEXT, CHAIN_NEXT_FIXED),
        (HANDLE_FIELDS, HANDLE_FIELDS_FIXED),
        (HANDLE_NEW, HANDLE_NEW_FIXED),
        (HANDLE_NEW_BUILTIN, HANDLE_NEW_BUILTIN_FIXED),
        (COLLECTED_DESTROY, COLLECTED_DESTROY_FIXED),
        (COLLECTED_CAPSULE, COLLECTED_CAPSULE_FIXED),
        (ACQUIRE, ACQUIRE_FIXED),
        (TAKE_OWNERSHIP_ANCHOR, TAKE_OWNERSHIP + TAKE_OWNERSHIP_ANCHOR),
    ):
        if text.count(old) != 1:
            fail("runtime text not found: " + old.strip().splitlines()[0])
        text = text.replace(old, new)
    return text


# A wrapper holds the handle of each object argument from its conversion to its return, and checks it
# once every argument is converted (liveness.i): a later conversion may run Python code that releases
# it. Where no later conversion can run Python code, the hold and its check cannot change anything
# and cost every call: they are taken out. A conversion runs Python code when it reads an object's
# `this`, a sequence or a slice's bounds; one of a number runs none, and one of a text runs none for
# a str (another object is looked up as a handle): after texts only, the hold and the check are
# made where one of the texts is not a str.
WRAPPER = re.compile(r"(SWIGINTERN PyObject \*_wrap_\w+\(PyObject \*self, PyObject \*args\) \{\n)(.*?\n)(\}\n)", re.S)
UNPACKED = re.compile(r"\n  if \(!PyArg_UnpackTuple\(args, [^\n]*\n")
INPUT = re.compile(r"\bobj(\d+)\b")
HOLD = re.compile(r"^(  )(held\d+)\.Hold\(\w+, \w+\);\n", re.M)
QUIET_CONVERSION = re.compile(r"SWIG_AsVal_(?!std_string\b)\w+ ?\(obj(\d+), |^\s*arg\d+ = obj(\d+);$")
TEXT_CONVERSION = re.compile(r"\b(?:SWIG_AsPtr_std_string|SWIG_AsVal_std_string|SWIG_AsCharPtrAndSize) ?\(obj(\d+), ")


def conversion_kinds(body):
    """For each input of a wrapper (its number), where its conversion starts and whether it runs
    Python code ("script"), only for an input that is not a str ("text") or never ("quiet")."""
    unpacked = UNPACKED.search(body)
    if not unpacked:
        return {}
    kinds = {}
    for match in INPUT.finditer(body, unpacked.end()):
        number = match.group(1)
        if number in kinds:
            continue
        start = body.rfind("\n", 0, match.start()) + 1
        line = body[start: body.find("\n", match.end())]
        if any(number in found.groups() for found in QUIET_CONVERSION.finditer(line)):
            kind = "quiet"
        elif any(found.group(1) == number for found in TEXT_CONVERSION.finditer(line)):
            kind = "text"
        else:
            kind = "script"
        kinds[number] = (start, kind)
    return kinds


def hold_where_needed(body, counts):
    kinds = conversion_kinds(body)
    edits = []
    for hold in HOLD.finditer(body):
        held = hold.group(2)
        later = [(number, kind) for number, (start, kind) in kinds.items() if start > hold.start()]
        counts["held"] += 1
        if not any(kind == "script" for number, kind in later):
            texts = sorted(int(number) for number, kind in later if kind == "text")
            edits.append((hold.group(0), held, " || ".join("!PyUnicode_Check(obj%d)" % number for number in texts)))
    for line, held, condition in edits:
        check = re.compile(r"if \(!PvCheckHeld\(\w+, %s, [^\n]*\) SWIG_fail;" % held)
        if body.count(line) != 1 or len(check.findall(body)) != 1:
            fail("the hold or the check of %s not found once in a wrapper" % held)
        if condition:
            body = body.replace(line, "  if (%s)\n  %s" % (condition, line))
            body = check.sub(lambda found: found.group(0).replace("if (!", "if ((%s) && !" % condition, 1), body)
            counts["text"] += 1
            continue
        declaration = "  PvHeldArgument %s ;\n" % held
        if body.count(declaration) != 1:
            fail("the declaration of %s not found once in a wrapper" % held)
        body = check.sub("", body.replace(line, "").replace(declaration, ""))
        if re.search(r"\b%s\b" % held, body):
            fail("%s still used in a wrapper whose hold was taken out" % held)
        counts["quiet"] += 1
    return body


def holds_where_needed(text):
    counts = {"held": 0, "quiet": 0, "text": 0}
    text = WRAPPER.sub(lambda found: found.group(1) + hold_where_needed(found.group(2), counts) + found.group(3), text)
    if counts["held"] and not counts["quiet"]:
        fail("no hold taken out: the wrappers' text has changed")
    return text


def wrapper(text):
    text = runtime(text)
    if "slice_adjust(" in text:
        if text.count(SLICE_ADJUST_FORWARD) != 1:
            fail("slice adjustment not found")
        text = text.replace(SLICE_ADJUST_FORWARD, SLICE_ADJUST_FORWARD_FIXED)
        for old, new in SLICE_COUNTS:
            if text.count(old) != 3:
                fail("slice count not found: " + old)
            text = text.replace(old, new)
        if text.count(INDEX_CHECK) != 1:
            fail("index check not found")
        text = text.replace(INDEX_CHECK, INDEX_CHECK_FIXED)
    for function, old, new in (("SWIG_AsPtr_std_string (PyObject * obj", STRING_COPY, STRING_COPY_FIXED),
                               ("SWIG_AsVal_std_string (PyObject * obj", STRING_VALUE, STRING_VALUE_FIXED)):
        if function in text:
            if text.count(old) != 1:
                fail("string conversion text not found: " + old.strip().splitlines()[0])
            text = text.replace(old, new)
    text = BY_VALUE_COPY.sub(BY_VALUE_COPY_FIXED, text)
    text = holds_where_needed(text)
    if BY_VALUE_COPY.search(text):
        fail("a copy of an argument taken by value left outside a guard")
    if "class SwigPyIteratorClosed_T" in text:
        if text.count(ITERATOR_DECREMENT) != 2:
            fail("bidirectional iterators not found")
        text = text.replace(ITERATOR_DECREMENT, ITERATOR_COPY + ITERATOR_DECREMENT)
        for old, new in ((ITERATOR_DISTANCE, ITERATOR_DISTANCE_FIXED), (ITERATOR_CURRENT, ITERATOR_CURRENT_FIXED),
                         (ITERATOR_BOUNDS, ITERATOR_BOUNDS_FIXED), (ITERATOR_ADVANCE, ITERATOR_ADVANCE_FIXED),
                         (ITERATOR_POSITION, ITERATOR_POSITION_FIXED), (ITERATOR_OPERATORS, ITERATOR_OPERATORS_FIXED)):
            if text.count(old) != 1:
                fail("iterator text not found: " + old.strip().splitlines()[0])
            text = text.replace(old, new)
        for maker, conversion in MAP_ITERATORS:
            if text.count(MAP_ITERATOR % maker) != 1:
                fail("map iterator function not found: " + maker)
            text = text.replace(MAP_ITERATOR % maker, MAP_ITERATOR_FIXED % conversion)
        helpers = text.count("__iterator(std::vector< ")
        text, following = VECTOR_ITERATOR.subn(VECTOR_ITERATOR_FIXED, text)
        if not helpers or following != helpers:
            fail("%d iterator functions of vector classes but %d made to follow their vector" % (helpers, following))
    table = re.search(r"static PyMethodDef SwigMethods\[\] = \{\n", text)
    if not table:
        fail("method table not found")
    if "SWIG_PyInstanceMethod_New, METH_O" not in text:
        defined = "PyObject *SWIG_PyInstanceMethod_New(" in text
        text = (
            text[: table.start()]
            + ("" if defined else INSTANCE_METHOD_FUNCTION)
            + text[table.start(): table.end()]
            + INSTANCE_METHOD_ENTRY
            + text[table.end():]
        )
    text, entries = re.subn(r'\t \{ "\w+_swiginit", \w+_swiginit, METH_VARARGS, NULL\},\n', "", text)
    # Every entry but the first takes a tuple of positional arguments; the registration hooks
    # unpack their one argument from it.
    text = re.sub(r'(\t \{ "\w+_swigregister", \w+_swigregister, )METH_O(, NULL\},\n)', r"\1METH_VARARGS\2", text)
    text, functions = re.subn(
        r"SWIGINTERN PyObject \*\w+_swiginit\(PyObject \*SWIGUNUSEDPARM\(self\), PyObject \*args\) \{\n"
        r"  return SWIG_Python_InitShadowInstance\(args\);\n\}\n",
        "",
        text,
    )
    if entries != functions:
        fail("%d swiginit entries but %d functions" % (entries, functions))
    return text


# An iterator's __next__ (and next) is the wrapper itself, bound to the iterator as an instance
# method, rather than a Python function that calls it: a for loop calls it once per element, and the
# Python function's own call cost as much as the step of the iterator.
ITERATOR_NEXT = """    def %s(self):
        return _packetvane.SwigPyIterator_%s(self)
"""
ITERATOR_NEXT_FIXED = "    %s = _packetvane.SWIG_PyInstanceMethod_New(_packetvane.SwigPyIterator_%s)\n"


def proxy(text):
    anchor = "\n\nclass _SwigNonDynamicMeta(type):"
    if anchor not in text:
        fail("proxy helpers not found")
    text = text.replace(anchor, PROXY_HELPER + anchor, 1)
    if "class SwigPyIterator(object):" in text:
        for name in ("next", "__next__"):
            if text.count(ITERATOR_NEXT % (name, name)) != 1:
                fail("iterator method not found: " + name)
            text = text.replace(ITERATOR_NEXT % (name, name), ITERATOR_NEXT_FIXED % (name, name))
    text = re.sub(r"\b_\w+\.\w+_swiginit\(self, ", "_swig_init_this(self, ", text)
    if "_swiginit" in text:
        fail("swiginit call left in the proxy module")
    return text


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--runtime":
        jobs = ((sys.argv[2], sys.argv[3], runtime),)
    elif len(sys.argv) == 5:
        jobs = ((sys.argv[1], sys.argv[2], wrapper), (sys.argv[3], sys.argv[4], proxy))
    else:
        fail("usage: postprocess.py <wrapper in> <wrapper out> <proxy in> <proxy out>\n"
             "       postprocess.py --runtime <runtime header in> <runtime header out>")
    for source, target, edit in jobs:
        with open(source, encoding="utf-8") as stream:
            text = stream.read()
        with open(target, "w", encoding="utf-8") as stream:
            stream.write(edit(text))


if __name__ == "__main__":
    main()
