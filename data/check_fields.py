#!/usr/bin/python3
"""Checks for the location table's answer fields (data/location_fields.tsv).

Small inputs pin down the rules of location_fields.py; the committed fields
are then checked against the committed data/locations.txt and the hand-kept
tables.  Needs neither the source package nor python3-phonenumbers, so it
runs on its own; data/check_generated.py runs these checks too.

    /usr/bin/python3 data/check_fields.py
"""

import collections
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import location_fields as lf  # noqa: E402

TABLE = os.path.join(HERE, "locations.txt")
FIELDS = os.path.join(HERE, "location_fields.tsv")
ORGANISATION_LINES = os.path.join(HERE, "organisation_lines.txt")
ORGANISATION_FIELDS = os.path.join(HERE, "organisation_fields.tsv")
MOBILE_AREA_CODES = os.path.join(HERE, "mobile_area_codes.tsv")


def write(directory, name, text):
    path = os.path.join(directory, name)
    with open(path, "w", encoding="utf-8", newline="") as handle:
        handle.write(text)
    return path


def override(province, city, code):
    return lf.Override(province, city, code, "why")


class PlaceRules(unittest.TestCase):
    def test_province_and_city(self):
        cases = [
            ("广东省深圳市", ("广东省", "深圳市")),
            ("北京市", ("北京市", "北京市")),                     # a municipality is its city
            ("天津", ("天津", "天津")),                           # as the data writes it
            ("重庆市万州区", ("重庆市", "重庆市")),
            ("辽宁省沈阳市、铁岭市、抚顺市", ("辽宁省", "沈阳市")),  # the first, the code's
            ("广西梧州市", ("广西", "梧州市")),
            ("广西壮族自治区梧州市", ("广西壮族自治区", "梧州市")),  # the longer name wins
            ("黑龙江省大兴安岭地区", ("黑龙江省", "大兴安岭地区")),
            ("广东省", ("广东省", "")),                           # the province alone
        ]
        for place, expected in cases:
            with self.subTest(place=place):
                self.assertEqual(lf.province_and_city(place), expected)
        for place in ("梧州市", "广东省深圳市、", "中国电信"):
            with self.subTest(place=place):
                with self.assertRaises(ValueError):
                    lf.province_and_city(place)

    def test_codes_by_city(self):
        rows = [lf.fixed_row("024", "辽宁省沈阳市、铁岭市"), lf.fixed_row("0410", "辽宁省铁岭市"),
                lf.fixed_row("010", "北京市"), lf.fixed_row("0531", "山东省济南市"),
                lf.fixed_row("0634", "山东省济南市")]
        self.assertEqual(lf.codes_by_city(rows), {
            ("辽宁省", "沈阳市"): {"024"}, ("辽宁省", "铁岭市"): {"024", "0410"},
            ("北京市", "北京市"): {"010"}, ("山东省", "济南市"): {"0531", "0634"}})


FIXED_CODES = lf.codes_by_city([
    lf.fixed_row("0755", "广东省深圳市"), lf.fixed_row("024", "辽宁省沈阳市、铁岭市"),
    lf.fixed_row("0410", "辽宁省铁岭市"), lf.fixed_row("0774", "广西梧州市"),
    lf.fixed_row("010", "北京市")])
SHENZHEN, TIELING, HEZHOU = ("广东省", "深圳市"), ("辽宁省", "铁岭市"), ("广西", "贺州市")
CITIES = {SHENZHEN, TIELING, HEZHOU, ("北京市", "北京市")}
OVERRIDES = {TIELING: override(*TIELING, "024"), HEZHOU: override(*HEZHOU, "0774")}


class MobileAreaCodes(unittest.TestCase):
    def test_data_and_overrides(self):
        self.assertEqual(lf.mobile_area_codes(CITIES, FIXED_CODES, OVERRIDES), {
            SHENZHEN: "0755", TIELING: "024", HEZHOU: "0774", ("北京市", "北京市"): "010"})

    def test_problems_stop_it(self):
        cases = [
            ("two codes, no override", {HEZHOU: OVERRIDES[HEZHOU]},
             "铁岭市: fixed lines give 024 0410"),
            ("no code, no override", {TIELING: OVERRIDES[TIELING]},
             "贺州市: fixed lines give no area code"),
            ("repeats the data", {**OVERRIDES, SHENZHEN: override(*SHENZHEN, "0755")},
             "深圳市 0755 repeats"),
            ("a code no line has", {**OVERRIDES, SHENZHEN: override(*SHENZHEN, "0756")},
             "深圳市 0756: no fixed line"),
            ("stale", {**OVERRIDES, ("广西", "来宾市"): override("广西", "来宾市", "0772")},
             "来宾市 matches no mobile place"),
        ]
        for what, overrides, message in cases:
            with self.subTest(what=what):
                with self.assertRaisesRegex(SystemExit, message):
                    lf.mobile_area_codes(CITIES, FIXED_CODES, overrides)

    def test_read_overrides(self):
        good = "# province\tcity\tcode\twhy\n辽宁省\t铁岭市\t024\t0410 merged\n"
        bad = [
            "辽宁省\t铁岭市\t024\n",                            # no reason
            "辽宁省\t铁岭市\t024\t\n",                          # empty reason
            "辽宁省\t铁岭市\t24\tx\n",                          # not an area code
            "辽宁省\t铁岭市\t024\tx\r\n",
            good + "辽宁省\t铁岭市\t0410\tx\n",                 # twice
        ]
        with tempfile.TemporaryDirectory() as tmp:
            path = write(tmp, "overrides.tsv", good)
            self.assertEqual(lf.read_overrides(path),
                             {TIELING: lf.Override("辽宁省", "铁岭市", "024", "0410 merged")})
            for text in bad:
                with self.subTest(text=text):
                    write(tmp, "overrides.tsv", text)
                    with self.assertRaises(SystemExit):
                        lf.read_overrides(path)


ORG_ROW = lf.Row("0830-3152069", "四川省泸州市", "fixed", "四川省", "泸州市", "", "0830")


class Layout(unittest.TestCase):
    def test_row_finder(self):
        rows = [lf.fixed_row("0551", "安徽省合肥市"), lf.fixed_row("0565", "安徽省合肥市"),
                lf.mobile_row("北京市", "北京市", "", "010"), lf.fixed_row("010", "北京市"),
                lf.carrier_row("中国电信"), ORG_ROW, lf.fixed_row("0830", "四川省泸州市")]
        find = lf.row_finder(rows)
        cases = [
            ("056512", "安徽省合肥市", "0565"),
            ("055112", "安徽省合肥市", "0551"),
            ("1349000", "北京市", ""),              # the empty prefix matches any key
            ("010000", "北京市", "010"),            # the longer prefix wins
            ("199123", "中国电信", ""),
            ("0830-3152069", "四川省泸州市", "0830-3152069"),
            ("083012", "四川省泸州市", "0830"),
        ]
        for key, location, prefix in cases:
            with self.subTest(key=key):
                self.assertEqual(find(key, location).prefix, prefix)
        self.assertIsNone(find("057112", "安徽省合肥市"))
        self.assertIsNone(find("010000", "上海市"))

    def test_sorted_rows(self):
        rows = [lf.fixed_row("0755", "广东省深圳市"), lf.carrier_row("中国电信"),
                lf.fixed_row("0755", "广东省深圳市"), ORG_ROW._replace(prefix="0830")]
        self.assertEqual([(r.location, r.prefix) for r in lf.sorted_rows(rows)],
                         [("中国电信", ""), ("四川省泸州市", "0830"), ("广东省深圳市", "0755")])
        bad = [
            ("pair with other fields", [ORG_ROW, ORG_ROW._replace(city="宜宾市")]),
            ("comma in a field", [ORG_ROW._replace(city="泸州市,")]),
            ("tab in the location", [ORG_ROW._replace(location="四川\t泸州")]),
        ]
        for what, rows in bad:
            with self.subTest(what=what):
                with self.assertRaises(SystemExit):
                    lf.sorted_rows(rows)
        self.assertEqual(lf.sorted_rows([ORG_ROW._replace(location="a,b,")])[0].location, "a,b,")

    def test_parse_fields(self):
        header = "\t".join(lf.HEADER) + "\n"
        row = "\t".join(ORG_ROW) + "\n"
        self.assertEqual(lf.parse_fields(lf.fields_bytes([ORG_ROW])), [ORG_ROW])
        self.assertEqual(lf.parse_fields(header.encode()), [])
        bad = ["", header + "a\tb\n", header + row.replace("\n", "\r\n"),
               header + row[:-1], "prefix\tlocation\n" + row]
        for text in bad:
            with self.subTest(text=text):
                with self.assertRaises(ValueError):
                    lf.parse_fields(text.encode())

    def test_read_organisation_fields(self):
        row = "\t".join(ORG_ROW) + "\n"
        bad = [row.replace("0830-3152069", "", 1),         # no key
               row.replace("fixed", "organisation"),        # no such kind
               row.replace("\t0830\n", "\n")]               # a field short
        with tempfile.TemporaryDirectory() as tmp:
            path = write(tmp, "org.tsv", "# a comment\n" + row)
            self.assertEqual(lf.read_organisation_fields(path), [ORG_ROW])
            for text in bad:
                with self.subTest(text=text):
                    write(tmp, "org.tsv", text)
                    with self.assertRaises(SystemExit):
                        lf.read_organisation_fields(path)

    def test_organisation_rows(self):
        lines = ["0830-3152069,四川省泸州市", "0830-3152069,四川省泸州市", "89460000,北京市顺义区南彩镇"]
        other = ORG_ROW._replace(prefix="89460000", location="北京市顺义区南彩镇")
        self.assertEqual(lf.organisation_rows(lines, [ORG_ROW, other]), [ORG_ROW, other])
        cases = [("missing", [ORG_ROW], "no fields for 89460000"),
                 ("stale", [ORG_ROW, other, ORG_ROW._replace(prefix="0830")],
                  "fields for 0830,四川省泸州市, which is no"),
                 ("twice", [ORG_ROW, other, ORG_ROW], "given twice")]
        for what, rows, message in cases:
            with self.subTest(what=what):
                with self.assertRaisesRegex(SystemExit, message):
                    lf.organisation_rows(lines, rows)


def read_lines(path):
    with open(path, "rb") as handle:
        return handle.read().decode("utf-8").split("\n")[:-1]


class CommittedFields(unittest.TestCase):
    """data/location_fields.tsv against data/locations.txt as committed."""

    @classmethod
    def setUpClass(cls):
        with open(FIELDS, "rb") as handle:
            cls.raw = handle.read()
        cls.rows = lf.parse_fields(cls.raw)
        cls.org_lines = set(read_lines(ORGANISATION_LINES))
        cls.org_keys = {line.split(",", 1)[0] for line in cls.org_lines}
        cls.lines = sorted(set(read_lines(TABLE)))
        cls.overrides = lf.read_overrides(MOBILE_AREA_CODES)
        cls.by_kind = collections.defaultdict(list)
        for row in cls.rows:
            if row.prefix not in cls.org_keys:
                cls.by_kind[row.kind].append(row)

    def test_layout(self):
        # Written again through the writer, which sorts and refuses commas
        # and tabs, the file must come out byte for byte.
        self.assertEqual(lf.fields_bytes(self.rows), self.raw)
        self.assertEqual(set(self.by_kind), set(lf.KINDS), "generated rows of each kind")
        for row in self.rows:
            with self.subTest(row=row):
                self.assertTrue(row.area_code == "" or lf.AREA_CODE.fullmatch(row.area_code))

    def test_every_line_finds_its_row(self):
        find = lf.row_finder(self.rows)
        wrong = []
        used = set()
        for line in self.lines:
            key, location = line.split(",", 1)
            row = find(key, location)
            used.add(row)
            if row is None or (row.kind, row.prefix) != self.expected(key, line, row):
                wrong.append((line, row))
        # Listed whole when few, so that one bad row does not bury the rest.
        self.assertEqual(wrong[:10], [], "%d lines find no row or the wrong one" % len(wrong))
        self.assertEqual(set(self.rows) - used, set(), "rows no line finds")

    def expected(self, key, line, row):
        """(kind, prefix) of the row a line must find: an organisation line
        its own key's; a fixed line its area code's, the key beginning with
        it; mobile and carrier-only lines the empty prefix."""
        if line in self.org_lines:
            return row.kind, key
        if len(key) == 6 and key.startswith("0"):
            return lf.FIXED, row.area_code if key.startswith(row.area_code) else None
        return lf.MOBILE if len(key) == 7 else lf.CARRIER, ""

    def test_organisation_rows_are_the_hand_kept_ones(self):
        kept = lf.read_organisation_fields(ORGANISATION_FIELDS)
        self.assertEqual(sorted(r for r in self.rows if r.prefix in self.org_keys), sorted(kept))

    def test_carrier_rows(self):
        for row in self.by_kind[lf.CARRIER]:
            self.assertEqual(row, lf.Row("", row.location, lf.CARRIER, "", "", row.location, ""))

    def test_places_agree_with_text(self):
        for row in self.by_kind[lf.FIXED] + self.by_kind[lf.MOBILE]:
            place, _, carrier = row.location.partition(" ")
            with self.subTest(row=row):
                self.assertEqual(carrier, row.carrier)
                self.assertIn(row.province, lf.PROVINCES)
                self.assertTrue(place.startswith(row.province))
                names = place[len(row.province):].split("、")
                if row.city == row.province:
                    self.assertIn(row.province, lf.MUNICIPALITIES)
                else:
                    self.assertEqual(names[0], row.city)

    def fixed_codes(self):
        """(province, name) -> area codes of the generated fixed rows whose
        text lists that name."""
        codes = collections.defaultdict(set)
        for row in self.by_kind[lf.FIXED]:
            place = row.location
            names = place[len(row.province):].split("、") if place != row.province else [place]
            for name in names:
                codes[(row.province, name)].add(row.area_code)
        return codes

    def test_mobile_area_codes(self):
        codes = self.fixed_codes()
        for row in self.by_kind[lf.MOBILE]:
            city = (row.province, row.city)
            with self.subTest(row=row):
                if not row.city:
                    self.assertEqual(row.area_code, "")
                elif city in self.overrides:
                    self.assertEqual(row.area_code, self.overrides[city].area_code)
                else:
                    self.assertEqual(codes[city], {row.area_code})

    def test_every_override_is_used(self):
        codes = self.fixed_codes()
        mobile = {(r.province, r.city, r.area_code) for r in self.by_kind[lf.MOBILE]}
        all_codes = {r.area_code for r in self.by_kind[lf.FIXED]}
        for city, rule in self.overrides.items():
            with self.subTest(city=city):
                self.assertIn((*city, rule.area_code), mobile)
                self.assertNotEqual(codes[city], {rule.area_code})
                self.assertIn(rule.area_code, all_codes)


if __name__ == "__main__":
    unittest.main()
