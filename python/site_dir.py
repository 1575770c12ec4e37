"""Prints the directory, relative to an install prefix, from which this interpreter imports
modules installed under that prefix: the site directory on its search path that lies under the
prefix (the shortest, if several do), or lib/python<version>/site-packages when none does.

    python3 python/site_dir.py /usr/local      # Debian's python: lib/python3.11/dist-packages
"""

import os
import sys


def site_dir(prefix):
    prefix = os.path.abspath(prefix)
    found = []
    for entry in sys.path:
        entry = os.path.abspath(entry) if entry else ""
        if entry.endswith(("site-packages", "dist-packages")) and os.path.commonpath([entry, prefix]) == prefix:
            found.append(os.path.relpath(entry, prefix))
    if found:
        return min(found, key=lambda path: (path.count(os.sep), path))
    return "lib/python%d.%d/site-packages" % sys.version_info[:2]


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: site_dir.py PREFIX")
    sys.stdout.write(site_dir(sys.argv[1]))
