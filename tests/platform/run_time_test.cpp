/*
 * Checks how the program ends on a run-time error: the code is printed and becomes the exit
 * status. EXPECT_EXIT runs each ending call in a child process and matches its standard error, so
 * the test program itself goes on.
 */
#include "platform/run_time.h"

#include "platform/dos.h"

#include <gtest/gtest.h>

#include <new>

namespace {

TEST(RunTimeDeathTest, RunErrorPrintsTheCodeAndExitsWithIt) {
    InitDos();
    struct Case {
        uint16_t code;
        const char* message;
    } cases[] = {{2, "Runtime error 2\n"},
                 {100, "Runtime error 100\n"},
                 {103, "Runtime error 103\n"},
                 {203, "Runtime error 203\n"}};
    for (const Case& c : cases) {
        EXPECT_EXIT(RunError(c.code), ::testing::ExitedWithCode(c.code), c.message);
    }
}

TEST(RunTimeDeathTest, CheckDosResultEndsOnlyOnAnError) {
    // This call runs in the test process itself, so it has to return for the test to continue.
    CheckDosResult(0);
    EXPECT_EXIT(CheckDosResult(DosAccessDenied), ::testing::ExitedWithCode(5), "Runtime error 5");
}

TEST(RunTimeDeathTest, HeapExhaustionIsError203) {
    InitRunTime();
    std::new_handler handler = std::get_new_handler();
    // InitRunTime must have installed the handler; calling it directly spares the test from using
    // up real memory.
    ASSERT_NE(handler, nullptr);
    // operator new calls the handler when the heap is empty.
    EXPECT_EXIT(handler(), ::testing::ExitedWithCode(203), "Runtime error 203");
    // The handler is global to the process; without one, a failed operator new throws
    // std::bad_alloc again.
    std::set_new_handler(nullptr);
}

} // namespace
