// The final wait of a view one can turn: arrows, + and - and 0 redraw the picture at once,
// Enter ends it as it ends any final wait.
#pragma once

#include <string>

// With the picture of an AZ,EL view shown: the arrows turn it by 15 degrees of azimuth (left,
// right) or elevation (up, down, within -90 ... 90), + and - zoom by a quarter, 0 goes back to
// the view it started with; each key draws the picture anew and shows the view's AZ,EL in
// the display's title or on the echo row. Keys come from the display and from a terminal on
// the standard input; a pipe only ends the wait. labels: the vertex numbers drawn again too.
void TurnUntilEnter(bool labels);

// The view's angles as the option --view takes them: "AZ,EL".
std::string ViewAnglesText();
