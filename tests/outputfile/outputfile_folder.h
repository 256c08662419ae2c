// A fresh folder for each output-file test, removed afterwards.
#ifndef TESTS_OUTPUTFILE_FOLDER_H
#define TESTS_OUTPUTFILE_FOLDER_H

#include <gtest/gtest.h>

#include <string>

#include "support.h"

class OutputFileFolder : public ::testing::Test {
protected:
    void SetUp() override { dir = makeTempDir(); }
    void TearDown() override { removeTree(dir); }

    std::string dir;
};

#endif
