/*
 * Turns restriction text into a flat vector of nodes and evaluates it against one item's values.
 * The parser appends a comparison as it reads it and an AND or OR node after both its operands, so
 * children have lower indices than their parent and the root comes last. Parse keeps the root
 * index, and Matches walks down from there. A syntax error at any level comes back as nullopt and
 * ends the parse.
 */
#include "platform/services/pim/Restriction.h"

#include <algorithm>

namespace ce {

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsNameChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
}

} // namespace

// Recursive descent over
//   or-expr  := and-expr { OR and-expr }
//   and-expr := factor { AND factor }
//   factor   := "(" or-expr ")" | "[" name "]" ( "=" | "<>" ) quoted-value
// where a quoted value stands between double quotes and a doubled quote inside stands for one.
class Restriction::Parser {
  public:
    // Nodes go straight into the caller's vector, which must outlive the parser. After a failed
    // parse it may hold leftover nodes, so Parse discards the whole result.
    Parser(std::u16string_view text, std::vector<Node>& nodes) : m_text(text), m_nodes(nodes) {}

    std::optional<std::size_t> ParseAll() {
        auto root = ParseOr(0);
        SkipBlanks();
        // Leftover text is an error, so a valid comparison followed by a stray ")" is refused.
        if (!root || m_pos != m_text.size())
            return std::nullopt;
        return root;
    }

  private:
    // AND binds tighter because each operand of OR is a whole and-expr. [A]="x" OR [B]="y" AND
    // [C]="z" gives comparisons 0, 1 and 2, then And(1,2) as node 3 and Or(0,3) as node 4, the
    // root.
    std::optional<std::size_t> ParseOr(std::size_t depth) {
        auto left = ParseAnd(depth);
        while (left && TakeKeyword(u"OR")) {
            auto right = ParseAnd(depth);
            if (!right)
                return std::nullopt;
            // Chains lean to the left: a OR b OR c becomes Or(Or(a,b),c). Evaluate therefore
            // recurses deeper with each term, which kMaxLength bounds and kMaxDepth does not.
            left = Join(Kind::Or, *left, *right);
        }
        return left;
    }

    std::optional<std::size_t> ParseAnd(std::size_t depth) {
        auto left = ParseFactor(depth);
        while (left && TakeKeyword(u"AND")) {
            auto right = ParseFactor(depth);
            if (!right)
                return std::nullopt;
            left = Join(Kind::And, *left, *right);
        }
        return left;
    }

    std::optional<std::size_t> ParseFactor(std::size_t depth) {
        SkipBlanks();
        if (Take(u'(')) {
            // The depth starts at 0, so 31 nested parentheses are accepted and the 32nd is
            // refused.
            if (depth + 1 >= kMaxDepth)
                return std::nullopt;
            auto inner = ParseOr(depth + 1);
            SkipBlanks();
            if (!inner || !Take(u')'))
                return std::nullopt;
            return inner;
        }
        return ParseComparison();
    }

    std::optional<std::size_t> ParseComparison() {
        if (!Take(u'['))
            return std::nullopt;
        std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsNameChar(m_text[m_pos]))
            ++m_pos;
        // An empty name is refused, and so are blanks inside the brackets, since they are not name
        // characters.
        if (m_pos == start)
            return std::nullopt;
        std::u16string property(m_text.substr(start, m_pos - start));
        if (!Take(u']'))
            return std::nullopt;
        SkipBlanks();
        // There is no backtracking: a "<" without ">" has been consumed already, but the parse
        // fails then anyway.
        Kind kind;
        if (Take(u'='))
            kind = Kind::Equal;
        else if (Take(u'<') && Take(u'>'))
            kind = Kind::NotEqual;
        else
            return std::nullopt;
        SkipBlanks();
        auto value = ParseQuoted();
        if (!value)
            return std::nullopt;
        m_nodes.push_back(Node{kind, std::move(property), std::move(*value)});
        return m_nodes.size() - 1;
    }

    std::optional<std::u16string> ParseQuoted() {
        if (!Take(u'"'))
            return std::nullopt;
        std::u16string value;
        while (m_pos < m_text.size()) {
            char16_t c = m_text[m_pos++];
            if (c != u'"') {
                value.push_back(c);
                continue;
            }
            // A quote ends the value unless another follows at once. "say ""hi""" reads as say
            // "hi", and "" alone is an empty value.
            if (!Take(u'"'))
                return value;
            value.push_back(u'"');
        }
        return std::nullopt; // the closing quote is missing
    }

    std::size_t Join(Kind kind, std::size_t left, std::size_t right) {
        m_nodes.push_back(Node{kind, {}, {}, left, right});
        return m_nodes.size() - 1;
    }

    // A keyword must stand apart from what follows, so "ORDER" is not "OR" and "DER".
    bool TakeKeyword(std::u16string_view word) {
        SkipBlanks();
        // The subtraction cannot wrap, because m_pos never passes the end of the text.
        if (m_text.size() - m_pos < word.size() ||
            !EqualIgnoringCase(m_text.substr(m_pos, word.size()), word))
            return false;
        std::size_t end = m_pos + word.size();
        if (end < m_text.size() && IsNameChar(m_text[end]))
            return false;
        m_pos = end;
        return true;
    }

    bool Take(char16_t c) {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void SkipBlanks() {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
    }

    std::u16string_view m_text;
    std::vector<Node>& m_nodes;
    std::size_t m_pos = 0;
};

std::optional<Restriction> Restriction::Parse(std::u16string_view text) {
    if (text.size() > kMaxLength)
        return std::nullopt;
    Restriction result;
    Parser parser(text, result.m_nodes);
    auto root = parser.ParseAll();
    if (!root)
        return std::nullopt;
    result.m_root = *root;
    return result;
}

// Names that differ only in case count as one and keep the first spelling: [LastName] and
// [lastname] give LastName.
std::vector<std::u16string> Restriction::PropertyNames() const {
    std::vector<std::u16string> names;
    for (const Node& node : m_nodes) {
        if (node.kind != Kind::Equal && node.kind != Kind::NotEqual)
            continue;
        bool known = std::any_of(names.begin(), names.end(), [&](const std::u16string& name) {
            return EqualIgnoringCase(name, node.property);
        });
        if (!known)
            names.push_back(node.property);
    }
    return names;
}

// Needs a Restriction that Parse returned, since the root must refer to an existing node.
bool Restriction::Matches(const PropertyReader& value) const {
    return Evaluate(m_root, value);
}

bool Restriction::Evaluate(std::size_t index, const PropertyReader& value) const {
    const Node& node = m_nodes[index];
    switch (node.kind) {
    case Kind::Equal:
        return EqualIgnoringCase(value(node.property), node.value);
    // A property that reads as empty satisfies <> against any non-empty value.
    case Kind::NotEqual:
        return !EqualIgnoringCase(value(node.property), node.value);
    case Kind::And:
        return Evaluate(node.left, value) && Evaluate(node.right, value);
    case Kind::Or:
        return Evaluate(node.left, value) || Evaluate(node.right, value);
    }
    return false;
}

} // namespace ce
