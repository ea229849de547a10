#pragma once
// Small text forms of the newspaper and the telegrams, on single-byte
// Latin-1 texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace vyr::core {

// Lower-cases the capitals of the first word and all but the first capital
// of every later word ("On the corner of MAIN & ELM" -> "on the corner of
// Main & Elm"); a text led by two capitals keeps its first one ("LINCOLN"
// -> "Lincoln").
std::string sentence_case(std::string_view text);

// a..z and the Latin-1 small letters 0xE0..0xFE (not 0xF7) in capitals.
std::string to_upper_latin1(std::string_view text);

// "$1,234", "-$2,500", "$0"; the most negative amount too.
std::string format_dollars(std::int64_t amount);

// The label, then the first name in double quotes and the surname, each
// only when it is not empty: Lieutenant "Vito" Rocca.
std::string labelled_person_name(std::string_view label, std::string_view first, std::string_view surname);
// The same written over the text in out.
void labelled_person_name_to(std::string& out, std::string_view label, std::string_view first,
                             std::string_view surname);

}  // namespace vyr::core
