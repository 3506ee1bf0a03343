"""The rename table data/place_renames.tsv and its application to
libphonenumber's place texts ("湖北省襄樊市", "西藏那曲地区、嘉黎县、…")."""

import collections

SEPARATOR = "、"
FIELDS = 5


class Rename(collections.namedtuple("Rename", "province old new year change")):
    pass


def read_renames(path):
    """The rules of the table at path; refuses a malformed or ambiguous one."""
    rules = []
    seen = set()
    with open(path, encoding="utf-8") as handle:
        for lineno, line in enumerate(handle, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            where = "%s:%d" % (path, lineno)
            if len(fields) != FIELDS or not all(fields):
                raise SystemExit("%s: expected %d tab-separated fields" % (where, FIELDS))
            rule = Rename(*fields)
            if not (rule.year.isdigit() and len(rule.year) == 4):
                raise SystemExit("%s: year %r is not 4 digits" % (where, rule.year))
            if rule.old == rule.new or SEPARATOR in rule.old + rule.new:
                raise SystemExit("%s: not a rename of one name" % where)
            if (rule.province, rule.old) in seen:
                raise SystemExit("%s: %s%s renamed twice" % (where, rule.province, rule.old))
            seen.add((rule.province, rule.old))
            rules.append(rule)
    return rules


def names_of(text, province):
    """The names a place text of province lists after the province."""
    return text[len(province):].split(SEPARATOR)


def rename_place(text, rules):
    """text with every name a rule of its province renames replaced; a name
    that renaming makes appear twice in the list is kept once."""
    for province in {rule.province for rule in rules}:
        if text.startswith(province):
            new_of = {rule.old: rule.new for rule in rules if rule.province == province}
            names = []
            for name in names_of(text, province):
                name = new_of.get(name, name)
                if name not in names:
                    names.append(name)
            return province + SEPARATOR.join(names)
    return text


def rename_table(table, rules):
    """table (prefix -> place text) with its texts renamed. Every rule must
    rename something, so that a rule made stale by newer data is noticed."""
    texts = set(table.values())
    for rule in rules:
        if not any(text.startswith(rule.province) and rule.old in names_of(text, rule.province)
                   for text in texts):
            raise SystemExit("rename %s%s -> %s matches no place text"
                             % (rule.province, rule.old, rule.new))
    renamed_text = {text: rename_place(text, rules) for text in texts}
    return {key: renamed_text[text] for key, text in table.items()}
