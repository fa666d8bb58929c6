#!/usr/bin/env python3
"""One-off conversion of a published GB/T 2260 division list into
data/dict/行政区代码.tsv (run by hand, not by the build).

usage: convert_divisions.py PACKAGE_DIST_DIR OUT.tsv
PACKAGE_DIST_DIR holds province.csv, city.csv and area.csv (code,name,...).
"""
import csv
import sys

dist, out = sys.argv[1], sys.argv[2]


def rows(name):
    with open(f"{dist}/{name}", encoding="utf-8") as f:
        for r in csv.DictReader(f):
            r = {k.strip(): v.strip() for k, v in r.items()}
            yield r["code"], r["name"]


codes = {"100000": "Varnholt"}  # national level, the root of the authority trees
for code, name in rows("province.csv"):
    codes[code] = name
for code, name in rows("city.csv"):
    # The list writes county-level units directly under a province as
    # "<province>-…直辖县级行政区划"; GB/T 2260 names them without the prefix.
    if "-" in name:
        name = name.split("-", 1)[1]
        if not code.startswith(("45", "54", "64", "65", "15")):
            name = name.replace("自治区直辖", "省直辖")
    codes[code] = name
counties = list(rows("area.csv"))
for code, name in counties:
    codes[code] = name
# Municipalities: GB/T 2260 groups their districts under 市辖区 (and 县).
for code, _ in counties:
    pref = code[:4] + "00"
    if pref not in codes:
        codes[pref] = "县" if code[2:4] == "02" else "市辖区"

with open(out, "w", encoding="utf-8", newline="\n") as f:
    f.write("代码\t名称\n")
    for code in sorted(codes):
        f.write(f"{code}\t{codes[code]}\n")
