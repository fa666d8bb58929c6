// The shared main for the few test programs that link no Qt application
// (library zen_testmain_plain): the overlap engine on its own and the
// reference checks against PROJ and GEOS. Nothing there can show a box.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
