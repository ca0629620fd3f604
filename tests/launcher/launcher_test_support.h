// Small file helpers the launcher's runs share: whole files read and
// written, a file's lines, and shell scripts of the test's own made executable.
#ifndef KALDO_TESTS_LAUNCHER_LAUNCHER_TEST_SUPPORT_H
#define KALDO_TESTS_LAUNCHER_LAUNCHER_TEST_SUPPORT_H

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A /bin/sh script with the given body, executable by its owner and others.
inline void WriteScript(const std::filesystem::path& path, const std::string& body) {
    WriteText(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

// The lines of a file, without their line ends.
inline std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

#endif
