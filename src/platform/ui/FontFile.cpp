/*
 * Finds the font files the UI may use and decides whether their structure holds together before
 * the rasteriser works on the bytes. Sources turns a list in fonts.json, or the default families,
 * into file paths; Load reads one of them whole and hands the bytes to Check, which locates the
 * face and goes through CheckFace to the character map and the outlines. The checking functions
 * return an empty string for success or a reason, and the first reason ends the run. Their order
 * matters: a table's place in the file is tested before its length, and its length before its
 * fields are read.
 */
#include "platform/ui/FontFile.h"

#include "platform/core/Resources.h"

#include <fontconfig/fontconfig.h>
#include <nlohmann/json.hpp>
#include <stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace platform {

namespace {

// Larger than any UI font we would ship or find installed (a full CJK collection is ~20 MB);
// a bigger file is not read into memory.
constexpr std::uintmax_t kMaxFontFileSize = 64u << 20;

/// Big-endian reads that answer "does it fit" first: a font file is read at the offsets it
/// names itself, so every offset is checked against the file before it is followed.
class FontBytes {
public:
    // Keeps a reference, not a copy, so the byte vector must outlive this reader.
    explicit FontBytes(const std::vector<unsigned char>& data) : data_(data) {}
    // Subtracting from the size, instead of adding offset and length, cannot wrap around. With 100
    // bytes, offset 90 and length 20, the first test passes and 20 <= 10 fails.
    bool Has(uint64_t offset, uint64_t length) const {
        return offset <= data_.size() && length <= data_.size() - offset;
    }
    // The readers below do no checking themselves: the caller must already know, through Has or a
    // table length, that the bytes exist.
    uint16_t U16(uint64_t at) const {
        return static_cast<uint16_t>(data_[at] << 8 | data_[at + 1]);
    }
    int16_t S16(uint64_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(uint64_t at) const {
        return static_cast<uint32_t>(U16(at)) << 16 | static_cast<uint32_t>(U16(at + 2));
    }
    uint8_t U8(uint64_t at) const { return data_[at]; }

private:
    const std::vector<unsigned char>& data_;
};

// One entry of the table directory. The offset counts from the start of the file, and present
// tells a table that is listed with no bytes from one that is not listed.
struct Table {
    uint64_t offset = 0;
    uint64_t length = 0;
    bool present = false;
};

// Packs four characters in file order, so the result compares directly with U32: "glyf" gives
// 0x676C7966. The name needs all four, which is why "CFF " carries a space. The casts to unsigned
// char keep a character above 127 from spreading its sign bit over the others.
uint32_t Tag(const char* name) {
    return static_cast<uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[3]));
}

// The character map the rasteriser picks (a Unicode map of Windows or Unicode platform) must
// lie inside the cmap table, in a format it reads, with its arrays inside the map.
std::string CheckCharacterMap(const FontBytes& bytes, const Table& cmap) {
    if (cmap.length < 4) return "the character map is cut short";
    uint16_t count = bytes.U16(cmap.offset + 2);
    // Four header bytes, then eight per record. The product is 64-bit, so a large count cannot
    // wrap past the test.
    if (4 + 8ull * count > cmap.length) return "the character map's directory is cut short";
    bool found = false;
    // The loop does not stop at the first Unicode map: each one must pass, so the result does not
    // depend on which of them is picked later.
    for (uint16_t i = 0; i < count; ++i) {
        uint64_t record = cmap.offset + 4 + 8ull * i;
        uint16_t platformId = bytes.U16(record);
        uint16_t encodingId = bytes.U16(record + 2);
        bool unicode =
            platformId == 0 || (platformId == 3 && (encodingId == 1 || encodingId == 10));
        if (!unicode) continue;
        uint64_t start = bytes.U32(record + 4);
        // Four bytes are enough for the format number and, in format 4, the length. Longer headers
        // are tested per format below, against the room left in the table.
        if (start + 4 > cmap.length) return "a character map lies outside its table";
        uint64_t map = cmap.offset + start;
        uint64_t room = cmap.length - start;
        uint16_t format = bytes.U16(map);
        uint64_t length = 0;
        switch (format) {
        case 0:
            // Format 0 has a fixed size: 6 header bytes and one glyph byte for each of 256 codes.
            length = 262;
            break;
        case 6:
            if (room < 10) return "a character map is cut short";
            // Format 6 is a 10-byte header and a dense array of two-byte glyph numbers; the count
            // at byte 8 gives its size.
            length = 10 + 2ull * bytes.U16(map + 8);
            break;
        case 4: {
            if (room < 14) return "a character map is cut short";
            length = bytes.U16(map + 2);
            // The header stores twice the segment count, which is also the byte size of each
            // per-segment array. Zero or an odd value cannot describe whole segments.
            uint64_t segCountX2 = bytes.U16(map + 6);
            if (segCountX2 == 0 || segCountX2 % 2) return "a character map is malformed";
            if (length < 16 + 4 * segCountX2 || length > room)
                return "a character map is cut short";
            // The binary search takes its steps from the header: they must match the count.
            uint64_t searchRange = bytes.U16(map + 8);
            uint64_t entrySelector = bytes.U16(map + 10);
            uint64_t rangeShift = bytes.U16(map + 12);
            uint64_t segments = segCountX2 / 2;
            uint64_t power = 1, log = 0;
            // Finds the largest power of two not above the segment count. For 5 segments power is
            // 4 and log is 2, so the header must say searchRange 8, entrySelector 2 and rangeShift
            // 10 - 8 = 2.
            while (power * 2 <= segments) {
                power *= 2;
                ++log;
            }
            if (searchRange != 2 * power || entrySelector != log ||
                rangeShift != segCountX2 - searchRange)
                return "a character map's search header is wrong";
            // Segments that map through the glyph array must stay inside the map.
            uint64_t ends = map + 14, starts = ends + segCountX2 + 2;
            // The arrays follow each other: ends, two bytes of padding, starts, deltas, range
            // offsets. The earlier minimum of 16 + 4 * segCountX2 covers all four, so the loop can
            // read them without further tests.
            uint64_t rangeOffsets = starts + 2 * segCountX2;
            for (uint64_t s = 0; s < segments; ++s) {
                uint16_t last = bytes.U16(ends + 2 * s), first = bytes.U16(starts + 2 * s);
                uint16_t rangeOffset = bytes.U16(rangeOffsets + 2 * s);
                // A zero offset means the segment maps by its delta alone and never touches the
                // glyph array.
                if (rangeOffset == 0 || first > last) continue;
                // A range offset counts from its own position in the array. With offset 8 and
                // codes 65 to 70, the last two-byte entry ends 8 + 2 * 5 + 2 = 20 bytes after that
                // position.
                uint64_t end = rangeOffsets + 2 * s + rangeOffset + 2ull * (last - first) + 2;
                if (end > map + length) return "a character map points outside itself";
            }
            break;
        }
        case 12:
        case 13:
            if (room < 16) return "a character map is cut short";
            // A 16-byte header and 12 bytes per group. The count is a full 32-bit number, so the
            // product needs 64 bits; the result must fit both the length the map states and,
            // below, the room in the table.
            length = 16 + 12ull * bytes.U32(map + 12);
            if (length > bytes.U32(map + 4)) return "a character map is cut short";
            break;
        default:
            return "the character map has a format the UI cannot read (" + std::to_string(format) +
                   ")";
        }
        if (length > room) return "a character map is cut short";
        found = true;
    }
    return found ? "" : "the font has no Unicode character map";
}

// Each glyph the rasteriser may draw: its outline data must end inside its own slot of the
// glyph table, and composite glyphs must name glyphs that exist and never contain themselves
// (the rasteriser follows components without a depth limit).
std::string CheckGlyphs(const FontBytes& bytes, const Table& glyf, const Table& loca,
                        bool longOffsets, uint32_t glyphCount) {
    // The index holds one entry more than there are glyphs, because a glyph ends where the next
    // one starts. Short entries store half the offset, hence the doubling in offsetOf.
    const uint64_t entry = longOffsets ? 4 : 2;
    if ((glyphCount + 1ull) * entry > loca.length) return "the glyph index is cut short";
    auto offsetOf = [&](uint32_t glyph) -> uint64_t {
        uint64_t at = loca.offset + glyph * entry;
        return longOffsets ? bytes.U32(at) : 2ull * bytes.U16(at);
    };
    std::vector<std::vector<uint16_t>> components(glyphCount);
    for (uint32_t glyph = 0; glyph < glyphCount; ++glyph) {
        uint64_t start = offsetOf(glyph), end = offsetOf(glyph + 1);
        if (start > end || end > glyf.length) return "a glyph lies outside the glyph table";
        // Equal offsets mean a glyph without an outline, such as a space.
        if (start == end) continue;
        // Ten bytes hold the contour count and the bounding box that open each outline.
        if (end - start < 10) return "a glyph is cut short";
        uint64_t at = glyf.offset + start, limit = glyf.offset + end;
        int16_t contours = bytes.S16(at);
        if (contours > 0) {
            // Skips the header and the array of contour ends, landing on the two-byte instruction
            // length.
            uint64_t p = at + 10 + 2ull * contours;
            if (p + 2 > limit) return "a glyph is cut short";
            // The outline walk finds each contour's start from these ends; out of order, it
            // would read on past them.
            for (int16_t c = 1; c < contours; ++c)
                if (bytes.U16(at + 10 + 2ull * c) <= bytes.U16(at + 8 + 2ull * c))
                    return "a glyph's contours are out of order";
            // The last contour end is the index of the last point, so the number of points is one
            // more.
            uint64_t points = 1ull + bytes.U16(p - 2);
            // Steps over the instruction length and the instructions. The result may lie past the
            // limit; the loop catches that, since there is at least one point and it tests p
            // before reading.
            p += 2 + bytes.U16(p);
            uint64_t coordinates = 0;
            for (uint64_t read = 0; read < points;) {
                if (p >= limit) return "a glyph is cut short";
                uint8_t flags = bytes.U8(p++);
                uint64_t repeat = 1;
                // Bit 8 says that the next byte counts further points with the same flags.
                if (flags & 8) {
                    if (p >= limit) return "a glyph is cut short";
                    repeat += bytes.U8(p++);
                }
                // Bytes a point takes in the x and y arrays: one for a short coordinate, none for
                // one equal to the previous, otherwise two. Flags 0 repeated 3 more times stand
                // for 4 points of 4 bytes, 16 in total.
                uint64_t size = ((flags & 2)    ? 1
                                 : (flags & 16) ? 0
                                                : 2) +
                                ((flags & 4)    ? 1
                                 : (flags & 32) ? 0
                                                : 2);
                // A repeat that runs past the last point is cut there, as the reader does.
                repeat = std::min(repeat, points - read);
                coordinates += size * repeat;
                read += repeat;
            }
            // The coordinates follow the flags, so only now is their total known and can be tested
            // against the glyph's end.
            if (p + coordinates > limit) return "a glyph is cut short";
        } else if (contours < 0) {
            uint64_t p = at + 10;
            for (bool more = true; more;) {
                if (p + 4 > limit) return "a glyph is cut short";
                uint16_t flags = bytes.U16(p);
                uint16_t component = bytes.U16(p + 2);
                if (component >= glyphCount) return "a glyph names a glyph that does not exist";
                // Components placed by matching points instead of offsets stop the rasteriser.
                if (!(flags & 2)) return "a composite glyph places its parts by points";
                // Links are only recorded here; cycles can be looked for once all glyphs have been
                // read, as a part may come later in the table than the glyph using it.
                components[glyph].push_back(component);
                // The offsets are two words or two bytes (bit 1). After them comes a single scale,
                // separate x and y scales or a 2x2 matrix, of 2, 4 or 8 bytes. Bit 32 announces
                // another component.
                p += 4 + ((flags & 1) ? 4 : 2);
                p += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
                if (p > limit) return "a glyph is cut short";
                more = flags & 32;
            }
        }
    }
    // Depth-first over the component links, without recursion: a cycle is a link back to a
    // glyph still on the path.
    enum : uint8_t { Unseen, OnPath, Done };
    // Done glyphs are not walked again, so parts shared by many composites cost one visit and the
    // walk stays linear in the number of links.
    std::vector<uint8_t> state(glyphCount, Unseen);
    std::vector<std::pair<uint32_t, size_t>> path;
    for (uint32_t root = 0; root < glyphCount; ++root) {
        if (state[root] != Unseen || components[root].empty()) continue;
        path.push_back({root, 0});
        state[root] = OnPath;
        while (!path.empty()) {
            // These are references into path, and push_back below may move its elements. That is
            // why next is advanced before the push and neither name is used after it.
            auto& [glyph, next] = path.back();
            if (next == components[glyph].size()) {
                state[glyph] = Done;
                path.pop_back();
                continue;
            }
            uint32_t child = components[glyph][next++];
            if (state[child] == OnPath) return "a composite glyph contains itself";
            if (state[child] == Unseen) {
                state[child] = OnPath;
                path.push_back({child, 0});
            }
        }
    }
    return "";
}

// Checks one face whose directory starts at the given offset. The order is directory, required
// tables, header fields, metrics, character map, outlines; the later steps use offsets and counts
// the earlier ones have accepted.
std::string CheckFace(const FontBytes& bytes, uint64_t face) {
    if (!bytes.Has(face, 12)) return "not a font file";
    uint32_t version = bytes.U32(face);
    if (version != 0x00010000 && version != Tag("true") && version != Tag("OTTO"))
        return "not a font file";
    uint16_t tableCount = bytes.U16(face + 4);
    if (!bytes.Has(face + 12, 16ull * tableCount)) return "the table directory is cut short";
    Table cmap, head, hhea, hmtx, maxp, loca, glyf, cff;
    const std::pair<const char*, Table*> wanted[] = {
        {"cmap", &cmap}, {"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx},
        {"maxp", &maxp}, {"loca", &loca}, {"glyf", &glyf}, {"CFF ", &cff}};
    // Table offsets count from the start of the file even inside a collection, so face is added to
    // the record's position but not to the table's. If a tag is listed twice, the later record
    // wins.
    for (uint16_t i = 0; i < tableCount; ++i) {
        uint64_t record = face + 12 + 16ull * i;
        uint32_t tag = bytes.U32(record);
        uint64_t offset = bytes.U32(record + 8), length = bytes.U32(record + 12);
        // Every table, not only the ones read below: a file cut short loses its last tables.
        if (!bytes.Has(offset, length)) return "the file is cut short (a table lies past its end)";
        for (const auto& [name, table] : wanted)
            if (tag == Tag(name)) *table = {offset, length, true};
    }
    for (const auto& [name, table] : wanted) {
        // The outline tables are left out here because a font has either glyf with loca or CFF;
        // which of them is needed is settled at the end.
        bool outlines = table == &loca || table == &glyf || table == &cff;
        if (!outlines && !table->present) return std::string("the font has no ") + name + " table";
    }
    // These minimum lengths cover each fixed field read from the three tables below.
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6)
        return "a font header table is cut short";
    if (bytes.U16(head.offset + 18) == 0) return "the font has no units per em";
    int16_t locaFormat = bytes.S16(head.offset + 50);
    if (locaFormat != 0 && locaFormat != 1) return "the glyph index format is unknown";
    uint32_t glyphCount = bytes.U16(maxp.offset + 4);
    if (glyphCount == 0) return "the font has no glyphs";
    // The descent is normally negative: 800 - (-200) gives 1000. The subtraction is done in int,
    // so two 16-bit extremes cannot overflow it.
    if (bytes.S16(hhea.offset + 4) - bytes.S16(hhea.offset + 6) <= 0)
        return "the font's line height is not positive";
    uint64_t longMetrics = bytes.U16(hhea.offset + 34);
    if (longMetrics == 0) return "the font has no glyph metrics";
    // Glyphs beyond the long entries store a side bearing only, two bytes instead of four. With
    // 100 glyphs and 60 long entries the table needs 4 * 60 + 2 * 40 = 320 bytes.
    uint64_t shortMetrics = glyphCount > longMetrics ? glyphCount - longMetrics : 0;
    if (4 * longMetrics + 2 * shortMetrics > hmtx.length) return "the glyph metrics are cut short";
    if (std::string problem = CheckCharacterMap(bytes, cmap); !problem.empty()) return problem;
    if (glyf.present) {
        if (!loca.present) return "the font has no loca table";
        return CheckGlyphs(bytes, glyf, loca, locaFormat == 1, glyphCount);
    }
    // Outlines in a CFF table are read by a reader that checks its own bounds.
    if (!cff.present) return "the font has no outlines";
    return "";
}

} // namespace

std::string FontFile::Check(const std::vector<unsigned char>& data, int index) {
    FontBytes bytes(data);
    // Must come before the index is cast to unsigned below, where a negative one would turn into a
    // huge number.
    if (index < 0) return "no such face in the font file";
    uint64_t face = 0;
    if (bytes.Has(0, 12) && bytes.U32(0) == Tag("ttcf")) {
        uint32_t faces = bytes.U32(8);
        // The offset list starts at byte 12 with four bytes per face, and the whole list must be
        // there. The offset taken from it is tested by CheckFace before anything is read at it.
        if (static_cast<uint32_t>(index) >= faces || !bytes.Has(12, 4ull * faces))
            return "no such face in the font collection";
        face = bytes.U32(12 + 4ull * index);
    } else if (index != 0) {
        return "no such face in the font file";
    }
    if (std::string problem = CheckFace(bytes, face); !problem.empty()) return problem;
    // What the rasteriser does first; after the checks above it reads inside the file only.
    stbtt_fontinfo info;
    int offset = stbtt_GetFontOffsetForIndex(data.data(), index);
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) return "the font cannot be read";
    return "";
}

std::optional<std::vector<unsigned char>> FontFile::Load(const Source& source, std::string* error) {
    auto fail = [&](const std::string& reason) -> std::optional<std::vector<unsigned char>> {
        if (error) *error = reason;
        return std::nullopt;
    };
    // The overload with an error code reports a missing or unreadable file through the result
    // instead of throwing. The size is asked first so that an oversized file is refused before it
    // is read.
    std::error_code failure;
    std::uintmax_t size = std::filesystem::file_size(source.path, failure);
    if (failure) return fail("cannot read " + source.path + ": " + failure.message());
    if (size > kMaxFontFileSize) return fail(source.path + " is too large for a font");
    std::ifstream file(source.path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    // A file that did not open leaves the stream failed without its end-of-file flag, which tells
    // it apart from one read to the end.
    if (!file && !file.eof()) return fail("cannot read " + source.path);
    if (std::string problem = Check(data, source.index); !problem.empty())
        return fail(source.path + ": " + problem);
    return data;
}

std::optional<FontFile::Source> FontFile::FindSystemFamily(const std::string& family) {
    static std::once_flag initialised;
    static bool available = false;
    // Runs once even when several threads ask at the same time; the others wait, so they see
    // available already set.
    std::call_once(initialised, [] {
        available = FcInit();
        // fontconfig keeps its configuration and caches to the end; handing them back at exit
        // keeps the leak checker of sanitizer builds quiet about them.
        if (available) std::atexit(FcFini);
    });
    if (!available || family.empty()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions have to run before the match: they apply the configured rules and fill in
    // the properties left unset, which FcFontMatch relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    // fontconfig always answers with its nearest font; only the family asked for counts.
    bool sameFamily = false;
    FcChar8* name = nullptr;
    // A font can carry several family names, for instance one per language, so each is compared,
    // ignoring case, until fontconfig has no further one.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0)
            sameFamily = true;
    std::optional<Source> found;
    FcChar8* file = nullptr;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        // The strings obtained from the match belong to it, so the path is copied into the Source
        // before the pattern is destroyed.
        found = Source{reinterpret_cast<const char*>(file), index, family};
    }
    FcPatternDestroy(match);
    return found;
}

std::vector<FontFile::Source> FontFile::Sources(const char* key,
                                                const std::vector<std::string>& defaultFamilies,
                                                std::vector<std::string>* problems) {
    auto problem = [problems](const std::string& line) {
        if (problems) problems->push_back(line);
    };
    std::vector<Source> sources;
    // A family that is not installed is no fault of the list: it names alternatives.
    auto addFamily = [&](const std::string& family) {
        if (auto found = FindSystemFamily(family)) sources.push_back(*found);
    };
    // Stays null when there is no content root, no readable fonts.json or no array under the key;
    // the default families are used then. An array that is present but empty counts as a list and
    // yields no sources.
    const Json* listed = nullptr;
    if (!Resources::contentRoot().empty()) {
        std::string ignored;
        if (const Json* config = Resources::LoadJson("fonts/fonts.json", &ignored)) {
            auto found = config->find(key);
            if (found != config->end() && found->is_array()) listed = &*found;
        }
    }
    if (!listed) {
        for (const std::string& family : defaultFamilies)
            addFamily(family);
        return sources;
    }
    for (const Json& entry : *listed) {
        // An object with both "family" and "file" is taken as a family.
        if (entry.is_object() && entry.contains("family") && entry["family"].is_string()) {
            addFamily(entry["family"].get<std::string>());
            continue;
        }
        const Json* file = entry.is_string() ? &entry : nullptr;
        int index = 0;
        if (entry.is_object() && entry.contains("file")) {
            file = &entry["file"];
            // An index that is missing or not an integer leaves face 0. Its range is not tested
            // here, but by Check once the file is loaded.
            if (entry.contains("index") && entry["index"].is_number_integer())
                index = entry["index"].get<int>();
        }
        if (!file || !file->is_string()) {
            // The replace handler puts a substitute for invalid UTF-8 in the entry, where the
            // default one would throw while the message is being built.
            problem("fonts/fonts.json: \"" + std::string(key) + "\" lists " +
                    entry.dump(-1, ' ', false, Json::error_handler_t::replace) +
                    ", which is neither a content path nor {\"family\": name}");
            continue;
        }
        std::string path = file->get<std::string>();
        std::string error;
        std::string full = Resources::FullPath(path, &error);
        if (full.empty()) {
            problem("UI font \"" + path + "\" refused: " + error +
                    " (name an installed font by its family)");
            continue;
        }
        sources.push_back({full, index, path});
    }
    return sources;
}

} // namespace platform
