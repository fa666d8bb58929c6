"""Independent reader for the GIS-export tests (pyshp).

  gis_probe.py dump STEM   prints the shapefile STEM.shp/.shx/.dbf as JSON:
                           the code page of STEM.cpg, the field names, and per
                           record its attribute values and its rings (points,
                           signed area: negative for a clockwise ring).
"""
import json
import sys

import shapefile


def signed_area(points):
    s = 0.0
    for (x1, y1), (x2, y2) in zip(points, points[1:]):
        s += x1 * y2 - x2 * y1
    return s / 2


def dump(stem):
    with open(stem + ".cpg", encoding="ascii") as f:
        cpg = f.read().strip()
    r = shapefile.Reader(stem, encoding=cpg)
    out = {"cpg": cpg, "shapeType": r.shapeType, "bbox": list(r.bbox),
           "fields": [f[0] for f in r.fields[1:]], "records": []}
    for sr in r.iterShapeRecords():
        shape = sr.shape
        parts = list(shape.parts) + [len(shape.points)]
        rings = []
        for a, b in zip(parts, parts[1:]):
            pts = [list(p) for p in shape.points[a:b]]
            rings.append({"points": pts, "area": signed_area(pts)})
        out["records"].append({
            "values": [v if isinstance(v, (int, float, str)) or v is None else str(v)
                       for v in sr.record],
            "rings": rings,
        })
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "dump":
        dump(sys.argv[2])
    else:
        sys.exit(__doc__)
