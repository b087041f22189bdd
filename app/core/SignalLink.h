#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The application's links ("vivadozuv://signal?agent=claude&event=done"): their scheme, the kinds of request their
// host names, and the one builder every writer of a link uses. Plain code without Qt: the `vivad-ozuv` command,
// which loads no GUI libraries, reads and builds links with it too.
namespace vo {

inline constexpr std::string_view kLinkScheme = "vivadozuv";
// What every link starts with; also how a hook entry in a tool's configuration is known as ours.
inline constexpr std::string_view kLinkPrefix = "vivadozuv://";

// The request a link's host names. A link without a host is a signal.
enum class LinkHost { signal, clear, dismiss, open, studio };

std::string_view linkHostName(LinkHost host);
// The request a host names, compared without case; the empty host is a signal; none for any other host.
std::optional<LinkHost> linkHostFromName(std::string_view host);
// "signal, clear, dismiss, open or studio", for a message that lists them.
std::string linkHostList();

// Every byte but the unreserved characters of a URL (ASCII letters and digits, "-._~") as %XX, so that a value
// can never add query items, a fragment, or anything a shell would read.
std::string percentEncoded(std::string_view text);

// Builds one link, item by item, in the order given.
class LinkBuilder {
public:
    explicit LinkBuilder(LinkHost host = LinkHost::signal);

    // name=value, the value percent-encoded.
    LinkBuilder& item(std::string_view name, std::string_view value);
    // name=v1,v2,…, each value percent-encoded and the commas kept, as the reader splits a list.
    LinkBuilder& listItem(std::string_view name, const std::vector<std::string>& values);
    // name=text, the text as given: for what a shell or the reader of a prompt fills in ("${TERM_PROGRAM:-}",
    // "<your-slug>"), never for a value from outside.
    LinkBuilder& verbatimItem(std::string_view name, std::string_view text);
    // Items another builder wrote, as its itemsText() gave them.
    LinkBuilder& builtItems(std::string_view itemsText);

    const std::string& text() const& { return text_; }
    // The link of a builder that is done with, without a copy.
    std::string text() && { return std::move(text_); }
    // The items alone ("&name=value…"), for a suffix that travels on several links.
    std::string itemsText() const;

private:
    std::string text_;
    std::size_t itemsStart_ = 0;
};

// "vivadozuv://signal?agent=<agent>&event=<event>", both percent-encoded: the link every hook and test sends.
LinkBuilder signalLink(std::string_view agent, std::string_view event);

// Whether a link holds only what the builder writes: the scheme and a known host, then query text of unreserved
// characters, percent escapes and the item separators ("=", "&", ",").
bool isBuiltLink(std::string_view link);

} // namespace vo
