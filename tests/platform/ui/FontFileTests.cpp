// Font files reach the rasteriser only when they are sound: a bad file named in
// fonts/fonts.json is refused with a warning and the UI goes on with another font.
#include "UiFixture.h"

#include "platform/core/Log.h"
#include "platform/ui/FontFile.h"
#include "platform/ui/Text.h"
#include "platform/ui/internal/UiFonts.h"

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using namespace platform;
using testing_support::TestWorld;

namespace {

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string AsText(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

bool Warned(const std::string& part) {
    for (const LogEntry& entry : Log::Captured())
        if (entry.level == LogLevel::Warning && entry.text.find(part) != std::string::npos)
            return true;
    return false;
}

/// The installed main font's bytes; the tests that mutate a real font skip without it.
std::vector<unsigned char> InstalledFont(const char* family, int* index = nullptr) {
    std::optional<FontFile::Source> source = FontFile::FindSystemFamily(family);
    if (!source) return {};
    if (index) *index = source->index;
    return ReadAll(source->path);
}

uint32_t ReadU32(const std::vector<unsigned char>& d, size_t at) {
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

void WriteU32(std::vector<unsigned char>& d, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        d[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// Where the table directory of a single-face font names this table.
size_t TableRecord(const std::vector<unsigned char>& font, const char* tag) {
    int count = font[4] << 8 | font[5];
    for (int i = 0; i < count; ++i)
        if (std::equal(tag, tag + 4, font.begin() + 12 + 16 * i)) return 12 + 16 * i;
    return 0;
}

} // namespace

// The three files that used to take the game down (a font cut in half, random bytes, a text
// file), a path outside the content folder and an absolute path: each is refused with a
// warning naming it, and with nothing usable left the built-in font draws the texts.
TEST(FontFile, BadFontsAreRefusedAndTheBuiltInFontIsUsed) {
    std::vector<unsigned char> font = InstalledFont("DejaVu Sans");
    if (font.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    UiFixture ui;
    struct Restore {
        TestWorld& test;
        ~Restore() {
            std::filesystem::remove(test.contentFolder() / "fonts/fonts.json");
            Resources::ClearCache();
            UiContext::Get().ReloadFonts();
        }
    } restore{ui.test};

    ui.test.WriteContent("fonts/truncated.ttf",
                         AsText({font.begin(), font.begin() + font.size() / 2}));
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    ui.test.WriteContent("fonts/noise.ttf", noise);
    ui.test.WriteContent("fonts/passwd.ttf",
                         "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:\n");
    ui.test.WriteContent("fonts/fonts.json", R"({"main": ["fonts/truncated.ttf",
        "fonts/noise.ttf", "fonts/passwd.ttf", "../fonts/outside.ttf", "/etc/passwd"]})");
    UiContext& context = UiContext::Get();
    context.ReloadFonts();

    for (const char* named : {"\"fonts/truncated.ttf\" refused", "\"fonts/noise.ttf\" refused",
                              "\"fonts/passwd.ttf\" refused", "\"../fonts/outside.ttf\" refused",
                              "\"/etc/passwd\" refused"})
        EXPECT_TRUE(Warned(named)) << named;
    EXPECT_TRUE(Warned("No usable UI font; texts use the built-in font"));
    EXPECT_TRUE(context.HasGlyph('A')) << "the built-in font draws Latin";
    EXPECT_FALSE(context.HasGlyph(0x0416)) << "and nothing else";
    // The UI still lays out and draws.
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* label = ui.MakeRect("Label", canvas, {300, 300}, {200, 50})->AddComponent<Text>();
    label->text = "Start";
    ui.test.Step();
    EXPECT_GT(label->preferredSize().x, 0);

    // A good font named as a content file is taken.
    ui.test.WriteContent("fonts/Main.ttf", AsText(font));
    ui.test.WriteContent("fonts/fonts.json", R"({"main": ["fonts/noise.ttf", "fonts/Main.ttf"]})");
    context.ReloadFonts();
    EXPECT_TRUE(context.HasGlyph(0x0416)) << "Cyrillic from the content font";
}

// Titles and every text on a large screen are drawn far above the atlas's 32 px; scaled up
// from it they look soft, so big Latin texts take their letters from a copy rasterised large.
// A text with a letter the large copy lacks (Chinese) stays in the small font whole, and
// small texts never change font.
TEST(FontFile, BigLatinTextsAreSetInTheLargeFontAndTheRestInTheSmallOne) {
    if (InstalledFont("DejaVu Sans").empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    UiFixture ui;
    UiFonts fonts;
    fonts.Build();
    ImFont* small = fonts.FontFor("Start", 20);
    ImFont* large = fonts.FontFor("Groundwork", 80);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(large, small);
    EXPECT_GT(large->FontSize, small->FontSize);
    EXPECT_EQ(fonts.FontFor("Groundwork", 40), small) << "40 px still comes from the small one";
    EXPECT_EQ(fonts.FontFor("Price: $150 000\n2 lines", 60), large);
    EXPECT_EQ(fonts.FontFor("\xD0\x96uk", 80), small) << "Cyrillic is in the small font only";
    EXPECT_EQ(fonts.FontFor("\xE5\xBC\x80\xE5\xA7\x8B", 80), small);
    EXPECT_EQ(fonts.FontFor("broken \xC3", 80), small);
    UiContext::Get().ReloadFonts(); // the shared atlas back as the context built it
}

// Installed fonts are found by family; fontconfig's nearest substitute for a family that is
// not installed does not count, or a typo would pick an arbitrary font.
TEST(FontFile, SystemFontsAreFoundByTheirFamilyOnly) {
    std::optional<FontFile::Source> found = FontFile::FindSystemFamily("DejaVu Sans");
    if (!found) GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_NE(found->path.find("DejaVuSans"), std::string::npos) << found->path;
    EXPECT_FALSE(FontFile::FindSystemFamily("No Such Family Groundwork"));
    EXPECT_FALSE(FontFile::FindSystemFamily(""));
}

// Damage the rasteriser would follow out of the file, or loop on, made to a real font.
TEST(FontFile, CheckRefusesDamageTheRasteriserWouldFollow) {
    const std::vector<unsigned char> font = InstalledFont("DejaVu Sans");
    if (font.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    ASSERT_EQ(FontFile::Check(font, 0), "");
    EXPECT_NE(FontFile::Check(font, 1), "") << "a single font has one face";

    stbtt_fontinfo info;
    ASSERT_TRUE(stbtt_InitFont(&info, font.data(), 0));
    auto glyphOffset = [&](int glyph) -> size_t {
        const unsigned char* loca = font.data() + info.loca;
        if (info.indexToLocFormat == 0)
            return 2 * size_t(loca[2 * glyph] << 8 | loca[2 * glyph + 1]);
        return ReadU32(font, info.loca + 4 * glyph);
    };
    // A composite glyph (an accented capital is built from its letter and accent).
    int composite = stbtt_FindGlyphIndex(&info, 0x00C1);
    size_t compositeAt = info.glyf + glyphOffset(composite);
    ASSERT_LT(static_cast<int16_t>(font[compositeAt] << 8 | font[compositeAt + 1]), 0);

    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    const Case cases[] = {
        {"cut inside the table directory", [](auto& d) { d.resize(40); }},
        {"cut one byte short", [](auto& d) { d.pop_back(); }},
        {"a table longer than the file",
         [](auto& d) { WriteU32(d, TableRecord(d, "glyf") + 12, uint32_t(d.size())); }},
        {"no character map", [](auto& d) { d[TableRecord(d, "cmap")] = 'x'; }},
        {"a glyph index past the glyph table",
         [&](auto& d) {
             size_t at = info.loca + (info.indexToLocFormat ? 4 : 2) * 10;
             if (info.indexToLocFormat)
                 WriteU32(d, at, 0x7FFFFFF0);
             else
                 d[at] = d[at + 1] = 0xFF;
         }},
        {"a composite glyph that contains itself",
         [&](auto& d) {
             d[compositeAt + 12] = static_cast<unsigned char>(composite >> 8);
             d[compositeAt + 13] = static_cast<unsigned char>(composite);
         }},
        {"a character map's search header that reads past its arrays",
         [&](auto& d) {
             // The Windows Unicode map of this font is format 4; its searchRange is at +8.
             size_t cmap = ReadU32(d, TableRecord(d, "cmap") + 8);
             int maps = d[cmap + 2] << 8 | d[cmap + 3];
             for (int i = 0; i < maps; ++i) {
                 size_t record = cmap + 4 + 8 * i;
                 size_t map = cmap + ReadU32(d, record + 4);
                 if ((d[map] << 8 | d[map + 1]) == 4) d[map + 8] = 0x7F;
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> damaged = font;
        c.damage(damaged);
        EXPECT_NE(FontFile::Check(damaged, 0), "");
    }

    int index = 0;
    std::vector<unsigned char> collection = InstalledFont("WenQuanYi Micro Hei", &index);
    if (!collection.empty()) {
        EXPECT_EQ(FontFile::Check(collection, index), "");
        EXPECT_NE(FontFile::Check(collection, 50), "") << "no such face in the collection";
    }
}

// Random damage to a real font: whatever the check lets through, the rasteriser reads inside
// the file (the sanitizer build tells).
TEST(FontFile, FontsThatPassTheCheckRasteriseAfterRandomDamage) {
    const std::vector<unsigned char> font = InstalledFont("DejaVu Sans");
    if (font.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    std::mt19937 random(11);
    int refused = 0;
    for (int round = 0; round < 150; ++round) {
        std::vector<unsigned char> damaged = font;
        // Most damage lands in the headers and maps near the start, where it matters most.
        size_t span = round % 2 ? damaged.size() : std::min<size_t>(damaged.size(), 4096);
        for (int i = 0; i < 6; ++i)
            damaged[random() % span] = static_cast<unsigned char>(random());
        if (!FontFile::Check(damaged, 0).empty()) {
            ++refused;
            continue;
        }
        stbtt_fontinfo info;
        ASSERT_TRUE(stbtt_InitFont(&info, damaged.data(), 0));
        float scale = stbtt_ScaleForPixelHeight(&info, 24);
        for (int codePoint : {0x41, 0x67, 0x00C1, 0x0416, 0x20AC}) {
            int width = 0, height = 0;
            unsigned char* bitmap =
                stbtt_GetCodepointBitmap(&info, scale, scale, codePoint, &width, &height, 0, 0);
            stbtt_FreeBitmap(bitmap, nullptr);
        }
    }
    EXPECT_GT(refused, 0);
}
