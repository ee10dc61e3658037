#!/usr/bin/env python3
"""Keeps the layers of the build true.

The order of the layers is TALV_FOLDERS in the root CMakeLists.txt, bottom first. A folder may use (include
a header of, or link the target of) only itself and the folders listed before it; framework/ stands on
platform/ alone, since its packages are programs of their own. ARCHITECTURE.md lists the same folders in the
same order. Each breach is printed with the file and the include or target that breaks the rule; the exit
code is 1 when there is one.

usage: check-layers.py [source-root]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TARGET_CALL = re.compile(r'\b(?:talv_library|target_link_libraries)\s*\(([^)]*)\)', re.S)
MAP_ENTRY = re.compile(r'^\|\s*`([a-z0-9_/]+)`\s*\|')
SOURCE_ENDINGS = ('.cpp', '.h', '.cxx')


def build_order(root):
    text = open(os.path.join(root, 'CMakeLists.txt'), encoding='utf-8').read()
    body = re.search(r'set\(TALV_FOLDERS\s(.*?)\)', text, re.S)
    if not body:
        sys.exit('check-layers: no TALV_FOLDERS list in CMakeLists.txt')
    return [line.split('#')[0].strip() for line in body.group(1).splitlines() if line.split('#')[0].strip()]


def owner(path, rank):
    """The listed folder a file or folder path belongs to: the longest listed folder that holds it."""
    best = None
    for folder in rank:
        if path == folder or path.startswith(folder + '/'):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def allowed(user, used, rank):
    if rank[used] > rank[user]:
        return 'listed after %s' % user
    if user.startswith('framework/') and not (used.startswith('framework/') or used.startswith('platform/')):
        return 'outside platform/ and framework/'
    return None


def check_includes(root, rank, breaches):
    tops = sorted({folder.split('/')[0] for folder in rank})
    for top in tops:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, '/')
                user = owner(os.path.dirname(rel), rank)
                if user is None:
                    continue
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        used = owner(os.path.dirname(m.group(1)), rank)
                        why = used and allowed(user, used, rank)
                        if why:
                            breaches.append('%s:%d: includes "%s" (%s, %s)' % (rel, number, m.group(1), used, why))


def check_links(root, rank, breaches):
    targets = {folder.replace('/', '_'): folder for folder in rank}
    for folder in rank:
        cmake = os.path.join(root, folder, 'CMakeLists.txt')
        if not os.path.exists(cmake):
            continue
        text = open(cmake, encoding='utf-8').read()
        for call in TARGET_CALL.finditer(text):
            for token in re.findall(r'[A-Za-z0-9_:]+', call.group(1)):
                used = targets.get(token)
                why = used and used != folder and allowed(folder, used, rank)
                if why:
                    breaches.append('%s/CMakeLists.txt: links %s (%s, %s)' % (folder, token, used, why))


def check_map(root, order, breaches):
    path = os.path.join(root, 'ARCHITECTURE.md')
    if not os.path.exists(path):
        breaches.append('ARCHITECTURE.md: missing')
        return
    listed = [m.group(1) for m in (MAP_ENTRY.match(line) for line in open(path, encoding='utf-8')) if m]
    if listed != order:
        for n, (a, b) in enumerate(zip(listed + [''] * len(order), order + [''] * len(listed))):
            if a != b:
                breaches.append('ARCHITECTURE.md: entry %d is "%s", the build lists "%s" there' % (n + 1, a, b))
                break


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    order = build_order(root)
    rank = {folder: n for n, folder in enumerate(order)}
    breaches = []
    check_map(root, order, breaches)
    check_links(root, rank, breaches)
    check_includes(root, rank, breaches)
    for breach in breaches:
        print(breach)
    if breaches:
        print('check-layers: %d breach(es) of the layers in TALV_FOLDERS' % len(breaches))
        return 1
    print('check-layers: %d folders, no breach' % len(order))
    return 0


if __name__ == '__main__':
    sys.exit(main())
