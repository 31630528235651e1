// libFuzzer target: the MS-NRBF reader and the save-file mapping on arbitrary bytes.
// Properties: no crash, no sanitizer report, and a save that reads writes back into bytes
// that read into an equal dictionary.

#include "GameFramework/SaveFileFormat.h"
#include "engine/core/Log.h"
#include "engine/serialization/NrbfGraph.h"

#include <cstdlib>

namespace {
class NullSink final : public engine::LogSink {
public:
    void write(engine::LogLevel, std::string_view) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NullSink sink;
    static bool init = (engine::log::setSink(&sink), true);
    (void)init;

    engine::nrbf::Graph graph;
    std::string error;
    engine::nrbf::readGraph(data, size, graph, error);

    std::optional<SaveData> save = readSaveFile(std::span<const uint8_t>(data, size), error);
    if (save) {
        std::vector<uint8_t> again = writeSaveFile(*save);
        std::optional<SaveData> back = readSaveFile(again, error);
        if (!back || !(*back == *save)) std::abort();
    }
    return 0;
}
