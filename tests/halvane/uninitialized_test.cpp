// A combination made before the rack list is loaded.
#include <gtest/gtest.h>

#include "combo.h"

TEST(ComboBeforeInit, EveryConstructorRefuses)
{
    int refused = 0;
    try {
        Combo combo;
    } catch (Errors::NotInitialized* e) {
        delete e;
        ++refused;
    }
    try {
        Combo combo(std::vector<int>{1});
    } catch (Errors::NotInitialized* e) {
        delete e;
        ++refused;
    }
    EXPECT_EQ(refused, 2);
}
