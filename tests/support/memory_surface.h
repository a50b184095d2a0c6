// The fixture of the picture tests: each case starts from the run state of a fresh process,
// with the surface on in memory (no display), and closes it at the end.
#pragma once

#include "graph.h"
#include "steps.h"

#include <gtest/gtest.h>

// For each case of a table within one test, too.
inline void StartMemoryRun() {
    ResetRun();
    InitMemoryGraph();
}

class MemorySurface : public ::testing::Test {
  protected:
    void SetUp() override { StartMemoryRun(); }
    void TearDown() override { CloseGraph(); }
};
