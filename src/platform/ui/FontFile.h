#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

/// A font for the UI atlas: where it is found and whether its file is sound enough to hand to
/// the rasteriser, which trusts every offset in the file.
///
/// content/fonts/fonts.json lists the fonts of each use ("main", "cjk") in order of
/// preference: a string is a font file in the content folder ("fonts/Game.ttf"), an object
/// {"family": "DejaVu Sans"} a font installed on the system, found through fontconfig. Paths
/// outside the content folder are refused; installed fonts are named by family only.
class FontFile {
public:
    struct Source {
        std::string path;  ///< the file
        int index = 0;     ///< the face inside a font collection (.ttc)
        std::string label; ///< how messages name it: the content path or the family
    };

    /// The sources listed under `key` in fonts.json, or the installed families given when the
    /// file lists none. Families that are not installed are left out; entries that are wrong
    /// (a path outside the content folder, neither a path nor a family) are left out with a
    /// line each in `problems`.
    static std::vector<Source> Sources(const char* key,
                                       const std::vector<std::string>& defaultFamilies,
                                       std::vector<std::string>* problems);
    /// The installed font file of a family (regular style), or none when the family is not
    /// installed; fontconfig's nearest substitute does not count.
    static std::optional<Source> FindSystemFamily(const std::string& family);

    /// The bytes of a source's file when they hold a usable font; otherwise none, with the
    /// reason in `error`.
    static std::optional<std::vector<unsigned char>> Load(const Source& source, std::string* error);
    /// Empty when the face `index` of this file's bytes is a usable font, else what is wrong:
    /// the table directory and every table the rasteriser reads must lie inside the file, the
    /// tables it needs must be present, and their counts must agree.
    static std::string Check(const std::vector<unsigned char>& data, int index);
};

} // namespace platform
