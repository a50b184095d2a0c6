/*
 * Holds the one process-wide step record, which starts with no step named.
 */
#include "step.h"

StepRecord CurrentStep;
