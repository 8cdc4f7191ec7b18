// Searching the ROM for the colours of the actual grid. The searches come next; until then
// "Search" finds nothing and changes nothing.
#include "editor/frmMain.h"

void frmMain::SearchRawPalette() {}
void frmMain::SearchCompressedPalette() {}
