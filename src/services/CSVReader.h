#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ZQ::Localization {

/// Reads the language files: each line is a key, a run of commas or spaces, and the text.
class CSVReader {
public:
    /// Every line of text (split at line feeds only; a carriage return stays in the line) as
    /// a row of fields. The grid has one row more than there are lines and as many columns as
    /// the longest line has fields; missing cells are empty. Indexed [row][column].
    static std::vector<std::vector<std::string>> SplitCsvGrid(std::string_view csvText);
    /// At most two fields: the first runs up to the first ',' or ' ' after any leading ones;
    /// the second is the whole rest after the separators that follow it. A doubled quote
    /// becomes one quote in both.
    static std::vector<std::string> SplitCsvLine(std::string_view line);
};

} // namespace ZQ::Localization
