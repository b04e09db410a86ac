// The main of every test program: points the assets lookup at the source tree (unless the
// caller chose another folder), then runs the tests.
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::setenv("TAMBORO_ASSETS", TAMBORO_SOURCE_DIR "/assets", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
