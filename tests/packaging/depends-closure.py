#!/usr/bin/env python3
"""Checks a package's Depends against the Debian packages whose files the installed application used: the Depends
must bring in every one of them, and name none that the application does not use.

    depends-closure.py DEPENDS USED_FILES [IGNORED_PREFIX...]

DEPENDS is the Depends field (comma-separated, as in the .deb's control file). USED_FILES holds one path a line:
every shared library, plugin, QML module folder and data file the running application had open or mapped. Each
path is mapped to the package that owns it (dpkg -S); paths under an IGNORED_PREFIX (the unpacked package itself)
are skipped. The packages that Depends brings in are its entries plus, recursively, their Depends and Pre-Depends
as the installed package database records them. For a choice "a | b", only what apt installs on a clean system
counts: the first alternative (or, when that one is virtual, the installed packages that provide it). Essential
packages are on every Debian system and count as present. Modules the system's configuration chooses (name-service
and GIO modules, character-set converters) are not the application's to depend on and are skipped.

Each entry of Depends must itself own a used file (for a choice "a | b", one of the alternatives or a package that
provides it): an entry that is used only through the packages it brings in, or not at all, is one that the
application does not load.

Exits 0 when every used package is brought in and every entry of Depends is used; 1, naming each package that is
not brought in with the file that needed it, and each entry nothing uses, otherwise. A shared library that no
package owns fails too: it would not be there on a user's machine.
"""
import os
import re
import subprocess
import sys


def parse_relations(field):
    """[[alternative, ...], ...] of bare package names from a Depends-like field."""
    groups = []
    for group in field.split(","):
        names = []
        for alt in group.split("|"):
            alt = re.sub(r"\(.*?\)|\[.*?\]|<.*?>", "", alt).strip()
            if alt:
                names.append(alt.split(":")[0])
        if names:
            groups.append(names)
    return groups


def installed_database():
    out = subprocess.run(
        ["dpkg-query", "-W", "-f=${Package}\t${db:Status-Abbrev}\t${Essential}\t${Provides}\t${Pre-Depends}\t"
         "${Depends}\n"], check=True, capture_output=True, text=True).stdout
    packages, providers, essential = {}, {}, set()
    for line in out.splitlines():
        name, status, is_essential, provides, pre_depends, depends = (line.split("\t") + [""] * 6)[:6]
        if not status.startswith("ii"):
            continue
        packages[name] = parse_relations(pre_depends) + parse_relations(depends)
        for group in parse_relations(provides):
            for virtual in group:
                providers.setdefault(virtual, set()).add(name)
        if is_essential == "yes":
            essential.add(name)
    return packages, providers, essential


def closure(roots, packages, providers):
    """Every package the root relations bring in on a clean system, following first alternatives."""
    seen, todo = set(), [group for group in roots]
    while todo:
        group = todo.pop()
        first = group[0]
        chosen = [first] if first in packages or first not in providers else sorted(providers[first])
        for name in chosen:
            if name in seen:
                continue
            seen.add(name)
            todo.extend(packages.get(name, []))
    return seen


def owners(paths):
    """{path: package or None}. Looks each path up as given and, on a merged /usr, under its other name."""
    alternatives = {}
    for path in paths:
        names = [path]
        if re.match(r"^/usr/(lib|lib64|bin|sbin)/", path):
            names.append(path[len("/usr"):])
        elif re.match(r"^/(lib|lib64|bin|sbin)/", path):
            names.append("/usr" + path)
        alternatives[path] = names
    owned = {}
    every = sorted({name for names in alternatives.values() for name in names})
    # One query for every path: dpkg-query reads its whole database on each call.
    out = subprocess.run(["dpkg-query", "-S"] + every, capture_output=True, text=True).stdout if every else ""
    for line in out.splitlines():
        if line.startswith("diversion ") or ": " not in line:
            continue
        names, path = line.split(": ", 1)
        owned.setdefault(path.strip(), names.split(",")[0].strip().split(":")[0])
    return {path: next((owned[n] for n in names if n in owned), None) for path, names in alternatives.items()}


# Modules the system's own configuration chooses, whatever the application: name-service modules (nsswitch.conf),
# GIO extension modules and character-set converters. A package does not depend on them.
SYSTEM_CHOSEN = [re.compile(p) for p in (r"/libnss_[^/]*\.so[^/]*$", r"/gio/modules/[^/]*$", r"/gconv/[^/]*$")]


def is_library(path):
    return re.search(r"\.so(\.[0-9.]+)?$", path) is not None


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    depends, used_file, ignored = argv[1], argv[2], argv[3:]
    with open(used_file) as f:
        used = sorted({line.strip() for line in f if line.strip()})
    used = [p for p in used if not any(p == i or p.startswith(i.rstrip("/") + "/") for i in ignored)]
    used = [p for p in used if not any(pattern.search(p) for pattern in SYSTEM_CHOSEN)]
    packages, providers, essential = installed_database()
    brought = closure(parse_relations(depends), packages, providers) | essential

    failures = []
    by_package = {}
    for path, package in owners(used).items():
        if package is None:
            if is_library(path):
                failures.append("%s belongs to no Debian package" % path)
            continue
        by_package.setdefault(package, []).append(path)
    for package in sorted(by_package):
        if package not in brought:
            failures.append("%s is not in Depends, directly or through a dependency (needed for %s)"
                            % (package, ", ".join(sorted(by_package[package])[:3])))
    for group in parse_relations(depends):
        if not any(name in by_package or providers.get(name, set()) & by_package.keys() for name in group):
            failures.append("%s is in Depends, but the application uses none of its files" % " | ".join(group))
    print("depends-closure: %d files from %d packages checked" % (len(used), len(by_package)))
    for failure in failures:
        print("depends-closure: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
