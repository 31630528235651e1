/*
 * Feeds JSON text to parseDataDocument and checks the tree, the errors kept in the LoadContext and
 * the lines sent to the log. Refused text must leave a null tree and exactly one error that names
 * the file and the place, while accepted text must give the tree that the JSON library's own
 * parser gives. Two helpers build deeply nested lists and the path that leads into them.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DataDocument.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// nested(2, "7") gives "[[7]]". The depth must not be negative, since the cast would turn it into
// a huge length.
std::string nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

// Gives the path that enters the first element of count nested lists, so zeros(2) is "/0/0".
std::string zeros(int count) {
    std::string path;
    for (int i = 0; i < count; ++i) path += "/0";
    return path;
}

}  // namespace

TEST(DataDocument, RefusedTextIsOneLocatedErrorAndNoTree) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // the whole line, or its start when it ends in "…"
    };
    // Columns count from 1 and name the character where parsing stopped: in {"speed": NaN} the N
    // is the 11th. With one list too many, the refused list is element 0 of the 128th, so its path
    // has 128 steps. The messages spell out 128 while the paths use kMaxDataNesting, so a change
    // to the constant has to be made in the texts too.
    const Case cases[] = {
        {"number beyond double range in a member", R"({"curves": [{"time": 1e400}]})",
         "f.json: /curves/0.time: expected a number within double range, found 1e400"},
        {"negative number beyond double range in a list", R"({"keys": [1, 2, -1e400]})",
         "f.json: /keys/2: expected a number within double range, found -1e400"},
        {"number beyond range at the top", "1e400", "f.json: /: expected a number within double range, found 1e400"},
        {"member of the document itself", R"({"length": 1e999})",
         "f.json: /.length: expected a number within double range, found 1e999"},
        {"not-a-number literal", R"({"speed": NaN})", "f.json: /: not valid JSON: parse error at line 1, column 11…"},
        {"infinity literal", R"({"speed": -Infinity})", "f.json: /: not valid JSON: parse error at line 1, column 12…"},
        {"cut text", R"({"name": "x", )", "f.json: /: not valid JSON: parse error at line 1, column 15…"},
        {"trailing text", R"({} {})", "f.json: /: not valid JSON: parse error at line 1, column 4…"},
        {"nesting past the bound", nested(kMaxDataNesting + 1),
         "f.json: " + zeros(kMaxDataNesting) + ": objects and lists nest deeper than 128 levels"},
        {"nesting far past the bound", nested(100000),
         "f.json: " + zeros(kMaxDataNesting) + ": objects and lists nest deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        LoadContext ctx("f.json");
        // Starts as an object and not as null, so the null check below shows that a refused parse
        // resets the caller's tree.
        Json tree = Json::object();
        EXPECT_FALSE(parseDataDocument(c.text, tree, ctx));
        EXPECT_TRUE(tree.is_null());
        // An assertion that ends the test, because the first error is read right after it.
        ASSERT_EQ(ctx.errors().size(), 1u);
        const std::string& line = ctx.errors()[0];
        if (c.error.ends_with("…")) {
            // The ellipsis takes several bytes in UTF-8, so its length is measured and not assumed
            // to be 1. What follows this start in the actual line is not compared.
            const std::string start = c.error.substr(0, c.error.size() - std::string("…").size());
            EXPECT_EQ(line.substr(0, start.size()), start) << line;
        } else {
            EXPECT_EQ(line, c.error);
        }
        // The log and the context must carry the same lines, so an error reported to just one of
        // them fails here.
        EXPECT_EQ(log.texts(LogLevel::Error), ctx.errors());
    }
}

TEST(DataDocument, NestingUpToTheBoundAndLargeFiniteNumbersAreRead) {
    LogCapture log;
    LoadContext ctx("f.json");
    Json tree;
    ASSERT_TRUE(parseDataDocument(nested(kMaxDataNesting, "1.5e308"), tree, ctx));
    const Json* inner = &tree;
    // The tree itself is the first list, so 127 steps lead to the 128th and innermost one, whose
    // single element is the number.
    for (int i = 1; i < kMaxDataNesting; ++i) inner = &(*inner)[0];
    EXPECT_DOUBLE_EQ((*inner)[0].get<double>(), 1.5e308);
    EXPECT_TRUE(log.lines().empty());
}

TEST(DataDocument, ParsesTheSameTreeAsTheLibrary) {
    const std::string text = R"({"b": [1, -2, 3.5, 18446744073709551615, "x", null, true, {}], "a": {"c": [[]]}})";
    LoadContext ctx("f.json");
    Json tree;
    ASSERT_TRUE(parseDataDocument(text, tree, ctx));
    EXPECT_EQ(tree, Json::parse(text));
    // 18446744073709551615 is the largest unsigned 64-bit value. It does not fit a signed integer,
    // and a double would round it, so the stored kind is checked as well.
    EXPECT_TRUE(tree["b"][3].is_number_unsigned());
}

TEST(DataDocument, TheCallersPlaceInTheContextIsKept) {
    LogCapture log;
    LoadContext ctx("scene.json");
    // The caller is in the middle of an object and a field when it parses. The error must name the
    // place inside the document, /a/0, without these two, and both must be unchanged afterwards.
    ctx.objectPath = "/Hit";
    ctx.fieldPath = "settings";
    Json tree;
    EXPECT_FALSE(parseDataDocument(R"({"a": [1e400]})", tree, ctx));
    EXPECT_EQ(ctx.errors().at(0), "scene.json: /a/0: expected a number within double range, found 1e400");
    EXPECT_EQ(ctx.objectPath, "/Hit");
    EXPECT_EQ(ctx.fieldPath, "settings");
}
