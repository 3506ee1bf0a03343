#!/usr/bin/python3
"""Generate Kelvarin's location table from libphonenumber's Chinese data.

Reads the "zh" geocoding and carrier prefix tables for country code 86 that
python3-phonenumbers ships, flattens them into fixed-width keys for the
prefix search, appends the hand-kept organisation lines and writes every
line, sorted by plain code point order, to stdout (or -o PATH).  The final
collation is applied afterwards by kelvarin-tablesort.

    /usr/bin/python3 data/generate_table.py | build/data/kelvarin-tablesort > data/locations.txt
"""

import argparse
import collections
import os
import random
import sys
import time

import phonenumbers
from phonenumbers import PhoneNumber, PhoneNumberType, carrier, geocoder
from phonenumbers.carrierdata import CARRIER_DATA
from phonenumbers.geodata import GEOCODE_DATA

COUNTRY_CODE = 86
LANG = "zh"
# What the geocoder says when it knows nothing finer than the country.
COUNTRY_ONLY = "中国"

# The search never matches keys shorter than 6 characters, so flattened keys
# are exactly this long: "0" + 5 national digits for fixed lines, 7 national
# digits for mobiles.
FIXED_NATIONAL_WIDTH = 5
MOBILE_WIDTH = 7
# National lengths of the numbers the lookup accepts (11 or 12 digits with the
# trunk "0", 11 digits for mobiles).
FIXED_NATIONAL_LENGTHS = (10, 11)
MOBILE_NATIONAL_LENGTH = 11

FIXED_TYPES = (PhoneNumberType.FIXED_LINE, PhoneNumberType.FIXED_LINE_OR_MOBILE)
MOBILE_TYPES = (PhoneNumberType.MOBILE, PhoneNumberType.FIXED_LINE_OR_MOBILE)

FIXTURE_SEED = 20221014
# Extra fixture numbers for the busy 2-digit area codes and random mobiles, on
# top of one number per area code and per mobile block.
FIXTURE_EXTRA_PER_SHORT_AREA_CODE = 2
FIXTURE_RANDOM_MOBILES = 120
# Numbers sharing this many leading characters with an organisation key would
# list that organisation line too, so the fixture avoids them.
SEARCH_MIN_PREFIX = 6

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ORGANISATION_LINES = os.path.join(HERE, "organisation_lines.txt")


def national_table(data, country_code=COUNTRY_CODE, lang=LANG):
    """Map national-number prefixes to their `lang` text.

    Prefixes without a `lang` entry map to "" because the library stops at the
    longest matching prefix even when it lacks the language (no fallback for
    zh), so a shorter prefix must not show through.
    """
    cc = str(country_code)
    return {key[len(cc):]: names.get(lang, "")
            for key, names in data.items()
            if key.startswith(cc) and len(key) > len(cc)}


def longest_match(table, key):
    """Return (prefix, text) for the longest prefix of key in table, or None."""
    for end in range(len(key), 0, -1):
        text = table.get(key[:end])
        if text is not None:
            return key[:end], text
    return None


def expand(prefix, width):
    """All width-long digit strings beginning with prefix (prefix cut to width)."""
    if len(prefix) >= width:
        return [prefix[:width]]
    free = width - len(prefix)
    return [prefix + str(i).zfill(free) for i in range(10 ** free)]


def flatten(table, width, candidates):
    """Describe each width-long candidate by the longest source prefix covering it.

    Returns (described, varied): described maps candidate -> text for the ones
    that get a text; varied lists candidates whose source has longer keys
    inside them with other texts.  Those get the text covering the whole
    candidate (the coarser, common one), or nothing if no prefix covers it.
    """
    finer = collections.defaultdict(set)
    for key, text in table.items():
        if len(key) > width:
            finer[key[:width]].add(text)
    described = {}
    varied = []
    for cand in candidates:
        match = longest_match(table, cand)
        inner = finer.get(cand)
        if inner and (match is None or inner != {match[1]}):
            varied.append(cand)
        if match is not None and match[1]:
            described[cand] = match[1]
    return described, sorted(varied)


def number(national):
    return PhoneNumber(country_code=COUNTRY_CODE, national_number=int(national))


def representative(prefix, lengths, types):
    """A valid number of one of `types` that begins with prefix, or None.

    Each repeated digit is tried at each length: past the prefixes used
    here the patterns constrain at most the next digit, so this finds a valid
    number whenever one exists (check_generated.py cross-checks this with
    random numbers).
    """
    for length in lengths:
        for fill in "0123456789":
            num = number(prefix + fill * (length - len(prefix)))
            if phonenumbers.is_valid_number(num) and phonenumbers.number_type(num) in types:
                return num
    return None


def fixed_prefixes():
    """National 5-digit prefixes that begin a valid fixed-line number,
    mapped to their area code. The library, not a rule of thumb, decides:
    it accepts local numbers beginning with 0 or 1 in many areas (such as
    Shenzhen 0755 1xxxxxxx), and those should resolve to their city too."""
    found = {}
    for value in range(10 ** (FIXED_NATIONAL_WIDTH - 1), 10 ** FIXED_NATIONAL_WIDTH):
        prefix = str(value)
        num = representative(prefix, FIXED_NATIONAL_LENGTHS, FIXED_TYPES)
        if num is None:
            continue
        area_len = phonenumbers.length_of_geographical_area_code(num)
        if 0 < area_len < FIXED_NATIONAL_WIDTH:
            found[prefix] = prefix[:area_len]
    return found


def is_mobile_prefix(prefix):
    return representative(prefix, (MOBILE_NATIONAL_LENGTH,), MOBILE_TYPES) is not None


def mobile_text(place, carrier_name):
    return place + " " + carrier_name if carrier_name else place


def read_organisation_lines(path):
    """The hand-kept lines as str, unchanged apart from the line break."""
    with open(path, "rb") as handle:
        raw = handle.read()
    if not raw.endswith(b"\n"):
        raise SystemExit("%s: last line lacks its line feed" % path)
    lines = raw[:-1].split(b"\n")
    for lineno, line in enumerate(lines, 1):
        if b"," not in line or b"\r" in line:
            raise SystemExit("%s:%d: expected key,location with LF endings" % (path, lineno))
    return [line.decode("utf-8") for line in lines]


def organisation_key(line):
    return line.split(",", 1)[0]


def hits_organisation(num, org_keys):
    """True if the search for num would list an organisation line, i.e. num
    shares at least SEARCH_MIN_PREFIX leading characters with its key."""
    for key in org_keys:
        shared = 0
        for a, b in zip(num, key):
            if a != b:
                break
            shared += 1
        if shared >= SEARCH_MIN_PREFIX:
            return True
    return False


def library_fixed_text(num):
    return geocoder.description_for_number(num, LANG)


def library_mobile_text(num):
    return mobile_text(geocoder.description_for_number(num, LANG),
                       carrier.name_for_number(num, LANG))


def random_number(rng, prefix, length):
    return prefix + "".join(rng.choice("0123456789") for _ in range(length - len(prefix)))


def pick(rng, prefixes, lengths, types, org_keys, dialled_prefix, tries=500):
    """A random valid number of `types` starting with one of prefixes, as
    dialled (dialled_prefix + national), avoiding organisation keys."""
    for _ in range(tries):
        national = random_number(rng, rng.choice(prefixes), rng.choice(lengths))
        num = number(national)
        if not (phonenumbers.is_valid_number(num) and phonenumbers.number_type(num) in types):
            continue
        dialled = dialled_prefix + national
        if not hits_organisation(dialled, org_keys):
            return dialled, num
    raise SystemExit("no fixture number found for %s..." % prefixes[0])


def build_fixture(fixed_area, mobile_segments, org_keys, seed=FIXTURE_SEED):
    """Random valid numbers with the library's own per-number description.

    fixed_area: national 5-digit prefix -> area code; mobile_segments: sorted
    list of (segment, text).  Inputs are sorted before any random choice so
    the result does not depend on hash order.
    """
    rng = random.Random(seed)
    rows = {}
    by_area = collections.defaultdict(list)
    for prefix in sorted(fixed_area):
        by_area[fixed_area[prefix]].append(prefix)
    for area in sorted(by_area):
        count = 1 + (FIXTURE_EXTRA_PER_SHORT_AREA_CODE if len(area) == 2 else 0)
        for _ in range(count):
            dialled, num = pick(rng, by_area[area], FIXED_NATIONAL_LENGTHS, FIXED_TYPES,
                                org_keys, "0")
            rows[dialled] = library_fixed_text(num)

    by_block = collections.defaultdict(list)
    for segment, text in mobile_segments:
        by_block[segment[:3]].append(segment)
    chosen = [rng.choice(by_block[block]) for block in sorted(by_block)]
    # Lines without a carrier name are rare; make sure one is exercised.
    no_carrier = [seg for seg, text in mobile_segments if " " not in text]
    if no_carrier:
        chosen.append(rng.choice(no_carrier))
    all_segments = [seg for seg, _ in mobile_segments]
    chosen += [rng.choice(all_segments) for _ in range(FIXTURE_RANDOM_MOBILES)]
    for segment in chosen:
        dialled, num = pick(rng, [segment], (MOBILE_NATIONAL_LENGTH,), MOBILE_TYPES,
                            org_keys, "")
        rows[dialled] = library_mobile_text(num)
    return rows


def write_fixture(path, rows, seed):
    header = ("# Generated by data/generate_table.py from libphonenumber %s "
              "(python3-phonenumbers) zh data, random.Random(%d): valid fixed-line "
              "and mobile numbers that hit no organisation key; "
              "number<TAB>libphonenumber's own description\n"
              % (phonenumbers.__version__, seed))
    body = "".join("%s\t%s\n" % (num, rows[num]) for num in sorted(rows))
    with open(path, "w", encoding="utf-8", newline="\n") as handle:
        handle.write(header + body)


def mobile_gaps(segments):
    """Per 3-digit mobile block: (valid 7-digit segments, segments described).

    Validity is sampled per 5-digit prefix, deep enough for the library's
    mobile pattern."""
    covered = collections.Counter(seg[:3] for seg in segments)
    valid = collections.Counter()
    for value in range(10000, 20000):
        prefix = str(value)
        if is_mobile_prefix(prefix):
            valid[prefix[:3]] += 10 ** (MOBILE_WIDTH - 5)
    return {block: (valid[block], covered[block]) for block in sorted(valid)}


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-o", "--output", help="write the table here instead of stdout")
    parser.add_argument("--fixture", help="also write the test fixture (TSV) here")
    parser.add_argument("--organisation-lines", default=DEFAULT_ORGANISATION_LINES)
    args = parser.parse_args(argv)
    started = time.monotonic()
    say = lambda *parts: print(*parts, file=sys.stderr)

    geo = national_table(GEOCODE_DATA)
    carriers = national_table(CARRIER_DATA)
    org_lines = read_organisation_lines(args.organisation_lines)

    # Fixed lines: every 6-character "0" + prefix that begins a valid number.
    fixed_area = fixed_prefixes()
    fixed_text, fixed_varied = flatten(geo, FIXED_NATIONAL_WIDTH, sorted(fixed_area))
    undescribed_areas = sorted({fixed_area[p] for p in fixed_area if p not in fixed_text})
    fixed_area = {p: a for p, a in fixed_area.items() if p in fixed_text}
    fixed_lines = ["0%s,%s" % (p, fixed_text[p]) for p in sorted(fixed_text)]

    # Mobiles: the 7-digit segments under the geocoding keys that are mobile.
    mobile_keys = sorted(k for k in geo if is_mobile_prefix(k))
    candidates = sorted({seg for key in mobile_keys for seg in expand(key, MOBILE_WIDTH)})
    candidates = [seg for seg in candidates if is_mobile_prefix(seg)]
    place, place_varied = flatten(geo, MOBILE_WIDTH, candidates)
    place = {seg: text for seg, text in place.items() if text != COUNTRY_ONLY}
    operator, carrier_varied = flatten(carriers, MOBILE_WIDTH, sorted(place))
    mobile_segments = [(seg, mobile_text(place[seg], operator.get(seg, "")))
                       for seg in sorted(place)]
    mobile_lines = ["%s,%s" % pair for pair in mobile_segments]

    lines = sorted(fixed_lines + mobile_lines + org_lines)
    data = "".join(line + "\n" for line in lines).encode("utf-8")
    if args.output:
        with open(args.output, "wb") as handle:
            handle.write(data)
    else:
        sys.stdout.buffer.write(data)
        sys.stdout.buffer.flush()

    if args.fixture:
        org_keys = sorted({organisation_key(line) for line in org_lines})
        rows = build_fixture(fixed_area, mobile_segments, org_keys)
        write_fixture(args.fixture, rows, FIXTURE_SEED)

    mobile_key_set = set(mobile_keys)
    geo_fixed_keys = [k for k in geo if k not in mobile_key_set]
    say("libphonenumber %s, zh: %d fixed-line prefixes, %d mobile prefixes (lengths %s), "
        "%d carrier prefixes"
        % (phonenumbers.__version__, len(geo_fixed_keys), len(mobile_keys),
           "/".join(str(n) for n in sorted({len(k) for k in mobile_keys})),
           len(carriers)))
    say("fixed lines: %d keys over %d area codes (%d-digit to %d-digit)"
        % (len(fixed_lines), len(set(fixed_area.values())),
           min(map(len, fixed_area.values())), max(map(len, fixed_area.values()))))
    if undescribed_areas:
        say("  valid area codes without a zh description, left out: %s"
            % " ".join("0" + a for a in undescribed_areas))
    say("mobile lines: %d segments; %d without a carrier name (place only: %s)"
        % (len(mobile_lines), sum(1 for seg in place if seg not in operator),
           " ".join(sorted({seg[:4] for seg in place if seg not in operator})) or "-"))
    say("segments whose description varies past the key: fixed %d, mobile place %d, "
        "carrier %d" % (len(fixed_varied), len(place_varied), len(carrier_varied)))
    gaps = mobile_gaps(place)
    missing = ["%s(%d/%d)" % (b, cov, valid) for b, (valid, cov) in gaps.items() if cov < valid]
    say("mobile blocks with valid segments lacking a place (described/valid): %s"
        % " ".join(missing))
    say("organisation lines: %d" % len(org_lines))
    say("total lines: %d, %d bytes, %.1f s"
        % (len(lines), len(data), time.monotonic() - started))


if __name__ == "__main__":
    main()
