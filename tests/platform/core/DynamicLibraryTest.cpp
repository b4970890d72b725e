/*
 * Loads the C library by name, calls a function bound from it, and checks the messages for a
 * missing function and a missing library.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/core/DynamicLibrary.h"

using namespace Engine;

namespace {

// The message `attempt` throws as std::runtime_error; empty when it throws nothing.
template <typename F>
std::string ErrorOf(F&& attempt) {
    // Other exception types pass through and fail the test.
    try {
        attempt();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

}  // namespace

TEST(DynamicLibrary, BindsALibrarysFunctionsAndNamesWhatIsMissing) {
    const DynamicLibrary c("libc.so.6");
    // Bind fills a pointer of the function's exact type, taken here from the declaration.
    decltype(&std::strlen) length = nullptr;
    c.Bind("strlen", length);
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("four"), 4u);

    EXPECT_EQ(ErrorOf([&] { c.Bind("overhead_no_such_function", length); }),
              "libc.so.6 lacks overhead_no_such_function");
    const std::string missing = ErrorOf([] { DynamicLibrary("liboverhead-not-installed.so.0"); });
    // Only the start is compared, as the reason after it comes from the system.
    EXPECT_TRUE(missing.starts_with("liboverhead-not-installed.so.0 could not be loaded: ")) << missing;
}
