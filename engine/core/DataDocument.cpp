#include "engine/core/DataDocument.h"

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Builds the tree through the library's own tree builder while keeping the path of the value
// being read, so that a value the parser refuses (a number beyond double range) and a
// nesting beyond the bound are reported where they are, not only by line and column.
class LocatingBuilder {
public:
    using Int = Json::number_integer_t;
    using Unsigned = Json::number_unsigned_t;
    using Float = Json::number_float_t;
    using String = Json::string_t;
    using Binary = Json::binary_t;

    LocatingBuilder(Json& out, int maxNesting) : tree_(out, /*allow_exceptions=*/false), maxNesting_(maxNesting) {}

    bool null() { return value() && tree_.null(); }
    bool boolean(bool v) { return value() && tree_.boolean(v); }
    bool number_integer(Int v) { return value() && tree_.number_integer(v); }
    bool number_unsigned(Unsigned v) { return value() && tree_.number_unsigned(v); }
    bool number_float(Float v, const String& s) { return value() && tree_.number_float(v, s); }
    bool string(String& v) { return value() && tree_.string(v); }
    bool binary(Binary& v) { return value() && tree_.binary(v); }
    bool key(String& k) {
        frames_.back().key = k;
        return tree_.key(k);
    }
    bool start_object(std::size_t n) { return open(false) && tree_.start_object(n); }
    bool start_array(std::size_t n) { return open(true) && tree_.start_array(n); }
    bool end_object() {
        frames_.pop_back();
        return tree_.end_object();
    }
    bool end_array() {
        frames_.pop_back();
        return tree_.end_array();
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& ex) {
        // 406 is the parser refusing a number it read (beyond double range).
        if (ex.id == 406) {
            value();  // the refused number still takes its place in a list
            locateInnermost();
            message_ = "expected a number within double range, found " + token;
        } else {
            std::string what = ex.what();
            if (const auto cut = what.find("] "); cut != std::string::npos) what.erase(0, cut + 2);
            message_ = "not valid JSON: " + what;
        }
        return tree_.parse_error(0, token, ex);
    }

    /// The failure's place and reason; call only after a failed parse.
    DataDocumentError error() const { return {objectPath_, field_, message_.empty() ? "not valid JSON" : message_}; }

private:
    struct Frame {
        bool array = false;
        std::size_t next = 0;  // index the next array element takes
        std::string key;       // the member being read in an object
    };

    // Every value takes the next index of the array it sits in.
    bool value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
        return true;
    }

    bool open(bool array) {
        value();
        if (static_cast<int>(frames_.size()) >= maxNesting_) {
            locateInnermost();
            message_ = "objects and lists nest deeper than " + std::to_string(maxNesting_) + " levels";
            return false;
        }
        frames_.push_back(Frame{array, 0, {}});
        return true;
    }

    static std::string segment(const Frame& f) { return f.array ? std::to_string(f.next == 0 ? 0 : f.next - 1) : f.key; }

    // The value being read: its container as a JSON pointer, and the member name when the
    // container is an object ("/curves/0/keys/1" and "time").
    void locateInnermost() {
        objectPath_.clear();
        field_.clear();
        if (frames_.empty()) return;
        for (std::size_t i = 0; i + 1 < frames_.size(); ++i) objectPath_ += "/" + segment(frames_[i]);
        if (frames_.back().array) objectPath_ += "/" + segment(frames_.back());
        else field_ = frames_.back().key;
    }

    nlohmann::detail::json_sax_dom_parser<Json> tree_;
    int maxNesting_;
    std::vector<Frame> frames_;
    std::string objectPath_;
    std::string field_;
    std::string message_;
};

}  // namespace

std::optional<DataDocumentError> parseDataDocument(std::string_view text, Json& out, int maxNesting) {
    out = nullptr;
    LocatingBuilder builder(out, maxNesting);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    out = nullptr;
    return builder.error();
}

bool parseDataDocument(std::string_view text, Json& out, LoadContext& ctx, int maxNesting) {
    const std::optional<DataDocumentError> failure = parseDataDocument(text, out, maxNesting);
    if (!failure) return true;
    const std::string outerObject = std::exchange(ctx.objectPath, failure->objectPath);
    const std::string outerField = std::exchange(ctx.fieldPath, failure->field);
    ctx.error(failure->message);
    ctx.objectPath = outerObject;
    ctx.fieldPath = outerField;
    return false;
}

}  // namespace engine
