/*
 * Builds the addresses the game opens and maps the game's identifier to its publishing account
 * data. StoreLinks is plain string assembly with no state. PublishingTables parses a JSON file
 * into two lists of prefix rows, caches them per content folder, and answers lookups by comparing
 * the identifier's leading characters. Reading problems are logged and leave tables empty or
 * shorter, so callers see them as a missing result.
 */
#include "services/StoreLinks.h"

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <cctype>

namespace Construction {

namespace {
// These lengths serve both reading and lookup: rows are checked against them and identifiers are
// cut to them. Changing one means changing the prefixes in the JSON file too.
constexpr size_t kPublisherPrefix = 15;
constexpr size_t kPrivacyPrefix = 10;
constexpr const char* kTablesFile = "config/publishing.json";

// An identifier shorter than the prefix matches nothing. When rows share a prefix, the first one
// in file order wins.
std::optional<std::string> Lookup(const std::vector<PublishingTables::Row>& rows,
                                  const std::string& identifier, size_t length) {
    if (identifier.size() < length) return std::nullopt;
    const std::string prefix = identifier.substr(0, length);
    for (const PublishingTables::Row& row : rows)
        if (row.prefix == prefix) return row.value;
    return std::nullopt;
}

void ReadRows(const platform::Json& json, const char* key, const char* valueKey, size_t length,
              std::vector<PublishingTables::Row>& out) {
    const auto found = json.find(key);
    // A missing or non-array table adds no rows and logs nothing, so the other table can still be
    // read.
    if (found == json.end() || !found->is_array()) return;
    for (const platform::Json& row : *found) {
        if (!row.is_object()) continue;
        PublishingTables::Row entry{row.value("prefix", ""), row.value(valueKey, "")};
        // A prefix of another length could never equal the fixed-length cut made in Lookup. A row
        // without a prefix reads as an empty one and is dropped here as well.
        if (entry.prefix.size() != length) {
            platform::Log::Warning(std::string("Publishing tables: the ") + key + " prefix \"" +
                                   entry.prefix + "\" is not " + std::to_string(length) +
                                   " characters long; the row is skipped");
            continue;
        }
        out.push_back(std::move(entry));
    }
}
} // namespace

std::string StoreLinks::AppDetails(const std::string& id) { return "market://details?id=" + id; }

std::string StoreLinks::PublisherSearch(const std::string& accountName) {
    return "market://search?q=pub:" + accountName;
}

std::string StoreLinks::StoreWebPage(const std::string& id) {
    return "https://play.google.com/store/apps/details?id=" + id;
}

std::string StoreLinks::FacebookShare(const std::string& bundle) {
    return "https://m.facebook.com/sharer.php?u=" + StoreWebPage(bundle);
}

std::string StoreLinks::VkShare(const std::string& bundle, const std::string& title,
                                const std::string& description) {
    std::string address = "https://vk.com/share.php?url=" + StoreWebPage(bundle);
    // The texts are the player's words in a query: encoded, so a space or an '&' in them
    // neither breaks the address nor adds a field.
    if (!title.empty()) address += "&title=" + Encode(title);
    if (!description.empty()) address += "&description=" + Encode(description);
    return address;
}

std::string StoreLinks::Encode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Working on unsigned bytes keeps c >> 4 within 0 to 15, a valid index into the digits. A
    // space (0x20) becomes %20, and a two-byte UTF-8 character such as C3 A9 becomes %C3%A9.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

const PublishingTables& PublishingTables::Get() {
    // Read again when the content folder changes (tests switch it).
    static std::string root;
    static PublishingTables tables;
    // An empty root never counts as cached, so the file is then read on each call. References
    // handed out earlier refer to this same object and see its new contents after a reload.
    if (root == platform::Resources::contentRoot() && !root.empty()) return tables;
    // The root is stored before reading, so a failed read under a non-empty root is cached as
    // empty tables and warned about once, not at every lookup.
    root = platform::Resources::contentRoot();
    tables = [] {
        std::string error;
        const std::optional<std::string> text = platform::Resources::LoadText(kTablesFile, &error);
        if (!text) {
            platform::Log::Warning(std::string("Publishing tables: ") + kTablesFile +
                                   " cannot be read (" + error + ")");
            return PublishingTables{};
        }
        return Parse(*text);
    }();
    return tables;
}

PublishingTables PublishingTables::Parse(const std::string& text) {
    PublishingTables tables;
    std::string error;
    platform::Json json = platform::ParseJson(text, &error);
    // Text that does not give an object leaves both tables empty, so every lookup returns none.
    if (!json.is_object()) {
        platform::Log::Warning("Publishing tables: not a JSON object (" + error + ")");
        return tables;
    }
    ReadRows(json, "publishers", "account", kPublisherPrefix, tables.publishers);
    ReadRows(json, "privacy", "address", kPrivacyPrefix, tables.privacy);
    return tables;
}

std::optional<std::string> PublishingTables::PublisherOf(const std::string& identifier) const {
    return Lookup(publishers, identifier, kPublisherPrefix);
}

std::optional<std::string> PublishingTables::PrivacyOf(const std::string& identifier) const {
    return Lookup(privacy, identifier, kPrivacyPrefix);
}

} // namespace Construction
