#pragma once
// The line grammar shared by the economics and tuning tables of the Data
// folder: lines of tab-separated fields, '#' comment lines, and now and then
// a line that only gives a count.
#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/small_tables.h"

namespace vyr::data {

// Without leading and trailing blanks, tabs, carriage returns and line feeds.
std::string trim(const std::string& text);
// The lines of the text, split at line feeds; carriage returns stay.
std::vector<std::string> split_lines(const std::string& text);
// The fields of a line, split at tabs, carriage returns removed.
std::vector<std::string> split_tabs(const std::string& line);
// A base-10 integer at the start of the trimmed field; 0 when there is none or
// it does not fit 32 bits.
std::int32_t to_int(const std::string& field);
bool is_blank_or_comment(const std::string& line);
// The trimmed line is not empty and begins with a digit or '-'.
bool is_numeric_line(const std::string& line);
// The numbers among the line's fields, up to a field beginning with '#'.
std::vector<std::int32_t> numbers_of_line(const std::string& line);

// Rows of exactly `columns` numbers (any count when `columns` <= 0) after an
// optional count line; ok when any row was kept.
IntGridParse parse_number_rows(const std::string& text, int columns);
// Why `parse_number_rows` kept no row.
std::string explain_number_rows(const std::string& text, int columns);

}  // namespace vyr::data
