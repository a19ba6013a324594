#include "platform/ui/internal/UiFonts.h"

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/input/KeyLabels.h"
#include "platform/ui/FontFile.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/internal/UiState.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <optional>

namespace platform {

namespace {

// The installed families used when content/fonts/fonts.json names none.
const std::vector<std::string> kDefaultFamilies = {"DejaVu Sans"};
const std::vector<std::string> kDefaultCjkFamilies = {"WenQuanYi Micro Hei", "Noto Sans CJK SC"};
// The atlas is rasterised at this size; texts of other sizes are scaled from it.
constexpr float kAtlasFontSize = 32;
// Latin texts drawn larger than kLargeFromSize take their letters from a second copy of the
// main font rasterised at kLargeFontSize: scaled up from 32 px they look soft.
constexpr float kLargeFontSize = 72;
constexpr float kLargeFromSize = 40;

const ImWchar* LargeRanges() {
    // Basic Latin, Latin-1, general punctuation and the currency signs.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x20A0, 0x20CF, 0};
    return ranges;
}

bool InLargeRanges(char32_t c) {
    for (const ImWchar* range = LargeRanges(); range[0]; range += 2)
        if (c >= range[0] && c <= range[1]) return true;
    return false;
}

const ImWchar* LatinAndCyrillicRanges() {
    // Basic Latin, Latin-1, Latin Extended-A, Cyrillic and its supplement, general
    // punctuation (dashes, quotes, ellipsis) and the currency signs.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0400, 0x052F, 0x2000,
                                     0x206F, 0x20A0, 0x20CF, 0x2116, 0x2116, 0};
    return ranges;
}

// The first font listed for this use whose file is sound, added to the atlas; `kept` holds
// the file's bytes for as long as the atlas uses them.
ImFont* AddFirstUsableFont(const char* use, const std::vector<std::string>& families,
                           ImFontConfig& config, const ImWchar* ranges,
                           std::vector<std::vector<unsigned char>>& kept,
                           const std::function<void(const std::string&)>& warn,
                           float size = kAtlasFontSize) {
    std::vector<std::string> problems;
    std::vector<FontFile::Source> sources = FontFile::Sources(use, families, &problems);
    for (const std::string& problem : problems)
        warn(problem);
    ImGuiIO& io = ImGui::GetIO();
    for (const FontFile::Source& source : sources) {
        // The rasteriser trusts every offset in a font file; a file cut short or not a font
        // at all would crash it, so each file is checked whole before it is handed over.
        std::string error;
        std::optional<std::vector<unsigned char>> data = FontFile::Load(source, &error);
        if (!data) {
            warn("UI font \"" + source.label + "\" refused: " + error);
            continue;
        }
        kept.push_back(std::move(*data));
        std::vector<unsigned char>& bytes = kept.back();
        config.FontDataOwnedByAtlas = false;
        config.FontNo = source.index;
        if (ImFont* font = io.Fonts->AddFontFromMemoryTTF(
                bytes.data(), static_cast<int>(bytes.size()), size, &config, ranges))
            return font;
    }
    return nullptr;
}

} // namespace

void UiFonts::Warn(const std::string& text) {
    // The atlas is built again on every language change; each problem is told once.
    if (std::find(fontWarnings_.begin(), fontWarnings_.end(), text) != fontWarnings_.end()) return;
    fontWarnings_.push_back(text);
    Log::Warning(text);
}

void UiFonts::Build() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    fontData_.clear();
    auto warn = [this](const std::string& text) { Warn(text); };
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    ImFont* font = AddFirstUsableFont("main", kDefaultFamilies, config, LatinAndCyrillicRanges(),
                                      fontData_, warn);
    if (!font) {
        warn("No usable UI font; texts use the built-in font, Latin only");
        ImFontConfig fallback;
        fallback.SizePixels = kAtlasFontSize;
        io.Fonts->AddFontDefault(&fallback);
    }
    cjkLoaded_ = false;
    if (cjkWanted_) MergeCjkFont();
    large_ = nullptr;
    if (font) {
        ImFontConfig large;
        large.OversampleH = 1;
        large.OversampleV = 1;
        large_ = AddFirstUsableFont("main", kDefaultFamilies, large, LargeRanges(), fontData_, warn,
                                    kLargeFontSize);
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ++atlasVersion_;
}

void UiFonts::MergeCjkFont() {
    ImGuiIO& io = ImGui::GetIO();
    ImFontConfig merge;
    merge.MergeMode = true;
    merge.OversampleH = 1;
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    builder.AddRanges(io.Fonts->GetGlyphRangesJapanese());
    // The language's own texts may use characters beyond the common sets.
    for (char32_t c : extraGlyphs_)
        if (c <= IM_UNICODE_CODEPOINT_MAX) builder.AddChar(static_cast<ImWchar>(c));
    cjkRanges_.clear();
    builder.BuildRanges(&cjkRanges_);
    auto warn = [this](const std::string& text) { Warn(text); };
    cjkLoaded_ = AddFirstUsableFont("cjk", kDefaultCjkFamilies, merge, cjkRanges_.Data, fontData_,
                                    warn) != nullptr;
    if (!cjkLoaded_ && !cjkWarned_) {
        Log::Warning("No CJK font installed (fonts-wqy-microhei); such texts show as boxes");
        cjkWarned_ = true;
    }
}

void UiFonts::Reload() {
    fontWarnings_.clear();
    Build();
}

void UiFonts::SetCjkGlyphs(bool wanted, std::string_view texts) {
    std::vector<char32_t> extra;
    if (wanted) {
        for (size_t at = 0; at < texts.size();) {
            bool valid = false;
            char32_t c = Utf8::Decode(texts, at, &valid);
            if (valid && c >= 0x80) extra.push_back(c);
        }
        std::sort(extra.begin(), extra.end());
        extra.erase(std::unique(extra.begin(), extra.end()), extra.end());
    }
    if (wanted == cjkWanted_ && extra == extraGlyphs_) return;
    cjkWanted_ = wanted;
    extraGlyphs_ = std::move(extra);
    Build();
}

bool UiFonts::HasGlyph(char32_t c) const {
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (atlas->Fonts.empty() || c > IM_UNICODE_CODEPOINT_MAX) return false;
    return atlas->Fonts[0]->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

ImFont* UiFonts::FontFor(std::string_view text, float size) const {
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (atlas->Fonts.empty()) return nullptr;
    ImFont* small = atlas->Fonts[0];
    if (!large_ || size <= kLargeFromSize) return small;
    for (size_t at = 0; at < text.size();) {
        bool valid = false;
        char32_t c = Utf8::Decode(text, at, &valid);
        if (!valid || (!InLargeRanges(c) && c != '\n' && c != '\r')) return small;
    }
    return large_;
}

// The context's font calls ----------------------------------------------------------------

void UiContext::ReloadFonts() { fonts_->Reload(); }

void UiContext::SetCjkGlyphs(bool wanted, std::string_view texts) {
    fonts_->SetCjkGlyphs(wanted, texts);
}

bool UiContext::cjkGlyphs() const { return fonts_->cjkLoaded(); }

bool UiContext::HasGlyph(char32_t c) const { return fonts_->HasGlyph(c); }

int UiContext::fontAtlasVersion() const { return fonts_->atlasVersion(); }

Vector2 UiContext::MeasureText(const std::string& text, float fontSize, float wrapWidth) const {
    if (text.empty()) return {0, 0};
    std::string& shown = state_->measuredText;
    shown.clear();
    if (KeyLabels::HasKeys(text)) KeyLabels::ExpandInto(text, shown);
    const std::string& measured = shown.empty() ? text : shown;
    ImFont* font = fonts_->FontFor(measured, fontSize);
    if (!font) return {0, fontSize};
    ImVec2 size = font->CalcTextSizeA(fontSize, FLT_MAX, wrapWidth > 0 ? wrapWidth : 0.0f,
                                      measured.data(), measured.data() + measured.size());
    return {size.x, size.y};
}

} // namespace platform
