// The default set-up's C: drive in a host folder, made by the script that
// ./run.sh uses (scripts/prepare_default_setup.sh) from the build at
// buildDir: the KALDO folder, the freedoom WADs as the games' main WADs,
// WADS\MAP01.WAD and both games compiled. For the tests and benchmarks that
// run the editor.
#ifndef KALDO_TESTS_DRIVERS_DEFAULT_SETUP_DRIVE_H
#define KALDO_TESTS_DRIVERS_DEFAULT_SETUP_DRIVE_H

#include <cstdlib>
#include <filesystem>
#include <string>

// Prepares the drive in `drive` (made when missing; what exists is kept);
// its output goes to drive + ".log". False with the reason in why when
// freedoom is not installed or the script fails.
inline bool PrepareDefaultSetupDrive(const std::string& sourceDir, const std::string& buildDir,
                                     const std::filesystem::path& drive, std::string& why) {
    namespace fs = std::filesystem;
    if (!fs::exists("/usr/share/games/doom/freedoom2.wad") ||
        !fs::exists("/usr/share/games/doom/freedoom1.wad")) {
        why = "the freedoom WADs are not installed (Debian package freedoom)";
        return false;
    }
    fs::create_directories(drive);
    fs::path log = drive.string() + ".log";
    std::string command = "bash '" + sourceDir + "/scripts/prepare_default_setup.sh' '" + buildDir +
                          "' '" + drive.string() + "' > '" + log.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        why = "the default set-up could not be prepared: see " + log.string();
        return false;
    }
    return true;
}

#endif
