/*
 * Round-trips saves through writeSaveFile and readSaveFile, then feeds the reader hand-built and
 * damaged byte streams. readBack gives either a SaveData or an empty optional with the reason in
 * error, so a test checks the optional before using it. The hand-built streams come from
 * nrbf::Writer, which appends records to a byte vector in call order: the header goes first,
 * messageEnd last, and an object's member values follow its class record. Damage is random but
 * seeded, so a failing round can be repeated.
 */
#include "GameFramework/SaveFileFormat.h"

#include "engine/core/Log.h"
#include "engine/serialization/NrbfWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace nrbf = engine::nrbf;

namespace {

// The sample covers the kinds of value a save can hold: 32-bit integers, text, a boolean, a null,
// the two wider primitives and a shop list. The list includes an item with an empty name, and the
// text holds two- and three-byte UTF-8 characters, so lengths counted in characters instead of
// bytes would show up.
SaveData typicalSave() {
    SaveData d;
    d.setEntry("levelsPlayed", 12);
    d.setEntry("buildIdx", 3);
    d.setEntry("playerFunds", -40);
    d.setEntry("playerName", std::string("J\xC3\xBCrgen \xE2\x9C\x93"));
    d.setEntry("flag", true);
    d.setEntry("nothing", std::monostate{});
    // 1ll << 40 does not fit an int32_t, so it has to travel as an Int64 primitive.
    d.setEntry("big", nrbf::Primitive::int64(1ll << 40));
    // 0.125 is a power of two and exact in binary, so comparing for equality is sound.
    d.setEntry("ratio", nrbf::Primitive::float64(0.125));
    d.setEntry("shopItems", ShopItemList{{"Top Hat", 50, true}, {"Cap", 10, false}, {"", 0, false}, {"Beret", 7, true}, {"Fez", 1, false}});
    return d;
}

std::optional<SaveData> readBack(const std::vector<uint8_t>& bytes, std::string& error) { return readSaveFile(bytes, error); }

}  // namespace

TEST(SaveFileFormat, WrittenFileReadsBackIntoAnEqualDictionary) {
    // The empty save covers a dictionary with no pairs, the other one each value kind.
    for (const SaveData& d : {SaveData{}, typicalSave()}) {
        std::string error;
        std::optional<SaveData> back = readBack(writeSaveFile(d), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, d);
        EXPECT_EQ(back->version(), d.version());
    }
}

TEST(SaveFileFormat, ReaderIgnoresTheLibraryName) {
    SaveData d = typicalSave();
    std::string error;
    std::optional<SaveData> back = readBack(writeSaveFile(d, "Somebody.Else, Version=9.9.9.9, Culture=neutral, PublicKeyToken=0123456789abcdef"), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, d);
}

// Builds by hand a SaveData whose dictionary has two pairs, "odd" with an int[] and "levelsPlayed"
// with 4. Only the second may survive.
TEST(SaveFileFormat, ValuesWithoutAGameFormAreDroppedWithAWarning) {
    // A dictionary entry holding an int[]: kept out, the rest of the file still reads.
    std::vector<uint8_t> b;
    nrbf::Writer w(b);
    // The header names object 1 as the root, so the SaveData record below must carry id 1.
    w.header(1);
    w.library(2, "X");
    w.classWithMembersAndTypes(1, "SaveData", {{"saveDict", nrbf::BinaryType::Object, {}, {}, 0}}, 2);
    // This class record lists member names without types. Each member value must therefore bring
    // its own type, which is why HashSize is written with primitiveTyped.
    w.systemClassWithMembers(3, "Dict", {"HashSize", "KeyValuePairs"});
    w.primitiveTyped(nrbf::Primitive::int32(3));
    w.arraySingleObject(4, 2);
    w.systemClassWithMembers(-5, "Pair", {"key", "value"});
    w.objectString(6, "odd");
    w.arraySinglePrimitive(7, 1, nrbf::PrimitiveType::Int32);
    // The array record has already stated Int32 as its element type, so the element is written
    // raw, without a type byte.
    w.primitiveRaw(nrbf::Primitive::int32(1));
    // Object -8 reuses the member layout declared by object -5, so just its key and value follow.
    w.classWithId(-8, -5);
    w.objectString(9, "levelsPlayed");
    w.primitiveTyped(nrbf::Primitive::int32(4));
    w.messageEnd();

    engine::LogCapture log;
    std::string error;
    std::optional<SaveData> d = readBack(b, error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->size(), 1u);
    EXPECT_EQ(std::get<int32_t>(*d->getEntry("levelsPlayed")), 4);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "Save file: the value of key \"odd\" is an array, which this game cannot keep; it is dropped."));
}

TEST(SaveFileFormat, RefusesGraphsThatAreNotASaveData) {
    // Wraps a body in a header with root id 1 and a closing messageEnd. A body must give its root
    // object id 1, or the case would fail for a different reason than the one it names.
    auto graph = [](const std::function<void(nrbf::Writer&)>& body) {
        std::vector<uint8_t> b;
        nrbf::Writer w(b);
        w.header(1);
        body(w);
        w.messageEnd();
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // The cases go one step deeper each time: kind of root, class name, saveDict, KeyValuePairs,
    // then the key of a pair. Each stream is sound up to the step it tests.
    const std::vector<Case> cases = {
        {"string root", graph([](nrbf::Writer& w) { w.objectString(1, "hello"); }), "the root object is a string, not a SaveData"},
        {"other class", graph([](nrbf::Writer& w) { w.systemClassWithMembers(1, "Player", {"hp"}); w.primitiveTyped(nrbf::Primitive::int32(3)); }),
         "the root object is a Player, not a SaveData"},
        {"dictionary is a string", graph([](nrbf::Writer& w) { w.systemClassWithMembers(1, "SaveData", {"saveDict"}); w.objectString(2, "x"); }),
         "saveDict is not a dictionary"},
        {"pairs not an array", graph([](nrbf::Writer& w) {
             w.systemClassWithMembers(1, "SaveData", {"saveDict"});
             w.systemClassWithMembers(2, "D", {"HashSize", "KeyValuePairs"});
             w.primitiveTyped(nrbf::Primitive::int32(3));
             w.objectString(3, "x");
         }),
         "KeyValuePairs is not an array"},
        {"pair without a key", graph([](nrbf::Writer& w) {
             w.systemClassWithMembers(1, "SaveData", {"saveDict"});
             w.systemClassWithMembers(2, "D", {"HashSize", "KeyValuePairs"});
             w.primitiveTyped(nrbf::Primitive::int32(3));
             w.arraySingleObject(3, 1);
             w.nulls(1);
         }),
         "dictionary entry 0 has no string key"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(readBack(c.bytes, error)) << c.name;
        // The expected text may sit anywhere in the message, so a prefix such as an offset does
        // not matter.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(SaveFileFormat, DamagedCopiesOfARealSaveNeverCrashTheReader) {
    const std::vector<uint8_t> good = writeSaveFile(typicalSave());
    std::mt19937 rng(1234);
    engine::LogCapture quiet;
    // Tries each proper prefix, from no bytes up to all but the last one. A save missing only its
    // final byte must be refused too.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string error;
        EXPECT_FALSE(readBack(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), error)) << n;
        EXPECT_FALSE(error.empty());
    }
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bad = good;
        // Overwrites one to four bytes. An index may repeat and a new byte may equal the old one,
        // so a round can even leave the copy unchanged.
        for (int flips = 1 + static_cast<int>(rng() % 4); flips > 0; --flips) bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
        std::string error;
        std::optional<SaveData> d = readBack(bad, error);
        // A changed byte inside a text can still give a readable save, so success is allowed here;
        // a failure without a reason is not.
        EXPECT_TRUE(d || !error.empty());
    }
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 511, so an empty input can occur as well.
        std::vector<uint8_t> noise(rng() % 512);
        for (uint8_t& b : noise) b = static_cast<uint8_t>(rng());
        std::string error;
        EXPECT_FALSE(readBack(noise, error));
    }
}
