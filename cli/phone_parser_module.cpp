/*
 * Exports the national-number parser under the symbol the program looks up.
 */
#include "phone_parser_module.h"

extern "C" __attribute__((visibility("default")))
const kelvarin::cli::PhoneParserModule kelvarin_phone_parser{&kelvarin::ParseNationalNumber};
