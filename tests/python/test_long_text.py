"""Text far longer than a number is refused at once when read leniently.

Reading it through took minutes for 100,000 characters, hours for a
mebibyte; CTest gives this file a timeout of a few seconds.
"""

import pytest

import kelvarin

TOO_LONG = ": longer than any telephone number (over 250 characters)"
MEBIBYTE_OF_DIGITS = "1" * (1 << 20)


@pytest.mark.parametrize("text", [MEBIBYTE_OF_DIGITS, "一" * (1 << 18)])
def test_lookup_many_answers_invalid(text):
    [result] = kelvarin.lookup_many([text], lenient=True)
    assert (result.number, result.valid, result.level) == (text, False, None)


def test_lookup_refuses_naming_the_reason():
    with pytest.raises(ValueError) as refusal:
        kelvarin.lookup(MEBIBYTE_OF_DIGITS, lenient=True)
    assert str(refusal.value).endswith(TOO_LONG)


@pytest.mark.parametrize("spaces, valid", [(239, True), (240, False)])
def test_the_bound_is_250_characters(spaces, valid):
    text = "010" + " " * spaces + "58800001"
    [result] = kelvarin.lookup_many([text], lenient=True)
    assert (result.number, result.valid) == ("01058800001" if valid else text, valid)
