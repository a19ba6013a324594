#pragma once

// Private to the UI module: the font atlas of the UI's drawing context.

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Builds the drawing context's font atlas from the installed fonts that content/fonts/fonts.json
/// names: the main font (Latin and Cyrillic), and the CJK font merged in while CJK glyphs are
/// wanted. A font file that is missing, cut short or not a font is refused with a warning (each
/// problem told once until the next reload); with no usable font the built-in one is used.
class UiFonts {
public:
    /// Builds the atlas again; atlasVersion() increases.
    void Build();
    /// Reads the font list again and builds the atlas, telling every problem anew.
    void Reload();
    /// CJK glyphs wanted or not, with the characters beyond the common sets that `texts`
    /// (UTF-8) uses: the atlas is built again when that changes.
    void SetCjkGlyphs(bool wanted, std::string_view texts);
    bool cjkLoaded() const { return cjkLoaded_; }
    /// Whether the atlas holds a glyph of the loaded fonts for this character.
    bool HasGlyph(char32_t codePoint) const;
    int atlasVersion() const { return atlasVersion_; }
    /// The font a text of this drawn size is set in: the large one for big Latin texts
    /// (titles, and every text on a high-resolution screen), so they stay sharp instead of
    /// being scaled up from the small one; the small one otherwise. Null without fonts.
    ImFont* FontFor(std::string_view text, float size) const;

private:
    void Warn(const std::string& text);
    void MergeCjkFont();

    bool cjkWanted_ = false;
    bool cjkLoaded_ = false;
    bool cjkWarned_ = false;
    std::vector<char32_t> extraGlyphs_;                ///< sorted, each once
    std::vector<std::vector<unsigned char>> fontData_; ///< the atlas's font files, while built
    std::vector<std::string> fontWarnings_;            ///< told since the last reload
    int atlasVersion_ = 0;
    ImVector<ImWchar> cjkRanges_; ///< read by the atlas whenever it is built
    ImFont* large_ = nullptr;     ///< the Latin letters again at the large size, or null
};

} // namespace platform
