// The first parallel port as the BIOS printer service gives it: initialise,
// print a character, status. Printed characters go to the host file that
// KALDO_PRINTER names (appended); without it the printer is not ready.
#ifndef KALDO_PLATFORM_PRINTER_H
#define KALDO_PLATFORM_PRINTER_H

#include <cstdint>

// Status bits of the BIOS printer service.
constexpr uint8_t PrinterTimeOut = 0x01;
constexpr uint8_t PrinterIoError = 0x08;
constexpr uint8_t PrinterSelected = 0x10;
constexpr uint8_t PrinterOutOfPaper = 0x20;
constexpr uint8_t PrinterNotBusy = 0x80;
// The status of a ready printer, and of a port with no printer behind it.
constexpr uint8_t PrinterReadyStatus = PrinterNotBusy | PrinterSelected;
constexpr uint8_t PrinterNotReadyStatus = PrinterTimeOut | PrinterIoError;

// Full reset, called by main and tests: closes the printer file and reads KALDO_PRINTER again.
void InitPrinterPort();
// Service 01h: opens the printer file for appending; the status.
uint8_t PrinterPortInitialise();
// Service 00h: prints one character (opening the file first when needed); the status.
uint8_t PrinterPortPrint(uint8_t character);
// Service 02h: the status, without printing.
uint8_t PrinterPortStatus();

#endif
