// Script text for the tests that drive the headless backend.
#ifndef KALDO_TESTS_PLATFORM_SCRIPT_TEST_SUPPORT_H
#define KALDO_TESTS_PLATFORM_SCRIPT_TEST_SUPPORT_H

#include "platform/backends/headless/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The commands of script text, one a line; a line that does not parse fails
// the test with its error.
inline std::vector<ScriptCommand> ParseTestScript(const std::string& text) {
    std::vector<ScriptCommand> commands;
    int line = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        ScriptCommand command;
        std::string error;
        int result = ParseScriptLine(text.substr(start, end - start), ++line, command, error);
        EXPECT_GE(result, 0) << error;
        if (result > 0) {
            commands.push_back(command);
        }
        start = end + 1;
    }
    return commands;
}

#endif
