#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Construction {

/// The addresses the game opens: the store app's links, the store's web page and the two
/// share pages.
struct StoreLinks {
    /// The store app's page of a game.
    static std::string AppDetails(const std::string& id);
    /// The store app's search for a publisher's games ("pub:" and the account name).
    static std::string PublisherSearch(const std::string& accountName);
    /// The store's web page of a game.
    static std::string StoreWebPage(const std::string& id);
    /// The first network's share page for the store web page of `bundle`.
    static std::string FacebookShare(const std::string& bundle);
    /// The second network's share page, with the title and description when they are given.
    static std::string VkShare(const std::string& bundle, const std::string& title,
                               const std::string& description);
    /// Percent-encodes everything but letters, digits and "-._~".
    static std::string Encode(const std::string& text);
};

/// The publishing accounts' tables (content/config/publishing.json): identifier prefixes of
/// 15 characters to the store account name, and of 10 characters to the privacy page.
class PublishingTables {
public:
    struct Row {
        std::string prefix;
        std::string value;
    };
    static const PublishingTables& Get();
    /// Reads the tables from JSON text; rows whose prefix has the wrong length are dropped
    /// with a warning.
    static PublishingTables Parse(const std::string& text);

    /// The account of the first 15 characters of the identifier, or none.
    std::optional<std::string> PublisherOf(const std::string& identifier) const;
    /// The privacy page of the first 10 characters of the identifier, or none.
    std::optional<std::string> PrivacyOf(const std::string& identifier) const;

    std::vector<Row> publishers;
    std::vector<Row> privacy;
};

} // namespace Construction
