// The fixture of the picture tests: each case starts from a new run and the state of a fresh
// process, with the surface on in memory (no display), and closes it at the end.
#pragma once

#include "graph.h"
#include "steps.h"

#include <gtest/gtest.h>

// A new run, and the process's state as at its start.
inline void StartRun(Run& run) {
    run = Run();
    ResetRunState();
}

// The run of the case under way: the tests' helpers and their tables of cases reach it as the
// fixture's own code does. Made new by StartMemoryRun.
inline ::Run run; // testing::Test has a Run of its own

// For each case of a table within one test, too.
inline void StartMemoryRun() {
    StartRun(run);
    InitMemoryGraph();
}

class MemorySurface : public ::testing::Test {
  protected:
    void SetUp() override { StartMemoryRun(); }
    void TearDown() override { CloseGraph(); }
};
