// Palette index navigation and the bank moves behind it. The index refresh comes next; until
// then the index box keeps the tag it was designed with.
#include "editor/frmMain.h"

void frmMain::txtPrevPalIndex_Change() {}
