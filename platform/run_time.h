// The run time's error exit, as the programs' own run time ended them: a file
// error that the program does not handle, or the heap running out.
#ifndef KALDO_PLATFORM_RUN_TIME_H
#define KALDO_PLATFORM_RUN_TIME_H

#include <cstdint>

// Run-time error numbers (the DOS convention; the file errors are those of platform/dos).
constexpr uint16_t RunErrorInvalidNumber = 106;
constexpr uint16_t RunErrorHeapOverflow = 203;

// Called by main first: heap exhaustion from then on ends the program with
// error 203 instead of throwing.
void InitRunTime();
// Prints "Runtime error <code>" on standard error, closes every DOS file and
// ends the program with exit code code (modulo 256, as DOS passes it on).
[[noreturn]] void RunError(uint16_t code);
// Ends the program with RunError(code) unless code is 0: for callers whose
// file errors are fatal.
void CheckDosResult(uint16_t code);

#endif
