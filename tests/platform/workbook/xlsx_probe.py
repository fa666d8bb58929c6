"""Independent reader/writer for the workbook tests (openpyxl).

  xlsx_probe.py dump FILE   prints the workbook as JSON: per sheet its name,
                            cells (value, type, font, borders, alignment,
                            number format), merges, column widths, row heights
                            and the order of the worksheet's XML elements.
  xlsx_probe.py make FILE   writes a small workbook of openpyxl's own making.
"""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl
from openpyxl.styles import Alignment, Border, Font, Side


def local(tag):
    return tag.rsplit('}', 1)[-1]


def element_order(path):
    """Child element names of every worksheet part, in file order."""
    order = {}
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            if name.startswith('xl/worksheets/') and name.endswith('.xml'):
                root = ET.fromstring(z.read(name))
                order[name] = [local(c.tag) for c in root]
    return order


def dump(path):
    with open(path, "rb") as f:  # by content, whatever the extension
        wb = openpyxl.load_workbook(f)
    out = {"sheets": [], "order": element_order(path)}
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if not hasattr(c, 'column_letter'):
                    continue  # covered part of a merge
                if c.value is None and not c.has_style:
                    continue
                b = c.border
                cells[c.coordinate] = {
                    "value": c.value if isinstance(c.value, (int, float, str)) or c.value is None
                    else str(c.value),
                    "type": c.data_type,
                    "font": [c.font.name, float(c.font.sz or 0), bool(c.font.b)],
                    "border": [b.left.style, b.right.style, b.top.style, b.bottom.style],
                    "h": c.alignment.horizontal,
                    "v": c.alignment.vertical,
                    "wrap": bool(c.alignment.wrap_text),
                    "fmt": c.number_format,
                }
        out["sheets"].append({
            "name": ws.title,
            "cells": cells,
            "merges": sorted(str(r) for r in ws.merged_cells.ranges),
            "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth},
            "hidden_cols": sorted(k for k, v in ws.column_dimensions.items() if v.hidden),
            "heights": {str(k): v.height for k, v in ws.row_dimensions.items()
                        if v.height is not None},
            "hidden_rows": sorted(k for k, v in ws.row_dimensions.items() if v.hidden),
        })
    json.dump(out, sys.stdout, ensure_ascii=False)


def make(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "外来表"
    ws["A1"] = "标题"
    ws["A1"].font = Font(name="Arial", size=14, bold=True)
    ws.merge_cells("A1:C1")
    ws["A2"] = 12.5
    ws["B2"] = "文本"
    thin = Side(style="thin")
    ws["B2"].border = Border(left=thin, right=thin, top=thin, bottom=thin)
    ws["C2"] = "=A2*2"
    ws.column_dimensions["B"].width = 20
    ws2 = wb.create_sheet("Second")
    ws2["B3"] = "x"
    ws2["B3"].alignment = Alignment(horizontal="right", wrap_text=True)
    wb.save(path)


if __name__ == "__main__":
    {"dump": dump, "make": make}[sys.argv[1]](sys.argv[2])
