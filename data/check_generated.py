#!/usr/bin/python3
"""Checks for data/generate_table.py.

Small tables pin down the flattening rules; the generated table is then
checked against libphonenumber's own per-number answers (the fixture and
random numbers), which the generator does not use to build it.

    /usr/bin/python3 data/check_generated.py
"""

import bisect
import collections
import os
import random
import subprocess
import sys
import tempfile
import unittest

import phonenumbers
from phonenumbers import PhoneNumber, PhoneNumberType, carrier, geocoder

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import generate_table as gt  # noqa: E402

GENERATOR = os.path.join(HERE, "generate_table.py")
ORGANISATION_LINES = os.path.join(HERE, "organisation_lines.txt")
COMMITTED_FIXTURE = os.path.join(ROOT, "tests", "data", "geocoding_fixture.tsv")


def search(sorted_lines, num):
    """The lookup: for N from len(num) down to 6, the lines beginning with
    num[:N]; the first N that yields anything wins.  Returns (N, lines)."""
    for n in range(len(num), 5, -1):
        head = num[:n]
        lo = bisect.bisect_left(sorted_lines, head)
        hi = bisect.bisect_left(sorted_lines, head + "\U0010ffff")
        if lo < hi:
            return n, sorted_lines[lo:hi]
    return None, []


def text_of(line):
    return line.split(",", 1)[1]


def library_view(national):
    """What the table should say for a national number, per the library's
    per-number API: (key, text) or None when the table must not know it."""
    num = PhoneNumber(country_code=86, national_number=int(national))
    if not phonenumbers.is_valid_number(num):
        return None
    kind = phonenumbers.number_type(num)
    place = geocoder.description_for_number(num, "zh")
    if not place or place == "中国":
        return None
    if kind in gt.FIXED_TYPES and len(national) in gt.FIXED_NATIONAL_LENGTHS:
        return "0" + national[:5], place
    if kind == PhoneNumberType.MOBILE:
        name = carrier.name_for_number(num, "zh")
        return national[:7], place + " " + name if name else place
    return None


class FlattenRules(unittest.TestCase):
    def test_national_table(self):
        data = {
            "8610": {"zh": "北京市", "en": "Beijing"},
            "8699": {"en": "only English"},  # zh lookup stops here empty
            "1201": {"en": "New Jersey"},    # other country
            "86": {"zh": "中国"},            # bare country code
        }
        self.assertEqual(gt.national_table(data), {"10": "北京市", "99": ""})

    def test_flatten(self):
        table = {"1": "one", "12": "twelve", "123": "x", "1234": "y",
                 "2": "", "3": "three", "3456": "three", "5001": "z"}
        candidates = ["111", "120", "123", "200", "345", "400", "500"]
        described, varied = gt.flatten(table, 3, candidates)
        cases = [
            # candidate, expected text (None: left out), varied below width
            ("111", "one", False),     # short prefix covers it
            ("120", "twelve", False),  # longest prefix wins
            ("123", "x", True),        # finer key differs: keep the covering text
            ("200", None, False),      # described as empty: nothing
            ("345", "three", False),   # finer key agrees
            ("400", None, False),      # no prefix at all
            ("500", None, True),       # only a finer key: not covered as a whole
        ]
        for cand, text, is_varied in cases:
            with self.subTest(cand=cand):
                self.assertEqual(described.get(cand), text)
                self.assertEqual(cand in varied, is_varied)

    def test_hits_organisation(self):
        keys = ["01058800000", "091769xx", "0830-3152069", "0755+27710085"]
        cases = [
            ("01058800000", True),
            ("01058812345", True),    # shares 010588: listed at N=6 with the fixed line
            ("01058712345", False),   # shares only 5 characters
            ("09176912345", True),    # placeholder digits still share 091769
            ("08303152069", False),   # the dash stops the shared prefix at 0830
            ("075527710085", False),
        ]
        for num, hit in cases:
            with self.subTest(num=num):
                self.assertEqual(gt.hits_organisation(num, keys), hit)

    def test_read_organisation_lines(self):
        good = "a,b\na,b\nc,d,\n".encode("utf-8")
        bad = [b"a,b", b"a,b\r\n", b"ab\n", b"a,b\n\nc,d\n"]
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "org.txt")
            with open(path, "wb") as handle:
                handle.write(good)
            self.assertEqual(gt.read_organisation_lines(path), ["a,b", "a,b", "c,d,"])
            for raw in bad:
                with self.subTest(raw=raw):
                    with open(path, "wb") as handle:
                        handle.write(raw)
                    with self.assertRaises(SystemExit):
                        gt.read_organisation_lines(path)

    def test_search(self):
        lines = sorted(["010588,北京市", "01058800000,北京师范大学",
                        "01058800000,北京师范大学", "1380013,北京市 中国移动"])
        cases = [
            ("01058800000", 11, ["01058800000,北京师范大学"] * 2),
            ("01058801234", 7, ["01058800000,北京师范大学"] * 2),
            ("01058812345", 6, ["010588,北京市"] + ["01058800000,北京师范大学"] * 2),
            ("13800138000", 7, ["1380013,北京市 中国移动"]),
            ("02000000000", None, []),
        ]
        for num, level, found in cases:
            with self.subTest(num=num):
                self.assertEqual(search(lines, num), (level, found))


def generate(tmp, tag, hash_seed):
    table = os.path.join(tmp, "table-%s.txt" % tag)
    fixture = os.path.join(tmp, "fixture-%s.tsv" % tag)
    env = dict(os.environ, PYTHONHASHSEED=str(hash_seed))
    subprocess.run([sys.executable, GENERATOR, "-o", table, "--fixture", fixture],
                   check=True, env=env, stderr=subprocess.DEVNULL)
    with open(table, "rb") as t, open(fixture, "rb") as f:
        return t.read(), f.read()


class GeneratedTable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.raw, cls.raw_fixture = generate(cls.tmp.name, "a", 1)
        cls.lines = cls.raw.decode("utf-8").split("\n")[:-1]
        cls.sorted_lines = sorted(cls.lines)
        with open(ORGANISATION_LINES, "rb") as handle:
            cls.org = collections.Counter(handle.read().decode("utf-8").split("\n")[:-1])
        rest = collections.Counter(cls.lines) - cls.org
        cls.fixed = sorted(l for l in rest.elements() if l.startswith("0"))
        cls.mobile = sorted(l for l in rest.elements() if l.startswith("1"))
        cls.other = sorted(l for l in rest.elements() if l[:1] not in ("0", "1"))
        cls.keys = {l.split(",", 1)[0]: text_of(l) for l in cls.fixed + cls.mobile}
        fixture = cls.raw_fixture.decode("utf-8").split("\n")
        cls.fixture_header = fixture[0]
        cls.fixture = [row.split("\t") for row in fixture[1:-1]]

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_bytes(self):
        self.assertTrue(self.raw.endswith(b"\n"))
        self.assertNotIn(b"\r", self.raw)
        self.assertNotIn("", self.lines)
        self.assertEqual(self.lines, self.sorted_lines)
        for line in self.lines:
            self.assertIn(",", line)

    def test_deterministic(self):
        # Another hash seed changes set order; the bytes must not change.
        self.assertEqual(generate(self.tmp.name, "b", 2), (self.raw, self.raw_fixture))

    def test_committed_fixture_is_current(self):
        with open(COMMITTED_FIXTURE, "rb") as handle:
            self.assertEqual(handle.read(), self.raw_fixture)

    def test_organisation_lines_kept(self):
        found = collections.Counter(l for l in self.lines if l in self.org)
        self.assertEqual(found, self.org)
        self.assertIn("01051195342,北京市海淀区中关村海龙大厦,", self.lines)

    def test_flattened_keys(self):
        self.assertEqual(self.other, [])
        for lines, width in ((self.fixed, 6), (self.mobile, 7)):
            keys = [l.split(",", 1)[0] for l in lines]
            for key in keys:
                self.assertTrue(len(key) == width and key.isdigit(), key)
            # Sorted, a key that extends another would follow it directly.
            for a, b in zip(keys, keys[1:]):
                self.assertFalse(b.startswith(a), (a, b))

    def test_fixture_numbers_find_their_text(self):
        self.assertTrue(self.fixture_header.startswith("# "))
        self.assertGreater(len(self.fixture), 300)
        for num, expected in self.fixture:
            with self.subTest(num=num):
                self.assertTrue(num.isdigit() and len(num) in (11, 12))
                level, found = search(self.sorted_lines, num)
                self.assertEqual(level, 6 if num.startswith("0") else 7)
                self.assertEqual([text_of(l) for l in found], [expected])

    def test_fixture_spread(self):
        def area(num):
            national = num[1:]
            n = PhoneNumber(country_code=86, national_number=int(national))
            return national[:phonenumbers.length_of_geographical_area_code(n)]

        fixed = [num for num, _ in self.fixture if num.startswith("0")]
        table_areas = set()
        for line in self.fixed:
            n = gt.representative(line[1:6], gt.FIXED_NATIONAL_LENGTHS, gt.FIXED_TYPES)
            table_areas.add(line[1:1 + phonenumbers.length_of_geographical_area_code(n)])
        self.assertEqual({area(num) for num in fixed}, table_areas)
        self.assertEqual({len(num) for num in fixed}, {11, 12})
        mobile_blocks = {num[:3] for num, _ in self.fixture if num.startswith("1")}
        self.assertEqual(mobile_blocks, {line[:3] for line in self.mobile})

    def test_agrees_with_library_on_random_numbers(self):
        rng = random.Random(7)
        numbers = []
        while len(numbers) < 3000:
            if rng.random() < 0.5:
                national = gt.random_number(rng, "1" + rng.choice("3456789"), 11)
            else:
                lead = rng.choice(["10"] + list("23456789"))
                national = gt.random_number(rng, lead, rng.choice((10, 11)))
            if phonenumbers.is_valid_number(
                    PhoneNumber(country_code=86, national_number=int(national))):
                numbers.append(national)
        # Rare corners random numbers may miss: an area code without a text,
        # a prefix with no valid number, a segment without a carrier, blocks
        # without places, local numbers starting with 0 or 1.
        numbers += ["9781234567", "1080012345", "13490001234", "16212345678",
                    "17400012345", "19912345678", "1012345678", "75512345678",
                    "75502345678"]
        for national in numbers:
            with self.subTest(national=national):
                expected = library_view(national)
                mobile = national.startswith("1") and not national.startswith("10")
                key = national[:7] if mobile else "0" + national[:5]
                self.assertEqual((key, self.keys.get(key)) if key in self.keys else None,
                                 expected)


if __name__ == "__main__":
    unittest.main()
