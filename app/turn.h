// The final wait of a view one can turn: arrows, + and - and 0 redraw the picture at once,
// Enter ends it as it ends any final wait.
#pragma once

#include "steps.h"

// With the picture of an AZ,EL view shown: the arrows, + and - and 0 turn it as TurnView says;
// each key draws the picture anew and shows the view's AZ,EL in the display's title or on the
// echo row. Keys come from the display and from a terminal on
// the standard input; a pipe only ends the wait. labels: the vertex numbers drawn again too.
void TurnUntilEnter(Run& run, bool labels);
