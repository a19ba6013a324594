/*
 * Turns key-and-text lines into a rectangular grid. SplitCsvGrid cuts the input at line feeds,
 * SplitCsvLine divides each line into at most two fields, and Unquote collapses doubled quotes in
 * each field.
 */
#include "services/CSVReader.h"

#include <algorithm>

namespace ZQ::Localization {

namespace {

bool IsSeparator(char c) { return c == ',' || c == ' '; }

// Skips the second quote of each pair; single quotes stay, even enclosing ones, so "a ""b" becomes
// "a "b.
std::string Unquote(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        text.push_back(field[i]);
        if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
    }
    return text;
}

} // namespace

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < line.size() && IsSeparator(line[at]))
        ++at;
    if (at == line.size()) return fields;
    size_t end = at;
    while (end < line.size() && !IsSeparator(line[end]))
        ++end;
    fields.push_back(Unquote(line.substr(at, end - at)));
    if (end == line.size()) return fields;
    while (end < line.size() && IsSeparator(line[end]))
        ++end;
    // The rest keeps its own commas and spaces. A key followed only by separators gets an empty
    // second field, while a bare key yields one field.
    fields.push_back(Unquote(line.substr(end)));
    return fields;
}

std::vector<std::vector<std::string>> CSVReader::SplitCsvGrid(std::string_view csvText) {
    std::vector<std::vector<std::string>> lines;
    size_t start = 0;
    for (;;) {
        size_t end = csvText.find('\n', start);
        lines.push_back(SplitCsvLine(csvText.substr(start, end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    size_t columns = 0;
    for (const auto& fields : lines)
        columns = std::max(columns, fields.size());
    // Text ending in a line feed adds an empty last line, so "a b\n" gives three rows of two
    // columns.
    std::vector<std::vector<std::string>> grid(lines.size() + 1, std::vector<std::string>(columns));
    for (size_t row = 0; row < lines.size(); ++row)
        std::copy(lines[row].begin(), lines[row].end(), grid[row].begin());
    return grid;
}

} // namespace ZQ::Localization
