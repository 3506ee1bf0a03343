"""The answer fields of the location table: data/location_fields.tsv.

One row per distinct (prefix, location) of data/locations.txt, giving the
kind of entry, its province, prefecture-level city, carrier and area code.
A line `key,location` takes the row with its location whose prefix is the
longest one key begins with (an empty prefix matches every key).  Fixed-line
rows have the area code as prefix, since one text can stand under two area
codes; mobile and carrier-only rows an empty one, their text deciding their
fields; organisation rows come from a hand-kept file.

Needs nothing but the standard library, so that the committed files can be
checked without the source package or python3-phonenumbers.
"""

import collections
import re

import place_names

HEADER = ("prefix", "location", "kind", "province", "city", "carrier", "area_code")
FIXED, MOBILE, CARRIER = "fixed", "mobile", "carrier"
KINDS = (FIXED, MOBILE, CARRIER)
AREA_CODE = re.compile(r"0\d{2,4}")


class Row(collections.namedtuple("Row", HEADER)):
    pass


class Override(collections.namedtuple("Override", "province city area_code reason")):
    pass


MUNICIPALITIES = ("北京市", "天津市", "上海市", "重庆市", "北京", "天津", "上海", "重庆")
# Province-level names in the full and the short forms place texts use
# ("广西梧州市", "内蒙古兴安盟", "天津").
PROVINCES = MUNICIPALITIES + (
    "河北省", "山西省", "辽宁省", "吉林省", "黑龙江省", "江苏省", "浙江省", "安徽省", "福建省",
    "江西省", "山东省", "河南省", "湖北省", "湖南省", "广东省", "海南省", "四川省", "贵州省",
    "云南省", "陕西省", "甘肃省", "青海省", "台湾省",
    "内蒙古自治区", "广西壮族自治区", "西藏自治区", "宁夏回族自治区", "新疆维吾尔自治区",
    "内蒙古", "广西", "西藏", "宁夏", "新疆",
    "香港特别行政区", "澳门特别行政区", "香港", "澳门")


def province_of(place):
    """The province-level name place begins with, as it writes it."""
    found = [name for name in PROVINCES if place.startswith(name)]
    if not found:
        raise ValueError("place %r begins with no province-level name" % place)
    return max(found, key=len)


def listed_names(place):
    """(province, the names listed after it); refuses an empty name."""
    province = province_of(place)
    if len(place) == len(province):
        return province, []
    names = place_names.names_of(place, province)
    if not all(names):
        raise ValueError("place %r lists an empty name" % place)
    return province, names


def province_and_city(place):
    """The province and the prefecture-level city a place text names: a
    municipality is its own city; of several names the first, after which
    the area code is named; no city where only the province is named."""
    province, names = listed_names(place)
    if province in MUNICIPALITIES:
        return province, province
    return province, names[0] if names else ""


def fixed_row(area_code, place):
    province, city = province_and_city(place)
    return Row(area_code, place, FIXED, province, city, "", area_code)


def carrier_row(carrier):
    return Row("", carrier, CARRIER, "", "", carrier, "")


def mobile_row(text, place, carrier, area_code):
    province, city = province_and_city(place)
    return Row("", text, MOBILE, province, city, carrier, area_code)


def codes_by_city(fixed_rows):
    """(province, name) -> the area codes of the fixed-line rows whose text
    lists that name anywhere, or is that municipality."""
    codes = collections.defaultdict(set)
    for row in fixed_rows:
        province, names = listed_names(row.location)
        if province in MUNICIPALITIES:
            names = [province]
        for name in names:
            codes[(province, name)].add(row.area_code)
    return codes


def read_overrides(path):
    """The rows of the mobile area-code override table; refuses a malformed
    one or a city given twice."""
    overrides = {}
    for where, fields in _tsv_rows(path, 4):
        override = Override(*fields)
        if not all(fields):
            raise SystemExit("%s: every field must be filled in" % where)
        if not AREA_CODE.fullmatch(override.area_code):
            raise SystemExit("%s: %r is no area code" % (where, override.area_code))
        city = (override.province, override.city)
        if city in overrides:
            raise SystemExit("%s: %s%s given twice" % (where, *city))
        overrides[city] = override
    return overrides


def mobile_area_codes(cities, fixed_codes, overrides):
    """city -> area code for the (province, city) pairs of mobile places
    that have a city: the one code the fixed-line rows use for that city,
    or the override's.  Stops on a city with none or several codes and no
    override, and on an override that is unused, repeats what the data
    says already, or gives a code no fixed-line row uses."""
    used_codes = set().union(*fixed_codes.values())
    problems = []
    chosen = {}
    for city in sorted(cities):
        codes = fixed_codes.get(city, set())
        override = overrides.get(city)
        if override is not None:
            if codes == {override.area_code}:
                problems.append("override %s%s %s repeats what the data says"
                                % (*city, override.area_code))
            elif override.area_code not in used_codes:
                problems.append("override %s%s %s: no fixed line has that code"
                                % (*city, override.area_code))
            chosen[city] = override.area_code
        elif len(codes) == 1:
            chosen[city] = next(iter(codes))
        else:
            problems.append("%s%s: fixed lines give %s; settle it in the override table"
                            % (*city, " ".join(sorted(codes)) or "no area code"))
    for city in sorted(set(overrides) - set(cities)):
        problems.append("override %s%s matches no mobile place" % city)
    if problems:
        raise SystemExit("mobile area codes:\n  " + "\n  ".join(problems))
    return chosen


def read_organisation_fields(path):
    """The hand-kept rows of the organisation lines, in the output layout."""
    rows = []
    for where, fields in _tsv_rows(path, len(HEADER)):
        row = Row(*fields)
        if not row.prefix or row.kind not in KINDS:
            raise SystemExit("%s: expected a key as prefix and a kind of %s"
                             % (where, "/".join(KINDS)))
        rows.append(row)
    return rows


def _tsv_rows(path, width):
    """(where, fields) of each line of a hand-kept table that is no comment."""
    with open(path, encoding="utf-8", newline="") as handle:
        for lineno, line in enumerate(handle, 1):
            where = "%s:%d" % (path, lineno)
            if not line.endswith("\n") or "\r" in line:
                raise SystemExit("%s: expected a line ending in a line feed" % where)
            line = line[:-1]
            if line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != width:
                raise SystemExit("%s: expected %d tab-separated fields" % (where, width))
            yield where, fields


def sorted_rows(rows):
    """The rows in the file's order, (location, prefix); refuses a pair
    given twice with different fields or a field that would break the
    layout (a location may hold commas, being copied from the table)."""
    by_pair = {}
    for row in rows:
        for name, value in zip(HEADER, row):
            bad = "\t\n\r" if name == "location" else "\t\n\r,"
            if any(c in value for c in bad):
                raise SystemExit("field %s of %r holds a tab, line break or comma" % (name, row))
        pair = (row.location, row.prefix)
        if by_pair.setdefault(pair, row) != row:
            raise SystemExit("rows %r and %r share their prefix and location"
                             % (by_pair[pair], row))
    return [by_pair[pair] for pair in sorted(by_pair)]


def fields_bytes(rows):
    lines = ["\t".join(HEADER)] + ["\t".join(row) for row in sorted_rows(rows)]
    return "".join(line + "\n" for line in lines).encode("utf-8")


def parse_fields(raw):
    """The rows of a location_fields.tsv, checking its layout."""
    text = raw.decode("utf-8")
    if not text.endswith("\n") or "\r" in text:
        raise ValueError("expected LF-terminated lines")
    lines = text[:-1].split("\n")
    if lines[0] != "\t".join(HEADER):
        raise ValueError("header is %r" % lines[0])
    rows = []
    for lineno, line in enumerate(lines[1:], 2):
        fields = line.split("\t")
        if len(fields) != len(HEADER):
            raise ValueError("line %d: %d fields" % (lineno, len(fields)))
        rows.append(Row(*fields))
    return rows


def row_finder(rows):
    """A function (key, location) -> the row the build picks, or None."""
    by_location = collections.defaultdict(dict)
    for row in rows:
        by_location[row.location][row.prefix] = row

    def find(key, location):
        prefixes = by_location.get(location, {})
        for end in range(len(key), -1, -1):
            row = prefixes.get(key[:end])
            if row is not None:
                return row
        return None

    return find


def organisation_rows(lines, rows):
    """rows, the hand-kept fields, once they are checked to give exactly one
    row for each distinct key,location of the organisation lines."""
    wanted = {tuple(line.split(",", 1)) for line in lines}
    given = collections.Counter((row.prefix, row.location) for row in rows)
    problems = ["no fields for %s,%s" % pair for pair in sorted(wanted - set(given))]
    problems += ["fields for %s,%s, which is no organisation line" % pair
                 for pair in sorted(set(given) - wanted)]
    problems += ["fields for %s,%s given twice" % pair
                 for pair, count in sorted(given.items()) if count > 1]
    if problems:
        raise SystemExit("organisation fields:\n  " + "\n  ".join(problems))
    return rows
