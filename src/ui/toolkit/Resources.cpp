/*
 * Forces the linker to keep the static library's compiled-in resources.
 */
#include "toolkit/Resources.h"

#include <QtGlobal>

void initZixaraResources() { Q_INIT_RESOURCE(resources); }
