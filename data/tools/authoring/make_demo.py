#!/usr/bin/env python3
"""Authoring script of the demo plan database and the dictionary's reference
areas (run by hand, not by the build; its output is kept as text under data/).

usage: make_demo.py DATA_DIR

Plane coordinates are Gauss-Krueger, 3-degree zones, on the ellipsoid of the
programs' projection (a = 6378140 m, 1/f = 298.257); they are computed here
once with PROJ's cs2cs and stored as text. Bounding boxes are the decimal
degrees that the programs derive from the stored texts.
"""
import math
import subprocess
import sys
import uuid

DATA = sys.argv[1]
ELLPS = "+a=6378140 +rf=298.257"
NS = uuid.UUID("6f1c2b7e-3d0a-4c55-9a0e-2d9b8c1e7f42")
EMPTY = '""'


def key(label):
    return uuid.uuid5(NS, label).hex.upper()


def zone_of(lon):
    return int(round(lon / 3.0))


def cs2cs(lines, args):
    out = subprocess.run(["cs2cs", "-f", "%.10f"] + args, input="\n".join(lines) + "\n",
                         capture_output=True, text=True, check=True).stdout
    return [tuple(float(v) for v in l.split()[:2]) for l in out.strip().splitlines()]


def to_plane(pts, zone):
    """(lon, lat) decimal degrees -> (X northing, Y easting with zone in front)."""
    tm = f"+proj=tmerc +lat_0=0 +lon_0={3 * zone} +k=1 +x_0=500000 +y_0=0 {ELLPS} +units=m"
    res = cs2cs([f"{lo} {la}" for lo, la in pts], f"+proj=longlat {ELLPS} +to {tm}".split())
    return [(n, zone * 1_000_000 + e) for e, n in res]


def to_geo(pts):
    """(X, Y with zone) -> (lon, lat) decimal degrees."""
    zone = int(pts[0][1] // 1_000_000)
    tm = f"+proj=tmerc +lat_0=0 +lon_0={3 * zone} +k=1 +x_0=500000 +y_0=0 {ELLPS} +units=m"
    res = cs2cs([f"{y - zone * 1_000_000} {x}" for x, y in pts], f"{tm} +to +proj=longlat {ELLPS}".split())
    return res


def dms_to_deg(text):
    d, f = text.split(".")
    f = (f + "00000000")[:8]
    return int(d) + int(f[0:2]) / 60 + int(f[2:4]) / 3600 + int(f[4:8]) / 36000000


def area_km2(geo_pts):
    zone = zone_of(sum(p[0] for p in geo_pts) / len(geo_pts))
    xy = to_plane(geo_pts, zone)
    s = 0.0
    for i in range(len(xy)):
        x1, y1 = xy[i]
        x2, y2 = xy[(i + 1) % len(xy)]
        s += x1 * y2 - x2 * y1
    return round(abs(s) / 2 / 1e6, 4)


def plane_area_km2(xy):
    s = 0.0
    for i in range(len(xy)):
        x1, y1 = xy[i]
        x2, y2 = xy[(i + 1) % len(xy)]
        s += x1 * y2 - x2 * y1
    return round(abs(s) / 2 / 1e6, 4)


def rect_dms(lon1, lon2, lat1, lat2):
    """Rectangle from packed-DMS bounds, clockwise from the north-west corner."""
    return [(lon1, lat2), (lon2, lat2), (lon2, lat1), (lon1, lat1)]


def plane_rect(lon, lat, w, h, jitter):
    """Plane quadrilateral around a centre: w east-west, h north-south, metres."""
    zone = zone_of(lon)
    (cx, cy), = to_plane([(lon, lat)], zone)
    cx, cy = round(cx), round(cy)
    j = jitter
    pts = [(cx + h / 2 + 0.37 * j, cy - w / 2 + 1.13 * j),
           (cx + h / 2 - 0.71 * j, cy + w / 2 + 0.29 * j),
           (cx - h / 2 + 0.53 * j, cy + w / 2 - 0.87 * j),
           (cx - h / 2 - 0.19 * j, cy - w / 2 + 0.61 * j)]
    return [(plane_value(x), plane_value(y)) for x, y in pts]


def plane_value(v):
    """Metres with two decimals below .60: the check tool runs its degree test
    (minutes and seconds below 60) on plane values too, so a plane right with
    .60 or more in a value would get a value-check finding."""
    whole = math.floor(v)
    return round(whole + math.floor((v - whole) * 60) / 100, 2)


class Shape:
    def __init__(self, geo_dms=None, plane=None):
        self.geo_dms = geo_dms
        self.plane = plane

    def degrees(self):
        if self.geo_dms:
            return [(dms_to_deg(a), dms_to_deg(b)) for a, b in self.geo_dms]
        return to_geo(self.plane)

    def box(self):
        d = self.degrees()
        return (min(p[0] for p in d), max(p[0] for p in d), min(p[1] for p in d), max(p[1] for p in d))

    def area(self):
        if self.plane:
            return plane_area_km2(self.plane)
        return area_km2(self.degrees())

    def area_text(self):
        pts = self.geo_dms or [(f"{x:.2f}", f"{y:.2f}") for x, y in self.plane]
        body = "".join(f"{a},{b}," for a, b in pts)
        return f"1,{len(pts)},{body}0,0,0,"

    def mine_text(self, top, bottom):
        pts = self.geo_dms or [(f"{x:.2f}", f"{y:.2f}") for x, y in self.plane]
        body = "".join(f"{i},{a},{b}," for i, (a, b) in enumerate(pts, 1))
        return f"1,{len(pts)},{body}{top},{bottom},,1,"


def fmt(v):
    if v is None:
        return ""
    if isinstance(v, float):
        return repr(round(v, 10))
    if v == "":
        return EMPTY
    return str(v)


def write(path, cols, rows):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\t".join(cols) + "\n")
        for r in rows:
            f.write("\t".join(fmt(r.get(c)) for c in cols) + "\n")


BOX = ["QT_LONGEAST_START", "QT_LONGEAST_END", "QT_LATNORTH_START", "QT_LATNORTH_END"]


def with_box(row, shape):
    row.update(dict(zip(BOX, shape.box())))
    return row


# ---------------------------------------------------------------- reference areas
Z1_SHAPE = Shape(geo_dms=[("114.1500", "25.3300"), ("114.2700", "25.3300"), ("114.3000", "25.3900"),
                          ("114.2700", "25.4500"), ("114.1500", "25.4500"), ("114.1200", "25.3900")])
Z2_SHAPE = Shape(geo_dms=rect_dms("115.0300", "115.1800", "25.4800", "26.0000"))

ref_cols = ["序号", "区域名称", "区域面积", "设立时间", "主要矿种", "批准文号", "区域坐标"]
kc = [
    (1, "江西省德兴—乐平铜金多金属矿整装勘查区", Shape(geo_dms=rect_dms("117.2400", "117.4800", "28.5400", "29.0600")),
     "2011-09-20", "铜矿、金矿", "国土资发〔2011〕142号"),
    (2, "江西省崇义—大余钨锡多金属矿整装勘查区", Z1_SHAPE, "2011-09-20", "钨矿、锡矿", "国土资发〔2011〕142号"),
    (3, "湖南省柿竹园—瑶岗仙钨锡多金属矿整装勘查区", Shape(geo_dms=rect_dms("113.0000", "113.1800", "25.2400", "25.4200")),
     "2012-11-05", "钨矿、锡矿、钼矿", "国土资发〔2012〕170号"),
]
gh = [
    (1, "江西省赣州市龙南稀土国家规划矿区", Shape(geo_dms=rect_dms("114.4200", "114.5400", "24.4800", "25.0000")),
     "2012-04-10", "离子吸附型稀土", "国土资发〔2012〕58号"),
    (2, "江西省赣州市定南稀土国家规划矿区", Shape(geo_dms=rect_dms("115.0000", "115.0900", "24.4200", "24.5100")),
     "2012-04-10", "离子吸附型稀土", "国土资发〔2012〕58号"),
    (3, "陕西省神东煤炭国家规划矿区", Shape(geo_dms=rect_dms("110.0000", "110.3600", "38.5400", "39.3600")),
     "2009-02-26", "煤", "国土资发〔2009〕23号"),
]
for name, table in (("整装勘查区", kc), ("国家规划区域", gh)):
    rows = [{"序号": n, "区域名称": nm, "区域面积": s.area(), "设立时间": d, "主要矿种": m, "批准文号": a,
             "区域坐标": s.area_text()} for n, nm, s, d, m, a in table]
    write(f"{DATA}/dict/{name}.tsv", ref_cols, rows)

# ---------------------------------------------------------------- plan database
GOV = ("360700", "江西省赣州市")
PROV = ("360000", "江西省")
write(f"{DATA}/plan/demo/DB_SYSTEM.tsv", ["NA_GOV_CODE", "NA_GOV_NAME", "NA_DB_Ver", "NA_APP_Ver"],
      [{"NA_GOV_CODE": GOV[0], "NA_GOV_NAME": GOV[1], "NA_DB_Ver": "NRVSET2", "NA_APP_Ver": "2.0.0"}])

main_cols = ["DQ_UID", "QT_SEQUENCE", "NA_AREA_NAME", "QT_TOTAL_AREA", "NA_AREA_TYPE", "DT_SETTED_DATE"] + BOX + [
    "NA_AREA_COORDINATE"]
majors = [
    ("赣县稀土重点矿区", "对国民经济具有重要价值的矿区", "2013-03-15",
     Shape(geo_dms=rect_dms("114.5000", "115.0000", "25.5000", "25.5800"))),
    ("于都—赣县钨稀土矿省级重点勘查区", "省级重点矿区（勘查区）", "2013-07-01", Z2_SHAPE),
    ("上犹县钨铋矿一般勘查区", "一般矿区（勘查区）", "2014-05-20",
     Shape(geo_dms=rect_dms("114.2000", "114.3000", "25.5500", "26.0200"))),
]
main_rows = []
for i, (nm, typ, d, s) in enumerate(majors, 1):
    main_rows.append(with_box({"DQ_UID": key("main:" + nm), "QT_SEQUENCE": i, "NA_AREA_NAME": nm,
                               "QT_TOTAL_AREA": s.area(), "NA_AREA_TYPE": typ, "DT_SETTED_DATE": d,
                               "NA_AREA_COORDINATE": s.area_text()}, s))
write(f"{DATA}/plan/demo/DB_MAIN_AREA_MESS.tsv", main_cols, main_rows)

Z1, Z2 = key("zoning:1"), key("zoning:2")
fa_cols = ["FAQ_UID", "QT_SEQUENCE", "NA_AREA_NAME", "QT_TOTAL_AREA", "NA_AREA_TYPE", "DT_APPROVE_DATE",
           "NA_APPROVE_NUMBER", "DQ_NAME", "DQ_UID", "NA_MAIN_MINE", "NA_OTHER_MINE", "NA_CONTROL_MINE",
           "NA_CP_GOV_CODE", "NA_CP_GOV_NAME", "NA_AP_GOV_CODE", "NA_AP_GOV_NAME", "NA_APPENDIX"] + BOX + [
    "NA_AREA_COORDINATE"]
fa_rows = [
    with_box({"FAQ_UID": Z1, "QT_SEQUENCE": 1, "NA_AREA_NAME": "赣州市崇义—大余钨锡多金属矿整装勘查区",
              "QT_TOTAL_AREA": Z1_SHAPE.area(), "NA_AREA_TYPE": "整装勘查区", "DT_APPROVE_DATE": "2012-06-18",
              "NA_APPROVE_NUMBER": "赣国土资字〔2012〕135号", "DQ_NAME": kc[1][1], "DQ_UID": "2",
              "NA_MAIN_MINE": "32014、32015", "NA_OTHER_MINE": "32017、32010", "NA_CONTROL_MINE": "钨矿",
              "NA_CP_GOV_CODE": GOV[0], "NA_CP_GOV_NAME": GOV[1], "NA_AP_GOV_CODE": PROV[0],
              "NA_AP_GOV_NAME": PROV[1], "NA_APPENDIX": "示范数据：整装勘查区内的矿业权设置区划。",
              "NA_AREA_COORDINATE": Z1_SHAPE.area_text()}, Z1_SHAPE),
    with_box({"FAQ_UID": Z2, "QT_SEQUENCE": 2, "NA_AREA_NAME": "赣州市于都—赣县钨稀土矿重点勘查区",
              "QT_TOTAL_AREA": Z2_SHAPE.area(), "NA_AREA_TYPE": "省级重点矿区（勘查区）",
              "DT_APPROVE_DATE": "2013-09-10", "NA_APPROVE_NUMBER": "赣国土资字〔2013〕88号",
              "DQ_NAME": majors[1][0], "DQ_UID": main_rows[1]["DQ_UID"], "NA_MAIN_MINE": "32014、52602",
              "NA_OTHER_MINE": "32015、42201", "NA_CONTROL_MINE": "钨矿、稀土矿", "NA_CP_GOV_CODE": GOV[0],
              "NA_CP_GOV_NAME": GOV[1], "NA_AP_GOV_CODE": PROV[0], "NA_AP_GOV_NAME": PROV[1],
              "NA_APPENDIX": "", "NA_AREA_COORDINATE": Z2_SHAPE.area_text()}, Z2_SHAPE),
]
write(f"{DATA}/plan/demo/DB_FORMULA_AREA_MESS.tsv", fa_cols, fa_rows)

KEYS = ["ITEM_UID", "FAQ_UID", "QT_SEQUENCE", "ID_MINE_NO"]


def right_rows(table, seq, zoning, label, minerals, main, mineral_cols):
    """Main row with the attributes and the first mineral, then one row per further mineral.

    Every mineral carries the quantities its units in 储量单位词表 call for (the
    completeness report wants both when a mineral has both units); an
    associated mineral shares the ore quantity of the deposit."""
    uid = key(f"{table}:{label}")
    rows = []
    for no, m in enumerate(minerals, 1):
        r = {"ITEM_UID": uid, "FAQ_UID": zoning, "QT_SEQUENCE": seq, "ID_MINE_NO": no}
        r.update({c: v for c, v in zip(mineral_cols, m)})
        if no == 1:
            r.update(main)
        rows.append(r)
    return rows


# --- existing mining rights
sm_cols = KEYS + ["QT_MAIN_MINE", "NA_MINE_TYPE", "NA_RESOURCE_RESERVES1", "NA_RESERVES_UNIT1",
                  "NA_RESOURCE_RESERVES2", "NA_RESERVES_UNIT2", "NA_MINE_NAME", "QT_DIGINGS_AREA", "ID_LICENCEID",
                  "DT_USEFULLIFE_START", "DT_USEFULLIFE_END", "NA_APPLY_PERSON", "NA_GOV_CODE", "NA_GOV_NAME",
                  "NA_MAP_NO", "NA_APPENDIX", "QT_DESIGN_SCOPE", "NA_SCOPE_UNIT", "QT_FACT_SCOPE",
                  "QT_SERVICE_YEAR"] + BOX + ["NA_AREA_COORDINATE"]
SM_MIN = ["QT_MAIN_MINE", "NA_MINE_TYPE", "NA_RESOURCE_RESERVES1", "NA_RESERVES_UNIT1", "NA_RESOURCE_RESERVES2",
          "NA_RESERVES_UNIT2"]
SM1 = Shape(plane=plane_rect(114.300, 25.610, 1600, 1200, 3))
sm = [
    (Z1, "崇义县长坑钨矿", SM1, "C3607002011041120110045", "2011-04-20", "2026-04-20", "崇义县宏鑫矿业有限公司", GOV,
     "G50E009005", 6, 5.2, 14, ("650", "150"),
     [(32014, "主要矿产", 4860.0, "吨(WO3)", 512.0, "万吨"), (32015, "共生矿产", 1320.0, "吨", 512.0, "万吨"),
      (32017, "伴生矿产", 410.0, "吨", 512.0, "万吨")]),
    (Z1, "大余县岭背钨矿", Shape(plane=plane_rect(114.400, 25.590, 1400, 1000, 5)), "C3600002010071130110012",
     "2010-07-20", "2030-07-20", "大余县岭背矿业有限责任公司", PROV, "G50E009007", 9, 8.5, 18, ("520", "-80"),
     [(32014, "主要矿产", 9870.0, "吨(WO3)", 860.0, "万吨"), (32010, "伴生矿产", 655.0, "吨", 860.0, "万吨")]),
    (Z1, "崇义县茅坪锡矿", Shape(geo_dms=rect_dms("114.2200", "114.2330", "25.4100", "25.4200")), "3607002012045",
     "2012-09-01", "2027-09-01", "崇义县茅坪锡业有限公司", GOV, "G50E008006", 3, 2.8, 10, ("480", "200"),
     [(32015, "主要矿产", 2150.0, "吨", 230.0, "万吨"), (32013, "共生矿产", 880.0, "吨", 230.0, "万吨")]),
    (Z2, "于都县黄沙坪钨矿", Shape(plane=plane_rect(115.100, 25.850, 1500, 1100, 7)), "C3607002013081230130021",
     "2013-08-12", "2028-08-12", "于都县黄沙坪矿业有限公司", GOV, "G50E007012", 5, 4.6, 12, ("600", "100"),
     [(32014, "主要矿产", 3520.0, "吨(WO3)", 410.0, "万吨"), (32019, "伴生矿产", 290.0, "吨", 410.0, "万吨")]),
    (Z2, "赣县区大埠稀土矿", Shape(geo_dms=rect_dms("115.1200", "115.1330", "25.5500", "25.5600")),
     "C3607002014031220140008", "2014-03-12", "2029-03-12", "赣州大埠稀土开发有限公司", GOV, "G50E006014", 2, 1.8,
     8, ("420", "280"),
     [(52602, "主要矿产", 6200.0, "吨(REO)", 95.0, "万吨"), (52606, "共生矿产", 1850.0, "吨(Y2O3)", 95.0, "万吨")]),
]
rows = []
for seq, (z, nm, s, lic, d1, d2, holder, gov, mapno, design, fact, years, elev, mins) in enumerate(sm, 1):
    main = with_box({"NA_MINE_NAME": nm, "QT_DIGINGS_AREA": s.area(), "ID_LICENCEID": lic, "DT_USEFULLIFE_START": d1,
                     "DT_USEFULLIFE_END": d2, "NA_APPLY_PERSON": holder, "NA_GOV_CODE": gov[0],
                     "NA_GOV_NAME": gov[1], "NA_MAP_NO": mapno, "NA_APPENDIX": "", "QT_DESIGN_SCOPE": float(design),
                     "NA_SCOPE_UNIT": "万吨/年", "QT_FACT_SCOPE": float(fact), "QT_SERVICE_YEAR": float(years),
                     "NA_AREA_COORDINATE": s.mine_text(*elev)}, s)
    rows += right_rows("SM", seq, z, nm, mins, main, SM_MIN)
write(f"{DATA}/plan/demo/DB_SETTED_MINING.tsv", sm_cols, rows)

# --- planned mining rights
pm_cols = KEYS + ["QT_MAIN_MINE", "NA_MINE_TYPE", "NA_RESOURCE_RESERVES1", "NA_RESERVES_UNIT1",
                  "NA_RESOURCE_RESERVES2", "NA_RESERVES_UNIT2", "NA_MINE_NAME", "QT_DIGINGS_AREA", "NA_SETTING_TYPE",
                  "NA_CONTROL_MINE", "NA_MAP_NO", "NA_APPENDIX"] + BOX + ["NA_AREA_COORDINATE"]
pm = [
    # New mining rights (空白区新设, 探矿权转采矿权) carry no total-quantity-controlled
    # mineral: the windows, the completeness report and the check tool all warn
    # about one.
    (Z1, "崇义县牛角窝锡矿区", Shape(geo_dms=rect_dms("114.2500", "114.2700", "25.3700", "25.3830")), "空白区新设", "",
     "G50E009008", ("560", "120"), [(32015, "主要矿产", 2600.0, "吨", 300.0, "万吨")], ""),
    # Lies across the north-east part of 崇义县长坑钨矿: the demo's deliberate overlap.
    (Z1, "崇义县长坑外围钼铋矿区", Shape(plane=plane_rect(114.307, 25.614, 1200, 1000, 2)), "空白区新设", "",
     "G50E009005", ("600", "200"),
     [(32017, "主要矿产", 1800.0, "吨", 210.0, "万吨"), (32010, "伴生矿产", 150.0, "吨", 210.0, "万吨")],
     "与已设采矿权部分重叠，待核实。"),
    (Z1, "崇义县石背萤石矿区", Shape(plane=plane_rect(114.340, 25.700, 1000, 800, 4)), "探矿权转采矿权", "",
     "G50E008007", ("450", "300"), [(63001, "主要矿产", 310.0, "万吨(CaF2)", 60.0, "万吨")], ""),
    (Z2, "赣县区韩坊稀土矿区", Shape(plane=plane_rect(115.270, 25.820, 900, 700, 6)), "已设采矿权整合", "稀土矿",
     "G50E007015", ("380", "260"), [(52602, "主要矿产", 2400.0, "吨(REO)", 45.0, "万吨")], ""),
    (Z2, "于都县银坑铅锌矿区", Shape(geo_dms=rect_dms("115.0500", "115.0630", "25.5700", "25.5800")), "空白区新设", "",
     "G50E006012", ("500", "100"),
     [(32006, "主要矿产", 36000.0, "吨", 420.0, "万吨"), (32009, "共生矿产", 52000.0, "吨", 420.0, "万吨"),
      (42300, "伴生矿产", 85.0, "吨", 420.0, "万吨")], ""),
]
rows = []
for seq, (z, nm, s, typ, ctrl, mapno, elev, mins, note) in enumerate(pm, 1):
    main = with_box({"NA_MINE_NAME": nm, "QT_DIGINGS_AREA": s.area(), "NA_SETTING_TYPE": typ, "NA_CONTROL_MINE": ctrl,
                     "NA_MAP_NO": mapno, "NA_APPENDIX": note, "NA_AREA_COORDINATE": s.mine_text(*elev)}, s)
    rows += right_rows("PM", seq, z, nm, mins, main, SM_MIN)
write(f"{DATA}/plan/demo/DB_PLAN_MINING.tsv", pm_cols, rows)

# --- existing exploration rights
sp_cols = KEYS + ["QT_PERAMBULATE_MINE", "NA_RESOURCE_RESERVES1", "NA_RESERVES_UNIT1", "NA_RESOURCE_RESERVES2",
                  "NA_RESERVES_UNIT2", "NA_ITEM_NAME", "QT_TOTAL_AREA", "NA_PERAMBULATE_PHASE", "ID_LICENCEID",
                  "DT_USEFULLIFE_START", "DT_USEFULLIFE_END", "NA_APPLY_PERSON", "NA_GOV_CODE", "NA_GOV_NAME",
                  "NA_MAP_NO", "NA_APPENDIX"] + BOX + ["NA_AREA_COORDINATE"]
SP_MIN = ["QT_PERAMBULATE_MINE", "NA_RESOURCE_RESERVES1", "NA_RESERVES_UNIT1", "NA_RESOURCE_RESERVES2",
          "NA_RESERVES_UNIT2"]
sp = [
    (Z1, "江西省崇义县长坑外围钨矿详查", Shape(geo_dms=rect_dms("114.1600", "114.1800", "25.3930", "25.4130")), "详查",
     "T36520090302025431", "2024-03-02", "2027-03-02", "江西省地质矿产勘查开发局九〇八大队", "G50E008005",
     [(32014, 1200.0, "吨(WO3)", 150.0, "万吨"), (32015, 300.0, "吨", 150.0, "万吨")]),
    (Z1, "江西省大余县左拔锡矿普查", Shape(geo_dms=rect_dms("114.1900", "114.2100", "25.3400", "25.3530")), "普查",
     "3600000930215", "2023-09-15", "2026-09-15", "江西省有色地质勘查局一队", "G50E010006",
     [(32015, 680.0, "吨", 85.0, "万吨")]),
    (Z2, "江西省于都县小溪金矿普查", Shape(geo_dms=rect_dms("115.0800", "115.1000", "25.4900", "25.5030")), "普查",
     "T36320100402003376", "2024-04-02", "2027-04-02", "江西省核工业地质局二六一大队", "G50E007013",
     [(42201, 1500.0, "千克", 60.0, "万吨")]),
    (Z2, "江西省赣县区长洛稀土矿详查", Shape(geo_dms=rect_dms("115.1500", "115.1700", "25.5800", "25.5930")), "详查",
     "T36520110702018829", "2025-07-02", "2028-07-02", "江西省地质调查研究院", "G50E006015",
     [(52602, 4200.0, "吨(REO)", 80.0, "万吨"), (52606, 900.0, "吨(Y2O3)", 80.0, "万吨")]),
    (Z2, "江西省于都县葛坳钨矿勘探", Shape(plane=plane_rect(115.200, 25.880, 1800, 1400, 8)), "勘探（勘查区）",
     "T36520080602011254", "2024-06-02", "2027-06-02", "江西省地质矿产勘查开发局赣南地质调查大队", "G50E007014",
     [(32014, 5400.0, "吨(WO3)", 620.0, "万吨")]),
]
rows = []
for seq, (z, nm, s, phase, lic, d1, d2, holder, mapno, mins) in enumerate(sp, 1):
    main = with_box({"NA_ITEM_NAME": nm, "QT_TOTAL_AREA": s.area(), "NA_PERAMBULATE_PHASE": phase,
                     "ID_LICENCEID": lic, "DT_USEFULLIFE_START": d1, "DT_USEFULLIFE_END": d2,
                     "NA_APPLY_PERSON": holder, "NA_GOV_CODE": PROV[0], "NA_GOV_NAME": PROV[1],
                     "NA_MAP_NO": mapno, "NA_APPENDIX": "", "NA_AREA_COORDINATE": s.area_text()}, s)
    rows += right_rows("SP", seq, z, nm, mins, main, SP_MIN)
write(f"{DATA}/plan/demo/DB_SETTED_PERAMBULATE.tsv", sp_cols, rows)

# --- planned exploration rights
pp_cols = KEYS + ["QT_PERAMBULATE_MINE", "NA_ITEM_NAME", "QT_TOTAL_AREA", "NA_PERAMBULATE_PHASE",
                  "NA_PERAMBULATE_GRADE", "NA_HAZARD_TYPE", "NA_SETTING_TYPE", "NA_CONTROL_MINE", "NA_MAP_NO",
                  "NA_APPENDIX", "QT_INPUT_YEAR", "NA_SELL_TREAMENT", "IN_CONTRIBUTION_KIND"] + BOX + [
    "NA_AREA_COORDINATE"]
pp = [
    # Zoning 1 is an 整装勘查区: its new blank-area rights carry the release plan.
    (Z1, "江西省崇义县石门坑钨锡矿勘查", Shape(geo_dms=rect_dms("114.2300", "114.2530", "25.4300", "25.4430")), "普查",
     "普查", "低风险", "空白区新设", "钨矿", "G50E008006", (2027, "挂牌", "社会出资"), [32014, 32015]),
    (Z1, "江西省大余县洪水寨锡矿勘查", Shape(plane=plane_rect(114.430, 25.660, 2000, 1500, 9)), "预查", "调查评价",
     "高风险", "空白区新设", "", "G50E009009", (2028, "招标", "国家财政出资"), [32015]),
    (Z1, "江西省崇义县铅厂铜矿勘查", Shape(geo_dms=rect_dms("114.2800", "114.2900", "25.3900", "25.4000")), "详查", "详查",
     "无风险", "已设探矿权整合", "", "G50E009008", (None, None, None), [32013]),
    (Z2, "江西省于都县禾丰锡矿预查", Shape(geo_dms=rect_dms("115.1300", "115.1500", "25.5000", "25.5130")), "预查", "预查",
     "高风险", "空白区新设", "", "G50E007015", (None, None, None), [32015]),
    (Z2, "江西省于都县铁山垅钨矿普查", Shape(geo_dms=rect_dms("115.0400", "115.0600", "25.5200", "25.5330")), "普查", "普查",
     "低风险", "已设探矿权调整", "钨矿", "G50E007012", (None, None, None), [32014]),
    # Shares the whole east edge of 江西省大余县左拔锡矿普查 and nothing more:
    # the overlap check passes it.
    (Z1, "江西省大余县左拔东锡矿详查", Shape(geo_dms=rect_dms("114.2100", "114.2300", "25.3400", "25.3530")), "详查",
     "详查", "无风险", "已设探矿权整合", "", "G50E010006", (None, None, None), [32015]),
]
rows = []
for seq, (z, nm, s, phase, grade, hazard, typ, ctrl, mapno, release, mins) in enumerate(pp, 1):
    main = with_box({"NA_ITEM_NAME": nm, "QT_TOTAL_AREA": s.area(), "NA_PERAMBULATE_PHASE": phase,
                     "NA_PERAMBULATE_GRADE": grade, "NA_HAZARD_TYPE": hazard, "NA_SETTING_TYPE": typ,
                     "NA_CONTROL_MINE": ctrl, "NA_MAP_NO": mapno, "NA_APPENDIX": "",
                     "QT_INPUT_YEAR": release[0], "NA_SELL_TREAMENT": release[1],
                     "IN_CONTRIBUTION_KIND": release[2], "NA_AREA_COORDINATE": s.area_text()}, s)
    rows += right_rows("PP", seq, z, nm, [(m,) for m in mins], main, ["QT_PERAMBULATE_MINE"])
write(f"{DATA}/plan/demo/DB_PLAN_PERAMBULATE.tsv", pp_cols, rows)
print("ok")
