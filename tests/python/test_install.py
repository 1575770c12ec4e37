"""`cmake --install` of the build tree that holds the module: it copies _packetvane and
packetvanell.py, and nothing else, into the site directory under the prefix, from which a script
outside the source tree imports the library with no other path and drives a server; under the
configured prefix that directory is one the interpreter searches by itself."""

import os
import re
import subprocess
import sys
import textwrap

import _packetvane
from conftest import start_fake

BUILD_DIR = os.path.dirname(os.path.dirname(os.path.abspath(_packetvane.__file__)))

SCRIPT = textwrap.dedent("""\
    import sys
    import packetvanell as pv
    import _packetvane
    print(pv.__file__)
    print(_packetvane.__file__)
    root = pv.PV()
    server = root.ServerAdd("127.0.0.1", int(sys.argv[1]))
    print(server.ServiceInfoGet().TypeGet())
    root.ServerRemove(server)
""")


def cached(name):
    """A variable of the build tree's CMake cache."""
    with open(os.path.join(BUILD_DIR, "CMakeCache.txt")) as cache:
        for line in cache:
            match = re.match(r"%s:[A-Z]+=(.*)$" % re.escape(name), line.rstrip("\n"))
            if match:
                return match.group(1)
    raise AssertionError("%s is not in the CMake cache of %s" % (name, BUILD_DIR))


def search_path(environment):
    """The module search path of this interpreter started with that environment."""
    return subprocess.run([sys.executable, "-c", "import sys; print('\\n'.join(sys.path))"], env=environment,
                          capture_output=True, text=True, check=True, timeout=60).stdout.splitlines()


def test_an_install_into_a_prefix_is_imported_from_anywhere_with_only_its_site_directory(tmp_path):
    prefix = tmp_path / "prefix"
    installed = subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", str(prefix)], capture_output=True,
                               text=True, timeout=300)
    assert installed.returncode == 0, installed.stderr
    site = prefix / cached("PV_PYTHON_SITE_DIR")
    files = sorted(str(path.relative_to(prefix)) for path in prefix.rglob("*") if path.is_file())
    assert files == sorted(str((site / name).relative_to(prefix))
                           for name in ("packetvanell.py", os.path.basename(_packetvane.__file__)))

    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    (elsewhere / "script.py").write_text(SCRIPT)
    environment = {key: value for key, value in os.environ.items() if key not in ("PYTHONPATH", "FAKE_SERVER_PATH")}
    environment["PYTHONPATH"] = str(site)
    assert BUILD_DIR not in "\n".join(search_path(environment))
    with start_fake() as fake:
        ran = subprocess.run([sys.executable, "script.py", str(fake.port)], cwd=str(elsewhere), env=environment,
                             capture_output=True, text=True, timeout=120)
    assert ran.returncode == 0, ran.stderr
    assert ran.stdout.splitlines() == [str(site / "packetvanell.py"), str(site / os.path.basename(_packetvane.__file__)),
                                       "Packetvane"]


def test_the_site_directory_under_the_configured_prefix_is_on_the_interpreters_own_path():
    environment = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
    site = os.path.join(cached("CMAKE_INSTALL_PREFIX"), cached("PV_PYTHON_SITE_DIR"))
    assert site in search_path(environment)
