#pragma once
// A find restriction of the contact store: comparisons of an item's text properties with quoted
// values, joined by AND and OR and grouped by parentheses, for example
//   [LastName] = "Brandt" AND ([FirstName] = "Ada" OR [MobileTelephoneNumber] <> "")
// The text comes from other programs, so it is parsed into a tree and evaluated here over the items'
// values; it never reaches SQL. Comparisons ignore letter case, as the phone's own find does.

#include "platform/kernel/Strings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

class Restriction {
  public:
    // Deeper nesting than this is refused, so hostile input cannot exhaust the stack.
    static constexpr std::size_t kMaxDepth = 32;
    // Longer restrictions are refused; the suite's own ones are under 256 characters.
    static constexpr std::size_t kMaxLength = 4096;

    // Null when the text is not a well-formed restriction (an empty one included).
    static std::optional<Restriction> Parse(std::u16string_view text);

    // The property names the restriction compares, each once, in order of first use.
    std::vector<std::u16string> PropertyNames() const;

    // `value` gives an item's text for a property name (as written in the restriction); a property the
    // item does not have reads as empty.
    using PropertyReader = std::function<std::u16string(std::u16string_view name)>;
    bool Matches(const PropertyReader& value) const;

  private:
    enum class Kind : std::uint8_t { Equal, NotEqual, And, Or };
    struct Node {
        Kind kind;
        std::u16string property; // comparisons
        std::u16string value;    // comparisons
        std::size_t left = 0;    // And, Or: indices into m_nodes
        std::size_t right = 0;
    };
    class Parser;

    bool Evaluate(std::size_t node, const PropertyReader& value) const;

    std::vector<Node> m_nodes;
    std::size_t m_root = 0;
};

} // namespace ce
