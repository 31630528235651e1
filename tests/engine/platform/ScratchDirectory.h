/*
 * Gives a test an empty folder named after the process id, suite and test, so parallel test
 * processes do not share one; it lives as long as the object.
 */
#pragma once
// A fresh directory under the system temporary folder for one test, removed afterwards.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace engine::platform::testing {

class ScratchDirectory {
public:
    ScratchDirectory() {
        // Null outside a running test, so build this inside a test or its fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("hat-platform-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // Clears leftovers of a killed run that had the same process id.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace engine::platform::testing
