#pragma once
// Damaged copies of a designer-data file, made deterministically from a seed: for the value
// nodes of the JSON tree, a few kinds of damage each, plus cuts of the text.

#include <cstdint>
#include <string>
#include <vector>

namespace contenttest {

enum class MutationKind {
    WrongType,        // the value replaced by one of another JSON type
    Missing,          // an object member removed
    NumberOutOfRange, // 1e400 or -1e400, beyond double range
    HugeNumber,       // a huge integer (1e20 parsed) or 1e300 (beyond float range)
    WrongName,        // a string replaced by a name no enumeration or lookup knows
    DeepNesting,      // the value replaced by lists nested thousands deep
    Truncated,        // the text cut short
};

const char* kindName(MutationKind kind);

struct Mutation {
    MutationKind kind;
    std::string pointer;  // JSON pointer of the damaged node ("" for cuts)
    std::string key;      // the member name of the damaged node, when it is one
    std::string text;     // the whole damaged file
    /// The text is not JSON at all (a cut, a number beyond double range): every reader must
    /// refuse it.
    bool notJson = false;
};

/// At most `limit` mutations of `original` (valid JSON), spread over every kind that applies,
/// chosen by `seed`. The same inputs always give the same list.
std::vector<Mutation> mutationsOf(const std::string& original, std::uint32_t seed, std::size_t limit);

}  // namespace contenttest
