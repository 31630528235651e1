#pragma once
// Parsing one designer-data file (clips, controllers, particle settings, haptic clips, input
// scripts) into a JSON tree, with no exception on any input. Problems are reported through the
// load context as located lines: "clip.json: /: not valid JSON: parse error at line 3, ...",
// "clip.json: /curves/0/keys/1.time: expected a number within double range, found 1e400".

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/LoadContext.h"

namespace engine {

/// Objects and arrays nest at most this deep in a side data file. The deepest shipped file
/// nests 9 levels; the bound keeps every recursive reader (and the tree itself) far from the
/// stack's end whatever the text holds.
inline constexpr int kMaxDataNesting = 128;

/// Where and why a document did not parse: `objectPath` is a JSON pointer to the object or list
/// holding the bad value ("" for the document itself), `field` the member name when in an object.
struct DataDocumentError {
    std::string objectPath;
    std::string field;
    std::string message;
};

/// Parses `text` into `out`; on failure returns the error and leaves `out` null.
std::optional<DataDocumentError> parseDataDocument(std::string_view text, Json& out,
                                                   int maxNesting = kMaxDataNesting);

/// As above, reporting the error through `ctx` (which names the file) at the document's path;
/// the context's own path is kept.
bool parseDataDocument(std::string_view text, Json& out, LoadContext& ctx, int maxNesting = kMaxDataNesting);

}  // namespace engine
