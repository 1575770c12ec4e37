"""Final touches to the sources that SWIG generates for the module.

The method table starts with SWIG_PyInstanceMethod_New, every other entry takes a tuple of
positional arguments, and the table holds no <Class>_swiginit entries: the proxy classes store
the handle that new_<Class> returns in their attribute `this` themselves. The container code clips slices by the interpreter's rules, and copies of its
iterators keep moving in both directions.

Usage: postprocess.py <wrapper in> <wrapper out> <proxy in> <proxy out>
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


def wrapper(text):
    if "slice_adjust(" in text:
        if text.count(SLICE_ADJUST_FORWARD) != 1:
            fail("slice adjustment not found")
        text = text.replace(SLICE_ADJUST_FORWARD, SLICE_ADJUST_FORWARD_FIXED)
    if "class SwigPyIteratorClosed_T" in text:
        if text.count(ITERATOR_DECREMENT) != 2:
            fail("bidirectional iterators not found")
        text = text.replace(ITERATOR_DECREMENT, ITERATOR_COPY + ITERATOR_DECREMENT)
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


def proxy(text):
    anchor = "\n\nclass _SwigNonDynamicMeta(type):"
    if anchor not in text:
        fail("proxy helpers not found")
    text = text.replace(anchor, PROXY_HELPER + anchor, 1)
    text = re.sub(r"\b_\w+\.\w+_swiginit\(self, ", "_swig_init_this(self, ", text)
    if "_swiginit" in text:
        fail("swiginit call left in the proxy module")
    return text


def main():
    if len(sys.argv) != 5:
        fail("usage: postprocess.py <wrapper in> <wrapper out> <proxy in> <proxy out>")
    for source, target, edit in ((sys.argv[1], sys.argv[2], wrapper), (sys.argv[3], sys.argv[4], proxy)):
        with open(source, encoding="utf-8") as stream:
            text = stream.read()
        with open(target, "w", encoding="utf-8") as stream:
            stream.write(edit(text))


if __name__ == "__main__":
    main()
