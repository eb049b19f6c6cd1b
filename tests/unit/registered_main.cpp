// The main of the unit tests that use the whole interpreter: the layers are
// connected first, as the interpreter's own start-up does.
#include <gtest/gtest.h>

#include "app/layer_registration.h"

int main(int argc, char** argv) {
    register_layers();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
