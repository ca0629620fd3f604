#include "platform/printer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

static std::string PrinterFileName;      // host path from KALDO_PRINTER; empty = no printer
static std::FILE* PrinterFile = nullptr; // open while printing
static bool PrinterFailed = false;       // the host file could not be opened or written

void InitPrinterPort() {
    if (PrinterFile != nullptr) {
        std::fclose(PrinterFile);
        PrinterFile = nullptr;
    }
    const char* name = std::getenv("KALDO_PRINTER");
    PrinterFileName = name == nullptr ? "" : name;
    PrinterFailed = false;
}

// Opens the printer file when it is not open yet; false when there is none.
static bool OpenPrinterFile() {
    if (PrinterFile == nullptr && !PrinterFileName.empty()) {
        PrinterFile = std::fopen(PrinterFileName.c_str(), "ab");
        PrinterFailed = PrinterFile == nullptr;
    }
    return PrinterFile != nullptr;
}

uint8_t PrinterPortStatus() {
    if (PrinterFileName.empty() || PrinterFailed) {
        return PrinterNotReadyStatus;
    }
    return PrinterReadyStatus;
}

uint8_t PrinterPortInitialise() {
    PrinterFailed = false;
    OpenPrinterFile();
    return PrinterPortStatus();
}

uint8_t PrinterPortPrint(uint8_t character) {
    if (PrinterFailed || !OpenPrinterFile()) {
        return PrinterNotReadyStatus;
    }
    // Flushed per character: what was printed is in the file even if the program stops.
    if (std::fputc(character, PrinterFile) == EOF || std::fflush(PrinterFile) != 0) {
        PrinterFailed = true;
    }
    return PrinterPortStatus();
}
