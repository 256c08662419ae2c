// The set-up most tests share: a temporary folder of the test's own, and
// the two databases reset to the empty planning tables. Each takes the
// GoogleTest fixture it builds on (a parameterized one too), so the two
// combine: OnFreshDatabases<InTempDir<>>. A test that sets up more
// overrides SetUp and calls the fixture's first.
#ifndef TEST_FIXTURE_H
#define TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "files.h"
#include "server.h"

// dir: a fresh temporary folder for each test, removed after it.
template <typename Base = testing::Test>
class InTempDir : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        dir = makeTempDir();
    }
    void TearDown() override
    {
        removeTree(dir);
        Base::TearDown();
    }

    std::string dir;
};

// Both databases dropped and made anew, with the planning tables, before
// each test.
template <typename Base = testing::Test>
class OnFreshDatabases : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        resetDatabases();
    }
};

#endif
