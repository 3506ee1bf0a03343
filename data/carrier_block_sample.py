#!/usr/bin/python3
"""How many random mobile numbers, spread over every block to which
libphonenumber assigns a carrier, a kelvarin-lookup answers.

The blocks are the keys of the carrier data (longest prefix wins, so "15"
is the 15x numbers outside 153, 155 and 156); each gets an equal share of
valid mobile numbers, drawn with a fixed seed. Each program given is run
with --batch over the same numbers.

    /usr/bin/python3 data/carrier_block_sample.py build/test/cli/kelvarin-lookup [OTHER...]
"""

import argparse
import collections
import os
import random
import subprocess
import sys

import phonenumbers

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate_table as gt  # noqa: E402
import npm_source  # noqa: E402

SEED = 12
COUNT = 3000


def sample(carriers, count, seed):
    """count valid mobile numbers, an equal share (give or take one) from
    each carrier block, in block order."""
    rng = random.Random(seed)
    blocks = sorted(carriers)
    numbers = []
    for i, block in enumerate(blocks):
        share = count // len(blocks) + (1 if i < count % len(blocks) else 0)
        while share:
            national = gt.random_number(rng, block, gt.MOBILE_NATIONAL_LENGTH)
            num = gt.number(national)
            if (gt.longest_match(carriers, national)[0] == block
                    and phonenumbers.is_valid_number(num)
                    and phonenumbers.number_type(num) in gt.MOBILE_TYPES):
                numbers.append(national)
                share -= 1
    return numbers


def answers(program, numbers):
    """number -> (level, [locations]) for the numbers program --batch answers."""
    result = subprocess.run([program, "--batch"], input="".join(n + "\n" for n in numbers),
                            capture_output=True, text=True, check=False)
    if result.returncode not in (0, 1):
        raise SystemExit("%s: exit status %d: %s" % (program, result.returncode, result.stderr))
    found = {}
    for row in result.stdout.splitlines():
        number, level, location = row.split("\t")
        if level:
            found.setdefault(number, (level, []))[1].append(location)
    return found


def kind(answer, carrier_names):
    level, locations = answer
    if level != "6":
        return "its segment (level %s)" % level
    if locations[0] in carrier_names:
        return "its carrier alone (level 6)"
    return "the other segments of its 6-digit prefix (level 6)"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("programs", nargs="+", help="kelvarin-lookup executables")
    parser.add_argument("--source", default=gt.DEFAULT_SOURCE)
    parser.add_argument("--seed", type=int, default=SEED)
    parser.add_argument("--count", type=int, default=COUNT)
    args = parser.parse_args()
    _, _, carriers = npm_source.read_package(args.source)
    numbers = sample(carriers, args.count, args.seed)
    print("%d numbers over %d carrier blocks (seed %d)" % (len(numbers), len(carriers), args.seed))
    carrier_names = set(carriers.values())
    for program in args.programs:
        found = answers(program, numbers)
        missed = sorted({n[:3] for n in numbers if n not in found})
        print("%s: %d answered, %d not; unanswered in blocks %s"
              % (program, len(found), len(numbers) - len(found), " ".join(missed) or "-"))
        kinds = collections.Counter(kind(answer, carrier_names) for answer in found.values())
        for name, n in sorted(kinds.items()):
            print("  answered by %s: %d" % (name, n))


if __name__ == "__main__":
    main()
