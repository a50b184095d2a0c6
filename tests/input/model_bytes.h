// Feeding bytes to the reader as the model file.
#pragma once

#include "model.h"
#include "reader.h"
#include "runerror.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// A fresh directory of this test process, removed at exit.
std::filesystem::path ScratchDirectory();

// Writes bytes to a new file in the scratch directory and returns its path.
std::string WriteScratchFile(const std::string& bytes);

// The run-time error that action raises, or Code -1 when it returns normally.
RuntimeError CaughtRunError(const std::function<void()>& action);

// Every test starts on a new model and leaves the model file closed.
class ModelFileTest : public testing::Test {
  protected:
    void SetUp() override { model = Model(); }
    void TearDown() override { CloseModelFile(); }
    Model model;
    void OpenBytes(const std::string& bytes) { OpenModelFile(WriteScratchFile(bytes)); }
};

// The standard input replaced for one test and given back afterwards, its reader empty at
// the start and again at the end.
class StdinModelTest : public ModelFileTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // fd (closed here) becomes descriptor 0, read from the start.
    void UseAsStdin(int fd);
    // A scratch file of these bytes on descriptor 0.
    void Feed(const std::string& bytes);

  private:
    int Saved = -1;
};

#define EXPECT_RUN_ERROR(action, code, site)                                                       \
    do {                                                                                           \
        RuntimeError caught_ = CaughtRunError([&] { action; });                                    \
        EXPECT_EQ(caught_.Code, (code));                                                           \
        EXPECT_EQ(caught_.Site, (site));                                                           \
    } while (0)
