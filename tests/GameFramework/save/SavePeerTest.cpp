// Interoperability with the class library's own binary formatter, run through Mono.

#include "GameFramework/SaveFileFormat.h"
#include "TempDir.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <sstream>

namespace nrbf = engine::nrbf;

namespace {

#if defined(HAT_SAVE_PEER) && defined(HAT_MONO)
// Expands to a harmless expression so that the call still takes its semicolon.
#define REQUIRE_PEER() (void)0
// The command prefix is not quoted, so the shell splits it at spaces; neither configured path may
// contain one.
const std::string kPeer = std::string(HAT_MONO) + " " + HAT_SAVE_PEER;
#else
// This has to be a macro: GTEST_SKIP returns from the function it stands in, so it must expand in
// the test body, ahead of any use of kPeer.
#define REQUIRE_PEER() GTEST_SKIP() << "mcs/mono were not found when the build was configured; install mono-mcs and mono-runtime to run the save-file interoperability tests"
const std::string kPeer;
#endif

// Runs cmd through the shell and returns its standard output. status is -1 if the process could
// not be started, otherwise the raw value from pclose. That is a wait status and not an exit code,
// so callers compare it with 0 only.
std::string run(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    status = ::pclose(p);
    return out;
}

// Has the peer build a dictionary from description and serialize it to out. The description goes
// in through standard input from a file, which spares it shell quoting. Paths and library stand in
// single quotes and so must not contain one. A failed ASSERT leaves only this helper, and the
// calling test carries on.
void peerWrite(const TempDir& dir, const std::string& description, const std::filesystem::path& out, const std::string& library = {}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // peer starts.
    std::ofstream(dir / "description.txt", std::ios::binary) << description;
    int status = 0;
    std::string cmd = kPeer + " write '" + out.string() + "'" + (library.empty() ? "" : " '" + library + "'") + " < '" + (dir / "description.txt").string() + "'";
    run(cmd, status);
    ASSERT_EQ(status, 0) << cmd;
}

// Returns the peer's listing of a file. Its error output is merged in so that a failure shows the
// reason, which also means that a stray warning would break the comparison. EXPECT is used because
// ASSERT cannot stand in a function that returns a value.
std::string peerRead(const std::filesystem::path& file) {
    int status = 0;
    std::string out = run(kPeer + " read '" + file.string() + "' 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    return out;
}

// Keeps one record per line and tabs as separators. The backslash itself is doubled, otherwise a
// real tab and the two characters \t in a text would be listed alike.
std::string escape(const std::string& s) {
    std::string o;
    for (char c : s) o += c == '\\' ? "\\\\" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : std::string(1, c);
    return o;
}

// The peer's canonical listing of a dictionary.
std::string describe(const SaveData& d) {
    std::ostringstream o;
    // Entries are listed in dictionary order without sorting, so comparing two listings checks the
    // order as well as the values.
    for (const auto& [key, v] : d.entries()) {
        const std::string k = escape(key);
        if (std::holds_alternative<std::monostate>(v)) o << "null\t" << k << "\n";
        else if (auto* i = std::get_if<int32_t>(&v)) o << "int\t" << k << "\t" << *i << "\n";
        else if (auto* b = std::get_if<bool>(&v)) o << "bool\t" << k << "\t" << (*b ? "true" : "false") << "\n";
        else if (auto* s = std::get_if<std::string>(&v)) o << "str\t" << k << "\t" << escape(*s) << "\n";
        else if (auto* p = std::get_if<nrbf::Primitive>(&v)) {
            // Int64 is the one primitive singled out; the other branch reads the value as a
            // double.
            if (p->type == nrbf::PrimitiveType::Int64) o << "long\t" << k << "\t" << p->asInt64() << "\n";
            else {
                char buf[64];
                // to_chars gives the shortest text that reads back to the same double and ignores
                // the locale, so 0.125 is listed as 0.125. It adds no terminating zero, hence the
                // string built up to r.ptr.
                auto r = std::to_chars(buf, buf + sizeof buf, p->asDouble());
                o << "double\t" << k << "\t" << std::string(buf, r.ptr) << "\n";
            }
        } else if (auto* list = std::get_if<ShopItemList>(&v)) {
            // The number listed here is the count of items, while the number after "shop" in a
            // description is the capacity the peer starts the list with.
            o << "shop\t" << k << "\t" << list->size() << "\n";
            for (const ShopItemInfo& it : *list)
                o << "item\t" << escape(it.itemName) << "\t" << it.itemCost << "\t" << (it.isItemBought ? "true" : "false") << "\n";
        }
    }
    return o.str();
}

struct Case {
    const char* name;
    std::string description;  // what the peer is told to build
    bool addsOnly;            // built by plain adds: our writer must match byte for byte
};

std::vector<Case> cases() {
    std::string hundreds;
    // Every third key holds text, the rest integers: key0 is the text "-500", key1 the integer
    // -493 and key299 the integer 1593. With 300 adds the dictionary has to grow repeatedly, and
    // the written bytes must still match.
    for (int i = 0; i < 300; ++i) hundreds += (i % 3 ? "int\tkey" : "str\tkey") + std::to_string(i) + "\t" + std::to_string(i * 7 - 500) + "\n";
    // addsOnly is false where the peer's object keeps traces of its history that the values alone
    // do not show. Two items in a list of capacity 32 are one example; another is the removal
    // case, which ends with just d = 4 after three other keys came and went.
    return {
        {"empty dictionary", "", true},
        {"ints and strings", "int\tlevelsPlayed\t4\nint\tbuildIdx\t1\nint\tplayerFunds\t-2147483648\nstr\tplayerName\tPlayer\nstr\tempty\t\n", true},
        {"non-ASCII text", "str\tplayerName\tZo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xA9\nstr\t\xC3\xA9t\xC3\xA9\tTab\\there\n", true},
        {"booleans, nulls, other primitives", "bool\ton\ttrue\nbool\toff\tfalse\nnull\tnothing\nlong\tbig\t-5000000000\ndouble\tratio\t0.125\n", true},
        {"shop list grown by adds", "int\tplayerFunds\t100\nshop\tshopItems\t0\nitem\tTop Hat\t50\ttrue\nitem\tCap\t10\tfalse\nitem\tItem\t0\tfalse\n"
                                    "item\tFez\t3\tfalse\nitem\tBeret\t7\ttrue\n", true},
        {"shop list with spare capacity", "shop\tshopItems\t32\nitem\tHat\t5\tfalse\nitem\tCap\t7\ttrue\n", false},
        {"empty shop list", "shop\tshopItems\t0\n", true},
        {"hundreds of keys", hundreds, true},
        {"entries removed", "int\ta\t1\nint\tb\t2\nint\tc\t3\nremove\ta\nremove\tc\nint\td\t4\nremove\tb\n", false},
        {"all entries removed", "int\ta\t1\nremove\ta\n", false},
    };
}

}  // namespace

TEST(SaveFilePeer, FilesOfTheRealFormatterReadIntoEqualDictionaries) {
    REQUIRE_PEER();
    TempDir dir;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto file = dir / "theirs.dat";
        peerWrite(dir, c.description, file);
        std::string error;
        std::optional<SaveData> ours = readSaveFile(fileBytes(file), error);
        ASSERT_TRUE(ours) << error;
        // Both sides are turned into the same listing, one from our parsed SaveData and one by the
        // peer from the same file.
        EXPECT_EQ(describe(*ours), peerRead(file));
    }
}

TEST(SaveFilePeer, OurFilesReadIntoEqualDictionariesInTheRealFormatter) {
    REQUIRE_PEER();
    TempDir dir;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Take the dictionary from the peer's own file, write it with our writer, let the peer read it.
        const auto theirs = dir / "theirs.dat";
        peerWrite(dir, c.description, theirs);
        std::string error;
        std::optional<SaveData> data = readSaveFile(fileBytes(theirs), error);
        ASSERT_TRUE(data) << error;
        const auto ours = dir / "ours.dat";
        const std::vector<uint8_t> bytes = writeSaveFile(*data);
        writeBytes(ours, bytes);
        EXPECT_EQ(peerRead(ours), describe(*data));
        // Equal values are required in each case, equal bytes only where plain adds built the
        // dictionary.
        if (c.addsOnly) {
            EXPECT_EQ(bytes, fileBytes(theirs)) << "same bytes as the real formatter";
        }
    }
}

TEST(SaveFilePeer, FileNamingAnotherLibraryStillReads) {
    REQUIRE_PEER();
    TempDir dir;
    const auto file = dir / "foreign.dat";
    peerWrite(dir, "int\tlevelsPlayed\t2\nshop\tshopItems\t4\nitem\tHat\t5\ttrue\n", file,
              "Some.Other.Build, Version=3.1.0.0, Culture=neutral, PublicKeyToken=null");
    const std::vector<uint8_t> bytes = fileBytes(file);
    // Makes sure the foreign name really is in the file; without it the test could pass on a
    // default name. Building the string from iterators keeps the zero bytes.
    ASSERT_NE(std::string(bytes.begin(), bytes.end()).find("Some.Other.Build"), std::string::npos);
    std::string error;
    std::optional<SaveData> d = readSaveFile(bytes, error);
    ASSERT_TRUE(d) << error;
    // The description asked for capacity 4 and added one item, so the listing says 1.
    EXPECT_EQ(describe(*d), "int\tlevelsPlayed\t2\nshop\tshopItems\t1\nitem\tHat\t5\ttrue\n");
}

TEST(SaveFilePeer, ReaderTakesEveryArrayAndPrimitiveFormTheRealFormatterWrites) {
    REQUIRE_PEER();
    TempDir dir;
    int status = 0;
    run(kPeer + " zoo '" + (dir / "zoo.dat").string() + "'", status);
    ASSERT_EQ(status, 0);
    const std::vector<uint8_t> bytes = fileBytes(dir / "zoo.dat");
    nrbf::Graph g;
    std::string error;
    ASSERT_TRUE(nrbf::readGraph(bytes.data(), bytes.size(), g, error)) << error;
    const nrbf::Node& zoo = *g.rootNode();
    // An array member is a reference to a separate node, so it is looked up twice: the member
    // first, then the node it points to.
    auto array = [&](const char* name) { return g.node(*g.member(zoo, name)); };
    // A primitive is stored in the member value itself and needs no second lookup.
    auto prim = [&](const char* name) { return g.member(zoo, name)->primitive; };

    EXPECT_EQ(array("ints")->elements[1].primitive.asInt32(), -2);
    EXPECT_TRUE(array("strings")->elements[1].isNull());
    EXPECT_EQ(*g.string(array("strings")->elements[2]), "c");
    const nrbf::Node* objects = array("objects");
    ASSERT_EQ(objects->elements.size(), 6u);
    EXPECT_TRUE(objects->elements[4].isNull());
    EXPECT_DOUBLE_EQ(objects->elements[5].primitive.asDouble(), 3.5);
    EXPECT_EQ(array("grid")->lengths, (std::vector<int32_t>{2, 3}));
    // Elements are flat with the last index running fastest: in a 2 by 3 grid, element 5 is row 1,
    // column 2, since 1 * 3 + 2 = 5.
    EXPECT_EQ(array("grid")->elements[5].primitive.asInt32(), 6);
    // Each row of a jagged array is a node of its own, so one more lookup is needed than for the
    // grid.
    EXPECT_EQ(g.node(array("jagged")->elements[2])->elements[1].primitive.asInt32(), 3);
    EXPECT_EQ(array("offset")->lowerBounds, (std::vector<int32_t>{5}));
    // elements counts from zero whatever the lower bound is. With a lower bound of 5, elements[1]
    // is the value at index 6.
    EXPECT_EQ(array("offset")->elements[1].primitive.asInt32(), 8);
    EXPECT_EQ(prim("i16").asSignedInteger(), -300);
    // The value lies above the int64_t maximum of about 9.22e18, so the raw bits are compared.
    EXPECT_EQ(prim("u64").bits, 18000000000000000000ull);
    EXPECT_EQ(prim("ch").text, "\xC3\xA9");
    EXPECT_EQ(prim("dec").text, "12.5");
    EXPECT_EQ(prim("span").asInt64(), 900000000);
    // Comparing addresses shows that the reference leads to the root node itself and not to a
    // copy.
    EXPECT_EQ(g.node(*g.member(zoo, "self")), &zoo) << "a cycle back to the root";
}
