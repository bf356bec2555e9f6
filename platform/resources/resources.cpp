#include "platform/resources/resources.h"

#include <cstddef>

namespace rt {
namespace {

struct EmbeddedResource {
    std::string_view name;
    const std::uint8_t* data;
    std::size_t size;
};

// Generated at configure time from the files under resources/: one byte
// array per resource and the table kEmbeddedResources naming them.
#include "embedded_resources.inc"

char FoldForLookup(char c)
{
    if (c == '/') return '\\';
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldForLookup(a[i]) != FoldForLookup(b[i])) return false;
    }
    return true;
}

} // namespace

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name)
{
    for (const EmbeddedResource& resource : kEmbeddedResources) {
        if (SameName(resource.name, name)) return std::span<const std::uint8_t>(resource.data, resource.size);
    }
    return std::nullopt;
}

std::vector<std::string_view> ResourceNames()
{
    std::vector<std::string_view> names;
    for (const EmbeddedResource& resource : kEmbeddedResources) names.push_back(resource.name);
    return names;
}

} // namespace rt
