#!/usr/bin/env python3
"""Fails when a library includes or links a library above or beside it, or
when widget-free code includes a widget header or links a widget library.

Usage: check_layers.py --root SRC --table layers.txt --qt-include DIR...
       check_layers.py --self-test [--table layers.txt] --qt-include DIR...
The self-test runs the check on small trees with known faults, and with the
given table on faults seeded at the project's own paths.
"""
import argparse
import fnmatch
import os
import re
import sys
import tempfile

SOURCE_EXT = ('.h', '.hpp', '.cpp')
SKIP_TOP = {'tests', 'bench', 'data', 'build', 'scripts', 'cmake', '.git', '.ci'}
WIDGET_MODULES = ('QtWidgets', 'QtPrintSupport')
WIDGET_TARGETS = {'Qt6::Widgets', 'Qt6::PrintSupport'}
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
COMMAND_RE = re.compile(r'\b(zen_library|target_link_libraries|add_library|add_executable)\s*\(([^)]*)\)',
                        re.S)


class Table:
    def __init__(self, text):
        self.libs = {}         # name -> (prefixes, core, uses)
        self.exceptions = []   # (from, to)
        self.never = []        # (from, pattern)
        self.widget_exceptions = set()  # files allowed widgets for now
        self.plain = set()     # libraries without any Qt
        self.used_exceptions = set()
        for raw in text.splitlines():
            line = raw.split('#', 1)[0].split()
            if not line:
                continue
            if line[0] == 'widgets-exception':
                self.widget_exceptions.add(line[1])
                continue
            if line[0] == 'exception':
                self.exceptions.append((line[1], line[2]))
                continue
            if line[0] == 'never':
                self.never.extend((line[1], pattern) for pattern in line[2:])
                continue
            name, paths, kind = line[0], line[1], line[2]
            uses = [u for u in line[3:] if u != '-']
            if kind not in ('core', 'plain', 'ui'):
                raise SystemExit(f'layers table: {name} has unknown kind {kind}')
            self.libs[name] = ([p.strip('/') for p in paths.split(',')], kind in ('core', 'plain'),
                               uses)
            if kind == 'plain':
                self.plain.add(name)
        for name, (_, _, uses) in self.libs.items():
            for u in uses:
                if u not in self.libs:
                    raise SystemExit(f'layers table: {name} uses unknown library {u}')
        for frm, _ in self.never:
            if frm not in self.libs:
                raise SystemExit(f'layers table: never line for unknown library {frm}')
        self.reach = {n: self._reach(n) for n in self.libs}
        for name, reach in self.reach.items():
            for to in sorted(reach):
                if self.forbidden(name, to):
                    raise SystemExit(f'layers table: {name} may use {to}, which a never line forbids')
        for frm, to in self.exceptions:
            if self.forbidden(frm, to):
                raise SystemExit(f'layers table: exception {frm} -> {to} against a never line')

    def _reach(self, name):
        """The libraries named, and what the widget-free ones among them may use."""
        seen, todo = set(), list(self.libs[name][2])
        while todo:
            n = todo.pop()
            if n not in seen:
                seen.add(n)
                if self.libs[n][1]:
                    todo.extend(self.libs[n][2])
        return seen

    def forbidden(self, frm, to):
        return any(f == frm and fnmatch.fnmatchcase(to, pattern) for f, pattern in self.never)

    def owner(self, path):
        """The library a source path belongs to (longest prefix), or None."""
        best, best_len = None, -1
        for name, (prefixes, _, _) in self.libs.items():
            for p in prefixes:
                if (path == p or path.startswith(p + '/') or
                        (path.startswith(p) and '/' not in path[len(p):])) and len(p) > best_len:
                    best, best_len = name, len(p)
        return best

    def allowed(self, frm, to):
        if to == frm:
            return True
        if self.forbidden(frm, to):
            return False
        if to in self.reach[frm]:
            return True
        if (frm, to) in self.exceptions:
            self.used_exceptions.add((frm, to))
            return True
        return False

    def is_core(self, name):
        return self.libs[name][1]


QT_INCLUDE_RE = re.compile(r'^(Q[A-Z]\w*|Qt\w*(/.*)?)$')


def is_logic_file(path):
    base = os.path.basename(path)
    return base.endswith('Logic.h') or base.endswith('Logic.cpp')


def widget_headers(qt_dirs):
    names = set()
    for d in qt_dirs:
        if os.path.basename(d.rstrip('/')) in WIDGET_MODULES and os.path.isdir(d):
            names.update(os.listdir(d))
    names.update(WIDGET_MODULES)
    return names


def is_widget_include(name, widget_names):
    parts = name.split('/')
    if parts[0] in WIDGET_MODULES:
        return True
    return len(parts) == 1 and name in widget_names


def source_files(root):
    for top in sorted(os.listdir(root)):
        if top in SKIP_TOP or top.startswith('.') or not os.path.isdir(os.path.join(root, top)):
            continue
        for d, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                full = os.path.join(d, f)
                yield os.path.relpath(full, root).replace(os.sep, '/'), full


def check(root, table, widget_names):
    problems = []
    includes = {}
    cmake_files = []
    for rel, full in source_files(root):
        if rel.endswith(SOURCE_EXT):
            with open(full, encoding='utf-8', errors='replace') as fh:
                includes[rel] = INCLUDE_RE.findall(fh.read())
        elif os.path.basename(rel) == 'CMakeLists.txt':
            cmake_files.append((rel, full))

    # A project header is a widget header when it includes one, directly or
    # through other project headers.
    widgety = {}

    def reaches_widgets(rel, stack=()):
        if rel in widgety:
            return widgety[rel]
        if rel in stack:
            return None
        found = None
        for kind, name in includes.get(rel, []):
            if kind == '<' and is_widget_include(name, widget_names):
                found = name
                break
            if kind == '"' and name in includes:
                if reaches_widgets(name, stack + (rel,)):
                    found = name
                    break
        widgety[rel] = found
        return found

    for rel, incs in sorted(includes.items()):
        lib = table.owner(rel)
        if lib is None:
            continue
        core = (table.is_core(lib) or is_logic_file(rel)) and rel not in table.widget_exceptions
        for kind, name in incs:
            if kind == '"':
                target = table.owner(name) if name in includes or '/' in name else None
                if target and not table.allowed(lib, target):
                    problems.append(f'{rel}: {lib} includes "{name}" of {target}, '
                                    'a layer above or beside it')
                if core and name in includes and reaches_widgets(name):
                    problems.append(f'{rel}: widget-free code includes "{name}", '
                                    f'which brings in widgets ({reaches_widgets(name)})')
            elif core and is_widget_include(name, widget_names):
                problems.append(f'{rel}: widget-free code includes the widget header <{name}>')
            elif lib in table.plain and QT_INCLUDE_RE.match(name):
                problems.append(f'{rel}: Qt-free {lib} includes the Qt header <{name}>')

    for rel, full in cmake_files:
        folder = os.path.dirname(rel)
        folder_lib = table.owner(folder)
        if folder_lib is None:
            continue
        with open(full, encoding='utf-8') as fh:
            text = re.sub(r'#[^\n]*', '', fh.read())
        for cmd, args in COMMAND_RE.findall(text):
            words = args.split()
            if not words or cmd in ('add_library', 'add_executable'):
                continue
            lib = words[0] if words[0] in table.libs else folder_lib
            for w in words[1:]:
                if w in table.libs and not table.allowed(lib, w):
                    problems.append(f'{rel}: {lib} links {w}, a layer above or beside it')
                elif w.startswith('Qt6::') and lib in table.plain:
                    problems.append(f'{rel}: Qt-free {lib} links {w}')
                elif w in WIDGET_TARGETS and table.is_core(lib):
                    problems.append(f'{rel}: widget-free {lib} links {w}')
                elif w in table.libs and table.is_core(lib) and not table.is_core(w):
                    problems.append(f'{rel}: widget-free {lib} links {w}, which is not')
    return problems


def write_tree(root, files):
    for rel, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
        with open(os.path.join(root, rel), 'w', encoding='utf-8') as fh:
            fh.write(text)


def compare_problems(name, problems, expected):
    missing = [e for e in expected if not any(p.startswith(e) for p in problems)]
    extra = [p for p in problems if not any(p.startswith(e) for e in expected)]
    for m in missing:
        print(f'{name}: not found:', m)
    for x in extra:
        print(f'{name}: found but not a fault:', x)
    return not missing and not extra


def synthetic_self_test(widget_names):
    """One fault of each kind in a small tree with a table of its own."""
    table = Table('base base core -\nlow  low  core base\nmid  mid  ui   low\n'
                  'side side ui   low\ntop  top  ui   mid side\nbare bare plain -\n'
                  'high high ui   top low\nnever side mid\n')
    files = {
        'low/A.h': '#include <QString>\n#include "mid/B.h"\n',          # upward
        'low/CMakeLists.txt': 'zen_library(low DEPS Qt6::Widgets mid)\n',  # widget lib, upward
        'mid/B.h': '#include <QLabel>\n#include "side/C.h"\n',          # beside
        'mid/BLogic.h': '#include "mid/B.h"\n',                          # widgets through B.h
        'mid/CMakeLists.txt': 'zen_library(mid DEPS low Qt6::Widgets)\n',
        'side/C.h': '#include "low/A.h"\n#include "mid/B.h"\n',         # never
        'top/D.cpp': '#include "mid/B.h"\n#include "side/C.h"\n#include <QWidget>\n',
        'high/F.cpp': '#include "top/D.h"\n#include "mid/B.h"\n#include "low/A.h"\n'
                      '#include "base/G.h"\n',                          # base through low
        'bare/E.cpp': '#include <vector>\n#include <QString>\n',           # Qt in a Qt-free lib
        'bare/CMakeLists.txt': 'add_library(bare E.cpp)\ntarget_link_libraries(bare Qt6::Core)\n',
    }
    expected = [
        'low/A.h: low includes "mid/B.h" of mid',
        'low/A.h: widget-free code includes "mid/B.h", which brings in widgets',
        'mid/B.h: mid includes "side/C.h" of side',
        'mid/BLogic.h: widget-free code includes "mid/B.h"',
        'side/C.h: side includes "mid/B.h" of mid',
        'high/F.cpp: high includes "mid/B.h" of mid',   # a window library brings nothing more
        'low/CMakeLists.txt: low links mid',
        'low/CMakeLists.txt: widget-free low links Qt6::Widgets',
        'bare/E.cpp: Qt-free bare includes the Qt header <QString>',
        'bare/CMakeLists.txt: Qt-free bare links Qt6::Core',
    ]
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        problems = check(root, table, widget_names | {'QLabel', 'QWidget'})
    ok = compare_problems('synthetic tree', problems, expected)
    for text, why in [('a a core -\nb b ui a\nnever b a\n', 'may use a, which a never line'),
                      ('a a core -\nb b ui -\nnever b a\nexception b a\n', 'against a never line')]:
        try:
            Table(text)
            print('table accepted although', why)
            ok = False
        except SystemExit as e:
            if why not in str(e):
                print('table refused for another reason:', e)
                ok = False
    return ok


# Faults seeded at the project's own paths, checked against its table: each
# line is (file, text, the problem it must give or None when it is allowed).
SEEDED = [
    ('checktool/ui/CheckWindow.h', '#include "records/mining/MiningWindows.h"\n',
     'checktool/ui/CheckWindow.h: checktool includes "records/mining/MiningWindows.h"'),
    ('checktool/ui/CheckWindow.h', '#include "records/exploration/SettedWindows.h"\n',
     'checktool/ui/CheckWindow.h: checktool includes "records/exploration/SettedWindows.h"'),
    ('checktool/ui/CheckWindow.h', '#include "pickers/Picker.h"\n',
     'checktool/ui/CheckWindow.h: checktool includes "pickers/Picker.h"'),
    ('shell/MineSetMain.h', '#include "records/mining/MiningWindows.h"\n',
     'shell/MineSetMain.h: shell includes "records/mining/MiningWindows.h"'),
    ('shell/MineSetMain.h', '#include "records/areas/FORMULA_Area.h"\n',
     'shell/MineSetMain.h: shell includes "records/areas/FORMULA_Area.h"'),
    ('overlap/engine/Engine.h', '#include "common/Dict.h"\n',
     'overlap/engine/Engine.h: overlap_engine includes "common/Dict.h"'),
    ('overlap/engine/CMakeLists.txt', 'zen_library(overlap_engine DEPS common)\n',
     'overlap/engine/CMakeLists.txt: overlap_engine links common'),
    ('overlap/engine/Grid.cpp', '#include <QString>\n',
     'overlap/engine/Grid.cpp: Qt-free overlap_engine includes the Qt header <QString>'),
    ('records/frame/RecordFrame.h', '#include "overlap/Overlap.h"\n',
     'records/frame/RecordFrame.h: records_frame includes "overlap/Overlap.h"'),
    ('map/core/Layers.h', '#include "records/frame/RecordFrame.h"\n',
     'map/core/Layers.h: map_core includes "records/frame/RecordFrame.h"'),
    ('compare/CompareWindow.h', '#include "records/rights/RightStore.h"\n',
     'compare/CompareWindow.h: compare includes "records/rights/RightStore.h"'),
    ('compare/CompareLogic.cpp',
     '#include "checktool/rules/ResultTable.h"\n#include "checktool/data/CheckData.h"\n', None),
    ('overlap/Overlap.cpp', '#include "map/core/MapGeometry.h"\n', None),
    ('records/mining/MiningRight.cpp', '#include "map/core/MapGeometry.h"\n', None),
    ('records/frame/RecordFrame.cpp', '#include "map/core/MapGeometry.h"\n', None),
    ('checktool/ui/CheckWindow.cpp', '#include "overlap/ui/OverlapDiagram.h"\n', None),
]


def seeded_self_test(table_path, widget_names):
    with open(table_path, encoding='utf-8') as fh:
        table = Table(fh.read())
    ok = True
    for rel, text, expected in SEEDED:
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {rel: text})
            problems = check(root, table, widget_names)
        ok &= compare_problems(rel, problems, [expected] if expected else [])
    return ok


def self_test(table_path, widget_names):
    ok = synthetic_self_test(widget_names)
    if table_path:
        ok &= seeded_self_test(table_path, widget_names)
    print('self-test', 'passed' if ok else 'FAILED')
    return 0 if ok else 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--root')
    ap.add_argument('--table')
    ap.add_argument('--qt-include', nargs='*', default=[])
    ap.add_argument('--self-test', action='store_true')
    args = ap.parse_args()
    qt_dirs = [d for arg in args.qt_include for d in arg.split(';') if d]
    names = widget_headers(qt_dirs)
    if args.self_test:
        return self_test(args.table, names)
    if len(names) <= len(WIDGET_MODULES):
        print('no QtWidgets header folder among', qt_dirs)
        return 2
    with open(args.table, encoding='utf-8') as fh:
        table = Table(fh.read())
    problems = check(args.root, table, names)
    for p in problems:
        print(p)
    for frm, to in table.exceptions:
        if (frm, to) not in table.used_exceptions:
            print(f'note: the exception {frm} -> {to} is no longer needed')
    print(f'{len(problems)} layering problem(s)')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
