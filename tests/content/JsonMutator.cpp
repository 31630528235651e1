#include "JsonMutator.h"

#include <random>

#include <nlohmann/json.hpp>

namespace contenttest {

namespace {

// Member order kept, so a damaged file differs from the original only where it was damaged.
using Tree = nlohmann::ordered_json;

constexpr const char* kPlaceholder = "@@mutation@@";
constexpr int kDeepNesting = 5000;

struct Node {
    Tree::json_pointer pointer;
    std::string key;
    Tree::value_t type;
    bool inObject;
};

void collect(const Tree& value, const Tree::json_pointer& at, const std::string& key, bool inObject,
             std::vector<Node>& out) {
    if (!at.empty()) out.push_back({at, key, value.type(), inObject});
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) collect(*it, at / it.key(), it.key(), true, out);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) collect(value[i], at / i, "", false, out);
    }
}

bool isNumber(Tree::value_t t) {
    return t == Tree::value_t::number_integer || t == Tree::value_t::number_unsigned || t == Tree::value_t::number_float;
}

// A value of another type than `t`: numbers become text, text becomes a number, and so on.
Tree otherType(Tree::value_t t) {
    if (isNumber(t)) return "12";
    switch (t) {
        case Tree::value_t::string: return 12345;
        case Tree::value_t::boolean: return "yes";
        case Tree::value_t::object: return 7;
        case Tree::value_t::array: return "list";
        default: return Tree::array({1});
    }
}

// Replaces the node with the placeholder and then the placeholder's text with `raw`, for values
// the JSON tree cannot hold (numbers beyond double range, nesting beyond any parser's bound).
std::string withRawValue(Tree tree, const Tree::json_pointer& at, const std::string& raw) {
    tree[at] = kPlaceholder;
    std::string text = tree.dump(1);
    const std::string quoted = std::string("\"") + kPlaceholder + "\"";
    text.replace(text.find(quoted), quoted.size(), raw);
    return text;
}

std::string deepLists() { return std::string(kDeepNesting, '[') + std::string(kDeepNesting, ']'); }

std::vector<Mutation> mutationsOfNode(const Tree& tree, const Node& n, std::mt19937& rng) {
    std::vector<Mutation> out;
    const std::string pointer = n.pointer.to_string();
    auto replaced = [&](MutationKind kind, Tree value) {
        Tree copy = tree;
        copy[n.pointer] = std::move(value);
        out.push_back({kind, pointer, n.key, copy.dump(1)});
    };
    auto raw = [&](MutationKind kind, const std::string& text, bool notJson) {
        out.push_back({kind, pointer, n.key, withRawValue(tree, n.pointer, text), notJson});
    };
    replaced(MutationKind::WrongType, otherType(n.type));
    if (n.inObject) {
        Tree copy = tree;
        copy[n.pointer.parent_pointer()].erase(n.key);
        out.push_back({MutationKind::Missing, pointer, n.key, copy.dump(1)});
    }
    if (isNumber(n.type)) {
        raw(MutationKind::NumberOutOfRange, rng() % 2 ? "1e400" : "-1e400", true);
        raw(MutationKind::HugeNumber, n.type == Tree::value_t::number_float ? "1e300" : "99999999999999999999", false);
    }
    if (n.type == Tree::value_t::string) replaced(MutationKind::WrongName, "NoSuchName");
    raw(MutationKind::DeepNesting, deepLists(), false);
    return out;
}

}  // namespace

const char* kindName(MutationKind kind) {
    switch (kind) {
        case MutationKind::WrongType: return "wrong type";
        case MutationKind::Missing: return "missing";
        case MutationKind::NumberOutOfRange: return "number out of range";
        case MutationKind::HugeNumber: return "huge number";
        case MutationKind::WrongName: return "wrong name";
        case MutationKind::DeepNesting: return "deep nesting";
        case MutationKind::Truncated: return "truncated";
    }
    return "?";
}

std::vector<Mutation> mutationsOf(const std::string& original, std::uint32_t seed, std::size_t limit) {
    const Tree tree = Tree::parse(original);
    std::vector<Node> nodes;
    collect(tree, Tree::json_pointer(), "", false, nodes);
    std::mt19937 rng(seed);
    // Nodes in a seeded order; a hand-written shuffle, as std::shuffle differs between libraries.
    for (std::size_t i = nodes.size(); i > 1; --i) std::swap(nodes[i - 1], nodes[rng() % i]);

    std::vector<Mutation> out;
    const std::string text = tree.dump(1);
    for (int cut = 0; cut < 2 && out.size() < limit; ++cut) {
        // Anywhere before the closing bracket, so the text is never complete.
        const std::size_t at = rng() % (text.size() - 1);
        out.push_back({MutationKind::Truncated, "", "", text.substr(0, at), true});
    }
    // One kind per node in turn, so a bounded list still holds every kind.
    for (std::size_t i = 0; i < nodes.size() && out.size() < limit; ++i) {
        std::vector<Mutation> options = mutationsOfNode(tree, nodes[i], rng);
        out.push_back(std::move(options[i % options.size()]));
    }
    return out;
}

}  // namespace contenttest
