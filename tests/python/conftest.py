"""Shared setup of the Python tests: the module _packetvane is imported from the directory on
PYTHONPATH (build/python); the test hooks module lives in its subdirectory testing/."""

import os
import subprocess
import sys
import textwrap

import pytest

import _packetvane

TESTING_DIR = os.path.join(os.path.dirname(_packetvane.__file__), "testing")
sys.path.insert(0, TESTING_DIR)


def run_isolated(code):
    """Runs `code` in a fresh interpreter that finds both modules; returns the finished process.
    Used for calls that would take the test runner down if the module crashed."""
    environment = dict(os.environ)
    paths = [os.path.dirname(_packetvane.__file__), TESTING_DIR, environment.get("PYTHONPATH", "")]
    environment["PYTHONPATH"] = os.pathsep.join(p for p in paths if p)
    return subprocess.run(
        [sys.executable, "-c", textwrap.dedent(code)],
        env=environment,
        capture_output=True,
        text=True,
        timeout=120,
    )


@pytest.fixture
def isolated():
    return run_isolated


@pytest.fixture
def tree():
    """A root node with two children, destroyed after the test."""
    import pvtesthooks

    root = pvtesthooks.TreeCreate("root")
    first = root.ChildAdd("first")
    second = root.ChildAdd("second")
    yield root, first, second
    pvtesthooks.TreeDestroy(root)
